#pragma once

#include "export/framepacking.h"
#include "tools/commandline.h"

#include <optional>

// The export's options for firmware with little program memory: --pack [runs|delta], which codes
// the frames, and --flash N, the room the result must fit in.
class PackingOptions {
public:
    explicit PackingOptions(CommandLine &commandLine);

    // "--pack" may be given without its mode, which is then runs: the arguments with the mode
    // written out wherever the word after "--pack" is not one.
    static QStringList withPackMode(const QStringList &arguments);

    // After parsing: the coding asked for, nothing for the frames as they are.
    std::optional<PackingMode> mode() const;

    // After parsing: the room given with --flash, nothing without it.
    std::optional<int> flash() const;

    const QCommandLineOption &packOption() const { return pack; }

private:
    CommandLine &commandLine;
    QCommandLineOption pack;
    QCommandLineOption flashOption;
};
