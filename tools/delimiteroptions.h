#pragma once

#include "export/exporttext.h"
#include "export/namedtables.h"
#include "tools/commandline.h"

// The options that describe an export text, shared by the export and its reverse: a preset
// (the application's three export types), the tables' name and six delimiters, each replacing
// its preset text.
class DelimiterOptions {
public:
    explicit DelimiterOptions(CommandLine &commandLine);

    // After parsing: the delimiters as typed ("$tab" notation kept), checked to fit in Latin-1,
    // the character set of export files. Unless --table-start replaces it, the table start is
    // the preset's under the tables' name, numbered for a text of several frames; the others are
    // the preset's for the layout given; the preset's table start holds tables of frameBytes bytes.
    ExportDelimiters delimiters(bool severalFrames, ExportLayout layout = ExportLayout::ConverterPage,
                                int frameBytes = FrameGeometry::Bytes) const;

    // After parsing: the preset's settings with these delimiters.
    ExportSettings settings(bool severalFrames, ExportLayout layout, int frameBytes = FrameGeometry::Bytes) const;

    // After parsing: the export type chosen, C by default.
    ExportPreset preset() const;

    // After parsing: the tables' name, checked to be an identifier; without --name, byDefault.
    QString tableName(const QString &byDefault = DefaultTableName) const;

    // True when --table-start replaced the preset's table start.
    bool tableStartGiven() const { return commandLine.isSet(tableStartOption); }

private:
    CommandLine &commandLine;
    QCommandLineOption presetOption;
    QCommandLineOption nameOption;
    QCommandLineOption commentOption;
    QCommandLineOption tableStartOption;
    QCommandLineOption tableEndOption;
    QCommandLineOption lineStartOption;
    QCommandLineOption hexPrefixOption;
    QCommandLineOption separatorOption;
};
