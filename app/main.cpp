#include "app/launcharguments.h"
#include "app/ombrixwindow.h"
#include "app/startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    ArgvForQt forQt = cutArgvForQt(argc, argv);
    QApplication app(forQt.argc, argv);
    setUpApplication(app);
    OmbrixWindow window;
    showMainWindow(window);
    const LaunchArguments launch =
        splitLaunchArguments(QApplication::arguments().mid(1) + forQt.afterEndOfOptions);
    openFilesOnceShown(window, launch.files);
    return app.exec();
}
