/*
 * Builds C source text by filling raw-string templates. The header builder turns its lists into
 * blocks of lines, then places them in one template together with the flash macros, which are
 * themselves a filled template. Nothing is kept between calls.
 */
#include "export/firmwaretext.h"

QString filledTemplate(QString text, const QList<std::pair<QString, QString>> &values)
{
    // Pairs apply in list order over the whole text, so a value may itself hold placeholders of
    // later keys; a placeholder without a pair stays as written.
    for (const auto &[key, value] : values)
        text.replace(QLatin1Char('@') + key + QLatin1Char('@'), value);
    return text;
}

QString cFlashMacros(const QString &name)
{
    // The pair check must precede the defaults, which test only PLACE. A second copy in one
    // compilation finds both defined and changes nothing.
    return filledTemplate(QStringLiteral(R"(#if defined(@NAME@_PLACE) != defined(@NAME@_READ)
#error "@NAME@_PLACE and @NAME@_READ go together: define both or neither"
#endif
#ifndef @NAME@_PLACE
#ifdef __AVR__
#include <avr/pgmspace.h>
#define @NAME@_PLACE PROGMEM
#define @NAME@_READ(address) pgm_read_byte(address)
#else
#define @NAME@_PLACE
#define @NAME@_READ(address) (*(address))
#endif
#endif
)"),
                          {{QStringLiteral("NAME"), name}});
}

QString cTableCopy(const QString &name)
{
    // Copying goes byte by byte because READ yields a single byte.
    return filledTemplate(QStringLiteral(R"(
/* Copies size bytes of a table through @NAME@_READ: a pointer or a number kept in flash. */
static void @NAME@__copy(void *into, const void *from, unsigned size)
{
	unsigned char *to = (unsigned char *)into;
	const unsigned char *at = (const unsigned char *)from;
	unsigned i;
	for (i = 0; i < size; ++i)
		to[i] = @NAME@_READ(at + i);
}
)"),
                          {{QStringLiteral("NAME"), name}});
}

QString firmwareHeaderText(const FirmwareHeader &header)
{
    QString constants, tables, defined, supplied;
    // Name FONT, key COUNT and value 12 give "#define FONT_COUNT 12".
    for (const auto &[key, value] : header.constants)
        constants += QStringLiteral("#define %1_%2 %3\n").arg(header.name, key).arg(value);
    for (const QString &table : header.tables)
        tables += QStringLiteral("extern %1 %2_PLACE;\n").arg(table, header.name);
    for (const QString &routine : header.defined)
        defined += routine + QLatin1Char('\n');
    // With no supplied routines the heading is left out too.
    if (!header.supplied.isEmpty())
        supplied = QStringLiteral("\n/* Defined by the firmware. */\n") +
                   header.supplied.join(QLatin1Char('\n')) + QLatin1Char('\n');
    // The macros come before the tables, whose declarations use PLACE.
    return filledTemplate(QStringLiteral(R"(/* @SUMMARY@
   Written by ombrix-convert. */
#ifndef @NAME@_OMBRIX_H
#define @NAME@_OMBRIX_H

@MACROS@
@CONSTANTS@
#ifdef __cplusplus
extern "C" {
#endif

@TABLES@
@DEFINED@@SUPPLIED@
#ifdef __cplusplus
}
#endif

#endif
)"),
                          {{QStringLiteral("SUMMARY"), header.summary},
                           {QStringLiteral("MACROS"), cFlashMacros(header.name)},
                           {QStringLiteral("CONSTANTS"), constants},
                           {QStringLiteral("TABLES"), tables},
                           {QStringLiteral("DEFINED"), defined},
                           {QStringLiteral("SUPPLIED"), supplied},
                           {QStringLiteral("NAME"), header.name}});
}
