// Runs the real window on one file, as bench/hostile-window.sh needs it, and quits once the file
// is handled, so that /usr/bin/time around it gives the window's cost for that file.
//
//   window_driver [FILE]              as `ombrix FILE`: the window is set up as app/main.cpp sets it
//                                     up, and the file is opened from the event loop once the window
//                                     is shown, through OmbrixWindow::openFiles
//   window_driver --load-bmp [FILE]   "Charger BMP": the converter's own slot asks for a name in the
//                                     real file dialog, which is given FILE (or cancelled)
//
// With no FILE nothing is opened (or the file dialog is cancelled): the baseline. The shipped
// program has no hook of its own for this; the driver watches from outside, the way a user would
// answer: every 10 ms it looks for a modal window, and once one is on the screen it writes down
// what it was and closes it (a message box with OK, the preparation dialog with Cancel, so that
// nothing is loaded after it). When the open returns the driver waits for the main window to be
// on the screen too, so that every run paints it once, and quits.
//
// One line on the standard output, tab-separated: the outcome ("loaded", "preparation",
// "warning: " and the warning's first line, or "nothing"), then the processor time and the wall time in milliseconds from
// the start of the open until the outcome was seen (the modal window shown, or the open returned).
#include "app/ombrixwindow.h"
#include "app/startup.h"
#include "form/preparationdialog.h"
#include "frames/maindialogimpl.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <ctime>

namespace {

double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

bool onScreen(QWidget *widget)
{
    return widget->windowHandle() && widget->windowHandle()->isExposed();
}

class Driver : public QObject {
public:
    Driver(OmbrixWindow *window, bool loadBmp, QString file)
        : window(window), loadBmp(loadBmp), file(std::move(file))
    {
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [this] { answerModal(); });
    }

    void open()
    {
        poll.start();
        startCpu = processCpuMs();
        wall.start();
        if (loadBmp)
            window->converter->loadBmpClick();
        else if (!file.isEmpty())
            window->openFiles({file});
        if (outcome.isEmpty()) {
            if (loadBmp && file.isEmpty())
                outcome = QStringLiteral("nothing");
            else
                outcome = window->converter->TxtBmp->text() == file ? QStringLiteral("loaded")
                                                                     : QStringLiteral("nothing");
            note();
        }
        // The main window painted once in every run, then out.
        connect(&poll, &QTimer::timeout, this, [this] {
            if (onScreen(window)) {
                poll.stop();
                QTimer::singleShot(0, qApp, &QApplication::quit);
            }
        });
    }

    void report() const
    {
        std::printf("%s\t%.1f\t%.1f\n", qPrintable(outcome), cpuMs, wallMs);
    }

private:
    void note()
    {
        cpuMs = processCpuMs() - startCpu;
        wallMs = double(wall.nsecsElapsed()) / 1e6;
    }

    void answerModal()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            if (file.isEmpty()) {
                QMetaObject::invokeMethod(files, "reject", Qt::QueuedConnection);
            } else {
                files->selectFile(file);
                QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
            }
            return;
        }
        if (!modal || !onScreen(modal))
            return;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            outcome = QStringLiteral("warning: ") + box->text().section(u'\n', 0, 0);
            note();
            box->button(QMessageBox::Ok)->click();
        } else if (auto *dialog = qobject_cast<PreparationDialog *>(modal)) {
            outcome = QStringLiteral("preparation");
            note();
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
        }
    }

    OmbrixWindow *window;
    bool loadBmp;
    QString file;
    QTimer poll;
    QElapsedTimer wall;
    double startCpu = 0;
    double cpuMs = 0;
    double wallMs = 0;
    QString outcome;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStringList arguments = QApplication::arguments().mid(1);
    const bool loadBmp = !arguments.isEmpty() && arguments.constFirst() == QLatin1String("--load-bmp");
    if (loadBmp)
        arguments.removeFirst();
    const QString file = arguments.isEmpty() ? QString() : QFileInfo(arguments.constFirst()).absoluteFilePath();

    // As app/main.cpp does.
    setUpApplication(app);
    OmbrixWindow window;
    showMainWindow(window);

    Driver driver(&window, loadBmp, file);
    QTimer::singleShot(0, &window, [&driver] { driver.open(); });
    const int status = app.exec();
    driver.report();
    return status;
}
