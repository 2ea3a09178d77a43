#include "frames/regularfile.h"

#include <QFileInfo>

bool openRegularFile(QFile &file)
{
    // isFile() looks through symbolic links at what they lead to, and is false for anything
    // but a regular file, a missing one included.
    if (!QFileInfo(file.fileName()).isFile())
        return false;
    return file.open(QIODevice::ReadOnly);
}

bool readWholeFile(QFile &file, QByteArray *out)
{
    const qint64 size = file.size();
    QByteArray data = file.read(size);
    if (data.size() != size)
        return false;
    *out = std::move(data);
    return true;
}
