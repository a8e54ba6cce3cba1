#include "app/MainWindow.h"
#include "config/StartupSettings.h"
#include "platform/MessageBox.h"
#include "support/BuiltInMessages.h"
#include "support/MsgArray.h"

#include <QApplication>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace
{

// Says, in a box and on stderr, that a start-up file is not a regular file (no language is
// chosen yet, so the built-in texts are used).
void ReportNotAFile(TMsgKind kind, const std::string& key, const std::string& path)
{
    TMsgArray messages;
    LoadBuiltInMessages(messages);
    const std::string text = messages.GetMessageText(key) + ": " + path;
    std::cerr << text << std::endl;
    TMessageBox(messages, nullptr).ShowText(kind, text);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv, argv + argc);
    const TStartupSettings startup = LoadStartupSettings(RealStartupEnvironment(args));
    // The "/ota_index" check is console-only: it ends before any window system is touched,
    // so it runs without a display.
    auto fileExists = [](const std::string& path) {
        std::error_code error;
        return std::filesystem::is_regular_file(path, error);
    };
    if (CheckOtaIndexMode(args, fileExists, std::cout))
        return 0;

    QApplication app(argc, argv);
    QApplication::setApplicationName("Brenn");
    // The application title "Quillan Workbench" is part of the main window's own caption; as
    // Qt's display name it would be appended to every window title a second time.
    QApplication::setApplicationVersion(BRENN_VERSION);
    // A folder, pipe or device in place of the settings file can be neither read nor written
    // (a pipe would wait for a writer for ever): refuse it rather than start without settings.
    if (!startup.RefusedSettingsFile.empty()) {
        ReportNotAFile(TMsgKind::Error, "MsgSettingsNotFile", startup.RefusedSettingsFile);
        return 1;
    }
    if (!startup.RefusedLanguageFile.empty())
        ReportNotAFile(TMsgKind::Warning, "MsgLangNotFile", startup.RefusedLanguageFile);
    TfrmMain window;
    window.show();
    return QApplication::exec();
}
