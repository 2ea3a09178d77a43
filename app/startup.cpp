#include "app/startup.h"

#include "app/ombrixwindow.h"
#include "app/platinumstyle.h"
#include "app/qttranslation.h"

#include <QApplication>

void setUpApplication(QApplication &app)
{
    installQtFrenchTranslation(app);
    QApplication::setStyle(new PlatinumStyle);
}

void showMainWindow(OmbrixWindow &window)
{
    window.setWindowTitle(QStringLiteral("Qt - Ombrix 122x32    ") + OmbrixWindow::attribution());
    window.resize(700, 500);
    window.show();
}
