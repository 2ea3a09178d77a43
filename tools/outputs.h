#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One result to write: a file, or standard output for "-".
struct Output {
    QString path;
    QByteArray data;
};

// Writes all the outputs or, as far as the file system allows, none: the files go together
// through the core's atomic writer, and standard output is written once they are in place. A
// failure ends the command with the name and the system's reason.
void writeOutputs(const QList<Output> &outputs);

// Writes data on standard output; a failure (a full disk, a closed output) ends the command.
void writeStandardOutput(const QByteArray &data);

// Writes "ombrix-convert : warning" on standard error, for what the user should know of a
// command that still succeeds.
void writeWarning(const QString &warning);

// True for "-", the name of standard output.
bool isStandardOutput(const QString &path);
