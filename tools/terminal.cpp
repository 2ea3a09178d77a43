#include "tools/terminal.h"

#include "tools/outputs.h"

#include <csignal>
#include <ctime>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t interrupted = 0;

void noteInterrupt(int)
{
    interrupted = 1;
}

// Waits up to milliseconds, in short steps so that an interrupt ends the wait at once.
void waitUnlessInterrupted(int milliseconds)
{
    constexpr int StepMs = 10;
    for (int waited = 0; waited < milliseconds && !interrupted; waited += StepMs) {
        const timespec step{0, long(std::min(StepMs, milliseconds - waited)) * 1000000L};
        nanosleep(&step, nullptr);
    }
}

const QByteArray HideCursor = QByteArrayLiteral("\x1b[?25l");
const QByteArray ShowCursor = QByteArrayLiteral("\x1b[?25h");

} // namespace

bool standardOutputIsTerminal()
{
    return isatty(STDOUT_FILENO) == 1;
}

std::optional<int> standardOutputColumns()
{
    winsize size{};
    if (!standardOutputIsTerminal() || ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0)
        return std::nullopt;
    return size.ws_col;
}

void playInPlace(const QList<QByteArray> &drawings, const QList<int> &delaysMs)
{
    // Ctrl+C ends the playing, not the program: the cursor must come back.
    struct sigaction interrupt {};
    interrupt.sa_handler = noteInterrupt;
    sigemptyset(&interrupt.sa_mask);
    struct sigaction previous {};
    sigaction(SIGINT, &interrupt, &previous);
    interrupted = 0;

    writeStandardOutput(HideCursor);
    for (qsizetype i = 0; i < drawings.size() && !interrupted; ++i) {
        // Back to the top of the drawing before, to draw this one over it.
        const QByteArray up =
            i == 0 ? QByteArray() : "\x1b[" + QByteArray::number(drawings.at(i - 1).count('\n')) + "A\r";
        writeStandardOutput(up + drawings.at(i));
        if (i + 1 < drawings.size())
            waitUnlessInterrupted(delaysMs.at(i));
    }
    writeStandardOutput(ShowCursor);
    sigaction(SIGINT, &previous, nullptr);
}
