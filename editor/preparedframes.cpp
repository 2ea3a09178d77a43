/*
 * Turns a file name into frames for the editor. framesFromFile first turns away folders and
 * devices, then sends .bin files to frameFileFrames, which settles the panel, reads the bytes and
 * cuts them into frames. Other files are decoded as pictures and go through the preparation dialog
 * to preparedAnimation. A file that cannot be read comes back as a text in the error field,
 * whereas cancelling leaves both frames and error empty, which is how a caller tells the two
 * apart.
 */
#include "editor/preparedframes.h"

#include "app/prompts.h"
#include "form/preparationdialog.h"
#include "frames/framefile.h"
#include "frames/gifdelays.h"
#include "frames/panelfile.h"
#include "frames/panelframe.h"
#include "frames/picturefile.h"
#include "frames/sourcepicture.h"
#include "frames/sourcepicturemessage.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Free functions have no tr of their own; this one looks the texts up in the FrameEditor context,
// where their translations have to be.
QString tr(const char *text)
{
    return QCoreApplication::translate("FrameEditor", text);
}

// What is there when a name leads to something other than a file to read: a folder, a FIFO or a
// device (never opened: a FIFO would wait for a writer, /dev/zero never ends). Empty for a
// regular file or nothing at all, which the readers' own messages describe.
QString notAFileMessage(const QString &fileName)
{
    const QFileInfo info(fileName);
    // A link whose target is gone counts as not existing, so it too is left to the readers.
    if (!info.exists() || info.isFile())
        return {};
    if (info.isDir())
        return tr("%1 : c'est un dossier, pas un fichier").arg(fileName);
    return tr("%1 : ce n'est pas un fichier ordinaire (tube ou périphérique), il n'est pas lu").arg(fileName);
}

// What a .bin file of a size no panel's frames make says: the window's own rule, then the size.
QString badSizeMessage(const QString &fileName, const std::optional<PanelProfile> &panel)
{
    const QString size = tr("%1 octets").arg(QFileInfo(fileName).size());
    const QString rule = tr("%1 : fichier de trames invalide (de 1 à 67 trames de 488 octets)").arg(fileName);
    if (panel && !panel->sameLayout(defaultPanel()))
        return tr("%1 : fichier de trames invalide pour l'afficheur %2 (de 1 à 67 trames de %3 octets) : %4")
            .arg(fileName, describePanel(*panel))
            .arg(panel->frameBytes())
            .arg(size);
    if (panel)
        return rule;
    return rule + QLatin1Char('\n') +
           tr("%1 ne font un nombre entier de trames d'aucun afficheur connu "
              "(ombrix-convert panels les liste ; ombrix --edit FICHIER --panel NOM en nomme un)")
               .arg(size);
}

// The panel a .bin file's frames are read for: the one given, the one its size plainly fits, or
// the one the user chooses among those it fits; nothing when the user cancelled.
std::optional<PanelProfile> framePanel(const QString &fileName, const std::optional<PanelProfile> &given,
                                       Prompts &prompts, QWidget *parent, bool *fits)
{
    *fits = true;
    // A given panel wins whatever the file's size: nothing is guessed or asked.
    if (given)
        return given;
    const PanelFileFit fit = panelsForFileSize(QFileInfo(fileName).size());
    if (!fit.plainPanel.isEmpty())
        return findPanel(fit.plainPanel).profile;
    // No match still returns a panel, with fits set to false, because an empty result would be
    // taken for cancelling and no error would be shown.
    if (fit.panels.isEmpty()) {
        *fits = false;
        return defaultPanel();
    }
    return askPanel(prompts, parent, tr("Ouvrir %1").arg(QFileInfo(fileName).fileName()),
                    tr("%1 octets font des trames de plusieurs afficheurs ; celui de ce &fichier :")
                        .arg(QFileInfo(fileName).size()),
                    fit.panels);
}

FileFrames frameFileFrames(const QString &fileName, const std::optional<PanelProfile> &given,
                           Prompts &prompts, QWidget *parent)
{
    FileFrames read;
    read.fromFrameFile = true;
    bool fits = true;
    const std::optional<PanelProfile> panel = framePanel(fileName, given, prompts, parent, &fits);
    if (!panel)
        return {};
    read.panel = *panel;
    QByteArray bytes;
    // When no panel fits, the file is not read at all: the switch goes straight to the bad size
    // message.
    switch (fits ? readPanelFrameFile(fileName, *panel, &bytes) : FrameFileError::BadFormat) {
    case FrameFileError::None:
        // With frames of 488 bytes, 976 bytes give two slices, starting at 0 and 488. The delay is
        // set to 0 for each.
        for (qsizetype i = 0; i < bytes.size() / panel->frameBytes(); ++i)
            read.frames.append(
                {PanelPixels(*panel, bytes.sliced(i * panel->frameBytes(), panel->frameBytes())), 0});
        break;
    case FrameFileError::BadFormat:
        // Only a panel the caller gave is named in the message; without one, the message adds the
        // size and how to name a panel.
        read.error = badSizeMessage(fileName, fits ? given : std::nullopt);
        break;
    case FrameFileError::NotFound:
    case FrameFileError::ReadFailed:
    case FrameFileError::WriteFailed:
        read.error = tr("%1 : fichier introuvable ou illisible").arg(fileName);
        break;
    }
    return read;
}

} // namespace

