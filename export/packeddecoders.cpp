/*
 * Builds the source text of routines that draw one frame from a packed table, in C and in PIC16
 * assembler. Each language has one template and two forms of it: the packed decoder hands bytes
 * and skips to the firmware, while the placed one tracks controller, band and column itself and
 * tells the firmware where to write. The placed form is made by replacing pieces of the template
 * and adding a walk, then filling in the layout and last the table's name. A template and the
 * pieces searched for in it must therefore be changed together.
 */
#include "export/packeddecoders.h"

#include <utility>

namespace {

// The decoders are written for the name "NAME"; every "NAME" becomes the tables' name.
QString named(QString text, const QString &name)
{
    // The match is case-sensitive and covers the comments in the text too, so NAME in capitals
    // cannot stand in a template for anything else. Text put in is not searched again, so a table
    // whose own name contains NAME comes out right.
    return text.replace(QLatin1String("NAME"), name);
}

// The text with one piece of it replaced, a piece that the text holds.
QString replacedPiece(QString text, QLatin1StringView piece, QLatin1StringView by)
{
    // The assertion catches a template edited without its piece; a build without assertions would
    // leave the text as it was, with that change missing. The replacement covers each place where
    // the piece occurs, which cPlacedDecoder() relies on.
    Q_ASSERT(text.contains(piece));
    return text.replace(piece, by);
}

// The names end up inside identifiers, NAME__band in C and NAME_band in the assembler, so they
// must match the variables declared there.
QString levelName(PackingLayout::Level level)
{
    switch (level) {
    case PackingLayout::Level::Controller:
        return QStringLiteral("controller");
    case PackingLayout::Level::Band:
        return QStringLiteral("band");
    case PackingLayout::Level::Column:
        break;
    }
    return QStringLiteral("column");
}

// The walk of a layout written into a decoder's text: @OUTER@, @MIDDLE@ and @INNER@ become the
// names of its levels, outermost first, @MIDDLES@ the count of middle levels, @LINE@ the bytes
// of a line (the innermost level).
QString walked(QString text, const PackingLayout &layout)
{
    // The closing @ keeps @MIDDLE@ from matching inside @MIDDLES@. For lines of 128 columns, 8
    // bands to a controller, @INNER@ is column, @MIDDLES@ 8 and @LINE@ 128. The outer level needs
    // no count, as the end of the frame's codes stops the walk.
    const std::pair<QLatin1StringView, QString> fills[] = {
        {QLatin1StringView("@OUTER@"), levelName(layout.order[0])},
        {QLatin1StringView("@MIDDLE@"), levelName(layout.order[1])},
        {QLatin1StringView("@INNER@"), levelName(layout.order[2])},
        {QLatin1StringView("@MIDDLES@"), QString::number(layout.sizes[1])},
        {QLatin1StringView("@LINE@"), QString::number(layout.lineBytes())},
    };
    for (const auto &[token, value] : fills)
        text.replace(token, value);
    return text;
}

// Counts stay within a byte and every shift within 16 bits, so that an 8-bit target with a
// 16-bit int runs it as the host does.
QString cDecoderTemplate()
{
    // The top two bits of a control byte choose the kind and the low six hold the count: 0x45 is
    // kind 1 with count 5, one byte put 7 times, and 0xC2 copies 5 bytes. The largest count, 63 +
    // 3 = 66, fits a byte. A copy takes table bytes as they stand, not as codes, through its own
    // pointer. The casts to unsigned matter where int has 16 bits, as a high byte of 128 or more
    // would shift into the sign. The loop ends at a zero control byte, so each frame's codes must
    // have one.
    return QStringLiteral(
        "\n"
        "void NAME_put(unsigned char value);\n"
        "void NAME_skip(unsigned count);\n"
        "\n"
        "/* Hands frame index to the panel: NAME_put for each byte, in the frame's\n"
        "   order, NAME_skip over the bytes the frame drawn before left as they are. */\n"
        "void NAME_draw(unsigned index)\n"
        "{\n"
        "\tconst unsigned char *code;\n"
        "\tif (index >= NAME_COUNT)\n"
        "\t\treturn;\n"
        "\tcode = NAME_packed +\n"
        "\t\t((unsigned)NAME_READ(NAME_starts + 2 * index) << 8 | NAME_READ(NAME_starts + 2 * "
        "index + 1));\n"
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
        "}\n");
}

// How the placed decoder finds where each byte goes: the place of the next byte, and the bytes
// left of the line the panel writes by itself. A count of 0 means the firmware must be told.
QString cWalk()
{
    // While NAME__left is not 0 the inner position is out of date: it shows where the panel was
    // last placed, and @LINE@ - NAME__left is the true one. NAME__keep works that out first, then
    // crosses lines until the rest fits. With lines of 128 and 40 bytes left, keeping 64 starts
    // from 88, uses 40 to finish the line and ends at 24 in the next. It leaves NAME__left at 0,
    // so that the next byte calls NAME_place. These counters are bytes, so a line can have at most
    // 255.
    return QStringLiteral(
        "\n"
        "void NAME_put(unsigned char value);\n"
        "void NAME_place(unsigned char controller, unsigned char band, unsigned char column);\n"
        "\n"
        "/* Where the next byte goes, and how many bytes the panel still takes one after the other\n"
        "   before the line (a @MIDDLE@ of @LINE@ bytes) ends; at 0 NAME_place tells it first. */\n"
        "static unsigned char NAME__controller, NAME__band, NAME__column, NAME__left;\n"
        "\n"
        "/* The next byte begins the next line. */\n"
        "static void NAME__line(void)\n"
        "{\n"
        "\tNAME__@INNER@ = 0;\n"
        "\tif (++NAME__@MIDDLE@ == @MIDDLES@) {\n"
        "\t\tNAME__@MIDDLE@ = 0;\n"
        "\t\t++NAME__@OUTER@;\n"
        "\t}\n"
        "}\n"
        "\n"
        "static void NAME__hand(unsigned char value)\n"
        "{\n"
        "\tif (NAME__left == 0) {\n"
        "\t\tNAME_place(NAME__controller, NAME__band, NAME__column);\n"
        "\t\tNAME__left = (unsigned char)(@LINE@ - NAME__@INNER@);\n"
        "\t}\n"
        "\tNAME_put(value);\n"
        "\tif (--NAME__left == 0)\n"
        "\t\tNAME__line();\n"
        "}\n"
        "\n"
        "/* count bytes the panel keeps: the walk moves past them. */\n"
        "static void NAME__keep(unsigned count)\n"
        "{\n"
        "\tif (NAME__left != 0)\n"
        "\t\tNAME__@INNER@ = (unsigned char)(@LINE@ - NAME__left);\n"
        "\twhile (count >= @LINE@u - NAME__@INNER@) {\n"
        "\t\tcount -= @LINE@u - NAME__@INNER@;\n"
        "\t\tNAME__line();\n"
        "\t}\n"
        "\tNAME__@INNER@ = (unsigned char)(NAME__@INNER@ + count);\n"
        "\tNAME__left = 0;\n"
        "}\n");
}

} // namespace

