#include "app/MainWindow.h"
#include "config/StartupSettings.h"

#include <QApplication>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv, argv + argc);
    LoadStartupSettings(RealStartupEnvironment(args));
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
    TfrmMain window;
    window.show();
    return QApplication::exec();
}
