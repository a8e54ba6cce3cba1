#include "app/QtFileDialog.h"

#include <QFileDialog>
#include <QStringList>

namespace
{

struct TNextAnswer {
    bool Set { false };
    std::optional<std::string> File;
    int FilterIndex { 0 };
};

TNextAnswer& NextAnswer()
{
    static TNextAnswer answer;
    return answer;
}

} // namespace

TQtFileDialog::TQtFileDialog(QWidget* parent, bool save)
    : FParent(parent)
    , FSave(save)
{
}

void TQtFileDialog::SetFilter(const TDialogFilterChoice& choice)
{
    FChoice = choice;
    FFilterIndex = choice.FilterIndex;
}

void TQtFileDialog::SetNextFile(std::optional<std::string> file, int filterIndex)
{
    NextAnswer() = { true, std::move(file), filterIndex };
}

std::optional<std::string> TQtFileDialog::Execute()
{
    if (NextAnswer().Set) {
        TNextAnswer answer = NextAnswer();
        NextAnswer() = {};
        if (answer.FilterIndex > 0)
            FFilterIndex = answer.FilterIndex;
        if (answer.File)
            FFileName = *answer.File;
        return answer.File;
    }
    QFileDialog dialog(FParent);
    dialog.setAcceptMode(FSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(FSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QStringList filters;
    for (const std::string& f : FChoice.QtNameFilters)
        filters << QString::fromStdString(f);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        if (FFilterIndex >= 1 && FFilterIndex <= filters.size())
            dialog.selectNameFilter(filters[FFilterIndex - 1]);
    }
    if (FChoice.DefaultExt)
        dialog.setDefaultSuffix(QString::fromStdString(*FChoice.DefaultExt));
    if (!FFileName.empty())
        dialog.selectFile(QString::fromStdString(FFileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const int index = filters.indexOf(dialog.selectedNameFilter());
    if (index >= 0)
        FFilterIndex = index + 1;
    FFileName = dialog.selectedFiles().first().toStdString();
    return FFileName;
}