QString cPackedDecoder(const QString &name)
{
    // The text uses NAME_COUNT, NAME_starts, NAME_packed and NAME_READ, which must be defined
    // before it; packedListing() writes the first two.
    return named(cDecoderTemplate(), name);
}

QString cPlacedDecoder(const QString &name, const PackingLayout &layout)
{
    QString text = cDecoderTemplate();
    // Has to come before the NAME_skip( replacement below, which would change this declaration so
    // that the piece is no longer found. cWalk() declares the routines that the firmware supplies
    // for this form.
    text = replacedPiece(
        text, QLatin1StringView("\nvoid NAME_put(unsigned char value);\nvoid NAME_skip(unsigned count);\n"),
        QLatin1StringView());
    text = replacedPiece(
        text,
        QLatin1StringView("NAME_put for each byte, in the frame's\n"
                          "   order, NAME_skip over the bytes the frame drawn before left as they are. */"),
        QLatin1StringView("NAME_put for each byte, in the frame's\n"
                          "   order, NAME_place first wherever the byte does not follow the one before. */"));
    // With NAME__left at 0 the first byte of a frame calls NAME_place, wherever the frame before
    // ended.
    text =
        replacedPiece(text, QLatin1StringView("\tfor (;;) {\n"),
                      QLatin1StringView("\tNAME__controller = NAME__band = NAME__column = NAME__left = 0;\n"
                                        "\tfor (;;) {\n"));
    // One replacement changes three calls, those for literal, repeated and copied bytes.
    // NAME__hand itself keeps calling NAME_put, as the walk is not in this text yet.
    text = replacedPiece(text, QLatin1StringView("NAME_put(NAME_READ("),
                         QLatin1StringView("NAME__hand(NAME_READ("));
    text = replacedPiece(text, QLatin1StringView("NAME_skip("), QLatin1StringView("NAME__keep("));
    // The walk goes in front because NAME_draw calls its static functions, which must be declared
    // by then. In C the layout tokens are in the walk alone, so the rest need not pass through
    // walked().
    return named(walked(cWalk(), layout) + text, name);
}

