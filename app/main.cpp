#include "app/ombrixwindow.h"
#include "app/platinumstyle.h"
#include "app/qttranslation.h"

#include <QApplication>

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
    return app.exec();
}
