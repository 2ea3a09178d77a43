#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One result to write: a file, or standard output for "-".
struct Output {
    QString path;
    QByteArray data;
};

// Writes all the outputs or, as far as the file system allows, none: every file goes through a
// QSaveFile, and none is committed before all of them have been written in full. An existing
// file stays whole until its replacement is complete.
void writeOutputs(const QList<Output> &outputs);

// True for "-", the name of standard output.
bool isStandardOutput(const QString &path);
