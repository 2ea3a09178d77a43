#pragma once

#include "firmwarerecords.h"
#include "toolchain.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// Firmware for a Cortex-M3, an LM3S6965 (256 KiB of flash, 64 KiB of RAM), built with
// arm-none-eabi-gcc and run in qemu-system-arm's lm3s6965evb board: the firmware (any C or C++
// sources, with tests/arm's start-up and harness) sends records over UART0, as the AVR harness
// does, and ends the run through semihosting.

// The ARM tools, each empty when it is not installed.
struct ArmTools {
    QString gcc = QStandardPaths::findExecutable(QStringLiteral("arm-none-eabi-gcc"));
    QString gxx = QStandardPaths::findExecutable(QStringLiteral("arm-none-eabi-g++"));
    QString size = QStandardPaths::findExecutable(QStringLiteral("arm-none-eabi-size"));
    QString qemu = QStandardPaths::findExecutable(QStringLiteral("qemu-system-arm"));
    bool compilers() const { return !gcc.isEmpty() && !gxx.isEmpty() && !size.isEmpty(); }
    bool complete() const { return compilers() && !qemu.isEmpty(); }
};

// Where the harness's firmware half lives.
inline QString armHarnessDir()
{
    return QStringLiteral(OMBRIX_TESTS_DIR "/arm");
}

// The flags every test firmware is built with: the Cortex-M3 in Thumb-2, optimised for size,
// every warning an error.
inline QStringList armFlags()
{
    return {QStringLiteral("-mcpu=cortex-m3"), QStringLiteral("-mthumb"), QStringLiteral("-Os"),
            QStringLiteral("-Wall"),           QStringLiteral("-Wextra"), QStringLiteral("-Werror")};
}

// Compiles each source into an object in dir (C++ for .cpp, through arm-none-eabi-g++, without
// exceptions or run-time types, which the start-up does not set up) and links them with the
// start-up and the harness into elf, laid out for the LM3S6965. Returns 0 on success; output gets
// what the tools printed.
inline int buildArmFirmware(const ArmTools &tools, const QString &dir, const QStringList &sources,
                            const QString &elf, QByteArray *output)
{
    const FirmwareBuild build{tools.gcc,
                              tools.gxx,
                              armFlags(),
                              QStringList{QStringLiteral("-I") + armHarnessDir()},
                              QStringList{QStringLiteral("-fno-exceptions"), QStringLiteral("-fno-rtti")},
                              armFlags() + QStringList{QStringLiteral("-nostartfiles"), QStringLiteral("-T"),
                                                       armHarnessDir() + QStringLiteral("/lm3s6965.ld")}};
    return buildFirmware(build, dir,
                         sources + QStringList{armHarnessDir() + QStringLiteral("/startup.c"),
                                               armHarnessDir() + QStringLiteral("/harness.c")},
                         elf, output);
}

// Runs elf in qemu until it ends through semihosting, and returns the records UART0 sent, in
// order; nothing when it failed (a fault, main returning other than 0) or did not end within a
// minute, what qemu said then in *failure.
inline QList<FirmwareRecord> runArmFirmware(const ArmTools &tools, const QString &dir, const QString &elf,
                                            QByteArray *failure)
{
    QProcess process;
    process.setWorkingDirectory(dir);
    // Nothing to read: the board's UART gets no input, and qemu's monitor no command.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(tools.qemu, {QStringLiteral("-M"), QStringLiteral("lm3s6965evb"),
                               QStringLiteral("-nographic"), QStringLiteral("-semihosting-config"),
                               QStringLiteral("enable=on,target=native"), QStringLiteral("-kernel"), elf});
    if (!process.waitForStarted() || !process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        *failure = "qemu did not end within a minute";
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *failure = "qemu ended with status " + QByteArray::number(process.exitCode()) + ": " +
                   process.readAllStandardError();
        return {};
    }
    // -nographic sends UART0 to the standard output as it is.
    return firmwareRecords(QString::fromLatin1(process.readAllStandardOutput()).remove(QLatin1Char('\n')));
}
