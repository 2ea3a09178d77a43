// The yardstick for start-up figures: the smallest Qt Widgets main window, built with the same
// compiler flags and Qt libraries as the application, doing nothing of its own.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare_window"));
    window.show();
    return app.exec();
}
