/*
 * Writes export delimiters as NUL-ended fields and reads them back, both looping over one table of
 * members so that the two orders cannot drift apart.
 */
#include "fuzz/delimiterfields.h"

#include <array>

namespace {

constexpr std::array<QString ExportDelimiters::*, 6> FieldsInOrder = {
    &ExportDelimiters::comment,   &ExportDelimiters::tableStart, &ExportDelimiters::tableEnd,
    &ExportDelimiters::lineStart, &ExportDelimiters::hexPrefix,  &ExportDelimiters::separator};

} // namespace

QByteArray delimiterFields(const ExportDelimiters &delimiters)
{
    QByteArray fields;
    for (QString ExportDelimiters::*field : FieldsInOrder)
        fields.append((delimiters.*field).toUtf8()).append('\0');
    return fields;
}

ExportDelimiters takeDelimiterFields(QByteArray *input)
{
    ExportDelimiters delimiters;
    for (QString ExportDelimiters::*field : FieldsInOrder) {
        // With "ab", NUL, "cd" left, one pass takes "ab", the next finds no NUL and takes "cd",
        // and later passes read empty fields from the emptied input.
        const qsizetype end = input->indexOf('\0');
        delimiters.*field = QString::fromUtf8(end < 0 ? *input : input->left(end));
        *input = end < 0 ? QByteArray() : input->mid(end + 1);
    }
    return delimiters;
}
