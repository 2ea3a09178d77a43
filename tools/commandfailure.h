#pragma once

#include <QString>

// The program's exit statuses.
enum ExitStatus : int {
    Success = 0,
    BadInput = 1,   // an input or output file was refused or could not be written
    UsageError = 2, // the command line itself is wrong
};

// Ends a command at its first problem: main() prints the French message on standard error and
// exits with the status. Thrown before anything is written, so a failed command leaves no output.
struct CommandFailure {
    ExitStatus status;
    QString message;
};
