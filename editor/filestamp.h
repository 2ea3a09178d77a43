#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What a file holds, as a digest of its bytes: two stamps differ when the file was written in
// between, however close in time and whatever its size. None for anything but a readable
// regular file (a FIFO is never opened).
std::optional<QByteArray> fileStamp(const QString &path);
// The stamp of a file holding exactly these bytes.
QByteArray bytesStamp(const QByteArray &bytes);
