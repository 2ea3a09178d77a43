#pragma once

#include "export/exporttext.h"

#include <QByteArray>

// The six delimiters of an export as fuzz inputs carry them: UTF-8, each ended by a NUL byte, in
// the order of ExportDelimiters. Shared by the targets that read them and the seed writer.

// The fields, ready to put in an input.
QByteArray delimiterFields(const ExportDelimiters &delimiters);

// Takes the six fields off the front of *input; a field the input ends in takes the rest, and
// the fields after it are empty.
ExportDelimiters takeDelimiterFields(QByteArray *input);
