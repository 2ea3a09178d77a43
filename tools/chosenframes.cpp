/*
 * Turns the --frames list into a choice among the frames read and checks the outcome. A command
 * builds FramesOption before parsing and FrameGathering after it, offers the frames of each input
 * in turn, then calls finished(). One running number spans the inputs, so the second file's frames
 * go on from where the first one's ended.
 */
#include "tools/chosenframes.h"

#include "tools/commandfailure.h"
#include "tools/ombrixconvert.h"

using namespace FrameGeometry;

FramesOption::FramesOption(CommandLine &commandLine)
    : commandLine(commandLine),
      option(commandLine.addOption(
          {QStringLiteral("frames")},
          OmbrixConvert::tr("Les trames à garder, numérotées à partir de 0 à travers les entrées dans leur "
                            "ordre : des numéros et des plages séparés par des virgules, une plage sans "
                            "fin allant jusqu'à la dernière trame ; elles restent dans leur ordre. "
                            "Ex. : --frames 0-9,20,30-"),
          OmbrixConvert::tr("LISTE")))
{
}

std::optional<FrameNumbers> FramesOption::numbers() const
{
    if (!isSet())
        return std::nullopt;
    const QString text = commandLine.value(option);
    if (const std::optional<FrameNumbers> numbers = FrameNumbers::parse(text))
        return numbers;
    // usageError() throws and is marked noreturn, which is why no return follows it.
    commandLine.usageError(OmbrixConvert::tr("%1 : liste « %2 » incorrecte, des numéros et des plages "
                                             "séparés par des virgules sont attendus (ex. : 0-9,20,30-)")
                               .arg(optionName(option), text));
}

// The list is parsed here, so the command line must be parsed already, and a misspelled list fails
// before any frame is offered. The option is held by reference and must outlive the gathering.
FrameGathering::FrameGathering(const FramesOption &option) : option(option), numbers(option.numbers()) {}

KeptFrames FrameGathering::finished() const
{
    if (numbers) {
        if (const std::optional<int> missing = numbers->firstMissing(read))
            option.usageError(OmbrixConvert::tr("%1 : pas de trame %2 ; il y en a %3, numérotées de 0 à %4")
                                  .arg(optionName(option.commandLineOption()))
                                  .arg(*missing)
                                  .arg(read)
                                  .arg(read - 1));
    }
    // offer() stops storing bytes at MaxFrames but goes on counting, so the message can give the
    // real total. Past this point the count and the stored bytes agree.
    if (kept.count > MaxFrames)
        throw CommandFailure{BadInput,
                             OmbrixConvert::tr("%1 trames ; un fichier .bin en contient %2 au plus : "
                                               "choisissez-en avec %3")
                                 .arg(kept.count)
                                 .arg(MaxFrames)
                                 .arg(optionName(option.commandLineOption()))};
    // A delay is stored only for frames that came with one. Three kept frames with one still image
    // among them give 2 delays against a count of 3, and the list is dropped because its entries
    // no longer line up with the frames.
    const bool everyDelay = delaysMs.size() == kept.count;
    return {kept, keptNumbers, read, everyDelay ? delaysMs : QList<int>()};
}

void offerFrames(FrameGathering &gathering, const FrameFile &file)
{
    // The lambda captures n by reference, which holds because offer() calls it at once or not at
    // all.
    for (int n = 0; n < file.count; ++n)
        gathering.offer([&] { return frameAt(file.bytes, n); });
}