std::optional<PanelProfile> askPanel(Prompts &prompts, QWidget *parent, const QString &title,
                                     const QString &label, const QList<PanelProfile> &panels, int current)
{
    QStringList lines;
    for (const PanelProfile &panel : panels)
        lines << tr("%1 — %2 x %3, %4 octets par trame : %5")
                     .arg(describePanel(panel))
                     .arg(panel.width)
                     .arg(panel.height)
                     .arg(panel.frameBytes())
                     .arg(panel.description);
    // The lines are in the order of panels, so the row chosen is also the index of the panel. A
    // negative or too large answer counts as cancelling.
    const int chosen = prompts.chooseItem(parent, title, label, lines, current);
    if (chosen < 0 || chosen >= panels.size())
        return std::nullopt;
    return panels.at(chosen);
}

FileFrames framesFromFile(const QString &fileName, const QColor &background, QWidget *parent,
                          Prompts &prompts, const std::optional<PanelProfile> &panel)
{
    // This comes before either way of reading, since merely opening a FIFO could block the editor.
    if (const QString notAFile = notAFileMessage(fileName); !notAFile.isEmpty())
        return {{}, notAFile};
    if (fileName.endsWith(QLatin1String(".bin"), Qt::CaseInsensitive))
        return frameFileFrames(fileName, panel, prompts, parent);
    SourcePicture source;
    if (const SourcePictureError error = readSourcePicture(fileName, &source);
        error != SourcePictureError::None)
        return {{}, QStringLiteral("%1\n%2").arg(fileName, sourcePictureMessage(error))};
    PreparationDialog dialog(source, fileName, background, parent);
    dialog.offerAllPictures();
    const int result = dialog.exec();
    FileFrames read;
    // AllPictures passes no index and so prepares them all; Accepted passes the index of the
    // picture shown, and only if the dialog has a frame, which preparedAnimation dereferences.
    // With another result the frames stay empty.
    if (result == PreparationDialog::AllPictures)
        read.frames = preparedAnimation(dialog, source, panel);
    else if (result == QDialog::Accepted && dialog.frame())
        read.frames = preparedAnimation(dialog, source, panel, dialog.pictureIndex());
    if (panel)
        read.panel = *panel;
    return read;
}

QString keptFramesMessage(qsizetype pictures)
{
    // The marker %2 stands twice in the text, and the one arg for MaxFrames fills both.
    return tr("L'animation a %1 images ; une animation tient en %2 trames au plus : "
              "l'éditeur n'a gardé que les %2 premières.")
        .arg(pictures)
        .arg(FrameGeometry::MaxFrames);
}

QList<EditedFrame> preparedAnimation(const PreparationDialog &dialog, const SourcePicture &source,
                                     const std::optional<PanelProfile> &panel, std::optional<int> only)
{
    // Left empty for a single picture or a format other than GIF; the lookups below then fall back
    // to a delay of 0, as they do for frames beyond the end of a shorter list.
    const QList<int> delays = source.format == "GIF" && !only ? gifDelaysMs(source.data) : QList<int>();
    QList<EditedFrame> edited;
    // The dialog's own frames already have this layout, so they are used as they are instead of
    // being prepared again.
    if (!panel || panel->sameLayout(defaultPanel())) {
        const QList<Frame> frames = only ? QList<Frame>{*dialog.frame()} : dialog.allFrames();
        for (int i = 0; i < frames.size(); ++i)
            edited.append({PanelPixels(panel.value_or(defaultPanel()), frames.at(i).toByteArray()),
                           i < delays.size() ? delays.at(i) : 0});
        return edited;
    }
    // Another panel: the same choices bring the pictures to its own size. A single picture that
    // only a resizing brings to the window's size is not kept: it is read again, a JPEG shrunk no
    // further than the panel's size allows.
    const Preparation chosen = dialog.preparation();
    QList<QImage> pictures = picturesRead(source, readingFor(source, chosen));
    if (pictures.isEmpty()) {
        // Picks the largest of 8, 4, 2 and 1 that keeps both sides at least the panel's size. For
        // a 1000 x 600 picture and a 128 x 64 panel, 8 gives a width of 125, too narrow, so 4 is
        // taken (250 x 150). A picture smaller than the panel ends at 1.
        const auto shrinking = [&panel](QSize size) {
            int factor = 8;
            while (factor > 1 &&
                   (size.width() / factor < panel->width || size.height() / factor < panel->height))
                factor /= 2;
            return factor;
        };
        Picture picture;
        if (decodeAnyPicture(source.data, &picture, PictureSize::Any, shrinking) != PictureError::None)
            return {};
        pictures.append(picture.image);
    }
    // With only at 2, just index 2 is prepared; without it, every picture from 0. The last test
    // keeps an index past the pictures read from being used, and the result is then empty.
    for (int i = only.value_or(0); i < (only ? *only + 1 : pictures.size()) && i < pictures.size(); ++i) {
        PanelFrame frame;
        // One failure drops the frames already prepared too, so an animation never comes back with
        // a picture missing.
        if (preparePanelFrame(pictures.at(i), chosen, *panel, &frame) != PreparationError::None)
            return {};
        edited.append({PanelPixels(*panel, frame.bytes), i < delays.size() ? delays.at(i) : 0});
    }
    return edited;
}
