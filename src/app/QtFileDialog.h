#ifndef BRENN_APP_QTFILEDIALOG_H
#define BRENN_APP_QTFILEDIALOG_H

#include "config/FileDialog.h"

#include <optional>
#include <string>

class QWidget;

// A file dialog of the main window over QFileDialog, remembering its file types, the
// chosen type and the last file between runs. Tests answer it: SetNextFile answers the
// next Execute of any dialog once (nullopt: cancelled) without showing it.
class TQtFileDialog : public TFileDialog
{
public:
    TQtFileDialog(QWidget* parent, bool save);

    // See TFileDialog for documentation.
    void SetFilter(const TDialogFilterChoice& choice) override;
    int FilterIndex() const override { return FFilterIndex; }
    std::optional<std::string> Execute() override;

    // The file proposed to the next Execute (folder and name); "" for none.
    void SetFileName(const std::string& fileName) { FFileName = fileName; }
    // The last chosen or proposed file.
    const std::string& FileName() const { return FFileName; }

    // Test answers: the next Execute returns `file` (nullopt: cancel) with file type
    // `filterIndex` (0: keep the current one), then the answer resets.
    static void SetNextFile(std::optional<std::string> file, int filterIndex = 0);

private:
    // A chosen file whose extension is one of the file types selects that type.
    void TypeFromExtension();

    QWidget* FParent;
    bool FSave;
    TDialogFilterChoice FChoice;
    int FFilterIndex { 1 };
    std::string FFileName;
};

#endif
