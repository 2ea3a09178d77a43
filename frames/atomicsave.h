#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One file to write and its whole content.
struct FileToSave {
    QString path;
    QByteArray data;
};

// Why a save failed: the name as given, and the system's reason.
struct SaveFailure {
    QString path;
    QString reason;
};

// Writes every file or, as far as the file system allows, none. Each regular file is written
// to a temporary file beside it, every byte checked, and put in place only once all of them
// are complete; a replaced file keeps its mode, and its owner and group where the process may
// set them. An existing device, FIFO or socket is written into, never replaced. Symbolic links
// are followed under the rule of resolveSaveTarget(). On failure, no temporary file is left.
bool saveFilesAtomically(const QList<FileToSave> &files, SaveFailure *failure = nullptr);

// The same for one file; the reason of a failure goes to errorString, if given.
bool saveFileAtomically(const QString &path, const QByteArray &data, QString *errorString = nullptr);
