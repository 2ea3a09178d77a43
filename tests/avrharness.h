#pragma once

#include "toolchain.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <map>

// Firmware for an ATmega328P built with avr-gcc and run in simavr: the firmware (any C or C++
// sources, with tests/avr/harness.c) sends records over its UART, tag then bytes in hex or a
// number, and the test reads them back.

// The AVR tools, each empty when it is not installed.
struct AvrTools {
    QString gcc = QStandardPaths::findExecutable(QStringLiteral("avr-gcc"));
    QString gxx = QStandardPaths::findExecutable(QStringLiteral("avr-g++"));
    QString size = QStandardPaths::findExecutable(QStringLiteral("avr-size"));
    QString simavr = QStandardPaths::findExecutable(QStringLiteral("simavr"));
    bool complete() const { return !gcc.isEmpty() && !gxx.isEmpty() && !size.isEmpty() && !simavr.isEmpty(); }
};

// Where the harness's firmware half lives.
inline QString avrHarnessDir()
{
    return QStringLiteral(OMBRIX_TESTS_DIR "/avr");
}

// The flags every test firmware is built with: the board most hobbyists have, optimised for
// size, every warning an error.
inline QStringList avrFlags()
{
    return {QStringLiteral("-mmcu=atmega328p"), QStringLiteral("-Os"), QStringLiteral("-Wall"),
            QStringLiteral("-Wextra"), QStringLiteral("-Werror")};
}

// Compiles each source into an object in dir (C++ for .cpp, through avr-g++) and links them with
// the harness into elf. Returns 0 on success; output gets what the tools printed.
inline int buildAvrFirmware(const AvrTools &tools, const QString &dir, const QStringList &sources,
                            const QString &elf, QByteArray *output, const QStringList &extraFlags = {})
{
    QStringList objects;
    const QStringList all = sources + QStringList{avrHarnessDir() + QStringLiteral("/harness.c")};
    for (qsizetype i = 0; i < all.size(); ++i) {
        const bool cxx = all.at(i).endsWith(QStringLiteral(".cpp"));
        const QString object = QStringLiteral("%1.o%2").arg(elf).arg(i);
        QStringList arguments = avrFlags() + extraFlags;
        arguments << (cxx ? QStringLiteral("-std=c++17") : QStringLiteral("-std=c11"))
                  << QStringLiteral("-I") + avrHarnessDir() << QStringLiteral("-c") << all.at(i)
                  << QStringLiteral("-o") << object;
        const int status = runTool(cxx ? tools.gxx : tools.gcc, arguments, dir, output);
        if (status != 0 || !output->isEmpty())
            return status != 0 ? status : 1;
        objects << object;
    }
    return runTool(tools.gcc, avrFlags() + objects + QStringList{QStringLiteral("-o"), elf}, dir, output);
}

// One record the firmware sent: its tag and its bytes (hex records) or text (number records).
struct AvrRecord {
    char tag;
    QByteArray payload;
};

// Runs elf in simavr (an ATmega328P at 16 MHz) until it sleeps with interrupts off, and returns
// the records its UART sent, in order; nothing when it did not end within a minute.
inline QList<AvrRecord> runAvrFirmware(const AvrTools &tools, const QString &dir, const QString &elf)
{
    QProcess process;
    process.setWorkingDirectory(dir);
    process.start(tools.simavr, {QStringLiteral("-m"), QStringLiteral("atmega328p"), QStringLiteral("-f"),
                                 QStringLiteral("16000000"), elf});
    if (!process.waitForStarted() || !process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // simavr prints the UART's text on its error stream, a line at a time between colour codes,
    // each control character (the line's end too) shown as a dot.
    const QByteArray text = process.readAllStandardError();
    static const QRegularExpression colours(QStringLiteral("\x1b\\[[0-9;]*m"));
    const QString plain =
        QString::fromLatin1(text).remove(colours).remove(QLatin1Char('\n')).remove(QLatin1Char('.'));
    QList<AvrRecord> records;
    for (const QString &record : plain.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QByteArray bytes = record.toLatin1();
        records.append({bytes.front(), bytes.mid(1)});
    }
    return records;
}

// The records of one tag: hex records decoded to their bytes.
inline QList<QByteArray> avrRecords(const QList<AvrRecord> &records, char tag)
{
    QList<QByteArray> chosen;
    for (const AvrRecord &record : records)
        if (record.tag == tag)
            chosen.append(QByteArray::fromHex(record.payload));
    return chosen;
}

// The numbers of one tag, in order.
inline QList<long> avrNumbers(const QList<AvrRecord> &records, char tag)
{
    QList<long> numbers;
    for (const AvrRecord &record : records)
        if (record.tag == tag)
            numbers.append(record.payload.toLong());
    return numbers;
}

// The sizes of an ELF file's sections as the size tool gives them ("size -A"), by name.
inline std::map<QString, long> sectionSizes(const QString &sizeTool, const QString &dir, const QString &elf)
{
    QByteArray output;
    std::map<QString, long> sizes;
    if (runTool(sizeTool, {QStringLiteral("-A"), elf}, dir, &output) != 0)
        return sizes;
    static const QRegularExpression line(QStringLiteral("^(\\.\\S+)\\s+(\\d+)\\s+\\d+"),
                                         QRegularExpression::MultilineOption);
    for (auto match = line.globalMatch(QString::fromLatin1(output)); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        sizes[found.captured(1)] = found.captured(2).toLong();
    }
    return sizes;
}
