#pragma once

#include <QByteArray>
#include <QFile>

// Opens file (its fileName already set) for reading only when the name leads, once symbolic
// links are resolved, to an existing regular file. A directory, a FIFO or a device is never
// opened: opening a FIFO would wait for a writer, and reading /dev/zero would never end.
bool openRegularFile(QFile &file);

// Reads an opened file whole. Returns false, leaving *out alone, when fewer bytes arrive than
// the file's size announced.
bool readWholeFile(QFile &file, QByteArray *out);
