#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Brenn");
    // The main window is not built yet; say so instead of showing nothing.
    QLabel label("Brenn: the main window is not available in this build yet.");
    label.setMargin(24);
    label.show();
    return QApplication::exec();
}
