#include "frames/savetarget.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links in a row as the kernel follows before it gives up.
constexpr int MaxLinks = 40;

QByteArray parentFolder(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// A link in a sticky, world-writable folder is followed only when the caller or the folder's
// owner owns it.
bool mayFollow(const QByteArray &link, const struct stat &linkStatus)
{
    struct stat folder {};
    if (stat(parentFolder(link).constData(), &folder) != 0)
        return false;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !shared || linkStatus.st_uid == geteuid() || linkStatus.st_uid == folder.st_uid;
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

bool resolveSaveTarget(const QString &path, SaveTarget *target, QString *reason)
{
    QByteArray name = QFile::encodeName(path);
    for (int links = 0;; ++links) {
        struct stat status {};
        if (lstat(name.constData(), &status) != 0) {
            // A missing file is created; any other failure shows when the file is opened.
            target->path = QFile::decodeName(name);
            return true;
        }
        if (!S_ISLNK(status.st_mode)) {
            target->path = QFile::decodeName(name);
            target->inPlace = !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
            target->replaces = S_ISREG(status.st_mode);
            target->owner = status.st_uid;
            target->group = status.st_gid;
            return true;
        }
        if (links == MaxLinks) {
            *reason = systemReason(ELOOP);
            return false;
        }
        if (!mayFollow(name, status)) {
            *reason = QCoreApplication::translate(
                "SaveTarget", "lien symbolique d'un autre utilisateur dans un dossier partagé, non suivi");
            return false;
        }
        char linked[PATH_MAX];
        const ssize_t length = readlink(name.constData(), linked, sizeof linked);
        if (length < 0 || length == ssize_t(sizeof linked)) {
            *reason = systemReason(length < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        QByteArray next(linked, length);
        if (!next.startsWith('/'))
            next = parentFolder(name) + '/' + next;
        // The links of /proc/self/fd (those of /dev/stdout) lead to open files whatever their text
        // says, "pipe:[1234]" for a pipe: what such a link leads to is written through the link.
        struct stat linkedStatus {};
        if (lstat(next.constData(), &linkedStatus) != 0 && stat(name.constData(), &linkedStatus) == 0) {
            target->path = QFile::decodeName(name);
            target->inPlace = true;
            return true;
        }
        name = next;
        // The name goes on to Qt as text: one it would spell differently is refused.
        if (QFile::encodeName(QFile::decodeName(name)) != name) {
            *reason = QCoreApplication::translate("SaveTarget", "lien vers un nom qui n'est pas en UTF-8");
            return false;
        }
    }
}
