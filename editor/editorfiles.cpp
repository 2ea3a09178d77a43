// The frame editor's files: saving the frames as a .bin file, exporting them as source text,
// inserting frames from files, and the clipboard.
#include "app/prompts.h"
#include "editor/exportchoices.h"
#include "editor/frameeditor.h"
#include "editor/preparedframes.h"
#include "form/preparationdialog.h"
#include "frames/atomicsave.h"
#include "frames/clipboardpicture.h"
#include "frames/sourcepicture.h"
#include "frames/sourcepicturemessage.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QMimeData>

namespace {

const QString framesFilter = QStringLiteral("Binaire (*.bin)");
// Pixels copied in the editor, exact: their width, height, then a byte a pixel, 1 when lit.
const QString pixelsMimeType = QStringLiteral("application/x-ombrix-pixels");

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
    if (size.isEmpty() || size.width() > FrameGeometry::Width || size.height() > FrameGeometry::Height ||
        data.size() != 2 + size.width() * size.height())
        return std::nullopt;
    PixelPatch patch{size, {}};
    for (qsizetype i = 2; i < data.size(); ++i)
        patch.lit.push_back(data.at(i) != 0);
    return patch;
}

QImage pixelsPicture(const PixelPatch &patch)
{
    QImage picture(patch.size, QImage::Format_Mono);
    picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < patch.size.height(); ++y)
        for (int x = 0; x < patch.size.width(); ++x)
            picture.setPixel(x, y, patch.isLit(x, y) ? 1 : 0);
    return picture;
}

} // namespace

bool FrameEditor::confirmOverwrite(const QString &fileName)
{
    return !QFileInfo::exists(fileName) || prompts->replaceExisting(fileName);
}

bool FrameEditor::save()
{
    return edited->fileName().isEmpty() ? saveAs() : saveTo(edited->fileName());
}

bool FrameEditor::saveAs()
{
    const QString fileName = prompts->saveFileName(this, framesFilter);
    if (fileName.isEmpty() || !confirmOverwrite(fileName))
        return false;
    return saveTo(fileName);
}

bool FrameEditor::saveTo(const QString &fileName)
{
    QByteArray bytes;
    for (const EditedFrame &frame : edited->all())
        bytes.append(frame.frame.toByteArray());
    QString reason;
    if (!saveFileAtomically(fileName, bytes, &reason)) {
        warn(tr("%1 n'a pas été enregistré : %2\nLe fichier d'avant reste intact.").arg(fileName, reason));
        return false;
    }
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
    if (fileName.isEmpty() || !confirmOverwrite(fileName))
        return;
    exportTo(fileName, choices.request(), choices.withDelays());
}

bool FrameEditor::exportTo(const QString &fileName, FramesExport request, bool withDelays)
{
    request.frames.clear();
    request.delaysMs.clear();
    for (int i = 0; i < edited->count(); ++i) {
        request.frames.append({i, edited->at(i).frame});
        if (withDelays)
            request.delaysMs.append(edited->at(i).delayMs);
    }
    const FramesExportText exported = framesExportText(request);
    QString reason;
    // UTF-8, as ombrix-convert writes the same text and as every editor reads it.
    if (!saveFileAtomically(fileName, exported.text.toUtf8(), &reason)) {
        warn(tr("%1 n'a pas été exporté : %2\nLe fichier d'avant reste intact.").arg(fileName, reason));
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
    const FileFrames read = framesFromFile(fileName, background, this);
    if (!read.error.isEmpty())
        warn(read.error);
    return insertFrames(edited->current() + 1, read.frames,
                        tr("Insérer %1").arg(QFileInfo(fileName).fileName()));
}

void FrameEditor::copySelection()
{
    const PixelPatch patch = toolSet->copy();
    auto *data = new QMimeData;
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
        toolSet->paste(copyPixels(*dialog.frame(), QRect(0, 0, FrameGeometry::Width, FrameGeometry::Height)));
}
