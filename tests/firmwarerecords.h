#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The records a test firmware sends on any target (tests/harness/records.h): a tag, then bytes
// in hexadecimal or a number in decimal, each ended by ";".

// One record the firmware sent: its tag and its bytes (hex records) or text (number records).
struct FirmwareRecord {
    char tag;
    QByteArray payload;
};

// The records of what the firmware sent, once the simulator's own marks (line ends, colour
// codes) are taken out.
inline QList<FirmwareRecord> firmwareRecords(const QString &sent)
{
    QList<FirmwareRecord> records;
    for (const QString &record : sent.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QByteArray bytes = record.toLatin1();
        records.append({bytes.front(), bytes.mid(1)});
    }
    return records;
}

// The records of one tag: hex records decoded to their bytes.
inline QList<QByteArray> taggedBytes(const QList<FirmwareRecord> &records, char tag)
{
    QList<QByteArray> chosen;
    for (const FirmwareRecord &record : records)
        if (record.tag == tag)
            chosen.append(QByteArray::fromHex(record.payload));
    return chosen;
}

// The numbers of one tag, in order.
inline QList<long> taggedNumbers(const QList<FirmwareRecord> &records, char tag)
{
    QList<long> numbers;
    for (const FirmwareRecord &record : records)
        if (record.tag == tag)
            numbers.append(record.payload.toLong());
    return numbers;
}
