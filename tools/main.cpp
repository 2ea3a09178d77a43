#include "tools/commandfailure.h"
#include "tools/commandline.h"
#include "tools/commands.h"
#include "tools/ombrixconvert.h"
#include "tools/outputs.h"
#include "tools/parsertranslator.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct Command {
    const char *name;
    const char *summary; // translated when shown
    int (*run)(const QStringList &arguments);
};

const Command Commands[] = {
    {"to-bin", QT_TRANSLATE_NOOP("OmbrixConvert", "images BMP, PNG, JPEG, XBM, PBM ou GIF animé -> fichier .bin"),
     runToBin},
    {"to-image", QT_TRANSLATE_NOOP("OmbrixConvert", "trame(s) d'un fichier .bin -> images BMP ou PNG"),
     runToImage},
    {"export", QT_TRANSLATE_NOOP("OmbrixConvert", "trames -> texte source C, assembleur PIC ou BASIC"),
     runExport},
    {"dump", QT_TRANSLATE_NOOP("OmbrixConvert", "vidage hexadécimal d'une trame d'un fichier .bin"), runDump},
    {"from-text", QT_TRANSLATE_NOOP("OmbrixConvert", "texte exporté -> fichier .bin"), runFromText},
    {"show",
     QT_TRANSLATE_NOOP("OmbrixConvert", "dessine les trames d'un .bin ou d'une image dans le terminal"),
     runShow},
    {"pattern", QT_TRANSLATE_NOOP("OmbrixConvert", "trames de test pour vérifier le câblage de l'afficheur"),
     runPattern},
    {"text", QT_TRANSLATE_NOOP("OmbrixConvert", "texte -> trame, dans la police intégrée ou une autre"),
     runText},
    {"font", QT_TRANSLATE_NOOP("OmbrixConvert", "police -> table de glyphes en texte source"), runFont},
    {"panels", QT_TRANSLATE_NOOP("OmbrixConvert", "les afficheurs connus, à nommer avec --panel"), runPanels},
};

QString programHelp()
{
    QList<std::pair<QString, QString>> commands;
    for (const Command &command : Commands)
        commands.append({QString::fromLatin1(command.name), OmbrixConvert::tr(command.summary)});
    return OmbrixConvert::tr("Utilisation : %1 COMMANDE [ARGUMENTS...]\n\n"
                             "Convertit images et trames de l'afficheur LCD 122 x 32, sans fenêtre.\n\n"
                             "Commandes :\n")
               .arg(QString::fromLatin1(ProgramName)) +
           helpTable(commands) +
           OmbrixConvert::tr("\n%1 COMMANDE --help décrit une commande ; --version donne la version.\n")
               .arg(QString::fromLatin1(ProgramName));
}

int report(const CommandFailure &failure)
{
    QTextStream(stderr) << ProgramName << " : " << failure.message << '\n';
    return failure.status;
}

int run(const QStringList &arguments)
{
    if (arguments.size() < 2) {
        QTextStream(stderr) << programHelp();
        return UsageError;
    }
    const QString &first = arguments.at(1);
    const auto command = std::find_if(std::begin(Commands), std::end(Commands),
                                      [&](const Command &c) { return first == QLatin1String(c.name); });
    try {
        if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
            writeStandardOutput(programHelp().toUtf8());
            return Success;
        }
        if (first == QLatin1String("--version") || first == QLatin1String("-v")) {
            writeStandardOutput(
                QStringLiteral("%1 %2\n")
                    .arg(QString::fromLatin1(ProgramName), QCoreApplication::applicationVersion())
                    .toUtf8());
            return Success;
        }
        if (command == std::end(Commands))
            throw CommandFailure{UsageError,
                                 OmbrixConvert::tr("commande « %1 » inconnue\nEssayez « %2 --help ».")
                                     .arg(first, QString::fromLatin1(ProgramName))};
        return command->run(arguments.mid(2));
    } catch (const CommandFailure &failure) {
        return report(failure);
    }
}

// Qt spells every file name in UTF-8: a name in another encoding would reach another file, or
// none. Such a name is refused before anything is read or written. A byte order mark that begins
// an argument (a text pasted from an editor that writes one) is no part of it, as Qt reads it.
bool spelledInUtf8(const char *argument)
{
    const QByteArray ByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");
    QByteArray bytes(argument);
    if (bytes.startsWith(ByteOrderMark))
        bytes.remove(0, ByteOrderMark.size());
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

// A standard stream the caller closed gets its number back from /dev/null, opened the wrong way
// round so that using the stream fails with a reason: else the next file opened would take the
// number, and what was meant for the stream would go into that file.
void guardClosedStandardStreams()
{
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(stream, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int opened = open("/dev/null", stream == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (opened >= 0 && opened != stream)
            close(opened);
    }
}

// The picture decoders report what they meet in English on standard error ("Corrupt JPEG
// data..."), in words the user did not ask for and cannot act on; the command's own French
// message says what happened to the input. Only a fatal message is left to end the program.
void dropLibraryMessages(QtMsgType type, const QMessageLogContext &, const QString &)
{
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace

int main(int argc, char *argv[])
{
    guardClosedStandardStreams();
    qInstallMessageHandler(dropLibraryMessages);
    // A core application only: the program runs where no display is.
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(ProgramName));
    QCoreApplication::setApplicationVersion(QStringLiteral(OMBRIX_VERSION));
    ParserTranslator parserTranslator;
    QCoreApplication::installTranslator(&parserTranslator);
    for (int i = 1; i < argc; ++i)
        if (!spelledInUtf8(argv[i]))
            return report(
                {UsageError, OmbrixConvert::tr("argument « %1 » : ce n'est pas de l'UTF-8, seul "
                                               "codage des noms de fichier que lit %2")
                                 .arg(QFile::decodeName(argv[i]), QString::fromLatin1(ProgramName))});
    return run(QCoreApplication::arguments());
}
