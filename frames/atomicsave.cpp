#include "frames/atomicsave.h"

#include "frames/savetarget.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// Writes all of data. A file may take it in parts (the last part before the disk fills up, for
// example); writing on after a short part reaches the failure, which then gives its reason.
bool writeAll(QIODevice &device, const QByteArray &data)
{
    for (qint64 done = 0; done < data.size();) {
        const qint64 written = device.write(data.constData() + done, data.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// The device's reason, or the system's when the device has none to give.
QString reasonOf(const QFileDevice &file, int systemError)
{
    const QString reason = file.errorString();
    if (reason.isEmpty() || reason == QLatin1String("Unknown error"))
        return QString::fromLocal8Bit(std::strerror(systemError ? systemError : EIO));
    return reason;
}

// A file replaced by root, or by any user who may, keeps its owner and group. The owner can be
// given away only by root; a member of the group may still keep the group.
void keepOwnership(QFileDevice &file, const SaveTarget &target)
{
    if (!target.replaces)
        return;
    if (fchown(file.handle(), target.owner, target.group) != 0)
        (void)fchown(file.handle(), uid_t(-1), target.group);
}

// One file under way: its temporary file until it is put in place.
struct PendingFile {
    QString name; // as given, for messages
    SaveTarget target;
    std::unique_ptr<QSaveFile> file;
};

bool fail(SaveFailure *failure, const QString &name, const QString &reason)
{
    if (failure)
        *failure = {name, reason};
    return false;
}

} // namespace

bool saveFilesAtomically(const QList<FileToSave> &files, SaveFailure *failure)
{
    // Temporary files still pending when a failure ends the save are discarded by QSaveFile.
    std::vector<PendingFile> pending;
    std::vector<std::pair<const FileToSave *, SaveTarget>> inPlace;
    for (const FileToSave &file : files) {
        SaveTarget target;
        QString reason;
        if (!resolveSaveTarget(file.path, &target, &reason))
            return fail(failure, file.path, reason);
        if (target.inPlace) {
            inPlace.emplace_back(&file, target);
            continue;
        }
        auto save = std::make_unique<QSaveFile>(target.path);
        // Unbuffered, so that a failing write fails in write() with its reason; a buffered one
        // would fail later in flush() with none. commit() must never follow a failed write: it
        // would put the incomplete file in place of the old one.
        errno = 0;
        if (!save->open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !writeAll(*save, file.data))
            return fail(failure, file.path, reasonOf(*save, errno));
        pending.push_back({file.path, target, std::move(save)});
    }
    // A device or FIFO cannot be put back as it was: it is written once every other file is
    // ready, and before any of them is put in place.
    for (const auto &[file, target] : inPlace) {
        QFile device(target.path);
        errno = 0;
        if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !writeAll(device, file->data))
            return fail(failure, file->path, reasonOf(device, errno));
    }
    for (PendingFile &file : pending) {
        keepOwnership(*file.file, file.target);
        errno = 0;
        if (!file.file->commit())
            return fail(failure, file.name, reasonOf(*file.file, errno));
    }
    return true;
}

bool saveFileAtomically(const QString &path, const QByteArray &data, QString *errorString)
{
    SaveFailure failure;
    const bool saved = saveFilesAtomically({{path, data}}, &failure);
    if (!saved && errorString)
        *errorString = failure.reason;
    return saved;
}
