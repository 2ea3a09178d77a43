#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <stop_token>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Runs code that must never open path when it is a FIFO, and answers whether it did. Code that
// opened a FIFO would wait for a writer until CTest's timeout; a watcher plays that writer at
// once, so the code goes on (reading an empty stream) and the test fails by assertion instead.
// Anything that is not a FIFO is not watched.
inline bool opensFifo(const QString &path, const std::function<void()> &run)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0 || !S_ISFIFO(status.st_mode)) {
        run();
        return false;
    }
    std::atomic<bool> opened{false};
    std::jthread watcher([&opened, &name](std::stop_token stop) {
        while (!stop.stop_requested()) {
            // Opening for writing without waiting succeeds only while someone has the FIFO open
            // for reading; closing again leaves that reader at the end of the stream.
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                opened = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    run();
    // The reader may return before the watcher has noted it: stop and wait for the watcher first.
    watcher.request_stop();
    watcher.join();
    return opened;
}
