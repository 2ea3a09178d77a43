#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// What makes a C export ready for the firmware of any target with no hand edit: the macros that
// keep its tables in flash, and the header that C and C++ firmware include.

// A template of generated code with its "@KEY@" placeholders replaced by their values.
QString filledTemplate(QString text, const QList<std::pair<QString, QString>> &values);

// The lines written before the first table of a C text for tables called after name.
// NAME_PLACE puts a table in flash and NAME_READ(address) reads one of its bytes: on AVR, where
// constants stay in RAM unless told, PROGMEM and pgm_read_byte; elsewhere a plain const table
// and a plain read. A firmware may define both before the text; one without the other stops the
// compilation with a message. Only preprocessor lines, so that the text reads back as before.
QString cFlashMacros(const QString &name);

// A C routine static to the text, NAME__copy(into, from, size): size bytes of a table read
// through NAME_READ, how the readers of a pointer or a number kept in flash fetch it.
QString cTableCopy(const QString &name);

// What a header declares for a C export text.
struct FirmwareHeader {
    QString name;
    QString summary;                          // a line saying what the text holds
    QList<std::pair<QString, int>> constants; // NAME_KEY and its value, for the preprocessor
    QStringList tables;                       // "const unsigned char NAME_0[488]", without ";"
    QStringList defined;                      // the routines the text defines, each with its comment
    QStringList supplied;                     // the routines the firmware must define
};

// The header: include guards, the flash macros, the constants, then, inside extern "C" for C++,
// the tables (placed as the text places them) and the routines' prototypes.
QString firmwareHeaderText(const FirmwareHeader &header);
