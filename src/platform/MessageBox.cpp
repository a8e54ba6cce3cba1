#include "platform/MessageBox.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QString>

namespace {

std::optional<TAnswer> NextAnswer;
std::optional<TAnswer> AutoAnswer;
std::vector<TMessageBox::TShown> ShownBoxes;

QString ToQString(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The answer of a box closed without pressing a button.
TAnswer EscapeAnswer(TMsgButtons buttons)
{
    switch (buttons) {
    case TMsgButtons::Ok:
        return TAnswer::Ok;
    case TMsgButtons::YesNo:
        return TAnswer::No;
    default:
        return TAnswer::Cancel;
    }
}

} // namespace

TMessageBox::TMessageBox(const TMsgArray& messages, QWidget* parent) : FMessages(messages), FParent(parent) { }

TAnswer TMessageBox::ShowMessage(TMsgKind kind, const std::string& key, const TFormatArgs& args,
                                 TMsgButtons buttons)
{
    return Show(kind, key, FMessages.GetMessageTextFmt(key, args), buttons);
}

TAnswer TMessageBox::ShowText(TMsgKind kind, const std::string& text, TMsgButtons buttons)
{
    return Show(kind, "", text, buttons);
}

std::string TMessageBox::TitleFor(TMsgKind kind) const
{
    switch (kind) {
    case TMsgKind::Information:
        return FMessages.InformationCaption();
    case TMsgKind::Warning:
        return FMessages.WarningCaption();
    case TMsgKind::Error:
        return FMessages.ErrorCaption();
    case TMsgKind::Question:
        return FMessages.QuestionCaption();
    }
    return {};
}

void TMessageBox::SetNextAnswer(TAnswer answer)
{
    NextAnswer = answer;
}

void TMessageBox::SetAutoAnswer(std::optional<TAnswer> answer)
{
    AutoAnswer = answer;
}

const std::vector<TMessageBox::TShown>& TMessageBox::Shown()
{
    return ShownBoxes;
}

void TMessageBox::ClearShown()
{
    ShownBoxes.clear();
}

TAnswer TMessageBox::Show(TMsgKind kind, const std::string& key, const std::string& text, TMsgButtons buttons)
{
    std::string title = TitleFor(kind);
    TAnswer answer;
    if (NextAnswer) {
        answer = *NextAnswer;
        NextAnswer.reset();
    } else if (AutoAnswer) {
        answer = *AutoAnswer;
    } else {
        answer = Exec(kind, title, text, buttons);
    }
    ShownBoxes.push_back({kind, key, title, text, buttons, answer});
    return answer;
}

TAnswer TMessageBox::Exec(TMsgKind kind, const std::string& title, const std::string& text, TMsgButtons buttons)
{
    QMessageBox box(FParent);
    switch (kind) {
    case TMsgKind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case TMsgKind::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case TMsgKind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case TMsgKind::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    box.setWindowTitle(ToQString(title));
    box.setText(ToQString(text));

    struct TButton {
        QMessageBox::StandardButton Standard;
        TMsgButton Caption;
        TAnswer Answer;
    };
    std::vector<TButton> wanted;
    switch (buttons) {
    case TMsgButtons::Ok:
        wanted = {{QMessageBox::Ok, TMsgButton::Ok, TAnswer::Ok}};
        break;
    case TMsgButtons::OkCancel:
        wanted = {{QMessageBox::Ok, TMsgButton::Ok, TAnswer::Ok},
                  {QMessageBox::Cancel, TMsgButton::Cancel, TAnswer::Cancel}};
        break;
    case TMsgButtons::YesNo:
        wanted = {{QMessageBox::Yes, TMsgButton::Yes, TAnswer::Yes}, {QMessageBox::No, TMsgButton::No, TAnswer::No}};
        break;
    case TMsgButtons::YesNoCancel:
        wanted = {{QMessageBox::Yes, TMsgButton::Yes, TAnswer::Yes},
                  {QMessageBox::No, TMsgButton::No, TAnswer::No},
                  {QMessageBox::Cancel, TMsgButton::Cancel, TAnswer::Cancel}};
        break;
    }
    QMessageBox::StandardButtons standard;
    for (const auto& b : wanted)
        standard |= b.Standard;
    box.setStandardButtons(standard);
    box.setDefaultButton(wanted.front().Standard);
    for (const auto& b : wanted) {
        const std::string& caption = FMessages.ButtonCaption(b.Caption);
        if (!caption.empty())
            box.button(b.Standard)->setText(ToQString(caption));
    }
    auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto& b : wanted) {
        if (b.Standard == pressed)
            return b.Answer;
    }
    return EscapeAnswer(buttons);
}
