/*
 * Lays lines of text out into a single frame and writes it as a .bin file. The arguments become
 * normalized lines, the options fill a TextPlacement, and the font is obtained for the characters
 * those lines use. Layout then runs for the named panel or for the default display, and both
 * results are judged through their common TextFit part. Missing characters and overflow are
 * refused before writeOutputs is reached, so a refused text writes nothing.
 */
#include "text/textlayout.h"
#include "tools/choices.h"
#include "tools/commandline.h"
#include "tools/commands.h"
#include "tools/fontoptions.h"
#include "tools/ombrixconvert.h"
#include "tools/outputs.h"
#include "tools/paneloption.h"

#include <limits>

using namespace FrameGeometry;

namespace {

// The same table serves to parse the option, to show its values in the help and to list them in
// the error message, so a new alignment is added here alone.
const Choices<TextPlacement::Align> Alignments = {{QStringLiteral("left"), TextPlacement::Align::Left},
                                                  {QStringLiteral("center"), TextPlacement::Align::Center},
                                                  {QStringLiteral("right"), TextPlacement::Align::Right}};
const Choices<TextPlacement::VerticalAlign> VerticalAlignments = {
    {QStringLiteral("top"), TextPlacement::VerticalAlign::Top},
    {QStringLiteral("middle"), TextPlacement::VerticalAlign::Middle},
    {QStringLiteral("bottom"), TextPlacement::VerticalAlign::Bottom}};

// Looks the option's text up in choices and gives the matching value, or fallback when the option
// is absent. A text that is not in the table is a usage error rather than a silent fallback.
template <typename Value>
Value chosen(const CommandLine &commandLine, const QCommandLineOption &option, const Choices<Value> &choices,
             Value fallback)
{
    if (!commandLine.isSet(option))
        return fallback;
    const std::optional<Value> value = chosenValue(choices, commandLine.value(option));
    if (!value)
        commandLine.usageError(
            OmbrixConvert::tr("%1 : « %2 » inconnu, %3 est attendu")
                .arg(optionName(option), commandLine.value(option), spelledChoices(choices)));
    // Reaching this line with an empty value would be undefined, so this relies on usageError not
    // returning.
    return *value;
}

// "de 14 pixels à droite et de 3 en bas": how far the text goes past each edge.
QString pastEdges(const TextFit &laid)
{
    const std::pair<int, QString> edges[] = {
        {laid.pastLeft, OmbrixConvert::tr("à gauche")},
        {laid.pastRight, OmbrixConvert::tr("à droite")},
        {laid.pastTop, OmbrixConvert::tr("en haut")},
        {laid.pastBottom, OmbrixConvert::tr("en bas")},
    };
    QStringList parts;
    // Edges the text stays within are left out, and the others keep the order of the table. With
    // pastRight 14 and pastBottom 3 the result is "de 14 pixels à droite et de 3 pixels en bas".
    // When nothing sticks out the result is empty, so the caller asks for it only after fits() has
    // failed.
    for (const auto &[pixels, edge] : edges)
        if (pixels > 0)
            parts.append(
                (pixels == 1 ? OmbrixConvert::tr("d'un pixel %1") : OmbrixConvert::tr("de %2 pixels %1"))
                    .arg(edge)
                    .arg(pixels));
    return parts.join(OmbrixConvert::tr(" et "));
}

} // namespace

