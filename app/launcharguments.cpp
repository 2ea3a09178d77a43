#include "app/launcharguments.h"

namespace {
const QString endOfOptions = QStringLiteral("--");
}

LaunchArguments splitLaunchArguments(const QStringList &arguments)
{
    LaunchArguments launch;
    bool optionsEnded = false;
    for (const QString &argument : arguments) {
        if (!optionsEnded && argument == endOfOptions)
            optionsEnded = true;
        else
            launch.files << argument;
    }
    return launch;
}

ArgvForQt cutArgvForQt(int argc, char **argv)
{
    ArgvForQt cut;
    cut.argc = argc;
    for (int i = 1; i < argc; ++i) {
        if (QLatin1String(argv[i]) == endOfOptions) {
            cut.argc = i;
            break;
        }
    }
    for (int i = cut.argc; i < argc; ++i)
        cut.afterEndOfOptions << QString::fromLocal8Bit(argv[i]);
    return cut;
}
