#include "frames/framefile.h"

#include "frames/atomicsave.h"
#include "frames/regularfile.h"

#include <QFile>

using namespace FrameGeometry;

Frame frameAt(QByteArrayView frames, int n)
{
    Q_ASSERT(n >= 0 && qsizetype(n + 1) * Bytes <= frames.size());
    return Frame::fromBytes(frames.data() + qsizetype(n) * Bytes);
}

bool isValidFrameFileSize(qint64 size)
{
    // An empty file holds no frame at all, so it is refused like any other malformed size.
    return size > 0 && size <= StoreBytes && size % Bytes == 0;
}

FrameFileError parseFrameFile(const QByteArray &data, FrameFile *out)
{
    if (!isValidFrameFileSize(data.size()))
        return FrameFileError::BadFormat;
    out->bytes = data;
    out->count = static_cast<int>(data.size() / Bytes);
    return FrameFileError::None;
}

FrameFileError readFrameFile(const QString &path, FrameFile *out)
{
    QFile file(path);
    if (!openRegularFile(file))
        return FrameFileError::NotFound;
    // The size is judged before reading, so an oversized file is never loaded into memory.
    if (!isValidFrameFileSize(file.size()))
        return FrameFileError::BadFormat;
    QByteArray data;
    if (!readWholeFile(file, &data))
        return FrameFileError::ReadFailed;
    return parseFrameFile(data, out);
}

FrameFileError writeFrameFile(const QString &path, const Frame &frame)
{
    return saveFileAtomically(path, frame.toByteArray()) ? FrameFileError::None : FrameFileError::WriteFailed;
}