namespace {

// The program words of the assembler decoder, which it also states so as to keep within one 2K page.
constexpr int AssemblerDecoderWords = 123;

} // namespace

namespace {

// The tables are retlw instructions in program memory, so NAME__rd reads a byte by jumping to it.
// It takes the old pointer into PCLATH and W before adding one: at H'12FF' it jumps there and
// leaves H'1300' for the next read. As PCLATH then names the table's page, a pagesel must come
// before the next goto or call. The caller has to fill the %1 in the text with arg(), so no other
// percent sign before a digit may stand in it.
QString assemblerDecoderTemplate()
{
    // The three additions sort a control byte by where it overflows: H'C5' at the first, leaving 5
    // for a copy, H'85' at the second, H'45' at the third, and H'05' not at all, where andlw
    // brings back 5. Both bytes of a frame's offset are read before the code pointer is changed,
    // because the reads go through that pointer. Doubling frame 200 gives 400, whose ninth bit
    // goes through the carry into the high byte: H'01', H'90'.
    return QStringLiteral(
        "; ---------------------------------------------------------------------------\n"
        "; NAME decoder: draws one frame of NAME_packed (PIC16, 14-bit core).\n"
        ";\n"
        ";\tmovlw\tD'5'\t\t; frame number (0 .. NAME_count-1)\n"
        ";\tpagesel\tNAME_draw\n"
        ";\tcall\tNAME_draw\n"
        ";\n"
        "; The firmware supplies two routines, in any page:\n"
        ";\tNAME_put\ttakes the next display byte in W\n"
        ";\tNAME_skip\tthe display keeps W bytes (1..255) as they are\n"
        "; They may clobber W, STATUS, PCLATH and the bank bits.  NAME_draw returns\n"
        "; with RP0, RP1, IRP and PCLATH as the caller had them; W and the flags are\n"
        "; not kept, FSR is not touched.  A frame number past the last frame draws\n"
        "; nothing.  Stack: two levels (the call of NAME_draw, then its calls of\n"
        "; NAME_put, NAME_skip or a table read), plus what NAME_put/NAME_skip use.\n"
        "; Time, with a two-instruction NAME_put (call and return included): 24\n"
        "; cycles a literal or copied byte, 13 a repeated byte; each code adds\n"
        "; about 28 (literal), 40 (run), 33 (skip, NAME_skip included) or 57\n"
        "; (copy); each frame about 90.\n"
        ";\n"
        "; Packed codes (control byte c, then its operands):\n"
        ";\tH'00'\t\tend of frame\n"
        ";\tH'01'-H'3F'\tc literal bytes follow\n"
        ";\tH'40'-H'7F'\tone byte follows, handed (c & H'3F') + 2 times\n"
        ";\tH'80'-H'BF'\tskip (c & H'3F') + 1 bytes\n"
        ";\tH'C0'-H'FF'\ttwo bytes follow (high, low): an offset in NAME_packed;\n"
        ";\t\t\t(c & H'3F') + 3 bytes are handed from there\n"
        ";\n"
        "; Seven bytes of RAM from NAME_RAM on.  They must be reachable with any\n"
        "; bank selected (common RAM, H'70'-H'7F' on the 16F877A), because the put\n"
        "; and skip routines may leave any bank selected and the decoder never\n"
        "; selects one.  Define NAME_RAM before this text to move them.  Not\n"
        "; reentrant: an interrupt routine must not call NAME_draw.\n"
        ";\n"
        "; The decoder keeps to one 2K page: when the rest of the current page is\n"
        "; shorter than the decoder, it starts at the next page (the words in\n"
        "; between stay unused; gpasm reports an overlap if other code is there).\n"
        "; So one pagesel NAME_draw serves all its own gotos and calls; it follows\n"
        "; every table read (which leaves the table's page in PCLATH) and every\n"
        "; call of NAME_put/NAME_skip.  The tables may lie anywhere and cross any\n"
        "; 256-word or 2K boundary: they are read through a 16-bit pointer.\n"
        "; ---------------------------------------------------------------------------\n"
        "\n"
        "\t; #ifndef/#define rather than ifndef/equ: gpasm parses the lines of a\n"
        "\t; skipped block too, and a user's \"#define NAME_RAM ...\" (or gpasm -D)\n"
        "\t; would turn \"NAME_RAM equ ...\" into a syntax error there.\n"
        "\t#ifndef\tNAME_RAM\n"
        "\t#define\tNAME_RAM\tH'70'\n"
        "\t#endif\n"
        "\n"
        "NAME__pl\tequ\tNAME_RAM+D'0'\t; table pointer (program address), low\n"
        "NAME__ph\tequ\tNAME_RAM+D'1'\t; table pointer, high\n"
        "NAME__n\tequ\tNAME_RAM+D'2'\t; bytes left in the current code\n"
        "NAME__vl\tequ\tNAME_RAM+D'3'\t; run: byte to repeat; copy: source pointer, low\n"
        "NAME__vh\tequ\tNAME_RAM+D'4'\t; copy: source pointer, high\n"
        "NAME__st\tequ\tNAME_RAM+D'5'\t; caller's STATUS, for its bank bits\n"
        "NAME__pc\tequ\tNAME_RAM+D'6'\t; caller's PCLATH\n"
        "\n"
        "NAME__size\tequ\tD'%1'\t\t; at least the words from NAME_draw to the end\n"
        "\tif (($ & H'7FF') + NAME__size) > H'800'\n"
        "\torg\t($ + H'7FF') & H'1800'\t; too close to a 2K page end: next page\n"
        "\tendif\n"
        "\n"
        "NAME_draw\n"
        "\tmovwf\tNAME__n\t\t; frame number\n"
        "\tmovf\tSTATUS,W\t; keep the caller's bank bits and PCLATH\n"
        "\tmovwf\tNAME__st\n"
        "\tmovf\tPCLATH,W\n"
        "\tmovwf\tNAME__pc\t; (PCLATH<4:3> already name this page: the call came through them)\n"
        "\tif NAME_count < D'256'\t; (with 256 frames every W is a frame)\n"
        "\tmovlw\tNAME_count\t; frame number >= NAME_count: nothing to draw\n"
        "\tsubwf\tNAME__n,W\t; (C set when n >= count)\n"
        "\tbtfsc\tSTATUS,C\n"
        "\tgoto\tNAME__end\n"
        "\tendif\n"
        "\t; pointer = NAME_starts + 2 * frame (the doubled number needs 9 bits)\n"
        "\tclrf\tNAME__ph\n"
        "\tbcf\tSTATUS,C\n"
        "\trlf\tNAME__n,W\n"
        "\tmovwf\tNAME__pl\n"
        "\trlf\tNAME__ph,F\n"
        "\tmovlw\tlow(NAME_starts)\n"
        "\taddwf\tNAME__pl,F\n"
        "\tbtfsc\tSTATUS,C\n"
        "\tincf\tNAME__ph,F\n"
        "\tmovlw\thigh(NAME_starts)\n"
        "\taddwf\tNAME__ph,F\n"
        "\t; the frame's offset (high, low): pointer = NAME_packed + offset\n"
        "\tcall\tNAME__rd\n"
        "\tmovwf\tNAME__vh\n"
        "\tpagesel\tNAME_draw\n"
        "\tcall\tNAME__rd\n"
        "\taddlw\tlow(NAME_packed)\n"
        "\tmovwf\tNAME__pl\n"
        "\tmovf\tNAME__vh,W\t; movf leaves C alone\n"
        "\tbtfsc\tSTATUS,C\n"
        "\taddlw\tD'1'\n"
        "\taddlw\thigh(NAME_packed)\n"
        "\tmovwf\tNAME__ph\n"
        "\tpagesel\tNAME_draw\n"
        "\n"
        "\t; One code per turn; PCLATH holds the decoder's page here.  The\n"
        "\t; code's kind comes from the carries of adding H'40' up to three\n"
        "\t; times; W is then c & H'3F' for copy, skip and run.\n"
        "NAME__next\n"
        "\tcall\tNAME__rd\n"
        "\tpagesel\tNAME_draw\n"
        "\taddlw\tH'40'\t\t; carry: c >= H'C0', copy\n"
        "\tbtfsc\tSTATUS,C\n"
        "\tgoto\tNAME__copy\n"
        "\taddlw\tH'40'\t\t; carry: c >= H'80', skip\n"
        "\tbtfsc\tSTATUS,C\n"
        "\tgoto\tNAME__skip\n"
        "\taddlw\tH'40'\t\t; carry: c >= H'40', run\n"
        "\tbtfsc\tSTATUS,C\n"
        "\tgoto\tNAME__run\n"
        "\tandlw\tH'3F'\t\t; W = c again: 0 ends the frame, else c literal bytes\n"
        "\tbtfsc\tSTATUS,Z\n"
        "\tgoto\tNAME__end\n"
        "\tmovwf\tNAME__n\n"
        "NAME__lit\n"
        "\tcall\tNAME__rd\n"
        "\tpagesel\tNAME_put\n"
        "\tcall\tNAME_put\n"
        "\tpagesel\tNAME_draw\n"
        "\tdecfsz\tNAME__n,F\n"
        "\tgoto\tNAME__lit\n"
        "\tgoto\tNAME__next\n"
        "\n"
        "\t; run: the next byte, (c & H'3F') + 2 times\n"
        "NAME__run\n"
        "\taddlw\tD'2'\n"
        "\tmovwf\tNAME__n\n"
        "\tcall\tNAME__rd\n"
        "\tmovwf\tNAME__vl\n"
        "NAME__rloop\n"
        "\tmovf\tNAME__vl,W\n"
        "\tpagesel\tNAME_put\n"
        "\tcall\tNAME_put\n"
        "\tpagesel\tNAME_draw\n"
        "\tdecfsz\tNAME__n,F\n"
        "\tgoto\tNAME__rloop\n"
        "\tgoto\tNAME__next\n"
        "\n"
        "\t; skip (c & H'3F') + 1 bytes\n"
        "NAME__skip\n"
        "\taddlw\tD'1'\n"
        "\tpagesel\tNAME_skip\n"
        "\tcall\tNAME_skip\n"
        "\tpagesel\tNAME_draw\n"
        "\tgoto\tNAME__next\n"
        "\n"
        "\t; copy (c & H'3F') + 3 bytes from NAME_packed + offset (high, low);\n"
        "\t; the source pointer lives in NAME__vh:NAME__vl, so the code pointer\n"
        "\t; already stands on the next code when the copy is done.\n"
        "NAME__copy\n"
        "\taddlw\tD'3'\n"
        "\tmovwf\tNAME__n\n"
        "\tcall\tNAME__rd\n"
        "\tmovwf\tNAME__vh\n"
        "\tpagesel\tNAME_draw\n"
        "\tcall\tNAME__rd\n"
        "\taddlw\tlow(NAME_packed)\n"
        "\tmovwf\tNAME__vl\n"
        "\tmovf\tNAME__vh,W\t; movf leaves C alone\n"
        "\tbtfsc\tSTATUS,C\n"
        "\taddlw\tD'1'\n"
        "\taddlw\thigh(NAME_packed)\n"
        "\tmovwf\tNAME__vh\n"
        "\tpagesel\tNAME_draw\n"
        "NAME__cloop\n"
        "\tcall\tNAME__rdv\n"
        "\tpagesel\tNAME_put\n"
        "\tcall\tNAME_put\n"
        "\tpagesel\tNAME_draw\n"
        "\tdecfsz\tNAME__n,F\n"
        "\tgoto\tNAME__cloop\n"
        "\tgoto\tNAME__next\n"
        "\n"
        "NAME__end\n"
        "\tmovf\tNAME__pc,W\t; give the caller back its PCLATH and bank bits\n"
        "\tmovwf\tPCLATH\n"
        "\tmovf\tNAME__st,W\n"
        "\tmovwf\tSTATUS\n"
        "\treturn\n"
        "\n"
        "\t; W = table byte at the code pointer, which moves on by one.  Reached\n"
        "\t; by call: the retlw of the table returns straight to the caller.\n"
        "\t; Leaves PCLATH holding the table's page.\n"
        "NAME__rd\n"
        "\tmovf\tNAME__ph,W\n"
        "\tmovwf\tPCLATH\n"
        "\tmovf\tNAME__pl,W\n"
        "\tincf\tNAME__pl,F\n"
        "\tbtfsc\tSTATUS,Z\n"
        "\tincf\tNAME__ph,F\n"
        "\tmovwf\tPCL\n"
        "\n"
        "\t; The same with the copy's source pointer.\n"
        "NAME__rdv\n"
        "\tmovf\tNAME__vh,W\n"
        "\tmovwf\tPCLATH\n"
        "\tmovf\tNAME__vl,W\n"
        "\tincf\tNAME__vl,F\n"
        "\tbtfsc\tSTATUS,Z\n"
        "\tincf\tNAME__vh,F\n"
        "\tmovwf\tPCL\n"
        "\n"
        "\tif ($ - NAME_draw) > NAME__size\n"
        "\terror\t\"NAME decoder: NAME__size is smaller than the code\"\n"
        "\tendif\n");
}

// The words reserved for the placed decoder, written as NAME__size. Too small a value makes the
// check at the end of the text raise an assembly error; too large a one moves the decoder to the
// next 2K page sooner than needed. Adjust it when the walk or a replacement gains instructions.
constexpr int AssemblerPlacedDecoderWords = 164;

// The placed decoder's walk: NAME__hand gives W to NAME_put, telling NAME_place first where it
// goes when the line is new or bytes were kept; NAME__line moves the walk to the next line.
QString assemblerWalk()
{
    // NAME__left counts the bytes to the line's end, but in NAME__tell it holds the byte while
    // NAME_place, which may change W, runs. The three xorwf then exchange the two without more
    // RAM: with lines of 128 and position 28, W goes in as 100 and comes out as the byte. When the
    // count reaches 0, NAME__give falls into NAME__line, whose return goes back to the caller of
    // NAME__hand; the skip code also calls NAME__line directly.
    return QStringLiteral("\t; W = the next byte, handed to NAME_put, NAME_place told first where it\n"
                          "\t; goes when a line begins or bytes were kept.  Reached by call with\n"
                          "\t; PCLATH naming the decoder's page, which it names again on return.\n"
                          "NAME__hand\n"
                          "\tmovf\tNAME__left,F\n"
                          "\tbtfsc\tSTATUS,Z\n"
                          "\tgoto\tNAME__tell\n"
                          "NAME__give\n"
                          "\tpagesel\tNAME_put\n"
                          "\tcall\tNAME_put\n"
                          "\tpagesel\tNAME_draw\n"
                          "\tdecfsz\tNAME__left,F\n"
                          "\treturn\n"
                          "\t; the line is written: the next byte begins the next one\n"
                          "NAME__line\n"
                          "\tclrf\tNAME_@INNER@\n"
                          "\tincf\tNAME_@MIDDLE@,F\n"
                          "\tmovf\tNAME_@MIDDLE@,W\n"
                          "\txorlw\tD'@MIDDLES@'\n"
                          "\tbtfss\tSTATUS,Z\n"
                          "\treturn\n"
                          "\tclrf\tNAME_@MIDDLE@\n"
                          "\tincf\tNAME_@OUTER@,F\n"
                          "\treturn\n"
                          "NAME__tell\n"
                          "\tmovwf\tNAME__left\t; the byte waits in NAME__left\n"
                          "\tpagesel\tNAME_place\n"
                          "\tcall\tNAME_place\n"
                          "\tpagesel\tNAME_draw\n"
                          "\tmovf\tNAME_@INNER@,W\t; swapped: NAME__left = bytes to the line's end,\n"
                          "\tsublw\tD'@LINE@'\t; W = the byte\n"
                          "\txorwf\tNAME__left,F\n"
                          "\txorwf\tNAME__left,W\n"
                          "\txorwf\tNAME__left,F\n"
                          "\tgoto\tNAME__give\n"
                          "\n");
}

} // namespace