int runText(const QStringList &arguments)
{
    CommandLine commandLine(
        QStringLiteral("text"), OmbrixConvert::tr("TEXTE... -o FICHIER.bin"),
        OmbrixConvert::tr(
            "Écrit du texte dans une trame : chaque argument (ou chaque ligne d'un "
            "argument) est une ligne, sous la précédente. Un texte qui dépasse l'afficheur "
            "est refusé, avec le nombre de pixels de trop, sauf avec --clip. Ex. : "
            "ombrix-convert text \"Batterie 87 %\" --align center --valign middle -o batt.bin"));
    const QCommandLineOption output = commandLine.addOutputOption(
        OmbrixConvert::tr("Fichier .bin à écrire (« - » pour la sortie standard)."));
    const FontOptions fontOptions(commandLine);
    const QCommandLineOption xOption = commandLine.addOption(
        {QStringLiteral("x")}, OmbrixConvert::tr("Colonne du coin haut gauche du texte (remplace --align)."),
        QStringLiteral("N"));
    const QCommandLineOption yOption = commandLine.addOption(
        {QStringLiteral("y")}, OmbrixConvert::tr("Ligne du coin haut gauche du texte (remplace --valign)."),
        QStringLiteral("N"));
    const QCommandLineOption alignOption =
        commandLine.addOption({QStringLiteral("align")},
                              OmbrixConvert::tr("Alignement des lignes : left (par défaut), center, right."),
                              spelledChoices(Alignments));
    const QCommandLineOption valignOption = commandLine.addOption(
        {QStringLiteral("valign")},
        OmbrixConvert::tr("Place du texte en hauteur : top (par défaut), middle, bottom."),
        spelledChoices(VerticalAlignments));
    const QCommandLineOption invertOption =
        commandLine.addOption({QStringLiteral("invert")}, OmbrixConvert::tr("Fond allumé, texte éteint."));
    const QCommandLineOption clipOption = commandLine.addOption(
        {QStringLiteral("clip")},
        OmbrixConvert::tr("Coupe le texte aux bords de l'afficheur au lieu de le refuser."));
    const PanelOption panelOption(commandLine);
    if (!commandLine.parse(arguments))
        return Success;

    QStringList lines;
    // Form C joins a letter and its combining accent into one character where Unicode has one, so
    // "e" plus an acute accent is looked up in the font as "é". Splitting keeps empty parts:
    // "a\n\nb" gives three lines, the middle one blank.
    for (const QString &argument : commandLine.positionalArguments(1, std::numeric_limits<int>::max()))
        lines += argument.normalized(QString::NormalizationForm_C).split(QLatin1Char('\n'));
    const QString outputPath = commandLine.outputName(output);
    TextPlacement placement;
    // Far enough off the display for any text to be wholly outside it, near enough for no overflow.
    constexpr int FarOff = 1 << 20;
    // The position is assigned only when the option is given; otherwise placement keeps its
    // initial x. Negative positions are accepted, down to -1048576.
    if (commandLine.isSet(xOption))
        placement.x = commandLine.intValue(xOption, -FarOff, FarOff, 0);
    if (commandLine.isSet(yOption))
        placement.y = commandLine.intValue(yOption, -FarOff, FarOff, 0);
    placement.align = chosen(commandLine, alignOption, Alignments, TextPlacement::Align::Left);
    placement.verticalAlign =
        chosen(commandLine, valignOption, VerticalAlignments, TextPlacement::VerticalAlign::Top);
    placement.invert = commandLine.isSet(invertOption);
    placement.clip = commandLine.isSet(clipOption);

    // The lines are joined with nothing between them, so that no separator is asked of the font as
    // a character to draw.
    const GlyphFont font = fontOptions.font(charactersOf(lines.join(QString())));
    const std::optional<PanelProfile> panel = panelOption.profile();
    PanelTextFrame onPanel;
    TextFrame onDisplay;
    if (panel)
        onPanel = layText(*panel, font, lines, placement);
    else
        onDisplay = layText(font, lines, placement);
    // The cast gives both branches the common base type, so laid refers to the result itself,
    // without a copy. Only the result that layText filled may be read, here and when writing.
    const TextFit &laid = panel ? static_cast<const TextFit &>(onPanel) : onDisplay;
    // This check comes before the one on size and ignores --clip: cutting at the edges does not
    // make up for a character the font lacks.
    if (!laid.missing.isEmpty())
        throw CommandFailure{BadInput, OmbrixConvert::tr("caractères absents de la police : %1")
                                           .arg(quotedCharacters(charactersOf(laid.missing)))};
    // With --clip the overflow is accepted and the frame is written as laid out.
    if (!laid.fits() && !placement.clip)
        throw CommandFailure{
            BadInput,
            OmbrixConvert::tr("le texte dépasse l'afficheur %1 (--clip le coupe)").arg(pastEdges(laid))};
    writeOutputs({{outputPath, panel ? onPanel.frame.bytes : onDisplay.frame.toByteArray()}});
    return Success;
}
