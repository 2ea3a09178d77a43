// The frame editor's files: saving the frames as a .bin file, exporting them as source text,
// inserting frames from files, and the clipboard.
#include "app/prompts.h"
#include "editor/exportchoices.h"
#include "editor/filestamp.h"
#include "editor/frameeditor.h"
#include "editor/preparedframes.h"
#include "form/preparationdialog.h"
#include "frames/atomicsave.h"
#include "frames/clipboardpicture.h"
#include "frames/sourcepicture.h"
#include "frames/sourcepicturemessage.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMimeData>

namespace {

const QString framesFilter = QStringLiteral("Binaire (*.bin)");
// Pixels copied in the editor, exact: their width, height (a byte each, so at most 255), then a
// byte a pixel, 1 when lit.
const QString pixelsMimeType = QStringLiteral("application/x-ombrix-pixels");

// Each dimension takes one byte, so neither may pass 255. A 3 x 2 patch gives 8 bytes: 3, 2, then
// six pixels.
QByteArray pixelsData(const PixelPatch &patch)
{
    QByteArray data;
    data.append(char(patch.size.width())).append(char(patch.size.height()));
    for (const bool lit : patch.lit)
        data.append(char(lit ? 1 : 0));
    return data;
}

std::optional<PixelPatch> pixelsFromData(const QByteArray &data)
{
    if (data.size() < 2)
        return std::nullopt;
    const QSize size(quint8(data.at(0)), quint8(data.at(1)));
    if (size.isEmpty() || data.size() != 2 + size.width() * size.height())
        return std::nullopt;
    PixelPatch patch{size, {}};
    for (qsizetype i = 2; i < data.size(); ++i)
        patch.lit.push_back(data.at(i) != 0);
    return patch;
}

// The editor opens and inserts .bin files by their suffix: a name typed without it gets it, as the
// file dialogs of desktop tools add theirs.
QString withFrameSuffix(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".bin"), Qt::CaseInsensitive) ? fileName
                                                                         : fileName + QStringLiteral(".bin");
}

// What a failed write leaves: the file that was there, if there was one.
QString keptNote(bool existed)
{
    return existed ? QCoreApplication::translate("FrameEditor", "\nLe fichier d'avant reste intact.")
                   : QString();
}

QImage pixelsPicture(const PixelPatch &patch)
{
    // QImage leaves its new pixels uninitialised; the loops below set each one.
    QImage picture(patch.size, QImage::Format_Mono);
    // Index 0 is white and 1 black, so lit pixels show as black in other programs.
    picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < patch.size.height(); ++y)
        for (int x = 0; x < patch.size.width(); ++x)
            picture.setPixel(x, y, patch.isLit(x, y) ? 1 : 0);
    return picture;
}

} // namespace

bool FrameEditor::confirmOverwrite(const QString &fileName, const QString &title)
{
    return !QFileInfo::exists(fileName) ||
           prompts->confirm(this, title, tr("%1 existe déjà\nVoulez-vous le remplacer ?").arg(fileName),
                            tr("Remplacer"));
}

bool FrameEditor::confirmReplacingChangedFile()
{
    // Another editor, or another program, wrote the file since this one read or wrote it: a save
    // would silently drop that work.
    const std::optional<QByteArray> now = fileStamp(edited->fileName());
    if (!now || now == diskStamp)
        return true;
    return prompts->confirm(this, tr("Enregistrer les trames"),
                            tr("%1 a été modifié depuis que cet éditeur l'a ouvert ou enregistré, par un "
                               "autre éditeur ou un autre programme.\nLe remplacer par les trames de cet "
                               "éditeur ?")
                                .arg(edited->fileName()),
                            tr("Remplacer"));
}

bool FrameEditor::save()
{
    if (edited->fileName().isEmpty())
        return saveAs();
    return confirmReplacingChangedFile() && saveTo(edited->fileName());
}

bool FrameEditor::saveAs()
{
    const QString chosen = prompts->saveFileName(this, framesFilter);
    if (chosen.isEmpty())
        return false;
    const QString fileName = withFrameSuffix(chosen);
    return confirmOverwrite(fileName, tr("Enregistrer les trames")) && saveTo(fileName);
}

bool FrameEditor::saveTo(const QString &fileName)
{
    QByteArray bytes;
    for (const EditedFrame &frame : edited->all())
        bytes.append(frame.frame.toByteArray());
    QString reason;
    const bool existed = QFileInfo::exists(fileName);
    if (!saveFileAtomically(fileName, bytes, &reason)) {
        warn(tr("%1 n'a pas été enregistré : %2").arg(fileName, reason) + keptNote(existed));
        return false;
    }
    diskStamp = bytesStamp(bytes);
    edited->setFileName(fileName);
    edited->markSaved();
    showStatus(edited->hasDelays()
                   ? tr("%1 trames enregistrées dans %2 (un .bin ne garde pas les délais : exportez-les)")
                         .arg(edited->count())
                         .arg(fileName)
                   : tr("%1 trames enregistrées dans %2").arg(edited->count()).arg(fileName));
    return true;
}

