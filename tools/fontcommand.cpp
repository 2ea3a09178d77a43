/*
 * Works out which Latin-1 characters are wanted, loads a font for them, checks that their glyphs
 * fit a table and writes it as source text, with a C header on request. The option groups add
 * their options to one CommandLine, so they are built before parse and asked for values after it.
 * Contradictory options are refused before the font is read, missing or oversized glyphs before a
 * table is built. Both texts are complete before writeOutputs is called.
 */
#include "text/glyphroutines.h"
#include "text/glyphtable.h"
#include "tools/commandline.h"
#include "tools/commands.h"
#include "tools/delimiteroptions.h"
#include "tools/fontoptions.h"
#include "tools/ombrixconvert.h"
#include "tools/outputs.h"
#include "tools/paneloption.h"

#include <bitset>

namespace {

constexpr char32_t LastLatin1 = 0xFF;

// The characters --chars names: each character, and "X-Y" every character from X to Y; a "-" at
// either end is itself. Past Latin-1 they are only counted, the first few kept for the message.
struct NamedCharacters {
    QList<char32_t> latin1; // each once
    // Mirrors latin1 for a quick duplicate test, with room for LastLatin1 itself as an index. It
    // stays empty when the list is filled directly, as runFont does for the default characters.
    std::bitset<LastLatin1 + 1> named;
    QList<char32_t> beyond; // the first MaxNamedCharacters
    qint64 beyondCount = 0;

    // Splits the range at the end of Latin-1. For U+00FE to U+0102, the first loop appends FE and
    // FF, from becomes 0x100, beyondCount grows by 3 and the three codes join beyond while it has
    // room. A range whose end is before its start adds nothing to either part.
    void add(char32_t first, char32_t last)
    {
        for (char32_t code = first; code <= std::min(last, LastLatin1); ++code)
            if (!named.test(code)) {
                named.set(code);
                latin1.append(code);
            }
        const char32_t from = std::max(first, char32_t(LastLatin1 + 1));
        if (last < from)
            return;
        // Counted by subtraction, so a range of a million codes costs no more than a short one;
        // the loop below stops once beyond is full. Repeats count again here, unlike in latin1.
        beyondCount += qint64(last - from) + 1;
        for (char32_t code = from; code <= last && beyond.size() < MaxNamedCharacters; ++code)
            beyond.append(code);
    }
};

NamedCharacters namedCharacters(const QString &text)
{
    // Whole code points, so that a character outside the basic plane is one entry rather than two
    // surrogates.
    const QList<uint> typed = text.toUcs4();
    NamedCharacters characters;
    for (qsizetype at = 0; at < typed.size(); ++at) {
        // A range needs a character on both sides of the dash. In "a-c-e", a to c is taken and the
        // loop resumes at the second dash, which no dash follows, so "-" and "e" are added as
        // themselves.
        if (at + 2 < typed.size() && typed.at(at + 1) == U'-') {
            characters.add(typed.at(at), typed.at(at + 2));
            at += 2;
        } else {
            characters.add(typed.at(at), typed.at(at));
        }
    }
    return characters;
}

// The printable Latin-1 characters: what a table holds when --chars does not choose.
QList<char32_t> printableLatin1()
{
    QList<char32_t> characters;
    // Skips DEL and the control codes 0x80 to 0x9F, leaving 95 characters up to 0x7E and 96 from
    // 0xA0.
    for (char32_t code = U' '; code <= LastLatin1; ++code)
        if (code < 0x7F || code >= 0xA0)
            characters.append(code);
    return characters;
}

} // namespace

