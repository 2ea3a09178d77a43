#pragma once

#include "frames/panelprofile.h"

#include <QStringList>

#include <optional>

// What the command line asks of the window. Options come first; "--" ends them, and every
// argument after it is a file to open, even one that starts with "-". An option is one more test
// in splitLaunchArguments and a member here.
struct LaunchArguments {
    QStringList files;
    QString edited;                    // --edit FILE: a .bin file or a picture to open in the frame editor
    std::optional<PanelProfile> panel; // --panel NAME: the panel of the edited file's frames
    QString error;                     // why the arguments cannot be followed; empty when they can
};

// Splits the arguments that follow the program's name, once Qt has taken its own options.
LaunchArguments splitLaunchArguments(const QStringList &arguments);

// argv cut at the first "--": Qt is handed only what comes before it, so that a file named after
// it is never taken as one of Qt's own options (-style, -platform…). The rest, "--" included, is
// kept to be added to what Qt leaves of the arguments.
struct ArgvForQt {
    int argc = 0;
    QStringList afterEndOfOptions;
};
ArgvForQt cutArgvForQt(int argc, char **argv);
