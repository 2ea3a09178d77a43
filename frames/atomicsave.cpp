#include "frames/atomicsave.h"

#include <QSaveFile>

bool saveFileAtomically(const QString &path, const QByteArray &data, QString *errorString)
{
    QSaveFile file(path);
    const bool saved = file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
    if (!saved && errorString)
        *errorString = file.errorString();
    return saved;
}