int runFont(const QStringList &arguments)
{
    CommandLine commandLine(
        QStringLiteral("font"), OmbrixConvert::tr("[--chars CARACTÈRES] [-o SORTIE] [--header FICHIER.h]"),
        OmbrixConvert::tr(
            "Écrit la table des glyphes d'une police dans la disposition de l'afficheur (un octet par "
            "colonne et par bande de 8 lignes, le bit de poids faible en haut), en texte source : en C "
            "avec NOM_text et NOM_width, qui dessinent du texte UTF-8 dans une trame comme la commande "
            "text ; en assembleur PIC avec NOM_char, qui donne un caractère à NOM_put ; en BASIC, les "
            "tables seules. Ex. : ombrix-convert font --chars \" -~éèàç°\" --name petite -o petite.c"));
    const QCommandLineOption output = commandLine.addOutputOption(
        OmbrixConvert::tr("Fichier texte à écrire (la sortie standard par défaut)."));
    const QCommandLineOption charsOption = commandLine.addOption(
        {QStringLiteral("chars")},
        OmbrixConvert::tr("Les caractères de la table, en Latin-1 ; « X-Y » : de X à Y. Par défaut, tous les "
                          "caractères imprimables du Latin-1 que la police a."),
        OmbrixConvert::tr("CARACTÈRES"));
    const QCommandLineOption headerOption = commandLine.addOption(
        {QStringLiteral("header")},
        OmbrixConvert::tr("Écrit aussi l'en-tête C de la table (constantes, tables et prototypes, "
                          "extern \"C\" pour le C++)."),
        OmbrixConvert::tr("FICHIER.h"));
    const FontOptions fontOptions(commandLine);
    const DelimiterOptions delimiterOptions(commandLine);
    const PanelOption panelOption(commandLine);
    if (!commandLine.parse(arguments))
        return Success;
    commandLine.positionalArguments(0, 0);
    const std::optional<PanelProfile> panel = panelOption.profile();
    if (panel) {
        if (const QString refusal = glyphTableRefusal(*panel); !refusal.isEmpty())
            commandLine.usageError(refusal);
    }
    if (delimiterOptions.tableStartGiven())
        commandLine.usageError(
            OmbrixConvert::tr("--table-start ne va pas avec font : les routines nomment les tables"));
    const QString outputPath =
        commandLine.isSet(output) ? commandLine.outputName(output) : QStringLiteral("-");
    const ExportPreset preset = delimiterOptions.preset();
    if (commandLine.isSet(headerOption) && preset != ExportPreset::C)
        commandLine.usageError(OmbrixConvert::tr("--header va avec le type c"));
    const QString headerPath =
        commandLine.isSet(headerOption) ? commandLine.outputName(headerOption) : QString();
    // Without -o the text goes to "-", so "--header -" alone is refused too: the two texts would
    // run together in one stream.
    if (isStandardOutput(headerPath) && isStandardOutput(outputPath))
        commandLine.usageError(
            OmbrixConvert::tr("--header et -o ne vont pas tous deux sur la sortie standard"));
    const bool chosen = commandLine.isSet(charsOption);
    // Composition matters because a table is keyed by single codes: "e" followed by U+0301 becomes
    // U+00E9, which is in Latin-1, while the bare accent would be counted as beyond it.
    const NamedCharacters named =
        chosen ? namedCharacters(commandLine.value(charsOption).normalized(QString::NormalizationForm_C))
               : NamedCharacters{printableLatin1(), {}, {}, 0};
    if (named.beyondCount > 0)
        commandLine.usageError(OmbrixConvert::tr("--chars : %1 hors du Latin-1")
                                   .arg(quotedCharacters(named.beyond, named.beyondCount)));
    const QList<char32_t> &wanted = named.latin1;
    if (wanted.isEmpty())
        commandLine.usageError(OmbrixConvert::tr("--chars : aucun caractère"));

    const GlyphFont font = fontOptions.font(wanted);
    QList<char32_t> present;
    QList<char32_t> missing;
    for (const char32_t code : wanted) {
        if (font.glyph(code))
            present.append(code);
        else if (!missing.contains(code))
            missing.append(code);
    }
    // A character asked for by name must be in the font; the default set is merely narrowed to
    // what the font has.
    if (chosen && !missing.isEmpty())
        throw CommandFailure{
            BadInput,
            OmbrixConvert::tr("caractères absents de la police : %1").arg(quotedCharacters(missing))};
    if (present.isEmpty())
        throw CommandFailure{BadInput,
                             OmbrixConvert::tr("la police n'a aucun caractère imprimable du Latin-1")};

    // The limits are checked before glyphTable is called. What problem.value holds depends on the
    // error: the advance of one glyph in pixels, or the bytes taken by the glyphs up to
    // problem.character.
    switch (const GlyphTableProblem problem = glyphTableProblem(font, present); problem.error) {
    case GlyphTableError::AdvanceTooLarge:
        throw CommandFailure{BadInput, OmbrixConvert::tr("le glyphe de %1 avance de %2 pixels ; une table "
                                                         "de glyphes en garde %3 au plus par caractère")
                                           .arg(quotedCharacters({problem.character}))
                                           .arg(problem.value)
                                           .arg(MaxTableAdvance)};
    case GlyphTableError::TooManyBytes:
        throw CommandFailure{BadInput, OmbrixConvert::tr("les glyphes jusqu'à %1 prennent %2 octets ; une "
                                                         "table de glyphes en garde %3 au plus (--chars en "
                                                         "prend moins)")
                                           .arg(quotedCharacters({problem.character}))
                                           .arg(problem.value)
                                           .arg(MaxTableGlyphBytes)};
    case GlyphTableError::None:
        break;
    }
    const GlyphTable table = glyphTable(font, present);
    // The row count comes from the finished table, so the name cannot be settled before it is
    // built.
    const QString name = delimiterOptions.tableName(fontOptions.tableName(table.rows));
    const ExportSettings settings = delimiterOptions.settings(false, ExportLayout::ToolText);
    const QString text = panel ? glyphTableText(preset, settings, name, table, *panel)
                               : glyphTableText(preset, settings, name, table);
    // UTF-8, as every editor reads it (the delimiters are Latin-1, the rest is ASCII or French).
    QList<Output> outputs{{outputPath, text.toUtf8()}};
    if (!headerPath.isEmpty())
        outputs.append({headerPath, glyphTableHeader(name, table, panel).toUtf8()});
    writeOutputs(outputs);
    return Success;
}
