/*
 * Produces the source text that goes with a font's tables in a firmware project: C routines, a C
 * header and a PIC assembler routine, each returned as a QString. The C text has two layers:
 * shared routines that are the same for every font, and a thin layer per font that fills a struct
 * ombrix_font_v1 with the font's tables and frame and hands it to them. Template words such as
 * @NAME@ are filled on the way out. The routines and the header of one font have to be made with
 * the same name and the same choice of panel, since together they describe one table and one
 * frame.
 */
#include "text/glyphroutines.h"

#include "export/firmwaretext.h"
#include "frames/frame.h"

namespace {

// Puts a table's name into the assembler text, whose marker is the bare word NAME and not the
// @NAME@ of the C templates. The match is on letters alone, inside longer words and comments too:
// with the name small, NAME__gc becomes small__gc and NAME_char becomes small_char. So the
// template may hold NAME in capitals only where the table's name is meant; "name" in small letters
// stays as it is.
QString named(QString text, const QString &name)
{
    // QString::replace() goes through the text once and does not search what it has just put in,
    // so a name that itself contains NAME is inserted whole and not expanded again. It changes
    // this function's own copy of the text, as the parameter is taken by value.
    return text.replace(QLatin1String("NAME"), name);
}

} // namespace

namespace {

// The routines every font's text carries and every font shares. With GCC on AVR, ARM and x86
// ELF targets each is in a COMDAT group, as C++ keeps an inline function: the linker keeps one
// copy however many fonts the firmware links, inside .text, where every tool that makes a
// firmware image takes it. (C has no word for it: the section's name carries the group's flags
// and ends with the assembler's comment character, which hides the flags GCC adds.) Elsewhere
// each text keeps its own copy, static. The guard lets several fonts' texts share one
// translation unit. A font reaches them through its tables and its byte reader, which reads the
// tables as the font's own macros say.
const char SharedTextRoutines[] = R"(
#ifndef OMBRIX_TEXT_V1
#define OMBRIX_TEXT_V1
#if defined(__GNUC__) && !defined(__clang__) && defined(__ELF__) && defined(__AVR__)
#define OMBRIX_TEXT_SHARED(routine) \
	__attribute__((section(".text." #routine ",\"axG\",@progbits," #routine ",comdat ;")))
#elif defined(__GNUC__) && !defined(__clang__) && defined(__ELF__) && defined(__arm__)
#define OMBRIX_TEXT_SHARED(routine) \
	__attribute__((section(".text." #routine ",\"axG\",%progbits," #routine ",comdat @")))
#elif defined(__GNUC__) && !defined(__clang__) && defined(__ELF__) && (defined(__x86_64__) || defined(__i386__))
#define OMBRIX_TEXT_SHARED(routine) \
	__attribute__((section(".text." #routine ",\"axG\",@progbits," #routine ",comdat #")))
#else
#define OMBRIX_TEXT_SHARED(routine) static
#endif
#ifdef __AVR__
#include <avr/pgmspace.h>
#define OMBRIX_TEXT_CHAR(at, flash) ((flash) ? pgm_read_byte(at) : *(at))
#else
#define OMBRIX_TEXT_CHAR(at, flash) ((void)(flash), *(at))
#endif

/* A font's tables and how to read them, and the frame it draws into: its size and, but for
   the 122 x 32 panel's layout (at is 0), where the byte of column x in band page lies. */
struct ombrix_font_v1 {
	unsigned char (*read)(const unsigned char *at);
	const unsigned char *glyphs;
	const unsigned char *codes;
	const unsigned char *starts;
	unsigned count;
	unsigned char pages;
	unsigned char rows;
	unsigned (*at)(int x, int page);
	int width;
	unsigned char last;      /* the frame's last band */
	unsigned char last_rows; /* the rows of it the frame has, bit 0 on top */
};

/* The next character of UTF-8 text, at moved past it: its Latin-1 code, or 256 for a longer
   sequence or a stray byte, which no table holds. */
OMBRIX_TEXT_SHARED(ombrix_next_v1)
unsigned ombrix_next_v1(const unsigned char **at, unsigned char flash)
{
	const unsigned char *p = *at;
	unsigned code = OMBRIX_TEXT_CHAR(p, flash);
	unsigned char follow;
	++p;
	if (code >= 128) {
		follow = OMBRIX_TEXT_CHAR(p, flash);
		if (code >= 194 && code < 196 && follow >= 128 && follow < 192) {
			code = (code & 31u) << 6 | (follow & 63u);
			++p;
		} else {
			code = 256;
		}
		for (;;) {
			follow = OMBRIX_TEXT_CHAR(p, flash);
			if (follow < 128 || follow >= 192)
				break;
			++p;
		}
	}
	*at = p;
	return code;
}

/* The glyph of a character (advance, width, then the columns band by band), or 0: found by
   halves over the increasing codes. */
OMBRIX_TEXT_SHARED(ombrix_glyph_v1)
const unsigned char *ombrix_glyph_v1(const struct ombrix_font_v1 *font, unsigned code)
{
	unsigned low = 0, high = font->count;
	while (low < high) {
		const unsigned middle = (low + high) >> 1;
		const unsigned found = font->read(font->codes + middle);
		if (found == code) {
			const unsigned char *start = font->starts + 2 * middle;
			return font->glyphs + ((unsigned)font->read(start) << 8 | font->read(start + 1));
		}
		if (found < code)
			low = middle + 1;
		else
			high = middle;
	}
	return 0;
}

/* ORs a glyph's columns into the frame a band at a time: every byte of a band lands on two of
   the frame's pages, shifted by the same amount (a multiplication, which the AVR does in two
   cycles where a shift takes a loop). Rows past the frame's last are cut. */
OMBRIX_TEXT_SHARED(ombrix_draw_v1)
void ombrix_draw_v1(const struct ombrix_font_v1 *font, unsigned char *frame, int pen, int y,
	const unsigned char *glyph)
{
	const unsigned char width = font->read(glyph + 1);
	const unsigned char scale = (unsigned char)(1u << ((unsigned)y & 7u));
	const unsigned char *bits = glyph + 2;
	const int first = pen < 0 ? -pen : 0;
	const int end = pen + width > font->width ? font->width - pen : width;
	const int last = font->last;
	const unsigned char lastRows = font->last_rows;
	int page = (y - (int)((unsigned)y & 7u)) / 8;
	unsigned char band;
	for (band = 0; band < font->pages; ++band, ++page, bits += width) {
		const unsigned char upper = page == last ? lastRows : 0xFF;
		const unsigned char lower = page + 1 == last ? lastRows : 0xFF;
		int column;
		if (page < -1 || page > last)
			continue;
		/* Two loops, so that the 122 x 32 panel's pays no call a byte. */
		if (font->at) {
			for (column = first; column < end; ++column) {
				const int px = pen + column;
				const unsigned spread = (unsigned)font->read(bits + column) * scale;
				if (page >= 0)
					frame[font->at(px, page)] |= (unsigned char)spread & upper;
				if (page < last)
					frame[font->at(px, page + 1)] |= (unsigned char)(spread >> 8) & lower;
			}
			continue;
		}
		for (column = first; column < end; ++column) {
			const int px = pen + column;
			const int at = (px < 61 ? px : px + 183) + 61 * page;
			const unsigned spread = (unsigned)font->read(bits + column) * scale;
			if (page >= 0)
				frame[at] |= (unsigned char)spread;
			if (page < 3)
				frame[at + 61] |= (unsigned char)(spread >> 8);
		}
	}
}

/* ORs UTF-8 text into a frame, its top-left corner at (x, y), cut at the edges; each newline
   starts a line a font's height lower, at x again. flash: the text is in flash (AVR). */
OMBRIX_TEXT_SHARED(ombrix_text_v1)
void ombrix_text_v1(const struct ombrix_font_v1 *font, unsigned char *frame, int x, int y,
	const char *text, unsigned char flash)
{
	const unsigned char *at = (const unsigned char *)text;
	int pen = x;
	for (;;) {
		const unsigned char c = OMBRIX_TEXT_CHAR(at, flash);
		const unsigned char *glyph;
		if (!c)
			return;
		if (c == '\n') {
			++at;
			pen = x;
			y += font->rows;
			continue;
		}
		glyph = ombrix_glyph_v1(font, ombrix_next_v1(&at, flash));
		if (!glyph)
			continue;
		ombrix_draw_v1(font, frame, pen, y, glyph);
		pen += font->read(glyph);
	}
}

/* The width in pixels of a line of UTF-8 text: to its last drawn column. */
OMBRIX_TEXT_SHARED(ombrix_width_v1)
int ombrix_width_v1(const struct ombrix_font_v1 *font, const char *text, unsigned char flash)
{
	const unsigned char *at = (const unsigned char *)text;
	int pen = 0, right = 0;
	for (;;) {
		const unsigned char c = OMBRIX_TEXT_CHAR(at, flash);
		const unsigned char *glyph;
		if (!c || c == '\n')
			return right;
		glyph = ombrix_glyph_v1(font, ombrix_next_v1(&at, flash));
		if (glyph) {
			if (pen + font->read(glyph + 1) > right)
				right = pen + font->read(glyph + 1);
			pen += font->read(glyph);
		}
	}
}
#endif
)";

// What each font's text defines: its reader and the four routines, in RAM and flash strings.
// @FRAME@ is the frame's size, @WIDTH@ and @HEIGHT@ its pixels, @AT@ where a byte lies.
const char FontRoutines[] = R"(
static unsigned char @NAME@__read(const unsigned char *at)
{
	return @NAME@_READ(at);
}
@ADDRESS@
/* The font as the shared routines take it, filled field by field: an initialiser would be copied
   from a constant that AVR keeps in RAM. */
static void @NAME@__font(struct ombrix_font_v1 *font)
{
	font->read = @NAME@__read;
	font->glyphs = @NAME@_glyphs;
	font->codes = @NAME@_codes;
	font->starts = @NAME@_starts;
	font->count = @NAME@_COUNT;
	font->pages = @NAME@_PAGES;
	font->rows = @NAME@_ROWS;
	font->at = @AT@;
	font->width = @WIDTH@;
	font->last = (unsigned char)((@HEIGHT@ - 1) / 8);
	font->last_rows = (unsigned char)(0xFFu >> (7 - (@HEIGHT@ - 1) % 8));
}

/* ORs UTF-8 text into a frame, its top-left corner at (x, y), cut at the edges; each newline
   starts a line @NAME@_ROWS lower, at x again. */
void @NAME@_text(unsigned char frame[@FRAME@], int x, int y, const char *text)
{
	struct ombrix_font_v1 font;
	@NAME@__font(&font);
	ombrix_text_v1(&font, frame, x, y, text, 0);
}

/* The same with text in flash (PSTR, PROGMEM on AVR; anywhere else, any text). */
void @NAME@_text_P(unsigned char frame[@FRAME@], int x, int y, const char *text)
{
	struct ombrix_font_v1 font;
	@NAME@__font(&font);
	ombrix_text_v1(&font, frame, x, y, text, 1);
}

/* The width in pixels of a line of UTF-8 text: to the last drawn column. */
int @NAME@_width(const char *text)
{
	struct ombrix_font_v1 font;
	@NAME@__font(&font);
	return ombrix_width_v1(&font, text, 0);
}

/* The same with text in flash. */
int @NAME@_width_P(const char *text)
{
	struct ombrix_font_v1 font;
	@NAME@__font(&font);
	return ombrix_width_v1(&font, text, 1);
}
)";

// On another panel, the byte of a column in a band is the panel's NAME_BYTE of its top row.
const char PanelAddress[] = R"(
static unsigned @NAME@__at(int x, int page)
{
	return (unsigned)(@NAME@_BYTE(x, 8 * page));
}
)";

// The frame's words in the routines' texts and the header: today's panel's numbers, or the
// panel's constants.
QList<std::pair<QString, QString>> frameWords(const QString &name, bool onPanel)
{
    // Without a panel AT becomes 0, a null font->at, which sends ombrix_draw_v1 to its loop
    // without a call per byte. That loop has the 122 x 32 layout written into it: in band 0,
    // column 60 is byte 60, column 61 is byte 61 + 183 = 244, and each band lower adds 61. It does
    // not mask the last band, because 32 rows fill it: last = 31 / 8 = 3 and last_rows = 0xFF >>
    // (7 - 31 % 8) = 0xFF. Other numbers in FrameGeometry would therefore need that loop changed
    // with them. ADDRESS is empty, as nothing would call the function.
    if (!onPanel)
        return {{QStringLiteral("FRAME"), QString::number(FrameGeometry::Bytes)},
                {QStringLiteral("WIDTH"), QString::number(FrameGeometry::Width)},
                {QStringLiteral("HEIGHT"), QString::number(FrameGeometry::Height)},
                {QStringLiteral("AT"), QStringLiteral("0")},
                {QStringLiteral("ADDRESS"), QString()}};
    // With a panel the words are names that the firmware's compiler resolves. ADDRESS puts
    // NAME__at ahead of NAME__font, which takes its address; without it the name in AT would be
    // undeclared. NAME_BYTE is asked for the top row of a band only, so the eight rows of a band
    // have to share one byte, bit 0 on top. The height need not be a multiple of 8: for 20 rows,
    // last = 19 / 8 = 2 and last_rows = 0xFF >> (7 - 19 % 8) = 0x0F, which masks off the four rows
    // the last band lacks.
    return {{QStringLiteral("FRAME"), name + QStringLiteral("_FRAME_BYTES")},
            {QStringLiteral("WIDTH"), name + QStringLiteral("_WIDTH")},
            {QStringLiteral("HEIGHT"), name + QStringLiteral("_HEIGHT")},
            {QStringLiteral("AT"), name + QStringLiteral("__at")},
            {QStringLiteral("ADDRESS"), QLatin1String(PanelAddress)}};
}

} // namespace

// The C text of one font's routines. It uses the font's tables and its NAME_READ, NAME_COUNT,
// NAME_PAGES and NAME_ROWS without declaring them, so those have to come before it in the
// translation unit; with onPanel, NAME_WIDTH, NAME_HEIGHT, NAME_FRAME_BYTES and NAME_BYTE as well.
// onPanel has to be true just when glyphTableHeader() is given a panel: otherwise the header would
// announce one frame while the routines cut and address the text for another. name becomes part of
// C identifiers unchanged, so it has to be fit for one.
QString cGlyphRoutines(const QString &name, bool onPanel)
{
    // The shared text comes first, since the font's layer needs its struct and functions declared.
    // It is not filled: it has no @ words and has to be identical for every font, because the
    // linker may keep one font's copy for all. A change to the struct or to what a routine does
    // therefore needs new names in place of _v1 and a new guard, or fonts generated before and
    // after it would share one copy. The NAME pair stands after ADDRESS, whose text brings in
    // @NAME@ words of its own. QLatin1String reads a byte as a character, so the templates have to
    // stay ASCII.
    return QLatin1String(SharedTextRoutines) +
           filledTemplate(QLatin1String(FontRoutines),
                          frameWords(name, onPanel) +
                              QList<std::pair<QString, QString>>{{QStringLiteral("NAME"), name}});
}

// Describes the table, the frame and the prototypes as data, which firmwareHeaderText() turns into
// the header. Without a panel the frame is FrameGeometry's, as in frameWords(). The prototypes
// then say NAME_FRAME_BYTES where the definitions have a plain number. The two still agree: a C
// array parameter is a pointer whatever its bound, and both values come from FrameGeometry::Bytes.
// A routine added to FontRoutines for firmware to call needs its prototype here too.
QString glyphTableHeader(const QString &name, const GlyphTable &table,
                         const std::optional<PanelProfile> &panel)
{
    // The column at which ombrix_draw_v1 cuts a glyph. In a frame 122 wide, a glyph of 10 columns
    // with the pen at 118 passes the edge (128 > 122), so end = 122 - 118 = 4 and columns 0 to 3
    // are drawn. With a panel the routines read this value through NAME_WIDTH; without one they
    // carry the number themselves.
    const int width = panel ? panel->width : FrameGeometry::Width;
    // Rows, not bands; the routines derive the last band from it. In a frame 32 high, a glyph of 8
    // rows at y = 30 is multiplied by 1 << 6 and starts in band (30 - 6) / 8 = 3: its top two rows
    // land in bits 6 and 7, and the rest, meant for band 4, is dropped.
    const int height = panel ? panel->height : FrameGeometry::Height;
    // Taken from the panel instead of being worked out from width and height, since the layout of
    // the bytes is the panel's matter. The drawing routines do not know this count: they cut by
    // width and last band only. So for each column and band inside the frame, NAME_BYTE has to
    // give an index below it.
    const int frameBytes = panel ? panel->frameBytes() : FrameGeometry::Bytes;
    // The braces fill FirmwareHeader by position. A code takes one byte and a start two, high byte
    // first, as ombrix_glyph_v1 reads them: 191 characters make 191 bytes of codes and 382 of
    // starts, and the start bytes 0x01 0x2C place a glyph at 256 + 44 = 300. Two bytes also mean
    // that no glyph can start past offset 65535. Each arg() fills the lowest number left in the
    // string, so the calls have to follow the order of %1 to %5.
    FirmwareHeader header{
        name,
        QStringLiteral("%1: a font of %2 rows, %3 characters, and the routines that draw its text "
                       "into frames of %4 x %5 pixels.")
            .arg(name)
            .arg(table.rows)
            .arg(table.codes.size())
            .arg(width)
            .arg(height),
        {{QStringLiteral("COUNT"), int(table.codes.size())},
         {QStringLiteral("ROWS"), table.rows},
         {QStringLiteral("PAGES"), table.pages},
         {QStringLiteral("WIDTH"), width},
         {QStringLiteral("HEIGHT"), height},
         {QStringLiteral("FRAME_BYTES"), frameBytes}},
        {QStringLiteral("const unsigned char %1_glyphs[%2]").arg(name).arg(table.bytes.size()),
         QStringLiteral("const unsigned char %1_codes[%2]").arg(name).arg(table.codes.size()),
         QStringLiteral("const unsigned char %1_starts[%2]").arg(name).arg(2 * table.codes.size())},
        {filledTemplate(
            QStringLiteral(R"(/* ORs UTF-8 text into a frame, its top-left corner at (x, y), cut at the edges;
   each newline starts a line @NAME@_ROWS lower. _P: the text is in flash (PSTR on AVR). */
void @NAME@_text(unsigned char frame[@NAME@_FRAME_BYTES], int x, int y, const char *text);
void @NAME@_text_P(unsigned char frame[@NAME@_FRAME_BYTES], int x, int y, const char *text);
/* The width in pixels of a line of UTF-8 text. */
int @NAME@_width(const char *text);
int @NAME@_width_P(const char *text);)"),
            {{QStringLiteral("NAME"), name}})},
        {}};
    // Only counts of the table went in, none of its bytes. The header therefore has to be made
    // again whenever a glyph is added or changes width, or its array sizes would no longer match
    // the definitions.
    return firmwareHeaderText(header);
}

// Tables are read by jumping into them: NAME__grd loads PCLATH and PCL, and the retlw there
// returns to NAME__grd's caller. PCLATH then still points at the table, hence a pagesel before the
// next goto or local call. The search's sum may need nine bits; rrf brings the ninth back from C:
// 100 + 191 = 291 is kept as 35 with C set, and halves to 145. The org keeps the routine in one 2K
// page: from H'7A0', 126 words would pass H'800', so it starts there. An added instruction means
// changing NAME__gsize, which the last check compares.
QString assemblerGlyphRoutine(const QString &name)
{
    // clang-format off
    return named(QStringLiteral(
        "; ---------------------------------------------------------------------------\n"
        "; NAME_char - hand one glyph of the table NAME to the firmware, column by column\n"
        ";\n"
        ";   in : W          = Latin-1 code of the character\n"
        ";        NAME_page  = page (8-row band) of the glyph to draw, 0 .. NAME_pages-1\n"
        ";   out: W          = advance a (columns handed to NAME_put), Z clear\n"
        ";        W = 0, Z set, nothing handed: code not in the table, or\n"
        ";                                      NAME_page >= NAME_pages\n"
        ";   For each column: W = column byte (bit 0 = top row), call NAME_put.\n"
        ";   First the w drawn columns of page NAME_page, then (a - w) zero bytes.\n"
        ";   NAME_put (user, any page) may clobber W, STATUS, PCLATH, FSR and banks.\n"
        ";   PCLATH and STATUS bank bits (RP0, RP1, IRP) are restored on return;\n"
        ";   C and DC are restored too, Z tells found / not found.\n"
        ";   NAME_put must leave NAME_RAM .. NAME_RAM+8 alone (no Ombrix decoder call\n"
        ";   from inside it when both share NAME_RAM). A glyph with a = 0 returns 0,\n"
        ";   the same as an absent code.\n"
        ";   RAM: 9 bytes of common RAM from NAME_RAM (default H'70'); NAME_page is\n"
        ";   NAME_RAM+0 and is not changed. Stack: 2 levels (the call to NAME_char\n"
        ";   included) + whatever NAME_put uses.\n"
        ";   Size: 126 words. Cycles (call + return included, NAME_put's own excluded):\n"
        ";   absent code <= 315 with 191 glyphs (binary search, <= 36 per step);\n"
        ";   found: <= 394 + 10 * NAME_page up to the first NAME_put call (191\n"
        ";   glyphs; the search is <= 282 of it), then between two NAME_put calls\n"
        ";   24 (drawn, drawn), 20 (drawn, blank), 13 (blank, blank), and <= 23\n"
        ";   after the last one. Worst whole call, 191 glyphs, 3 pages, a <= 11:\n"
        ";   641 measured (bound 644).\n"
        ";   Search: binary search over NAME_codes. The routine stays in one 2K page.\n"
        "; ---------------------------------------------------------------------------\n"
        "#ifndef NAME_RAM\n"
        "#define NAME_RAM H'70'\n"
        "#endif\n"
        "NAME_page   equ NAME_RAM+D'0'   ; in: page of the glyph to draw (kept)\n"
        "NAME__gc    equ NAME_RAM+D'1'   ; code searched; later column counter\n"
        "NAME__gst   equ NAME_RAM+D'2'   ; caller's STATUS\n"
        "NAME__gpc   equ NAME_RAM+D'3'   ; caller's PCLATH\n"
        "NAME__gpl   equ NAME_RAM+D'4'   ; program memory pointer, low byte\n"
        "NAME__gph   equ NAME_RAM+D'5'   ; program memory pointer, high byte\n"
        "NAME__glo   equ NAME_RAM+D'6'   ; search low bound; later drawn width w\n"
        "NAME__ghi   equ NAME_RAM+D'7'   ; search high bound; later advance a\n"
        "NAME__gmid  equ NAME_RAM+D'8'   ; search middle index; later page counter\n"
        "\n"
        "NAME__gsize equ D'126'          ; program words from NAME_char to NAME__gend\n"
        "\n"
        "    if (($ & H'7FF') + NAME__gsize) > H'800'\n"
        "    org ($ + H'7FF') & H'1800'\n"
        "    endif\n"
        "\n"
        "NAME_char:\n"
        "    movwf   NAME__gc\n"
        "    movf    STATUS,W\n"
        "    movwf   NAME__gst\n"
        "    movf    PCLATH,W\n"
        "    movwf   NAME__gpc\n"
        "    movlw   NAME_pages\n"
        "    subwf   NAME_page,W         ; page - pages, C set when page >= pages\n"
        "    btfsc   STATUS,C\n"
        "    goto    NAME__gnone\n"
        "    clrf    NAME__glo           ; search in [lo, hi)\n"
        "    movlw   NAME_glyph_count\n"
        "    movwf   NAME__ghi\n"
        "NAME__gloop:\n"
        "    movf    NAME__ghi,W\n"
        "    subwf   NAME__glo,W         ; lo - hi, C set when lo >= hi: absent\n"
        "    btfsc   STATUS,C\n"
        "    goto    NAME__gnone\n"
        "    movf    NAME__glo,W\n"
        "    addwf   NAME__ghi,W         ; lo + hi, bit 8 in C\n"
        "    movwf   NAME__gmid\n"
        "    rrf     NAME__gmid,F        ; mid = (lo + hi) / 2\n"
        "    movlw   low(NAME_codes)\n"
        "    addwf   NAME__gmid,W\n"
        "    movwf   NAME__gpl\n"
        "    movlw   high(NAME_codes)\n"
        "    btfsc   STATUS,C\n"
        "    addlw   D'1'\n"
        "    movwf   NAME__gph\n"
        "    call    NAME__grd           ; W = codes[mid]\n"
        "    pagesel NAME__gloop\n"
        "    subwf   NAME__gc,W          ; code - codes[mid]\n"
        "    btfsc   STATUS,Z\n"
        "    goto    NAME__gfound\n"
        "    btfss   STATUS,C\n"
        "    goto    NAME__gless\n"
        "    incf    NAME__gmid,W        ; code > codes[mid]: lo = mid + 1\n"
        "    movwf   NAME__glo\n"
        "    goto    NAME__gloop\n"
        "NAME__gless:\n"
        "    movf    NAME__gmid,W        ; code < codes[mid]: hi = mid\n"
        "    movwf   NAME__ghi\n"
        "    goto    NAME__gloop\n"
        "\n"
        "NAME__gfound:\n"
        "    bcf     STATUS,C            ; pointer = NAME_starts + 2 * mid\n"
        "    rlf     NAME__gmid,W\n"
        "    movwf   NAME__gpl\n"
        "    clrf    NAME__gph\n"
        "    rlf     NAME__gph,F\n"
        "    movlw   low(NAME_starts)\n"
        "    addwf   NAME__gpl,F\n"
        "    btfsc   STATUS,C\n"
        "    incf    NAME__gph,F\n"
        "    movlw   high(NAME_starts)\n"
        "    addwf   NAME__gph,F\n"
        "    call    NAME__grd           ; offset, high byte\n"
        "    pagesel NAME__gfound\n"
        "    movwf   NAME__ghi\n"
        "    call    NAME__ginc          ; offset, low byte\n"
        "    pagesel NAME__gfound\n"
        "    addlw   low(NAME_glyphs)    ; pointer = NAME_glyphs + offset\n"
        "    movwf   NAME__gpl\n"
        "    movlw   high(NAME_glyphs)\n"
        "    btfsc   STATUS,C\n"
        "    addlw   D'1'\n"
        "    addwf   NAME__ghi,W\n"
        "    movwf   NAME__gph\n"
        "    call    NAME__grd           ; advance a\n"
        "    pagesel NAME__gfound\n"
        "    movwf   NAME__ghi\n"
        "    call    NAME__ginc          ; drawn width w\n"
        "    pagesel NAME__gfound\n"
        "    movwf   NAME__glo\n"
        "    movf    NAME_page,W         ; skip page * w bytes\n"
        "    movwf   NAME__gmid\n"
        "NAME__gpg:\n"
        "    movf    NAME__gmid,F\n"
        "    btfsc   STATUS,Z\n"
        "    goto    NAME__gcols\n"
        "    movf    NAME__glo,W\n"
        "    addwf   NAME__gpl,F\n"
        "    btfsc   STATUS,C\n"
        "    incf    NAME__gph,F\n"
        "    decf    NAME__gmid,F\n"
        "    goto    NAME__gpg\n"
        "NAME__gcols:\n"
        "    movf    NAME__glo,W         ; w drawn columns\n"
        "    movwf   NAME__gc\n"
        "NAME__gcl:\n"
        "    movf    NAME__gc,F\n"
        "    btfsc   STATUS,Z\n"
        "    goto    NAME__gsp\n"
        "    call    NAME__ginc\n"
        "    pagesel NAME_put\n"
        "    call    NAME_put\n"
        "    pagesel NAME__gcl\n"
        "    decf    NAME__gc,F\n"
        "    goto    NAME__gcl\n"
        "NAME__gsp:\n"
        "    movf    NAME__glo,W         ; a - w blank columns\n"
        "    subwf   NAME__ghi,W\n"
        "    movwf   NAME__gc\n"
        "NAME__gsl:\n"
        "    movf    NAME__gc,F\n"
        "    btfsc   STATUS,Z\n"
        "    goto    NAME__gexit\n"
        "    movlw   D'0'\n"
        "    pagesel NAME_put\n"
        "    call    NAME_put\n"
        "    pagesel NAME__gsl\n"
        "    decf    NAME__gc,F\n"
        "    goto    NAME__gsl\n"
        "\n"
        "NAME__gnone:\n"
        "    clrf    NAME__ghi           ; result 0\n"
        "NAME__gexit:\n"
        "    movf    NAME__gpc,W         ; no goto or call from here on\n"
        "    movwf   PCLATH\n"
        "    movf    NAME__gst,W\n"
        "    movwf   STATUS\n"
        "    movf    NAME__ghi,W         ; W = advance or 0, Z accordingly\n"
        "    return\n"
        "\n"
        "NAME__ginc:                     ; W = byte at ++pointer\n"
        "    incf    NAME__gpl,F\n"
        "    btfsc   STATUS,Z\n"
        "    incf    NAME__gph,F\n"
        "NAME__grd:                      ; W = byte at pointer (retlw table entry)\n"
        "    movf    NAME__gph,W\n"
        "    movwf   PCLATH\n"
        "    movf    NAME__gpl,W\n"
        "    movwf   PCL\n"
        "NAME__gend:\n"
        "\n"
        "    if (NAME__gend - NAME_char) != NAME__gsize\n"
        "    error \"NAME__gsize does not match the routine\"\n"
        "    endif\n"
        "; ---------------------------------------------------------------------------\n"
                     ),
                 name);
    // clang-format on
}
