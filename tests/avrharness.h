#pragma once

#include "firmwarerecords.h"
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
    const FirmwareBuild build{
        tools.gcc, tools.gxx, avrFlags() + extraFlags, QStringList{QStringLiteral("-I") + avrHarnessDir()},
        {},        avrFlags()};
    return buildFirmware(build, dir, sources + QStringList{avrHarnessDir() + QStringLiteral("/harness.c")},
                         elf, output);
}

// The AVR tests' names for the records (firmwarerecords.h).
using AvrRecord = FirmwareRecord;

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
    return firmwareRecords(plain);
}

// The records of one tag under the AVR tests' names: bytes, then numbers.
inline QList<QByteArray> avrRecords(const QList<AvrRecord> &records, char tag)
{
    return taggedBytes(records, tag);
}

inline QList<long> avrNumbers(const QList<AvrRecord> &records, char tag)
{
    return taggedNumbers(records, tag);
}
