/*
 * Supplies the C source that goes with packed tables, as templates that named() fills in with the
 * tables' name. The macro text has to stand before the tables, whose declarations use NAME_PLACE,
 * and the decoder after them, since it refers to NAME_packed and NAME_starts.
 */
#include "export/packeddecoders.h"

namespace {

// The decoders are written for the name "NAME"; every "NAME" becomes the tables' name.
QString named(QString text, const QString &name)
{
    // A plain, case-sensitive replacement, also inside longer words: with "image", "NAME_READ"
    // becomes "image_READ". Template text must therefore not use "NAME" for anything else.
    return text.replace(QLatin1String("NAME"), name);
}

} // namespace

QString cPackedPreamble(const QString &name)
{
    // By default the tables are ordinary constants read through a pointer. A target that defines
    // NAME_PLACE to move them into a separate memory must define NAME_READ to match, or the
    // decoder would read the wrong memory.
    return named(QStringLiteral("#ifndef NAME_PLACE\n"
                                "#define NAME_PLACE\n"
                                "#endif\n"
                                "#ifndef NAME_READ\n"
                                "#define NAME_READ(address) (*(address))\n"
                                "#endif\n"),
                 name);
}

// The top two bits of a control byte choose the action and the low six hold the count: 0x03 copies
// three bytes, 0x45 repeats one byte 5 + 2 = 7 times, 0x82 skips three, and 0xC0 copies three from
// a two-byte offset, high byte first. Those last bytes are output as they stand, not decoded as
// codes. Only a zero control byte ends the loop, so each frame's codes need one. Counts reach 66
// at most and are never zero on entering a do loop, where --count would wrap round.
QString cPackedDecoder(const QString &name)
{
    // Counts stay within a byte and every shift within 16 bits, so that an 8-bit target with a
    // 16-bit int runs it as the host does.
    return named(QStringLiteral(
                     "\n"
                     "void NAME_put(unsigned char value);\n"
                     "void NAME_skip(unsigned count);\n"
                     "\n"
                     "/* Hands frame index to the panel: NAME_put for each byte, in the frame's\n"
                     "   order, NAME_skip over the bytes the frame drawn before left as they are. */\n"
                     "void NAME_draw(unsigned index)\n"
                     "{\n"
                     "\tconst unsigned char *code = NAME_packed +\n"
                     "\t\t((unsigned)NAME_READ(NAME_starts + 2 * index) << 8 | NAME_READ(NAME_starts + 2 * index + 1));\n"
                     "\tfor (;;) {\n"
                     "\t\tconst unsigned char control = NAME_READ(code);\n"
                     "\t\tunsigned char count = control & 63;\n"
                     "\t\tconst unsigned char *from;\n"
                     "\t\t++code;\n"
                     "\t\tswitch (control >> 6) {\n"
                     "\t\tcase 0: /* end, or count bytes as they are */\n"
                     "\t\t\tif (count == 0)\n"
                     "\t\t\t\treturn;\n"
                     "\t\t\tdo {\n"
                     "\t\t\t\tNAME_put(NAME_READ(code));\n"
                     "\t\t\t\t++code;\n"
                     "\t\t\t} while (--count);\n"
                     "\t\t\tbreak;\n"
                     "\t\tcase 1: /* one byte, count + 2 times */\n"
                     "\t\t\tcount += 2;\n"
                     "\t\t\tdo\n"
                     "\t\t\t\tNAME_put(NAME_READ(code));\n"
                     "\t\t\twhile (--count);\n"
                     "\t\t\t++code;\n"
                     "\t\t\tbreak;\n"
                     "\t\tcase 2: /* count + 1 bytes kept */\n"
                     "\t\t\tNAME_skip(count + 1u);\n"
                     "\t\t\tbreak;\n"
                     "\t\tdefault: /* count + 3 bytes of the table, at the offset that follows */\n"
                     "\t\t\tfrom = NAME_packed + ((unsigned)NAME_READ(code) << 8 | NAME_READ(code + 1));\n"
                     "\t\t\tcode += 2;\n"
                     "\t\t\tcount += 3;\n"
                     "\t\t\tdo {\n"
                     "\t\t\t\tNAME_put(NAME_READ(from));\n"
                     "\t\t\t\t++from;\n"
                     "\t\t\t} while (--count);\n"
                     "\t\t\tbreak;\n"
                     "\t\t}\n"
                     "\t}\n"
                     "}\n"),
                 name);
}

QString assemblerPackedDecoder(const QString &name)
{
    return named(QStringLiteral("; NAME_draw: to come\n"), name);
}

int assemblerPackedDecoderWords()
{
    return 0;
}
