/*
 * Draws frames as text, either printed one under another or played in place on a terminal. Options
 * are declared, parsed and checked against each other, then the drawing style is settled from them
 * and the terminal's width. The input's frames pass through a FrameGathering, each chosen one
 * becomes a UTF-8 block of header rule and picture, and the blocks go to writeOutputs or, with a
 * delay each, to playInPlace. A named panel decides the width, the gathering call and the frame
 * lookup alike, so these three must stay in step.
 */
#include "frames/framefile.h"
#include "frames/terminalpreview.h"
#include "tools/chosenframes.h"
#include "tools/commandline.h"
#include "tools/commands.h"
#include "tools/inputframes.h"
#include "tools/inputs.h"
#include "tools/ombrixconvert.h"
#include "tools/outputs.h"
#include "tools/paneloption.h"
#include "tools/preparationoptions.h"
#include "tools/terminal.h"

using namespace FrameGeometry;

namespace {

// When a GIF gives a picture no delay, it shows for a tenth of a second, as viewers do.
constexpr int UnsetDelayMs = 100;

// A rule as wide as the drawing, opening with the label.
QString rule(const QString &label, PreviewCharacters characters, int width)
{
    const QChar line = characters == PreviewCharacters::Ascii ? QLatin1Char('-') : QChar(u'\u2500');
    const QString start =
        label.isEmpty() ? QString() : QString(2, line) + QLatin1Char(' ') + label + QLatin1Char(' ');
    // The label part is taken off the drawing's width and the rest is filled with line. For 122
    // columns and the 16 characters of "trame 3 (sur 12)", start is 20 long and 102 more follow. A
    // label longer than the drawing would make the count negative, hence the floor of 0.
    return start + QString(std::max<qsizetype>(0, previewWidth(characters, width) - start.size()), line) +
           QLatin1Char('\n');
}

} // namespace

