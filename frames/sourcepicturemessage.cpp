/*
 * Gives the file dialogs their filter and puts each SourcePictureError into a sentence for the
 * user. The limits quoted are taken from the constants the readers use, so the text follows when a
 * limit changes.
 */
#include "frames/sourcepicturemessage.h"

#include "frames/animation.h"
#include "frames/picturefile.h"

#include <QCoreApplication>

QString anyPictureFilter()
{
    // Only names are filtered here; the format itself is judged later from the file's content, so
    // a PNG named .jpg is still read as a PNG.
    return QStringLiteral("Images (*.bmp *.png *.jpg *.jpeg *.gif)");
}

QString sourcePictureMessage(SourcePictureError error)
{
    switch (error) {
    case SourcePictureError::Unreadable:
        // The context and the French source text together are the key Qt looks translations up by:
        // changing either one loses the existing translations.
        return QCoreApplication::translate("maindialogImpl", "Fichier Introuvable !");
    case SourcePictureError::UnknownFormat:
        return QCoreApplication::translate("maindialogImpl",
                                           "Format d'image inconnu\n(Bitmap, PNG, JPEG ou GIF uniquement)");
    case SourcePictureError::TooLarge:
        // Each arg() replaces the lowest-numbered marker left, so the calls must stay in the order
        // %1 to %4. The divisions are whole: a limit that is not a multiple of 1 Mio would be
        // shown rounded down.
        return QCoreApplication::translate(
                   "maindialogImpl", "Image trop grande\n(plus de %1 pixels ou de %2 pixels de côté,\n"
                                     "fichier de plus de %3 Mio, ou PNG de plus de %4 Mio une fois décodé)")
            .arg(MaxPicturePixels)
            .arg(MaxPictureSide)
            .arg(MaxAnyPictureFileBytes / (1024 * 1024))
            .arg(MaxPngDecodedBytes / (1024 * 1024));
    case SourcePictureError::TooManyFrames:
        return QCoreApplication::translate("maindialogImpl", "Animation de plus de %1 images")
            .arg(MaxAnimationFrames);
    case SourcePictureError::TooManyScans:
        return QCoreApplication::translate(
                   "maindialogImpl", "JPEG trop long à décoder\n(plus de %1 passes, ou plus de %2 blocs "
                                     "de 8 x 8 pixels lus par toutes les passes)")
            .arg(MaxJpegScans)
            .arg(MaxJpegScanBlocks);
    case SourcePictureError::ChunkTooLarge:
        return QCoreApplication::translate(
                   "maindialogImpl",
                   "PNG dont un bloc annexe avant les pixels dépasse %1 Mio\n(profil de couleur, "
                   "texte ou autres données)")
            .arg(MaxPngChunkBytes / (1024 * 1024));
    // Both leave the switch for the general message below, so callers should ask for a message
    // only after a real error: None would be told as a damaged picture.
    case SourcePictureError::Corrupt:
    case SourcePictureError::None:
        break;
    }
    return QCoreApplication::translate("maindialogImpl", "Image incomplète ou illisible");
}
