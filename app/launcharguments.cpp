/*
 * Reads the command line in two passes that share the "--" marker. cutArgvForQt works on the raw
 * argv and separates what precedes the first marker from the rest, marker included.
 * splitLaunchArguments walks a list of arguments once, sorting them into options and files, and
 * returns at the first option it cannot follow.
 */
#include "app/launcharguments.h"

#include <QCoreApplication>

namespace {
const QString endOfOptions = QStringLiteral("--");
const QString editOption = QStringLiteral("--edit");
const QString panelOption = QStringLiteral("--panel");
} // namespace

LaunchArguments splitLaunchArguments(const QStringList &arguments)
{
    LaunchArguments launch;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (optionsEnded) {
            launch.files << argument;
        } else if (argument == endOfOptions) {
            // The marker itself is not kept as a file; a second "--" is, since this flag is tested
            // first.
            optionsEnded = true;
        } else if (argument == editOption) {
            // The file is the next argument, whatever it looks like.
            if (i + 1 == arguments.size() || !launch.edited.isEmpty()) {
                launch.error =
                    QCoreApplication::translate("OmbrixWindow", "%1 attend un fichier, une seule fois")
                        .arg(editOption);
                return launch;
            }
            // Stepping i here consumes the value, so "--edit --" names a file "--" and does not
            // end the options.
            launch.edited = arguments.at(++i);
        } else if (argument == panelOption) {
            if (i + 1 == arguments.size() || launch.panel) {
                launch.error = QCoreApplication::translate("OmbrixWindow",
                                                           "%1 attend un nom d'afficheur, une seule fois")
                                   .arg(panelOption);
                return launch;
            }
            const PanelLookup found = findPanel(arguments.at(++i));
            if (!found.profile) {
                // The two-argument arg() substitutes in one pass, so a "%1" inside the error text
                // stays as it is.
                launch.error = QStringLiteral("%1 : %2").arg(panelOption, found.error);
                return launch;
            }
            launch.panel = found.profile;
        } else {
            launch.files << argument;
        }
    }
    // The panel is that of the edited file's frames: alone it would say nothing.
    if (launch.panel && launch.edited.isEmpty())
        launch.error = QCoreApplication::translate("OmbrixWindow", "%1 nomme l'afficheur du fichier de %2")
                           .arg(panelOption, editOption);
    return launch;
}

ArgvForQt cutArgvForQt(int argc, char **argv)
{
    ArgvForQt cut;
    cut.argc = argc;
    for (int i = 1; i < argc; ++i) {
        if (QLatin1String(argv[i]) == endOfOptions) {
            // For {prog, -style, x, --, -a}, argc becomes 3 and the list below receives "--" and
            // "-a".
            cut.argc = i;
            break;
        }
    }
    for (int i = cut.argc; i < argc; ++i)
        cut.afterEndOfOptions << QString::fromLocal8Bit(argv[i]);
    return cut;
}
