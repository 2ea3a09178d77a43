#include "frames/regularfile.h"

#include <QFileInfo>

#include <limits>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

bool openRegularFile(QFile &file)
{
    // isFile() looks through symbolic links at what they lead to, and is false for anything
    // but a regular file, a missing one included.
    if (!QFileInfo(file.fileName()).isFile())
        return false;
    return file.open(QIODevice::ReadOnly);
}

namespace {

#ifdef Q_OS_LINUX
// Fresh memory costs a page fault for each 4 KiB page first written. Asked for huge pages, the
// kernel maps the buffer 2 MiB at a time: reading a file of 32 MiB then takes a third of the
// system time it took here. Only the 2 MiB pages wholly inside the buffer can be asked for.
void askForHugePages(char *buffer, qint64 size)
{
    constexpr quintptr HugePage = 2 * 1024 * 1024;
    const quintptr start = (quintptr(buffer) + HugePage - 1) & ~(HugePage - 1);
    const quintptr end = (quintptr(buffer) + quintptr(size)) & ~(HugePage - 1);
    if (end > start)
        madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
}
#else
void askForHugePages(char *, qint64) {}
#endif

} // namespace

bool readWholeFile(QFile &file, QByteArray *out)
{
    const qint64 size = file.size();
    if (size < 0 || size > std::numeric_limits<qsizetype>::max())
        return false;
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    askForHugePages(data.data(), size);
    if (file.read(data.data(), size) != size)
        return false;
    *out = std::move(data);
    return true;
}
