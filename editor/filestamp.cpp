/*
 * Digests a file's content, or bytes already in memory, with one shared algorithm so that the
 * results compare; a file that cannot be opened or read through gives none.
 */
#include "editor/filestamp.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr auto Digest = QCryptographicHash::Sha256;
} // namespace

std::optional<QByteArray> fileStamp(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    QCryptographicHash hash(Digest);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return std::nullopt;
    return hash.result();
}

QByteArray bytesStamp(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, Digest);
}
