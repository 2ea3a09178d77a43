#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

// How many columns the terminal that standard output shows in has, or nothing when standard
// output is a pipe or a file (or a terminal that does not tell its width).
std::optional<int> standardOutputColumns();

// True when standard output is a terminal.
bool standardOutputIsTerminal();

// Shows drawings one after another in place on the terminal of standard output, each for its
// delay in milliseconds, until the last one or an interrupt (Ctrl+C). Each drawing is lines
// ended by line breaks, all of the same count. The cursor is hidden while they play and shown
// again after, whatever ended them, and the terminal is left below the last drawing shown.
void playInPlace(const QList<QByteArray> &drawings, const QList<int> &delaysMs);
