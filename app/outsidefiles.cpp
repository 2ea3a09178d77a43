#include "app/outsidefiles.h"

#include "frames/framefile.h"
#include "frames/maindialogimpl.h"
#include "frames/picturefile.h"
#include "frames/regularfile.h"
#include "frames/sourcepicture.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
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
    // "Charger BIN"'s "Fichier Introuvable !" is true of a missing file only: a folder or a file
    // that cannot be read is told as what it is.
    const QFileInfo info(path);
    if (info.isDir()) {
        converter->warn(maindialogImpl::tr("Ce nom est celui d'un dossier, pas d'un fichier"));
        return;
    }
    QFile file(path);
    if (info.exists() && !openRegularFile(file)) {
        converter->warn(maindialogImpl::tr("Ce fichier ne peut pas être lu"));
        return;
    }
    const QByteArray head = file.isOpen() ? file.read(HeadBytes) : QByteArray();
    if (!looksLikeAnyPicture(head) || namedAsFrames(path, file.size())) {
        converter->loadBin(path);
        return;
    }
    file.close();
    // What "Charger BMP" takes as it is loads as it would; any other picture goes to the
    // preparation, which says itself why it cannot read one. Those reasons say nothing of the
    // file: a picture's warnings name it even when it comes alone.
    converter->setWarnedFile(path);
    Picture picture;
    if (readPictureFile(path, &picture) == PictureError::None)
        converter->loadBmp(path);
    else
        converter->prepareBmp(path);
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
    const bool several = paths.size() > 1;
    for (const QString &path : paths) {
        if (several)
            converter->setWarnedFile(path);
        openOutsideFile(converter, path);
    }
    converter->setWarnedFile(QString());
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
