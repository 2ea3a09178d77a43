/*
 * Writes the PBM header as text, then appends the packed pixel rows.
 */
#include "export/pbmpicture.h"

QByteArray pbmPicture(const MonoPicture &picture)
{
    return QByteArrayLiteral("P4\n") + QByteArray::number(picture.width) + ' ' +
           QByteArray::number(picture.height) + '\n' + frameInLayout(picture, BitmapLayout::RowsLeftInBit7);
}
