#include "app/QtFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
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

// The 1-based file type whose mask ("*.bin") matches the file's extension; 0 when none does.
int FilterIndexOfFile(const std::string& filter, const std::string& file)
{
    const QString suffix = QFileInfo(QString::fromStdString(file)).suffix();
    if (suffix.isEmpty())
        return 0;
    const QStringList parts = QString::fromStdString(filter).split(u'|');
    for (qsizetype i = 1; i < parts.size(); i += 2) {
        if (parts[i].compare("*." + suffix, Qt::CaseInsensitive) == 0)
            return int(i / 2) + 1;
    }
    return 0;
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
        if (answer.File) {
            FFileName = *answer.File;
            TypeFromExtension();
        }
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
    TypeFromExtension();
    return FFileName;
}

void TQtFileDialog::TypeFromExtension()
{
    // A name typed as "x.bin" while "HEX files" is selected means binary: the written
    // format must match the name, or a flasher reads text as firmware.
    if (const int index = FilterIndexOfFile(FChoice.Filter, FFileName); index > 0)
        FFilterIndex = index;
}
