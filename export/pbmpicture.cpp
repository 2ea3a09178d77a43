#include "export/pbmpicture.h"

#include "export/bitmaplayouts.h"

QByteArray pbmPicture(const Frame &frame)
{
    return QByteArrayLiteral("P4\n") + QByteArray::number(FrameGeometry::Width) + ' ' +
           QByteArray::number(FrameGeometry::Height) + '\n' +
           frameInLayout(frame, BitmapLayout::RowsLeftInBit7);
}
