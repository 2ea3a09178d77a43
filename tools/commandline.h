#pragma once

#include "tools/commandfailure.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

// One command's arguments: its options, its French help, and the checks of option values
// that several commands share. Every problem found here is a usage error.
class CommandLine {
    Q_DECLARE_TR_FUNCTIONS(OmbrixConvert)

public:
    // synopsis: the arguments after the command's name, as the help's first line shows them.
    CommandLine(const QString &command, const QString &synopsis, const QString &description);

    QCommandLineOption addOption(const QStringList &names, const QString &description,
                                 const QString &valueName = QString());

    // Parses the arguments that follow the command's name. Returns false when the help was
    // asked for and printed: the command then ends with success.
    bool parse(const QStringList &arguments);

    // The positional arguments, between min and max of them.
    QStringList positionalArguments(int min, int max) const;

    bool isSet(const QCommandLineOption &option) const { return parser.isSet(option); }
    QString value(const QCommandLineOption &option) const { return parser.value(option); }
    QStringList values(const QCommandLineOption &option) const { return parser.values(option); }

    // The option's value as an integer from min to max, or fallback when the option is absent.
    int intValue(const QCommandLineOption &option, int min, int max, int fallback) const;

    // --frame N: the number, from 0, of the frame of a .bin file that the command reads.
    QCommandLineOption addFrameOption();
    // -o / --output FICHIER, described for this command.
    QCommandLineOption addOutputOption(const QString &description);
    // Its value, 0 when absent. Any number is taken here; the file decides whether it has it.
    int frameNumber(const QCommandLineOption &frameOption) const;

    // The value of an option that must be given.
    QString requiredValue(const QCommandLineOption &option) const;
    // The value of an output option that must be given, refused when it names no file: empty,
    // or a folder's name ending with "/".
    QString outputName(const QCommandLineOption &option) const;

    [[noreturn]] void usageError(const QString &message) const;

    QString helpText() const;

private:
    QString command;
    QString synopsis;
    QString description;
    QCommandLineParser parser;
    QList<QCommandLineOption> options; // in the order the help lists them
    QCommandLineOption helpOption;
};

// Spells an option for messages: "-o" or "--frame".
QString optionName(const QCommandLineOption &option);

// The text broken into lines of at most 79 characters, the lines after the first indented; ends
// with a line break.
QString wrapped(const QString &text, qsizetype indent);

// The lines of a help table: each entry padded to the widest, then its description.
QString helpTable(const QList<std::pair<QString, QString>> &entries);

// The name the program is known by in every message.
inline constexpr char ProgramName[] = "ombrix-convert";
