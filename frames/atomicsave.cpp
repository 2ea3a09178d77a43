#include "frames/atomicsave.h"

#include <QSaveFile>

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

} // namespace

bool saveFileAtomically(const QString &path, const QByteArray &data, QString *errorString)
{
    QSaveFile file(path);
    // Unbuffered, so that a failing write fails in write() with its reason; a buffered one would
    // fail later in flush() with none. commit() must never follow a failed write: it would put
    // the incomplete file in place of the old one. Without commit(), the temporary file is
    // discarded.
    const bool saved =
        file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && writeAll(file, data) && file.commit();
    if (!saved && errorString)
        *errorString = file.errorString();
    return saved;
}
