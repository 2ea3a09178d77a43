#include "frames/encodepicture.h"
#include "frames/frame.h"
#include "tools/chosenframes.h"
#include "tools/commandline.h"
#include "tools/commands.h"
#include "tools/inputs.h"
#include "tools/ombrixconvert.h"
#include "tools/outputs.h"
#include "tools/paneloption.h"

#include <QColor>

#include <algorithm>

using namespace FrameGeometry;

namespace {

// "RRGGBB", with or without a leading "#"; an invalid colour for anything else.
QColor colourFromHex(QString text)
{
    if (text.startsWith(QLatin1Char('#')))
        text.remove(0, 1);
    const auto isHexDigit = [](QChar c) { return QStringLiteral("0123456789abcdefABCDEF").contains(c); };
    if (text.size() != 6 || !std::all_of(text.cbegin(), text.cend(), isHexDigit))
        return {};
    return QColor::fromRgb(text.toUInt(nullptr, 16));
}

// The name of frame number's picture when every frame is written: the number, on two digits,
// goes before the extension ("frames.bmp" gives "frames-00.bmp", "frames-01.bmp" and so on).
QString numberedName(const QString &path, int number)
{
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot <= nameStart)
        dot = path.size();
    return path.left(dot) + QStringLiteral("-%1").arg(number, 2, 10, QLatin1Char('0')) + path.mid(dot);
}

// The picture encoded as format; a picture the writer refuses ends the command.
QByteArray encodedPicture(const QImage &picture, const QByteArray &format)
{
    QString reason;
    const QByteArray bytes = encodePicture(picture, format, &reason);
    if (bytes.isEmpty())
        throw CommandFailure{BadInput, OmbrixConvert::tr("image impossible à coder en %1 (%2)")
                                           .arg(QString::fromLatin1(format), reason)};
    return bytes;
}

} // namespace

int runToImage(const QStringList &arguments)
{
    CommandLine commandLine(
        QStringLiteral("to-image"), OmbrixConvert::tr("FICHIER.bin -o SORTIE"),
        OmbrixConvert::tr(
            "Dessine en image une trame d'un fichier .bin, ou toutes : les pixels allumés en noir, les "
            "autres dans la couleur de fond. « - » lit l'entrée standard."));
    const QCommandLineOption output = commandLine.addOutputOption(
        OmbrixConvert::tr("Image à écrire (« - » pour la sortie standard). Avec --all ou --frames, le numéro "
                          "de chaque trame s'ajoute avant l'extension : sortie-00.bmp, sortie-01.bmp..."));
    const QCommandLineOption frame = commandLine.addFrameOption();
    const QCommandLineOption all = commandLine.addOption(
        {QStringLiteral("all")}, OmbrixConvert::tr("Dessine toutes les trames, une image par fichier."));
    const QCommandLineOption background =
        commandLine.addOption({QStringLiteral("background")},
                              OmbrixConvert::tr("Couleur des pixels éteints (FFFFFF, blanc, par défaut)."),
                              QStringLiteral("RRGGBB"));
    const QCommandLineOption format = commandLine.addOption(
        {QStringLiteral("format")},
        OmbrixConvert::tr("Format de l'image écrite, quelle que soit son extension (bmp par défaut)."),
        QStringLiteral("bmp|png"));
    const FramesOption framesOption(commandLine);
    const PanelOption panelOption(commandLine);
    if (!commandLine.parse(arguments))
        return Success;

    const QString input = commandLine.positionalArguments(1, 1).constFirst();
    const QString outputPath = commandLine.outputName(output);
    const int frameNumber = commandLine.frameNumber(frame);
    // --all and --frames each write one file a frame.
    const bool manyFrames = commandLine.isSet(all) || framesOption.isSet();
    const QString manyOption =
        commandLine.isSet(all) ? optionName(all) : optionName(framesOption.commandLineOption());
    if (manyFrames && commandLine.isSet(frame))
        commandLine.usageError(OmbrixConvert::tr("--frame et %1 ne vont pas ensemble").arg(manyOption));
    if (manyFrames && isStandardOutput(outputPath))
        commandLine.usageError(OmbrixConvert::tr("%1 écrit un fichier par trame : la sortie standard "
                                                 "« - » ne convient pas")
                                   .arg(manyOption));
    const QColor backgroundColour =
        commandLine.isSet(background) ? colourFromHex(commandLine.value(background)) : QColor(Qt::white);
    if (!backgroundColour.isValid())
        commandLine.usageError(
            OmbrixConvert::tr("--background : couleur « %1 » incorrecte, RRGGBB est attendu "
                              "(par exemple FFFFFF)")
                .arg(commandLine.value(background)));
    const QByteArray formatName =
        commandLine.isSet(format) ? commandLine.value(format).toLower().toLatin1() : QByteArrayLiteral("bmp");
    if (formatName != "bmp" && formatName != "png")
        commandLine.usageError(OmbrixConvert::tr("--format : format « %1 » inconnu, bmp ou png est attendu")
                                   .arg(commandLine.value(format)));

    const std::optional<PanelProfile> panel = panelOption.profile();
    const FrameFile frames = panel ? readPanelFrameInput(input, *panel) : readFrameInput(input);
    // The picture of frame n of frames read, in the panel's layout when one is named.
    const auto picture = [&](const QByteArray &bytes, int n) {
        return encodedPicture(
            panel ? panelFrameToImage(*panel, panelFrameAt(*panel, bytes, n).bytes, backgroundColour)
                  : frameToImage(frameAt(bytes, n), backgroundColour),
            formatName);
    };
    QList<Output> outputs;
    if (manyFrames) {
        FrameGathering gathering(framesOption);
        if (panel)
            offerPanelFrames(gathering, frames, *panel);
        else
            offerFrames(gathering, frames);
        const KeptFrames kept = gathering.finished();
        for (int i = 0; i < kept.frames.count; ++i)
            outputs.append({numberedName(outputPath, kept.numbers.at(i)), picture(kept.frames.bytes, i)});
    } else {
        refuseMissingFrame(frames, frameNumber, input);
        outputs.append({outputPath, picture(frames.bytes, frameNumber)});
    }
    writeOutputs(outputs);
    return Success;
}
