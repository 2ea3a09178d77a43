#include "app/outsidefiles.h"

#include "frames/framefile.h"
#include "frames/maindialogimpl.h"
#include "frames/picturefile.h"
#include "frames/regularfile.h"
#include "frames/sourcepicture.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

// Enough of a file's start to tell every picture format taken.
constexpr qint64 HeadBytes = 16;

// A file named *.bin of a valid .bin size holds frames, whatever its first bytes happen to be.
bool namedAsFrames(const QString &path, qint64 size)
{
    return path.endsWith(QLatin1String(".bin"), Qt::CaseInsensitive) && isValidFrameFileSize(size);
}

void openOutsideFile(maindialogImpl *converter, const QString &path)
{
    QFile file(path);
    const QByteArray head = openRegularFile(file) ? file.read(HeadBytes) : QByteArray();
    if (!looksLikeAnyPicture(head) || namedAsFrames(path, file.size())) {
        converter->loadBin(path);
        return;
    }
    file.close();
    Picture picture;
    const PictureError error = readPictureFile(path, &picture);
    SourcePicture source;
    const bool refusedForFormatOrSize =
        error == PictureError::UnknownFormat || error == PictureError::WrongSize;
    if (refusedForFormatOrSize && readSourcePicture(path, &source) == SourcePictureError::None)
        converter->preparePicture(source, path);
    else
        converter->loadBmp(path); // loaded, or refused with "Charger BMP"'s own warning
}

QStringList localFiles(const QMimeData *data)
{
    QStringList paths;
    if (data)
        for (const QUrl &url : data->urls())
            if (url.isLocalFile())
                paths << url.toLocalFile();
    return paths;
}

} // namespace

void openOutsideFiles(maindialogImpl *converter, const QStringList &paths)
{
    for (const QString &path : paths)
        openOutsideFile(converter, path);
}

FileDrops::FileDrops(QWidget *window, maindialogImpl *converter)
    : QObject(window), window(window), converter(converter)
{
    window->setAcceptDrops(true);
    qApp->installEventFilter(this);
}

bool FileDrops::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != window)
        return false;
    auto *drop = static_cast<QDropEvent *>(event);
    const QStringList paths = localFiles(drop->mimeData());
    if (paths.isEmpty())
        return false;
    drop->acceptProposedAction();
    if (type == QEvent::Drop)
        openOutsideFiles(converter, paths);
    return true;
}