void FrameEditor::exportClick()
{
    ExportChoices choices(edited->hasDelays(), this);
    if (choices.exec() != QDialog::Accepted)
        return;
    const QString fileName = prompts->saveFileName(this, choices.fileFilter());
    if (fileName.isEmpty() || !confirmOverwrite(fileName, tr("Exporter les trames")))
        return;
    exportTo(fileName, choices.request(), choices.withDelays());
}

bool FrameEditor::exportTo(const QString &fileName, FramesExport request, bool withDelays)
{
    request.frames.clear();
    request.delaysMs.clear();
    request.panelFrames.clear();
    // Frames of another panel than the window's are written as ombrix-convert writes them for it.
    const PanelProfile &panel = edited->panel();
    const bool windowPanel = panel.sameLayout(defaultPanel());
    request.panel.reset();
    if (!windowPanel) {
        request.panel = panel;
        request.settings = framesExportSettings(request.preset, request.name, panel.frameBytes());
    }
    for (int i = 0; i < edited->count(); ++i) {
        if (windowPanel)
            request.frames.append({i, Frame(edited->at(i).frame)});
        else
            request.panelFrames.append(edited->at(i).frame.bytes());
        // A frame without a delay of its own stays as long as it does in the editor's playback.
        if (withDelays)
            request.delaysMs.append(edited->at(i).delayMs > 0 ? edited->at(i).delayMs : DefaultDelayMs);
    }
    const FramesExportText exported = framesExportText(request);
    // Packed codes past what the decoder's two-byte offsets reach give no text: said, not written
    // as an empty file (a panel's 67 frames may be 128 KiB before packing).
    if (exported.tableBytes > MaxPackedTable) {
        warn(tr("%1 n'a pas été exporté : la table compressée prendrait %2 octets, plus que les %3 que "
                "ses décalages de deux octets atteignent.")
                 .arg(fileName)
                 .arg(exported.tableBytes)
                 .arg(MaxPackedTable));
        return false;
    }
    QString reason;
    const bool existed = QFileInfo::exists(fileName);
    // UTF-8, as ombrix-convert writes the same text and as every editor reads it.
    if (!saveFileAtomically(fileName, exported.text.toUtf8(), &reason)) {
        warn(tr("%1 n'a pas été exporté : %2").arg(fileName, reason) + keptNote(existed));
        return false;
    }
    showStatus(tr("%1 trames exportées dans %2 (%3)")
                   .arg(edited->count())
                   .arg(fileName)
                   .arg(request.preset == ExportPreset::Assembler
                            ? tr("%1 mots de programme").arg(exported.firmwareSize)
                            : tr("%1 octets").arg(exported.firmwareSize)));
    return true;
}

void FrameEditor::insertClick()
{
    const QString fileName =
        prompts->openFileName(this, tr("Images et trames (*.bmp *.png *.jpg *.jpeg *.gif *.bin)"));
    if (!fileName.isEmpty())
        insertFile(fileName);
}

bool FrameEditor::insertFile(const QString &fileName)
{
    // A .bin file of frames of this document's panel is read as such; another is read by its size,
    // and its frames brought to this panel.
    const bool ownPanel = !fileName.endsWith(QLatin1String(".bin"), Qt::CaseInsensitive) ||
                          QFileInfo(fileName).size() % edited->panel().frameBytes() == 0;
    const FileFrames read = framesFromFile(fileName, background, this, *prompts,
                                           ownPanel ? std::optional(edited->panel()) : std::nullopt);
    if (!read.error.isEmpty())
        warn(read.error);
    return insertFrames(edited->current() + 1, read.frames,
                        tr("Insérer %1").arg(QFileInfo(fileName).fileName()));
}

void FrameEditor::copySelection()
{
    const PixelPatch patch = toolSet->copy();
    auto *data = new QMimeData;
    if (patch.size.width() <= 255 && patch.size.height() <= 255)
        data->setData(pixelsMimeType, pixelsData(patch));
    data->setImageData(pixelsPicture(patch));
    QApplication::clipboard()->setMimeData(data);
}

void FrameEditor::pasteClipboard()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data)
        return;
    if (const std::optional<PixelPatch> patch = pixelsFromData(data->data(pixelsMimeType))) {
        toolSet->paste(*patch);
        return;
    }
    if (!data->hasImage()) {
        showStatus(tr("Le presse-papier ne contient pas d'image"));
        return;
    }
    // A picture from elsewhere is brought to the display as « Préparer l'image » brings a file,
    // read from the bytes the other program offers, within the same limits.
    SourcePicture source;
    if (const SourcePictureError error = readClipboardPicture(data, &source);
        error != SourcePictureError::None) {
        warn(sourcePictureMessage(error));
        return;
    }
    PreparationDialog dialog(source, tr("Presse-papier"), background, this);
    if (dialog.exec() == QDialog::Accepted && dialog.frame())
        // Where the dialog showed it: the whole display, from its corner.
        toolSet->paste(copyPixels(PanelPixels(*dialog.frame()),
                                  QRect(0, 0, FrameGeometry::Width, FrameGeometry::Height)),
                       QPoint(0, 0));
}