int runShow(const QStringList &arguments)
{
    CommandLine commandLine(
        QStringLiteral("show"),
        OmbrixConvert::tr(
            "FICHIER [--frame N | --all | --frames LISTE | --play] [--compact | --full | --ascii]"),
        OmbrixConvert::tr(
            "Dessine des trames dans le terminal, 122 colonnes sur 16 lignes par trame, en demi-"
            "blocs Unicode, ou 61 colonnes en quarts de bloc dans un terminal plus étroit que 122 "
            "colonnes : celles d'un fichier .bin, ou celles que to-bin écrirait pour une image "
            "avec les mêmes options de préparation, sans rien écrire. « - » lit l'entrée "
            "standard. Ex. : ombrix-convert show photo.jpg --size fit --dither bayer8 --ascii"));
    const QCommandLineOption frame = commandLine.addFrameOption();
    const QCommandLineOption all = commandLine.addOption(
        {QStringLiteral("all")}, OmbrixConvert::tr("Dessine toutes les trames. Ex. : --all"));
    const QCommandLineOption ascii = commandLine.addOption(
        {QStringLiteral("ascii")},
        OmbrixConvert::tr(
            "Dessine en ASCII seul : « # » deux pixels allumés, « \" » celui du haut, « . » celui du "
            "bas. Ex. : --ascii"));
    const QCommandLineOption compact = commandLine.addOption(
        {QStringLiteral("compact")},
        OmbrixConvert::tr("Dessine 2 x 2 pixels par caractère en quarts de bloc Unicode : 61 colonnes sur 16 "
                          "lignes par trame, chaque pixel exact. Par défaut dans un terminal de moins de 122 "
                          "colonnes. Ex. : --compact"));
    const QCommandLineOption full = commandLine.addOption(
        {QStringLiteral("full")},
        OmbrixConvert::tr("Dessine sur 122 colonnes même dans un terminal plus étroit. Ex. : --full"));
    const QCommandLineOption play = commandLine.addOption(
        {QStringLiteral("play")},
        OmbrixConvert::tr(
            "Dans un terminal, montre les trames l'une après l'autre à la même place, aux délais "
            "du GIF ou à --fps, jusqu'à la dernière ou Ctrl+C. Ex. : --play"));
    const QCommandLineOption fps = commandLine.addOption(
        {QStringLiteral("fps")},
        OmbrixConvert::tr("Trames par seconde de --play, de 1 à 100 (10 par défaut, à la place des délais "
                          "d'un GIF). Ex. : --fps 25"),
        QStringLiteral("N"));
    const PreparationOptions preparationOptions(commandLine);
    const FramesOption framesOption(commandLine);
    const PanelOption panelOption(commandLine);
    if (!commandLine.parse(arguments))
        return Success;

    // The bounds 1, 1 ask for exactly one input, which constFirst relies on: it must not be called
    // on an empty list.
    const QString input = commandLine.positionalArguments(1, 1).constFirst();
    if (commandLine.isSet(frame) && commandLine.isSet(all))
        commandLine.usageError(OmbrixConvert::tr("--frame et --all s'excluent"));
    if (commandLine.isSet(frame) && framesOption.isSet())
        commandLine.usageError(OmbrixConvert::tr("--frame et --frames s'excluent"));
    if (commandLine.isSet(frame) && commandLine.isSet(play))
        commandLine.usageError(OmbrixConvert::tr("--frame et --play s'excluent"));
    // Each flag counts as 0 or 1, so a sum above 1 means two styles were asked for at once. A sum
    // of 0 is valid and leaves the choice to the terminal's width.
    const int drawings =
        int(commandLine.isSet(ascii)) + int(commandLine.isSet(compact)) + int(commandLine.isSet(full));
    if (drawings > 1)
        commandLine.usageError(OmbrixConvert::tr("--ascii, --compact et --full s'excluent"));
    // Playing moves the cursor back up with escape sequences, which would only be stray bytes in a
    // pipe or a file.
    if (commandLine.isSet(play) && !standardOutputIsTerminal())
        commandLine.usageError(OmbrixConvert::tr("--play ne s'emploie que dans un terminal"));
    if (commandLine.isSet(fps) && !commandLine.isSet(play))
        commandLine.usageError(OmbrixConvert::tr("--fps ne s'emploie qu'avec --play"));
    // The lower bound of 1 also protects the division 1000 / framesPerSecond below.
    const int framesPerSecond = commandLine.intValue(fps, 1, 100, 10);
    const int first = commandLine.frameNumber(frame);
    const std::optional<PanelProfile> panel = panelOption.profile();
    const int width = panel ? panel->width : Width;
    // Into a terminal too narrow for the panel's columns, the compact drawing unless --full says otherwise.
    const std::optional<int> columns = standardOutputColumns();
    // Without a known width, as in a pipe, columns is empty and narrow stays false, so redirected
    // output does not depend on any window. A terminal of 100 columns with a width of 122 gives
    // true.
    const bool narrow = columns && *columns < width && !commandLine.isSet(full) && !commandLine.isSet(ascii);
    const PreviewCharacters characters = commandLine.isSet(ascii)               ? PreviewCharacters::Ascii
                                         : commandLine.isSet(compact) || narrow ? PreviewCharacters::Quadrants
                                                                                : PreviewCharacters::Unicode;

    // The frames to-bin would write for a picture, with the same options.
    FrameGathering gathering(framesOption);
    if (panel)
        offerPanelInputFrames(input, preparationOptions, commandLine, gathering, *panel);
    else
        offerInputFrames(input, preparationOptions, commandLine, gathering);
    const KeptFrames kept = gathering.finished();
    // A --frames list shows every frame it keeps, as --all and --play show every frame.
    const bool every = commandLine.isSet(all) || framesOption.isSet() || commandLine.isSet(play);
    // The last index is included. With 5 frames kept, every gives 0 to 4, while --frame 3 makes
    // both ends 3 and the loop runs once. No frames kept gives -1, and the loop does not run.
    const int last = every ? kept.frames.count - 1 : first;
    QList<QByteArray> drawn;
    for (int i = every ? 0 : first; i <= last; ++i) {
        // The number from --frame is not compared with the count here, so the frame lookup has to
        // come before numbers.at(i), which needs a valid index.
        const QString picture =
            panel ? terminalPreview(*panel, panelFrameOf(kept.frames, *panel, i, input).bytes, characters)
                  : terminalPreview(frameOf(kept.frames, i, input), characters);
        // The label takes its number from kept.numbers rather than from i, because with --frames
        // the position among the kept frames differs from the frame's own number.
        const QString header = OmbrixConvert::tr("trame %1 (sur %2)").arg(kept.numbers.at(i)).arg(kept.read);
        drawn.append((rule(header, characters, width) + picture).toUtf8());
    }
    const QByteArray closing = rule(QString(), characters, width).toUtf8();
    if (commandLine.isSet(play)) {
        QList<QByteArray> shownInTurn;
        QList<int> delays;
        for (qsizetype i = 0; i < drawn.size(); ++i) {
            // The closing rule is part of each played drawing, since playInPlace goes back up by
            // the number of line breaks in the drawing before. When printing, it comes once, after
            // the last frame.
            shownInTurn.append(drawn.at(i) + closing);
            const bool fromAnimation = !kept.delaysMs.isEmpty() && !commandLine.isSet(fps);
            // drawn and delaysMs share the index i because --play makes the loop above start at 0
            // and excludes --frame. An explicit --fps wins over the GIF's delays: 25 gives 40 ms,
            // and 30 gives 33 by whole division.
            const int delay = fromAnimation ? kept.delaysMs.at(i) : 1000 / framesPerSecond;
            delays.append(delay > 0 ? delay : UnsetDelayMs);
        }
        playInPlace(shownInTurn, delays);
        return Success;
    }
    writeOutputs({{QStringLiteral("-"), drawn.join() + closing}});
    return Success;
}
