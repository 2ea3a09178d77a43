// The yardstick for start-up figures: the smallest Qt Widgets main window, built with the same
// compiler flags and Qt libraries as the application and shown at the application's size (so
// that both pay for the same window surface), doing nothing of its own.
//
//   bare_window [--label]
//
// With --label its only content is one line of text, which brings in the font system (font
// configuration, font files, text shaping): the floor for any window that shows text.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <cstring>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare_window"));
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0)
        window.setCentralWidget(new QLabel(QStringLiteral("Convertisseur Bitmap <-> Binaire")));
    window.resize(700, 500);
    window.show();
    return app.exec();
}
