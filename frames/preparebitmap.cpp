// The converter's way to any picture: the preparation dialog, reached from the context menu of
// the page "Bitmap"'s picture and from a shortcut, and used for pictures opened from outside.
#include "app/prompts.h"
#include "form/preparationdialog.h"
#include "frames/animation.h"
#include "frames/maindialogimpl.h"
#include "frames/picturefile.h"
#include "frames/sourcepicture.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>

namespace {

const QString anyPictureFilter = QStringLiteral("Images (*.bmp *.png *.jpg *.jpeg *.gif)");

QString sourcePictureMessage(SourcePictureError error)
{
    switch (error) {
    case SourcePictureError::Unreadable:
        return maindialogImpl::tr("Fichier Introuvable !");
    case SourcePictureError::UnknownFormat:
        return maindialogImpl::tr("Format d'image inconnu\n(Bitmap, PNG, JPEG ou GIF uniquement)");
    case SourcePictureError::TooLarge:
        return maindialogImpl::tr("Image trop grande\n(plus de %1 pixels ou de %2 pixels de côté,\n"
                                  "fichier de plus de %3 Mio, ou PNG de plus de %4 Mio une fois décodé)")
            .arg(MaxPicturePixels)
            .arg(MaxPictureSide)
            .arg(MaxAnyPictureFileBytes / (1024 * 1024))
            .arg(MaxPngDecodedBytes / (1024 * 1024));
    case SourcePictureError::TooManyFrames:
        return maindialogImpl::tr("Animation de plus de %1 images").arg(MaxAnimationFrames);
    case SourcePictureError::Corrupt:
    case SourcePictureError::None:
        break;
    }
    return maindialogImpl::tr("Image incomplète ou illisible");
}

} // namespace

void maindialogImpl::addPreparationAction()
{
    // No menu entry uses this shortcut. The main window adds the action to itself too, so
    // that the shortcut works whichever of its pages is shown.
    prepareAction = new QAction(tr("Préparer une image…"), this);
    prepareAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    connect(prepareAction, &QAction::triggered, this, &maindialogImpl::prepareBmpClick);
    addAction(prepareAction);
    PixmapBmp->addAction(prepareAction);
    PixmapBmp->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void maindialogImpl::prepareBmpClick()
{
    const QString fileName = prompts->openFileName(this, anyPictureFilter);
    if (!fileName.isEmpty())
        prepareBmp(fileName);
}

bool maindialogImpl::prepareBmp(const QString &fileName)
{
    SourcePicture source;
    if (const SourcePictureError error = readSourcePicture(fileName, &source);
        error != SourcePictureError::None) {
        warn(sourcePictureMessage(error));
        return false;
    }
    return preparePicture(source, fileName);
}

bool maindialogImpl::preparePicture(const SourcePicture &source, const QString &fileName)
{
    PreparationDialog dialog(source, fileName, backgroundColor, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    showBitmap(dialog.preparedPicture(), fileName);
    return true;
}
