// Firmware built from ombrix-convert's texts as a user builds it, with no edit: for an
// ATmega328P (avr-gcc, run in simavr, which sends back over its UART what the firmware drew) and
// for a Cortex-M3 (arm-none-eabi-gcc). What it drew is compared with what ombrix-convert writes.
#include "avrharness.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TestFirmware : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void harnessSendsEveryByteValue();

private:
    QString path(const QString &name) const { return dir.filePath(name); }
    void writeFile(const QString &name, const QByteArray &data) const
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(data), data.size());
    }

    AvrTools avr;
    QTemporaryDir dir;
};

void TestFirmware::initTestCase()
{
    QVERIFY(dir.isValid());
}

// The UART link itself: every byte value, a number and a cycle count come back as sent.
void TestFirmware::harnessSendsEveryByteValue()
{
    if (!avr.complete())
        QSKIP("the AVR tools (Debian packages gcc-avr, avr-libc, simavr) are not installed");
    writeFile(QStringLiteral("values.c"), "#include \"harness.h\"\n"
                                          "int main(void)\n{\n"
                                          "\tunsigned char values[256];\n"
                                          "\tunsigned i, spent;\n"
                                          "\tharness_begin();\n"
                                          "\tfor (i = 0; i < 256; ++i)\n"
                                          "\t\tvalues[i] = (unsigned char)i;\n"
                                          "\tharness_send('V', values, 256);\n"
                                          "\tharness_number('N', 4000000000UL);\n"
                                          "\tharness_clock_start();\n"
                                          "\tspent = harness_clock();\n"
                                          "\tharness_number('C', spent);\n"
                                          "\tharness_end();\n}\n");
    QByteArray output;
    QCOMPARE(buildAvrFirmware(avr, dir.path(), {QStringLiteral("values.c")}, QStringLiteral("values.elf"),
                              &output),
             0);
    const QList<AvrRecord> records = runAvrFirmware(avr, dir.path(), QStringLiteral("values.elf"));
    QByteArray expected;
    for (int i = 0; i < 256; ++i)
        expected.append(char(i));
    QCOMPARE(avrRecords(records, 'V'), QList<QByteArray>{expected});
    QCOMPARE(avrNumbers(records, 'N'), QList<long>{4000000000L});
    // Reading TCNT1 right after clearing it: a few cycles, never the 65 535 of a counter left off.
    const QList<long> cycles = avrNumbers(records, 'C');
    QCOMPARE(cycles.size(), 1);
    QVERIFY2(cycles.front() < 16, QByteArray::number(cycles.front()).constData());
}

QTEST_GUILESS_MAIN(TestFirmware)
#include "tst_firmware.moc"
