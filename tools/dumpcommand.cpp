/*
 * Prints one frame of a .bin file as a hexadecimal dump on standard output. With a panel named,
 * the file is read and the frame cut out by the panel's profile; otherwise the fixed frame
 * geometry is used. Both paths meet in hexDump(), and the text is written only after reading and
 * frame selection have succeeded.
 */
#include "export/exporttext.h"
#include "tools/commandline.h"
#include "tools/commands.h"
#include "tools/inputs.h"
#include "tools/ombrixconvert.h"
#include "tools/outputs.h"
#include "tools/paneloption.h"

int runDump(const QStringList &arguments)
{
    CommandLine commandLine(
        QStringLiteral("dump"), OmbrixConvert::tr("FICHIER.bin"),
        OmbrixConvert::tr("Écrit sur la sortie standard le vidage hexadécimal d'une trame "
                          "d'un fichier .bin, tel que l'application le montre : 31 lignes "
                          "de 16 octets, la dernière de 8. « - » lit l'entrée standard."));
    const QCommandLineOption frame = commandLine.addFrameOption();
    const PanelOption panelOption(commandLine);
    if (!commandLine.parse(arguments))
        return Success;

    const QString input = commandLine.positionalArguments(1, 1).constFirst();
    const int frameNumber = commandLine.frameNumber(frame);
    const std::optional<PanelProfile> panel = panelOption.profile();
    // The same choice is made again below when the frame is taken: frames read for a panel must
    // also be cut with that panel's frame size.
    const FrameFile frames = panel ? readPanelFrameInput(input, *panel) : readFrameInput(input);
    // The application's view opens its dump with a line break; a text file rather ends each of
    // its lines with one.
    QString dump = panel ? hexDump(panelFrameOf(frames, *panel, frameNumber, input).bytes)
                         : hexDump(frameOf(frames, frameNumber, input));
    if (dump.startsWith(QLatin1Char('\n')))
        dump.remove(0, 1);
    writeOutputs({{QStringLiteral("-"), dump.toLatin1() + '\n'}});
    return Success;
}
