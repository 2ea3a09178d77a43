#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

// The size of what a compressor (gzip, xz) writes for data at its best setting, or -1 when it
// cannot be run: the yardstick the packed sizes are set beside.
inline qsizetype compressedSize(const QString &program, const QByteArray &data)
{
    QProcess process;
    process.start(program, {QStringLiteral("-9c")});
    if (!process.waitForStarted())
        return -1;
    process.write(data);
    process.closeWriteChannel();
    process.waitForFinished();
    return process.readAllStandardOutput().size();
}
