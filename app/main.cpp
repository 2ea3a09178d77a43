#include "app/ombrixwindow.h"
#include "app/platinumstyle.h"
#include "app/qttranslation.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    installQtFrenchTranslation(app);
    // Installed before any window exists, so that every widget is born in the Platinum look.
    QApplication::setStyle(new PlatinumStyle);

    OmbrixWindow window;
    window.setWindowTitle(QStringLiteral("Qt - Ombrix 122x32    ") + OmbrixWindow::attribution());
    window.resize(700, 500);
    window.show();
    // The files named after the options Qt takes for itself open once the window is up, so that a
    // warning or the preparation dialog appears over it.
    const QStringList files = QApplication::arguments().mid(1);
    if (!files.isEmpty())
        QTimer::singleShot(0, &window, [&window, files] { window.openFiles(files); });
    return app.exec();
}
