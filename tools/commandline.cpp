/*
 * Wraps Qt's command line parser with the value checks, messages and help text that the commands
 * share. A command adds its options, calls parse(), and then reads its arguments through the
 * getters. A problem leaves as a CommandFailure thrown by usageError(), so intValue(),
 * requiredValue() and outputName() return only when their checks pass. The free functions at the
 * end lay out the help and are usable without a CommandLine.
 */
#include "tools/commandline.h"

#include "tools/outputs.h"

#include <algorithm>
#include <limits>

namespace {

// "-o" for a one-letter name, "--frame" for a longer one.
QString spelled(const QString &name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

} // namespace

CommandLine::CommandLine(const QString &command, const QString &synopsis, const QString &description)
    : command(command), synopsis(synopsis), description(description),
      helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}, tr("Affiche cette aide."))
{
}

QCommandLineOption CommandLine::addOption(const QStringList &names, const QString &description,
                                          const QString &valueName)
{
    // The parser recognises the option while the list keeps it for helpText(), so an option added
    // to the parser alone would be missing from the help. The copy returned serves later lookups,
    // since Qt finds an option by its names.
    const QCommandLineOption option(names, description, valueName);
    parser.addOption(option);
    options.append(option);
    return option;
}

bool CommandLine::parse(const QStringList &arguments)
{
    // The help option joins the parser here and stays out of the options list; helpText() appends
    // it, so it comes last whatever the command added.
    parser.addOption(helpOption);
    // The parser takes its first argument for the program's own name.
    if (!parser.parse(QStringList{QString::fromLatin1(ProgramName)} + arguments))
        usageError(parser.errorText());
    // Reached only when the whole line parses: --help beside an unknown option is still a usage
    // error.
    if (parser.isSet(helpOption)) {
        writeStandardOutput(helpText().toUtf8());
        return false;
    }
    return true;
}

QStringList CommandLine::positionalArguments(int min, int max) const
{
    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() < min)
        usageError(tr("argument manquant : %1").arg(synopsis));
    // Counting from 0, the argument at index max is the first one too many: with a maximum of 1,
    // "a b c" reports b.
    if (arguments.size() > max)
        usageError(tr("argument en trop : « %1 »").arg(arguments.at(max)));
    return arguments;
}

int CommandLine::intValue(const QCommandLineOption &option, int min, int max, int fallback) const
{
    // The fallback is returned as it is, without being held to min and max.
    if (!parser.isSet(option))
        return fallback;
    bool isNumber = false;
    // toInt() also clears the flag for trailing letters, an empty text and a number too large for
    // an int, so these end in the same message as a value out of range.
    const int number = parser.value(option).toInt(&isNumber);
    if (!isNumber || number < min || number > max) {
        // The largest int stands for "no upper limit", so the message then leaves out a bound that
        // would mean nothing to the user.
        const QString expected = max == std::numeric_limits<int>::max()
                                     ? tr("un entier de %1 ou plus est attendu").arg(min)
                                     : tr("un entier de %1 à %2 est attendu").arg(min).arg(max);
        usageError(
            tr("%1 : valeur « %2 » incorrecte, %3").arg(optionName(option), parser.value(option), expected));
    }
    return number;
}

QCommandLineOption CommandLine::addFrameOption()
{
    return addOption({QStringLiteral("frame")},
                     tr("Numéro de la trame du fichier .bin, à partir de 0 (0 par défaut)."),
                     QStringLiteral("N"));
}

QCommandLineOption CommandLine::addOutputOption(const QString &description)
{
    return addOption({QStringLiteral("o"), QStringLiteral("output")}, description, tr("FICHIER"));
}

int CommandLine::frameNumber(const QCommandLineOption &frameOption) const
{
    return intValue(frameOption, 0, std::numeric_limits<int>::max(), 0);
}

QString CommandLine::requiredValue(const QCommandLineOption &option) const
{
    // An option given with an empty value counts as set and passes here; outputName() adds the
    // test for emptiness.
    if (!parser.isSet(option))
        usageError(tr("l'option %1 est obligatoire").arg(optionName(option)));
    return parser.value(option);
}

QString CommandLine::outputName(const QCommandLineOption &option) const
{
    const QString name = requiredValue(option);
    if (name.isEmpty() || name.endsWith(QLatin1Char('/')))
        usageError(tr("%1 : « %2 » ne nomme aucun fichier").arg(optionName(option), name));
    return name;
}

void CommandLine::usageError(const QString &message) const
{
    // Throwing is what lets callers go on without an else or a return: the code after a failed
    // check never runs.
    throw CommandFailure{UsageError,
                         message + QLatin1Char('\n') +
                             tr("Essayez « %1 %2 --help ».").arg(QString::fromLatin1(ProgramName), command)};
}

QString CommandLine::helpText() const
{
    QList<std::pair<QString, QString>> entries;
    for (const QCommandLineOption &option : options + QList<QCommandLineOption>{helpOption}) {
        QStringList names;
        for (const QString &name : option.names())
            names.append(spelled(name));
        QString entry = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty())
            entry += QStringLiteral(" <%1>").arg(option.valueName());
        entries.append({entry, option.description()});
    }
    return tr("Utilisation : %1 %2 %3").arg(QString::fromLatin1(ProgramName), command, synopsis) +
           QStringLiteral("\n\n") + wrapped(description, 0) + QStringLiteral("\n") + tr("Options :") +
           QLatin1Char('\n') + helpTable(entries);
}

// Relies on the names being given with the long one last: {"o", "output"} is spelled --output.
QString optionName(const QCommandLineOption &option)
{
    // The long name when there is one: it is the one the help and the manual page spell.
    return spelled(option.names().constLast());
}

// The first line comes back without its indent because the caller has already filled those
// columns, yet the indent counts in its length. Runs of spaces shrink to one, and an empty text
// gives a lone line break.
QString wrapped(const QString &text, qsizetype indent)
{
    constexpr qsizetype LineWidth = 79;
    QString lines;
    QString line;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The 1 is the space before the word. With an indent of 20, a line holds up to 59
        // characters. A word longer than that is not cut: the test for an empty line lets it stand
        // alone past the limit, without an empty line before it.
        if (!line.isEmpty() && indent + line.size() + 1 + word.size() > LineWidth) {
            lines += line + QLatin1Char('\n') + QString(indent, QLatin1Char(' '));
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return lines + line + QLatin1Char('\n');
}

QString helpTable(const QList<std::pair<QString, QString>> &entries)
{
    qsizetype width = 0;
    for (const auto &entry : entries)
        width = std::max(width, entry.first.size());
    QString table;
    // The indent of width + 4 is the 2 leading spaces, the widest entry and a gap of 2. With a
    // widest entry of 14, every description starts after 18 columns, and its further lines align
    // there.
    for (const auto &[entry, explanation] : entries)
        table += QStringLiteral("  ") + entry.leftJustified(width + 2) + wrapped(explanation, width + 4);
    return table;
}
