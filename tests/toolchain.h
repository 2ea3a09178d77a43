#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>

#include <map>

// The tools that prove an export is taken as is: the host C compiler, the PIC assembler and its
// simulator.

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

// How a firmware is built: its C and C++ compilers, the flags of every object, the flags that
// only compiling takes (include folders), those only C++ takes, and the flags of the link.
struct FirmwareBuild {
    QString gcc, gxx;
    QStringList flags, compileFlags, cxxFlags, linkFlags;
};

// Compiles each source into an object beside elf (C++ for .cpp, as C++17; C11 otherwise) and
// links them into elf. Returns 0 on success; a compiler's warning is a failure too. output gets
// what the tools printed.
inline int buildFirmware(const FirmwareBuild &build, const QString &dir, const QStringList &sources,
                         const QString &elf, QByteArray *output)
{
    QStringList objects;
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const bool cxx = sources.at(i).endsWith(QStringLiteral(".cpp"));
        const QString object = QStringLiteral("%1.o%2").arg(elf).arg(i);
        QStringList arguments = build.flags + build.compileFlags + (cxx ? build.cxxFlags : QStringList());
        arguments << (cxx ? QStringLiteral("-std=c++17") : QStringLiteral("-std=c11")) << QStringLiteral("-c")
                  << sources.at(i) << QStringLiteral("-o") << object;
        const int status = runTool(cxx ? build.gxx : build.gcc, arguments, dir, output);
        if (status != 0 || !output->isEmpty())
            return status != 0 ? status : 1;
        objects << object;
    }
    return runTool(build.gcc, build.linkFlags + objects + QStringList{QStringLiteral("-o"), elf}, dir,
                   output);
}

// The 8-bit targets sdcc (where int has 16 bits) compiles exported C for, as rows of a
// QStringList column named "target".
inline void addSdccTargetRows()
{
    QTest::addColumn<QStringList>("target");
    QTest::newRow("8051, large model")
        << QStringList{QStringLiteral("-mmcs51"), QStringLiteral("--model-large")};
    QTest::newRow("STM8") << QStringList{QStringLiteral("-mstm8")};
}

// Compiles file of dir with sdcc for target; true when it built without a warning, output then
// or otherwise holding what sdcc printed.
inline bool sdccCompilesCleanly(const QString &compiler, const QStringList &target, const QString &dir,
                                const QString &file, QByteArray *output)
{
    return runTool(compiler, target + QStringList{QStringLiteral("--std-c99"), QStringLiteral("-c"), file},
                   dir, output) == 0 &&
           !output->contains("warning");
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

// The arguments that compile C sources into program as strictly as the exports promise: C11,
// every common warning, pedantic, warnings as errors.
inline QStringList strictCArguments(const QStringList &sources, const QString &program)
{
    return QStringList{QStringLiteral("-std=c11"), QStringLiteral("-Wall"), QStringLiteral("-Wextra"),
                       QStringLiteral("-pedantic"), QStringLiteral("-Werror")} +
           sources + QStringList{QStringLiteral("-o"), program};
}

// One register write that gpsim logged ("log w REG"): the register's address and the value.
struct RegisterWrite {
    int address;
    int value;
};

// Runs a program assembled for the PIC in gpsim with a command script (which logs the writes
// to gpsim.log in dir and stops the program), and returns the writes it logged, in order.
inline QList<RegisterWrite> gpsimWrites(const QString &simulator, const QString &dir, const QString &codFile,
                                        const QString &script)
{
    QByteArray output;
    QFile::remove(dir + QStringLiteral("/gpsim.log"));
    runTool(simulator,
            {QStringLiteral("-i"), QStringLiteral("-S"), QStringLiteral("disable"), QStringLiteral("-s"),
             codFile, QStringLiteral("-c"), script},
            dir, &output);
    QFile log(dir + QStringLiteral("/gpsim.log"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    // "  Wrote: 0x00VV to portb(0x0006) was 0x00.."
    static const QRegularExpression wrote(
        QStringLiteral("Wrote: 0x([0-9A-Fa-f]+) to \\w*\\(0x([0-9A-Fa-f]+)\\)"));
    QList<RegisterWrite> writes;
    while (!log.atEnd()) {
        const QRegularExpressionMatch match = wrote.match(QString::fromLatin1(log.readLine()));
        if (match.hasMatch())
            writes.append({match.captured(2).toInt(nullptr, 16), match.captured(1).toInt(nullptr, 16)});
    }
    return writes;
}

// The prelude of a program for an ATmega328P that reports through its serial port: send() writes
// one character, report_end() stops the processor, which ends simavr's run.
inline const QByteArray AvrPrelude = "#include <avr/io.h>\n"
                                     "#include <avr/interrupt.h>\n"
                                     "#include <avr/sleep.h>\n"
                                     "static void send(char c)\n"
                                     "{\n"
                                     "    if (!(UCSR0B & (1 << TXEN0))) UCSR0B = 1 << TXEN0;\n"
                                     "    while (!(UCSR0A & (1 << UDRE0)));\n"
                                     "    UDR0 = c;\n"
                                     "}\n"
                                     "static void report_end(void) { cli(); sleep_cpu(); }\n";

// Builds the sources for an ATmega328P with avr-gcc, the tables of the export called name in
// flash as the manual tells AVR users to put them (PROGMEM, read with pgm_read_byte), runs the
// program in simavr and returns the lines it sent through its serial port ("\n" ended, no "."
// in them); nothing when it could not be built or run, with what the tools said in *output.
inline QStringList avrSerialLines(const QString &compiler, const QString &simulator, const QString &dir,
                                  const QStringList &sources, const QString &name, QByteArray *output)
{
    const QStringList flags{QStringLiteral("-mmcu=atmega328p"),
                            QStringLiteral("-Os"),
                            QStringLiteral("-include"),
                            QStringLiteral("avr/pgmspace.h"),
                            QStringLiteral("-D%1_PLACE=PROGMEM").arg(name),
                            QStringLiteral("-D%1_READ(a)=pgm_read_byte(a)").arg(name)};
    if (runTool(compiler, flags + strictCArguments(sources, QStringLiteral("avr.elf")), dir, output) != 0 ||
        !output->isEmpty())
        return {};
    // simavr writes what the port sends to its error output, a piece at a time between colour
    // codes, each piece on a line of its own, a sent "\n" as ".".
    QProcess process;
    process.setWorkingDirectory(dir);
    process.start(simulator, {QStringLiteral("-m"), QStringLiteral("atmega328p"), QStringLiteral("avr.elf")});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
        *output = "simavr did not finish";
        return {};
    }
    QString sent = QString::fromLatin1(process.readAllStandardError());
    sent.remove(QStringLiteral("\x1b[32m")).remove(QStringLiteral("\x1b[0m")).remove(u'\n');
    QStringList lines = sent.split(u'.');
    lines.removeLast(); // after the last "\n" sent
    return lines;
}
