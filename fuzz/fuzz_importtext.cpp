// The export text reader on any text and any delimiters: a text is read whole or refused with a
// place inside it, and what it reads from a preset's layout survives a new export in that layout.
//
// Input: 1 byte whose two low bits choose the delimiters (the assembler, C and BASIC presets, or
// 3: typed in the input), 1 byte giving the layout of the new export (low 7 bits: bytes per line,
// taken modulo 96, plus 1; high bit: separator at line ends). With typed delimiters, the six
// fields follow (see delimiterfields.h). The rest is the text, one character per byte, as the
// export file is read.
#include "export/importtext.h"
#include "fuzz/delimiterfields.h"
#include "fuzz/fuzzsupport.h"

namespace {

constexpr qsizetype HeaderBytes = 2;
constexpr int TypedDelimiters = 3;
constexpr int MaxBytesPerLine = 96;

// True when line and column (from 1) name a character of text, or the place just after its end.
bool placeWithin(const QString &text, int line, int column)
{
    if (line < 1 || column < 1)
        return false;
    qsizetype lineBegin = 0;
    for (int l = 1; l < line; ++l) {
        lineBegin = text.indexOf(QLatin1Char('\n'), lineBegin);
        if (lineBegin < 0)
            return false;
        ++lineBegin;
    }
    qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), lineBegin);
    if (lineEnd < 0)
        lineEnd = text.size();
    return column - 1 <= lineEnd - lineBegin;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < std::size_t(HeaderBytes))
        return 0;
    const int choice = data[0] & 3;
    const int bytesPerLine = (data[1] & 0x7F) % MaxBytesPerLine + 1;
    const bool separatorAtLineEnd = (data[1] & 0x80) != 0;
    QByteArray rest(reinterpret_cast<const char *>(data) + HeaderBytes,
                    static_cast<qsizetype>(size) - HeaderBytes);
    const ExportDelimiters delimiters = choice == TypedDelimiters
                                            ? takeDelimiterFields(&rest)
                                            : presetDelimiters(static_cast<ExportPreset>(choice));
    const QString text = QString::fromLatin1(rest);

    Frame untouched;
    untouched.bytes.fill(0xA5);
    Frame read = untouched;
    const ImportTextResult result = importText(text, delimiters, &read);
    if (result.error != ImportTextError::None) {
        fuzzCheck(read == untouched, "a refused text changes nothing");
        fuzzCheck(result.numbers >= 0 && result.numbers <= FrameGeometry::Bytes, "0 to 488 numbers read");
        fuzzCheck(placeWithin(text, result.line, result.column), "the place of the refusal is in the text");
        return 0;
    }
    fuzzCheck(result.numbers == FrameGeometry::Bytes, "an accepted text holds 488 numbers");
    if (choice == TypedDelimiters)
        return 0;
    // Any delimiters may be typed, some that make their own export ambiguous; a preset's may not.
    Frame again = untouched;
    const QString exported = exportText({delimiters, bytesPerLine, separatorAtLineEnd}, read);
    fuzzCheck(importText(exported, delimiters, &again).error == ImportTextError::None && again == read,
              "a frame read from a preset's layout reads back from its export");
    return 0;
}
