#include "app/startup.h"

#include "app/launcharguments.h"
#include "app/ombrixwindow.h"
#include "app/platinumstyle.h"
#include "app/qttranslation.h"
#include "frames/maindialogimpl.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

// Runs work once, from the event loop, as soon as a window is exposed, then goes.
class OnceExposed : public QObject {
public:
    OnceExposed(QWindow *window, std::function<void()> work)
        : QObject(window), window(window), work(std::move(work))
    {
        if (window->isExposed())
            runSoon();
        else
            window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && window->isExposed()) {
            window->removeEventFilter(this);
            runSoon();
        }
        return false;
    }

private:
    // After the expose event is handled, so that the window is drawn behind what work opens.
    void runSoon()
    {
        QTimer::singleShot(0, this, [this] {
            work();
            deleteLater();
        });
    }

    QWindow *window;
    std::function<void()> work;
};

} // namespace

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

void openLaunchedFilesOnceShown(OmbrixWindow &window, const LaunchArguments &launch)
{
    if (launch.files.isEmpty() && launch.edited.isEmpty())
        return;
    const auto open = [&window, launch] {
        if (!launch.files.isEmpty())
            window.openFiles(launch.files);
        if (!launch.edited.isEmpty())
            window.converter->editFile(launch.edited, launch.panel);
    };
    if (window.windowHandle())
        new OnceExposed(window.windowHandle(), open);
    else // not shown: nothing to wait for
        QTimer::singleShot(0, &window, open);
}
