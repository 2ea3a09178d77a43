#pragma once

#include <QStringList>

// The program's commands. Each takes the arguments that follow its name, writes its result only
// once all of it is ready, and returns the exit status; a problem ends it with a CommandFailure.
int runToBin(const QStringList &arguments);
int runToImage(const QStringList &arguments);
int runExport(const QStringList &arguments);
int runDump(const QStringList &arguments);
int runFromText(const QStringList &arguments);
int runShow(const QStringList &arguments);
int runPattern(const QStringList &arguments);
int runText(const QStringList &arguments);
int runFont(const QStringList &arguments);
int runPanels(const QStringList &arguments);
