// The converter's way to any picture: the preparation dialog, reached from the context menu of
// the page "Bitmap"'s picture and from a shortcut, and used for pictures opened from outside.
#include "app/prompts.h"
#include "editor/preparedframes.h"
#include "form/preparationdialog.h"
#include "frames/animation.h"
#include "frames/maindialogimpl.h"
#include "frames/picturefile.h"
#include "frames/sourcepicture.h"
#include "frames/sourcepicturemessage.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>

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
    const QString fileName = prompts->openFileName(this, anyPictureFilter());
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
    dialog.offerAllPictures();
    const int result = dialog.exec();
    if (result == PreparationDialog::AllPictures) {
        // Every picture goes to the frame editor; the converter shows none of them.
        openEditor(preparedAnimation(dialog, source), QString(), 0);
        return false;
    }
    if (result != QDialog::Accepted)
        return false;
    showBitmap(dialog.preparedPicture(), fileName);
    return true;
}
