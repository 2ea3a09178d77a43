// Speed of laying text into a frame and of writing a glyph table, as ombrix-convert's text and
// font commands do, and the size of the embedded font's table for printable ASCII. Figures only.
#include "export/exporttext.h"
#include "tests/truetypefont.h"
#include "text/fontfile.h"
#include "text/glyphtable.h"
#include "text/textlayout.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QList<char32_t> printableLatin1()
{
    QList<char32_t> characters;
    for (char32_t code = U' '; code <= 0xFF; ++code)
        if (code < 0x7F || code >= 0xA0)
            characters.append(code);
    return characters;
}

void BM_textTwoLines(benchmark::State &state)
{
    const GlyphFont font = embeddedFont();
    const QStringList lines{QStringLiteral("Batterie 87 %"), QStringLiteral("Température 21,5 °C")};
    TextPlacement placement;
    placement.align = TextPlacement::Align::Center;
    placement.verticalAlign = TextPlacement::VerticalAlign::Middle;
    for (auto _ : state)
        benchmark::DoNotOptimize(layText(font, lines, placement));
}
BENCHMARK(BM_textTwoLines)->Unit(benchmark::kMicrosecond);

// The embedded font itself is built each time, as each command does.
void BM_embeddedFontTextTwoLines(benchmark::State &state)
{
    const QStringList lines{QStringLiteral("Batterie 87 %"), QStringLiteral("Température 21,5 °C")};
    for (auto _ : state)
        benchmark::DoNotOptimize(layText(embeddedFont(), lines, TextPlacement{}));
}
BENCHMARK(BM_embeddedFontTextTwoLines)->Unit(benchmark::kMicrosecond);

// The 191 printable Latin-1 characters of DejaVu Sans at 16 pixels (two bands), read, tabled
// and written as C, as "font --font ... --size 16" does: named by its family, which fontconfig
// finds, or by its file.
void BM_glyphTable191(benchmark::State &state, const char *font)
{
    const ExportSettings settings = presetSettings(ExportPreset::C);
    for (auto _ : state) {
        const FontFile read = readFont(QString::fromLatin1(font), 16, 128, printableLatin1());
        if (read.error != FontError::None) {
            state.SkipWithError("DejaVu Sans is not installed");
            return;
        }
        benchmark::DoNotOptimize(glyphTableText(ExportPreset::C, settings, QStringLiteral("font"),
                                                glyphTable(read.font, printableLatin1())));
    }
}
BENCHMARK_CAPTURE(BM_glyphTable191, family, "DejaVu Sans")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_glyphTable191, file, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
    ->Unit(benchmark::kMillisecond);

// The costliest font the reader still takes: every printable Latin-1 glyph an outline of 7 996
// points (just within the limit) round a square that covers 256 x 256 pixels at size 32 (the
// pixel limit), read at size 32, as "text" or "font --size 32" reads it.
QByteArray costliestAcceptedFont()
{
    QList<TestGlyph> glyphs;
    QList<QPoint> contour;
    constexpr int Side = 7999, Steps = 1999; // 1 000 units an em: 7 999 units are 256 pixels at 32
    for (int i = 0; i < Steps; ++i)
        contour.append({0, Side * i / Steps});
    for (int i = 0; i < Steps; ++i)
        contour.append({Side * i / Steps, Side});
    for (int i = 0; i < Steps; ++i)
        contour.append({Side, Side - Side * i / Steps});
    for (int i = 0; i < Steps; ++i)
        contour.append({Side - Side * i / Steps, 0});
    for (const char32_t code : printableLatin1())
        glyphs.append({code, 8000, contour, {}});
    return trueTypeFont(glyphs, 1000, 1000, 0);
}

void BM_costliestAcceptedFont(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("costly.ttf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(costliestAcceptedFont()) < 0) {
        state.SkipWithError("cannot write the font");
        return;
    }
    file.close();
    for (auto _ : state) {
        const FontFile read = readFont(path, 32, 128, printableLatin1());
        if (read.error != FontError::None) {
            state.SkipWithError("the font is refused");
            return;
        }
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_costliestAcceptedFont)->Unit(benchmark::kMillisecond);

void BM_embeddedAsciiTable(benchmark::State &state)
{
    QList<char32_t> ascii;
    for (char32_t code = U' '; code <= U'~'; ++code)
        ascii.append(code);
    const GlyphFont font = embeddedFont();
    for (auto _ : state)
        benchmark::DoNotOptimize(glyphTable(font, ascii));
    state.counters["bytes"] = glyphTableBytes(glyphTable(font, ascii));
}
BENCHMARK(BM_embeddedAsciiTable)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
