#include "export/bitmapformats.h"
#include "export/namedtables.h"
#include "export/pbmpicture.h"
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
    // The text is taken by value, so the "#" can be cut off without touching the caller's string.
    if (text.startsWith(QLatin1Char('#')))
        text.remove(0, 1);
    // The digits are checked one by one because toUInt alone is more lenient: "0x1234" also has
    // six characters, and base 16 accepts that prefix.
    const auto isHexDigit = [](QChar c) { return QStringLiteral("0123456789abcdefABCDEF").contains(c); };
    // The length must be exact, so the short form "#FFF" is refused.
    if (text.size() != 6 || !std::all_of(text.cbegin(), text.cend(), isHexDigit))
        return {};
    // Six hexadecimal digits always fit, so the conversion needs no success flag. "FF8000" gives
    // red 255, green 128 and blue 0, and fromRgb makes the colour opaque.
    return QColor::fromRgb(text.toUInt(nullptr, 16));
}

// The name of frame number's picture when every frame is written: the number, on two digits,
// goes before the extension ("frames.bmp" gives "frames-00.bmp", "frames-01.bmp" and so on).
QString numberedName(const QString &path, int number)
{
    // Without a slash, lastIndexOf gives -1 and the name starts at 0.
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    // A dot counts as the start of an extension only after the first character of the name. In
    // "v1.2/frames" the last dot belongs to the directory, and in ".bmp" it opens the name; both
    // get the number at the end, as does a path with no dot.
    qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot <= nameStart)
        dot = path.size();
    // For "out/frames.bmp" and 7, dot is 10 and the result is "out/frames-07.bmp". Two digits are
    // a minimum width, so a longer number is written in full.
    return path.left(dot) + QStringLiteral("-%1").arg(number, 2, 10, QLatin1Char('0')) + path.mid(dot);
}

// The picture encoded as format; a picture the writer refuses ends the command.
QByteArray encodedPicture(const QImage &picture, const QByteArray &format)
{
    QString reason;
    const QByteArray bytes = encodePicture(picture, format, &reason);
    // Empty bytes are the sign of failure; reason then goes into the message.
    if (bytes.isEmpty())
        throw CommandFailure{BadInput, OmbrixConvert::tr("image impossible à coder en %1 (%2)")
                                           .arg(QString::fromLatin1(format), reason)};
    return bytes;
}

// The name an XBM picture gives its defines and bits, after the file as drawing programs name
// them: its base name, each character an identifier cannot hold made "_" ("logo-01.xbm" gives
// "logo_01"); the presets' name where that is no identifier either.
QString xbmName(const QString &path)
{
    QString base = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).section(QLatin1Char('.'), 0, 0);
    for (QChar &c : base)
        if (!isTableName(QStringLiteral("_") + c))
            c = QLatin1Char('_');
    return isTableName(base) ? base : DefaultTableName;
}

// The frame as an XBM or PBM picture file, written as the display libraries' layouts are.
QByteArray twoColourPicture(const MonoPicture &frame, const QByteArray &format, const QString &path)
{
    if (format == "xbm")
        return bitmapFormatText({BitmapFormat::Xbm, xbmName(path), {frame}}).toLatin1();
    return pbmPicture(frame);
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
        QStringLiteral("bmp|png|xbm|pbm"));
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
    if (formatName != "bmp" && formatName != "png" && formatName != "xbm" && formatName != "pbm")
        commandLine.usageError(
            OmbrixConvert::tr("--format : format « %1 » inconnu, bmp, png, xbm ou pbm est attendu")
                .arg(commandLine.value(format)));
    // XBM and PBM pictures have two colours, black ink on white.
    if (commandLine.isSet(background) && (formatName == "xbm" || formatName == "pbm"))
        commandLine.usageError(OmbrixConvert::tr("--background ne vaut qu'avec bmp ou png"));

    const std::optional<PanelProfile> panel = panelOption.profile();
    const FrameFile frames = panel ? readPanelFrameInput(input, *panel) : readFrameInput(input);
    // The picture of frame n of frames read, in the panel's layout when one is named; name is
    // the file's, which an XBM picture is named after.
    const bool twoColours = formatName == "xbm" || formatName == "pbm";
    const auto picture = [&](const QByteArray &bytes, int n, const QString &name) {
        if (twoColours)
            return twoColourPicture(panel ? panelPicture(*panel, panelFrameAt(*panel, bytes, n).bytes)
                                          : MonoPicture(frameAt(bytes, n)),
                                    formatName, name);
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
        for (int i = 0; i < kept.frames.count; ++i) {
            const QString name = numberedName(outputPath, kept.numbers.at(i));
            outputs.append({name, picture(kept.frames.bytes, i, name)});
        }
    } else {
        refuseMissingFrame(frames, frameNumber, input);
        outputs.append({outputPath, picture(frames.bytes, frameNumber, outputPath)});
    }
    writeOutputs(outputs);
    return Success;
}
