/*
 * Writes the frames of one chosen test pattern as a single .bin output. The pattern name is looked
 * up and the panel resolved before anything is written, so a usage error leaves no output behind;
 * the frames are then laid end to end in memory and handed over as one block.
 */
#include "frames/testpattern.h"
#include "tools/choices.h"
#include "tools/commandline.h"
#include "tools/commands.h"
#include "tools/ombrixconvert.h"
#include "tools/outputs.h"
#include "tools/paneloption.h"

using namespace FrameGeometry;

namespace {

// The usage line, the lookup and the error message draw on this table, so a new pattern needs an
// entry here; the help text below describes each one by hand.
const Choices<TestPattern> Patterns = {
    {QStringLiteral("bytes"), TestPattern::Bytes},   {QStringLiteral("halves"), TestPattern::Halves},
    {QStringLiteral("pages"), TestPattern::Pages},   {QStringLiteral("checker"), TestPattern::Checker},
    {QStringLiteral("border"), TestPattern::Border}, {QStringLiteral("walk"), TestPattern::Walk},
};

} // namespace

int runPattern(const QStringList &arguments)
{
    CommandLine commandLine(
        QStringLiteral("pattern"), QStringLiteral("%1 -o FICHIER.bin").arg(spelledChoices(Patterns)),
        OmbrixConvert::tr(
            "Écrit des trames de test à envoyer à l'afficheur pour vérifier son câblage : bytes "
            "(l'octet i vaut i modulo 256), halves (moitié gauche allumée, moitié droite "
            "encadrée), pages (chaque page de chaque moitié allumée tour à tour, 8 trames), "
            "checker (damier de carrés de 4 x 4), border (cadre d'un pixel au bord), walk "
            "(une colonne allumée qui parcourt une colonne sur deux de chaque moitié, 62 "
            "trames). La page de manuel dit ce qu'un afficheur bien câblé montre. Ex. : ombrix-convert "
            "pattern walk -o walk.bin"));
    const QCommandLineOption output = commandLine.addOutputOption(
        OmbrixConvert::tr("Fichier .bin à écrire (« - » pour la sortie standard)."));
    // Has to exist before parse runs, or --panel would be an unknown option.
    const PanelOption panelOption(commandLine);
    if (!commandLine.parse(arguments))
        return Success;

    // Exactly one argument is asked for, so constFirst has an element to read.
    const QString kind = commandLine.positionalArguments(1, 1).constFirst();
    const QString outputPath = commandLine.outputName(output);
    const std::optional<TestPattern> pattern = chosenValue(Patterns, kind);
    // The call must not return, because the pattern is dereferenced below.
    if (!pattern)
        commandLine.usageError(
            OmbrixConvert::tr("motif « %1 » inconnu, %2 est attendu").arg(kind, spelledChoices(Patterns)));

    QByteArray frames;
    if (const std::optional<PanelProfile> panel = panelOption.profile()) {
        for (const PanelFrame &frame : testPatternFrames(*panel, *pattern))
            frames.append(frame.bytes);
    } else {
        for (const Frame &frame : testPatternFrames(*pattern))
            frames.append(frame.toByteArray());
    }
    // With nothing between the frames, the size is a multiple of one frame, the form
    // panelFramesOfInput cuts up again: "pages" gives 8 frames on the 122 x 32 panel.
    writeOutputs({{outputPath, frames}});
    return Success;
}
