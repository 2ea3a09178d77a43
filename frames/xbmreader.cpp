/*
 * Decodes XBM pictures, which are C source text, without parsing C in general: one PictureText
 * cursor moves forward through the data, and each helper leaves it where the next one starts.
 * readHeader stops at the first text that is not a preprocessor line; readXbm judges the size,
 * jumps past the opening brace, then alternates readValue and readSeparator while it fills and
 * sends one row at a time. Rows are sent before the later values have been read, so an error can
 * come after some have gone out.
 */
#include "frames/xbmreader.h"

#include "frames/picturetext.h"

namespace {

// Skips blanks and C comments; an unclosed comment runs to the end.
void skipBlanks(PictureText &text)
{
    for (;;) {
        text.skipSpaces();
        if (text.startsWith("//")) {
            text.skipLine();
        } else if (text.startsWith("/*")) {
            const qsizetype close = text.data.indexOf("*/", text.position() + 2);
            text.advance(close < 0 ? text.data.size() : close + 2 - text.position());
        } else {
            return;
        }
    }
}

bool isNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

struct XbmHeader {
    // -1 marks a size not yet given: readHeader uses it to keep the first define, and readXbm
    // refuses it together with zero.
    qint64 width = -1;
    qint64 height = -1;
};

// Reads the preprocessor lines before the bits: the first NAME_width and NAME_height defines
// give the size; any other line of the preprocessor is passed over.
XbmHeader readHeader(PictureText &text)
{
    XbmHeader header;
    for (skipBlanks(text); text.peek() == '#'; skipBlanks(text)) {
        if (!text.startsWith("#define")) {
            text.skipLine();
            continue;
        }
        text.advance(7);
        while (text.peek() == ' ' || text.peek() == '\t')
            text.advance();
        const qsizetype nameStart = text.position();
        while (isNameCharacter(text.peek()))
            text.advance();
        const QByteArray name = text.data.mid(nameStart, text.position() - nameStart);
        while (text.peek() == ' ' || text.peek() == '\t')
            text.advance();
        const std::optional<qint64> value = text.decimal();
        // Only the end of the name counts: after "#define a_width 16", a later "#define b_width 8"
        // is ignored. A define without a number, or with another ending, changes nothing.
        if (value && name.endsWith("_width") && header.width < 0)
            header.width = *value;
        else if (value && name.endsWith("_height") && header.height < 0)
            header.height = *value;
        text.skipLine();
    }
    return header;
}

// One value of the bits, hexadecimal ("0x1f") or decimal, at most max; nothing otherwise.
std::optional<uint> readValue(PictureText &text, uint max)
{
    skipBlanks(text);
    qint64 value = 0;
    if (text.startsWith("0x") || text.startsWith("0X")) {
        text.advance(2);
        int digits = 0;
        for (;; ++digits, text.advance()) {
            const char c = text.peek();
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0)
                break;
            // The cap keeps a long run of digits from overflowing value. "0x1f" goes 1, then 1 *
            // 16 + 15 = 31.
            value = std::min<qint64>(value * 16 + digit, PictureText::Beyond);
        }
        // A bare "0x" is refused, not taken as zero.
        if (digits == 0)
            return std::nullopt;
    } else if (const std::optional<qint64> number = text.decimal()) {
        value = *number;
    } else {
        return std::nullopt;
    }
    if (value > max)
        return std::nullopt;
    return uint(value);
}

// Reads the comma after a value; the last value may be followed by one too.
bool readSeparator(PictureText &text)
{
    skipBlanks(text);
    // Anything but a comma stays unread, so the closing brace is still there for readXbm's last
    // check.
    if (text.peek() != ',')
        return false;
    text.advance();
    return true;
}

} // namespace

bool looksLikeXbm(const QByteArray &head)
{
    PictureText text(head);
    skipBlanks(text);
    return text.startsWith("#define");
}

PictureError readXbm(const QByteArray &data, PictureSize size, PictureRows &rows, QSize *declared)
{
    PictureText text(data);
    const XbmHeader header = readHeader(text);
    if (header.width <= 0 || header.height <= 0)
        return PictureError::Corrupt;
    // Filled in before the size is judged, so the caller learns it even when the picture is
    // refused for it. A size of Beyond or more leaves *declared untouched.
    if (declared && header.width < PictureText::Beyond && header.height < PictureText::Beyond)
        *declared = QSize(int(header.width), int(header.height));
    if (const PictureError judged = judgeDeclaredSize(header.width, header.height, size);
        judged != PictureError::None)
        return judged;

    // The declaration of the bits, up to its opening brace: bytes, or 16-bit words in the oldest form.
    const qsizetype brace = data.indexOf('{', text.position());
    if (brace < 0)
        return PictureError::Corrupt;
    const QByteArray declaration = data.mid(text.position(), brace - text.position());
    const bool words = declaration.contains("short");
    if (!declaration.contains("_bits") || !(words || declaration.contains("char")))
        return PictureError::Corrupt;
    text.advance(brace + 1 - text.position());

    const QSize pictureSize(int(header.width), int(header.height));
    BitmapRowSender sender(rows, pictureSize, QImage::Format_MonoLSB);
    if (!sender.started())
        return PictureError::TooLarge;
    const int rowBytes = (pictureSize.width() + 7) / 8;
    const int unitBytes = words ? 2 : 1;
    // Rounded up to whole units: a width of 17 takes 3 bytes, so 3 values as bytes but 2 as words.
    const int unitsPerRow = (rowBytes + unitBytes - 1) / unitBytes;
    // True at the start because no comma comes before the first value.
    bool separated = true;
    for (int y = 0; y < pictureSize.height(); ++y) {
        uchar *row = sender.row(y);
        for (int unit = 0; unit < unitsPerRow; ++unit) {
            // A missing comma counts as a missing value, so it is an error only when another value
            // is due.
            const std::optional<uint> value =
                separated ? readValue(text, words ? 0xFFFF : 0xFF) : std::nullopt;
            if (!value)
                return PictureError::Corrupt;
            // The low byte of a word comes first, holding the pixels further left: 0x1234 gives
            // 0x34, then 0x12. The second condition drops the padding byte of a row with an odd
            // number of bytes, as at width 17.
            for (int byte = 0; byte < unitBytes && unit * unitBytes + byte < rowBytes; ++byte)
                row[unit * unitBytes + byte] = uchar(*value >> (8 * byte));
            separated = readSeparator(text);
        }
        sender.send(y);
    }
    // A surplus value stands where the brace is due and makes the picture corrupt; text after the
    // brace is not looked at.
    skipBlanks(text);
    return text.peek() == '}' ? PictureError::None : PictureError::Corrupt;
}
