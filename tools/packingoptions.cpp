/*
 * Registers the two options that ask for packed frames and cap the size of the result, and turns
 * their text into values. withPackMode works on raw arguments, so it has to run before the command
 * line parses them; mode and flash read what parsing left, through the command line the object
 * keeps by reference.
 */
#include "tools/packingoptions.h"

#include "tools/ombrixconvert.h"

#include <limits>

namespace {

const QString PackName = QStringLiteral("--pack");
const QString RunsMode = QStringLiteral("runs");
const QString DeltaMode = QStringLiteral("delta");
const QString BufferMode = QStringLiteral("buffer");

} // namespace

PackingOptions::PackingOptions(CommandLine &commandLine)
    : commandLine(commandLine),
      pack(commandLine.addOption(
          {QStringLiteral("pack")},
          OmbrixConvert::tr(
              "Écrit les trames compressées, avec leur décodeur (c ou asm) : runs (par défaut) "
              "code chaque trame seule ; delta code aussi une trame d'après la précédente, "
              "les trames se dessinent alors dans l'ordre ; buffer (c) dessine chaque trame dans le "
              "tampon d'image du firmware sur la précédente, en y copiant ce qui bouge. "
              "Ex. : --pack delta"),
          QStringLiteral("runs|delta|buffer"))),
      flashOption(commandLine.addOption(
          {QStringLiteral("flash")},
          OmbrixConvert::tr("Refuse un résultat plus grand que N : mots de mémoire programme pour asm, "
                            "octets de données pour c. Ex. : --flash 8192"),
          QStringLiteral("N")))
{
}

QStringList PackingOptions::withPackMode(const QStringList &arguments)
{
    QStringList written;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        written.append(arguments.at(i));
        // Words after a bare "--" are operands, so they are copied as they stand, even one spelled
        // "--pack".
        if (arguments.at(i) == QLatin1String("--"))
            return written + arguments.mid(i + 1);
        const bool modeFollows = i + 1 < arguments.size() &&
                                 (arguments.at(i + 1) == RunsMode || arguments.at(i + 1) == DeltaMode ||
                                  arguments.at(i + 1) == BufferMode);
        // The option takes a value, so in "--pack a.bin" the file name would be read as the mode;
        // the pair becomes "--pack=runs a.bin". "--pack delta" keeps both words.
        if (arguments.at(i) == PackName && !modeFollows)
            written.last() = PackName + QLatin1Char('=') + RunsMode;
    }
    return written;
}

std::optional<PackingMode> PackingOptions::mode() const
{
    if (!commandLine.isSet(pack))
        return std::nullopt;
    const QString mode = commandLine.value(pack);
    if (mode == RunsMode)
        return PackingMode::Runs;
    if (mode == DeltaMode)
        return PackingMode::Delta;
    if (mode == BufferMode)
        return PackingMode::Buffer;
    // After withPackMode, a misspelled mode gets here only as "--pack=detla"; in "--pack detla"
    // the word stays a separate argument and the mode is runs. The call must not return, as no
    // value follows it.
    commandLine.usageError(
        OmbrixConvert::tr("%1 : mode « %2 » inconnu, runs, delta ou buffer est attendu").arg(PackName, mode));
}

std::optional<int> PackingOptions::flash() const
{
    if (!commandLine.isSet(flashOption))
        return std::nullopt;
    // The number carries no unit: it counts program words for asm and data bytes for c, so the
    // caller has to compare it with the matching figure.
    return commandLine.intValue(flashOption, 1, std::numeric_limits<int>::max(), 0);
}
