#pragma once

#include <QByteArray>
#include <QString>

// Writes data to path through QSaveFile: the old file stays whole until the new content is
// complete. Returns false (and the reason in errorString, if given) when opening, writing
// or committing fails.
bool saveFileAtomically(const QString &path, const QByteArray &data, QString *errorString = nullptr);