QString assemblerPackedDecoder(const QString &name)
{
    // NAME_count and NAME_starts, which the text reads, are what packedListing() writes for the
    // assembler.
    return named(assemblerDecoderTemplate().arg(AssemblerDecoderWords), name);
}

int assemblerPackedDecoderWords()
{
    return AssemblerDecoderWords;
}

QString assemblerPlacedDecoder(const QString &name, const PackingLayout &layout)
{
    QString text = assemblerDecoderTemplate();
    // Each call works on the text that the ones before it left, so a later piece has to match the
    // template as already changed. The pieces include tabs and line ends, so a change of spacing
    // in the template breaks them too.
    const auto replace = [&](const char *piece, const char *by) {
        text = replacedPiece(text, QLatin1StringView(piece), QLatin1StringView(by));
    };
    replace(";\tNAME_skip\tthe display keeps W bytes (1..255) as they are\n",
            ";\tNAME_place\tthe next byte goes to controller NAME_controller, band\n"
            ";\t\tNAME_band, column NAME_column (RAM it reads), as a @MIDDLE@ of\n"
            ";\t\t@LINE@ bytes begins and after bytes the panel keeps\n");
    // Handing on a byte now takes one call more, through NAME__hand, and a PIC16 has eight stack
    // levels for the whole program.
    replace("; nothing.  Stack: two levels (the call of NAME_draw, then its calls of\n"
            "; NAME_put, NAME_skip or a table read), plus what NAME_put/NAME_skip use.\n",
            "; nothing.  Stack: three levels (the call of NAME_draw, its calls of a\n"
            "; table read and of its walk, the walk's of NAME_put and NAME_place), plus\n"
            "; what NAME_put/NAME_place use.\n");
    replace("; Time, with a two-instruction NAME_put (call and return included): 24\n"
            "; cycles a literal or copied byte, 13 a repeated byte; each code adds\n"
            "; about 28 (literal), 40 (run), 33 (skip, NAME_skip included) or 57\n"
            "; (copy); each frame about 90.\n",
            "; Time, with a two-instruction NAME_put (call and return included): 34\n"
            "; cycles a literal or copied byte, 21 a repeated byte; each code adds\n"
            "; about what it does without a panel (28 literal, 40 run, 57 copy, a skip\n"
            "; about 30 and 12 a line it passes); each line about 10 more, and each\n"
            "; call of NAME_place about 17, NAME_place's own cycles aside.\n");
    replace("; Seven bytes of RAM", "; Eleven bytes of RAM");
    replace("because the put\n; and skip routines", "because the put\n; and place routines");
    replace("call of NAME_put/NAME_skip.", "call of NAME_put/NAME_place.");
    // Four bytes follow the template's seven, so the default place from H'70' ends at H'7A' and
    // stays in common RAM. The three positions have a single underscore like the other names the
    // firmware uses, since NAME_place reads them; NAME__left belongs to the walk.
    replace("NAME__pc\tequ\tNAME_RAM+D'6'\t; caller's PCLATH\n",
            "NAME__pc\tequ\tNAME_RAM+D'6'\t; caller's PCLATH\n"
            "NAME_controller\tequ\tNAME_RAM+D'7'\t; where the next byte goes: controller,\n"
            "NAME_band\tequ\tNAME_RAM+D'8'\t; band\n"
            "NAME_column\tequ\tNAME_RAM+D'9'\t; and column\n"
            "NAME__left\tequ\tNAME_RAM+D'10'\t; bytes to the line's end; 0: NAME_place first\n");
    // Cleared after the check of the frame number and before the first code, so each frame begins
    // at position 0 and its first byte goes through NAME_place.
    replace("\t; pointer = NAME_starts + 2 * frame", "\tclrf\tNAME_controller\n"
                                                     "\tclrf\tNAME_band\n"
                                                     "\tclrf\tNAME_column\n"
                                                     "\tclrf\tNAME__left\n"
                                                     "\t; pointer = NAME_starts + 2 * frame");
    // The walk names the decoder's page when it returns: a run names it once, after reading its
    // byte, and the repeated byte needs no pagesel.
    replace("\tcall\tNAME__rd\n\tmovwf\tNAME__vl\n",
            "\tcall\tNAME__rd\n\tmovwf\tNAME__vl\n\tpagesel\tNAME_draw\n");
    // NAME__hand is in the decoder's page, while NAME__rd leaves the table's page in PCLATH, so
    // the pagesel now stands before the call. None is needed after it, as NAME__hand returns with
    // the decoder's page named.
    replace("\tcall\tNAME__rd\n\tpagesel\tNAME_put\n\tcall\tNAME_put\n\tpagesel\tNAME_draw\n",
            "\tcall\tNAME__rd\n\tpagesel\tNAME_draw\n\tcall\tNAME__hand\n");
    // The copy loop needs its own replacement: it reads through NAME__rdv, which the piece above
    // does not match because of the line end after NAME__rd.
    replace("\tcall\tNAME__rdv\n\tpagesel\tNAME_put\n\tcall\tNAME_put\n\tpagesel\tNAME_draw\n",
            "\tcall\tNAME__rdv\n\tpagesel\tNAME_draw\n\tcall\tNAME__hand\n");
    replace("\tmovf\tNAME__vl,W\n\tpagesel\tNAME_put\n\tcall\tNAME_put\n\tpagesel\tNAME_draw\n",
            "\tmovf\tNAME__vl,W\n\tcall\tNAME__hand\n");
    // The same reckoning as NAME__keep in C. With lines of 128 and 20 bytes left, a skip of 30
    // first sets the position to 108; 20 bytes reach the line's end, subwf leaves 10 with the
    // carry set, NAME__line moves on, and the second turn ends within the line at position 10. A
    // skip that ends exactly with the line leaves 0, which the next turn adds to the new line's
    // start. When NAME__left is 0 the position is already right, so the first step is passed over.
    replace(
        "\taddlw\tD'1'\n\tpagesel\tNAME_skip\n\tcall\tNAME_skip\n\tpagesel\tNAME_draw\n\tgoto\tNAME__next\n",
        "\taddlw\tD'1'\n"
        "\tmovwf\tNAME__n\t\t; bytes kept\n"
        "\tmovf\tNAME__left,W\t; within a line the walk stands @LINE@ - left bytes in\n"
        "\tbtfsc\tSTATUS,Z\n"
        "\tgoto\tNAME__kept\n"
        "\tsublw\tD'@LINE@'\n"
        "\tmovwf\tNAME_@INNER@\n"
        "NAME__kept\n"
        "\tmovf\tNAME_@INNER@,W\t; W = bytes to the line's end\n"
        "\tsublw\tD'@LINE@'\n"
        "\tsubwf\tNAME__n,W\t; C set when the kept bytes reach it\n"
        "\tbtfss\tSTATUS,C\n"
        "\tgoto\tNAME__within\n"
        "\tmovwf\tNAME__n\n"
        "\tcall\tNAME__line\n"
        "\tgoto\tNAME__kept\n"
        "NAME__within\n"
        "\tmovf\tNAME__n,W\n"
        "\taddwf\tNAME_@INNER@,F\n"
        "\tclrf\tNAME__left\t; NAME_place before the next byte\n"
        "\tgoto\tNAME__next\n");
    // The walk goes before the closing size check, so that its words are counted, and after
    // NAME__rdv, which ends in a jump, so that nothing runs into it. It needs a marker because the
    // lambda takes character literals and assemblerWalk() gives a QString.
    replace("\tif ($ - NAME_draw) > NAME__size\n", "@WALK@\tif ($ - NAME_draw) > NAME__size\n");
    text.replace(QLatin1StringView("@WALK@"), assemblerWalk());
    // The whole text passes through walked() here, since its header and skip code hold layout
    // tokens as well as the walk. The name comes last, because the pieces above are written with
    // NAME.
    return named(walked(text.arg(AssemblerPlacedDecoderWords), layout), name);
}

int assemblerPlacedDecoderWords()
{
    return AssemblerPlacedDecoderWords;
}
