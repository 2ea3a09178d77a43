/*
 * Starts the program, checking the arguments before any window exists; a command line that cannot
 * be followed ends it with status 2.
 */
#include "app/launcharguments.h"
#include "app/ombrixwindow.h"
#include "app/startup.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Must outlive app, because QApplication keeps a reference to argc.
    ArgvForQt forQt = cutArgvForQt(argc, argv);
    QApplication app(forQt.argc, argv);
    const LaunchArguments launch =
        splitLaunchArguments(QApplication::arguments().mid(1) + forQt.afterEndOfOptions);
    if (!launch.error.isEmpty()) {
        std::fprintf(stderr, "ombrix: %s\n", qPrintable(launch.error));
        return 2;
    }
    setUpApplication(app);
    OmbrixWindow window;
    showMainWindow(window);
    openLaunchedFilesOnceShown(window, launch);
    return app.exec();
}
