/*
 * Sorts the command line in two steps: cutArgvForQt works on the raw argv before Qt reads it, then
 * splitLaunchArguments takes what Qt left, with the part set aside put back behind it.
 */
#include "app/launcharguments.h"

#include <QCoreApplication>

namespace {
const QString endOfOptions = QStringLiteral("--");
const QString editOption = QStringLiteral("--edit");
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
            // Only the first marker is dropped; a second one counts as a file name.
            optionsEnded = true;
        } else if (argument == editOption) {
            // The file is the next argument, whatever it looks like.
            if (i + 1 == arguments.size() || !launch.edited.isEmpty()) {
                // Files gathered so far stay in launch, so error has to be tested first.
                launch.error =
                    QCoreApplication::translate("OmbrixWindow", "%1 attend un fichier, une seule fois")
                        .arg(editOption);
                return launch;
            }
            launch.edited = arguments.at(++i);
        } else {
            launch.files << argument;
        }
    }
    return launch;
}

ArgvForQt cutArgvForQt(int argc, char **argv)
{
    ArgvForQt cut;
    cut.argc = argc;
    for (int i = 1; i < argc; ++i) {
        if (QLatin1String(argv[i]) == endOfOptions) {
            // For "prog a -- b", argc becomes 2 and "--" and "b" are kept.
            cut.argc = i;
            break;
        }
    }
    for (int i = cut.argc; i < argc; ++i)
        cut.afterEndOfOptions << QString::fromLocal8Bit(argv[i]);
    return cut;
}
