#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <map>

// The tools that prove an export is taken as is: the host C compiler and the PIC assembler.

// Runs a tool in dir and returns its exit code, or -1 when it could not be started; output gets
// what it printed, both streams together.
inline int runTool(const QString &program, const QStringList &arguments, const QString &dir,
                   QByteArray *output)
{
    QProcess process;
    process.setWorkingDirectory(dir);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(60000))
        return -1;
    *output = process.readAll();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Program words of an Intel HEX file from the PIC assembler, by word address (data records of
// the first 64 KiB only, which is all a PIC16 has).
inline std::map<int, int> hexWords(const QByteArray &hexFile)
{
    std::map<int, int> words;
    for (const QByteArray &record : hexFile.split('\n')) {
        const QByteArray line = record.trimmed();
        if (line.size() < 11 || line[0] != ':' || line.mid(7, 2) != "00")
            continue;
        const int length = line.mid(1, 2).toInt(nullptr, 16);
        const int address = line.mid(3, 4).toInt(nullptr, 16);
        for (int b = 0; b + 1 < length; b += 2) {
            const int low = line.mid(9 + 2 * b, 2).toInt(nullptr, 16);
            const int high = line.mid(11 + 2 * b, 2).toInt(nullptr, 16);
            words[(address + b) / 2] = high << 8 | low;
        }
    }
    return words;
}
