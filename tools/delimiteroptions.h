#pragma once

#include "export/exporttext.h"
#include "tools/commandline.h"

// The options that describe an export text, shared by the export and its reverse: a preset
// (the application's three export types) and six delimiters, each replacing its preset text.
class DelimiterOptions {
public:
    explicit DelimiterOptions(CommandLine &commandLine);

    // After parsing: the delimiters as typed ("$tab" notation kept), checked to fit in Latin-1,
    // the character set of export files.
    ExportDelimiters delimiters() const;

    // After parsing: the preset's settings with these delimiters.
    ExportSettings settings() const;

private:
    ExportPreset preset() const;

    CommandLine &commandLine;
    QCommandLineOption presetOption;
    QCommandLineOption commentOption;
    QCommandLineOption tableStartOption;
    QCommandLineOption tableEndOption;
    QCommandLineOption lineStartOption;
    QCommandLineOption hexPrefixOption;
    QCommandLineOption separatorOption;
};
