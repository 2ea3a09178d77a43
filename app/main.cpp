#include "app/ombrixwindow.h"
#include "app/startup.h"
#include "frames/maindialogimpl.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication(app);
    OmbrixWindow window;
    showMainWindow(window);
    // The files named after the options Qt takes for itself open once the window is up, so that a
    // warning or the preparation dialog appears over it.
    QStringList files = QApplication::arguments().mid(1);
    if (files.size() == 2 && files.first() == QLatin1String("--edit")) {
        const QString edited = files.last();
        QTimer::singleShot(0, &window, [&window, edited] { window.converter->editFile(edited); });
    } else if (!files.isEmpty()) {
        QTimer::singleShot(0, &window, [&window, files] { window.openFiles(files); });
    }
    return app.exec();
}
