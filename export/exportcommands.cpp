// The converter's export page and copy commands: presets, the export text of frame 0 to a
// file or the clipboard, and the pictures of the previews to the clipboard.
#include "frames/maindialogimpl.h"

#include "app/prompts.h"
#include "export/exporttext.h"
#include "frames/atomicsave.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QImage>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPixmap>
#include <QRadioButton>

namespace {
const QString assemblerFilter = QStringLiteral("Source assembler (*.asm)");
const QString cFilter = QStringLiteral("Source c (*.c)");

// Hands a copy of the picture to the clipboard as image data, which the platform offers to
// other programs in its image formats (PNG among them). The clipboard owns the mime data
// from then on and releases it when something else is copied.
void copyPicture(QClipboard *clipboard, const QImage &picture)
{
    auto *data = new QMimeData;
    data->setImageData(picture);
    clipboard->setMimeData(data);
}

// Names the first character of the export text that the Latin-1 file cannot hold.
QString notLatin1Message(const QString &character)
{
    const QString codePoint =
        QStringLiteral("%1").arg(character.toUcs4().value(0), 4, 16, QLatin1Char('0')).toUpper();
    return maindialogImpl::tr("Le caractère « %1 » (U+%2) ne peut pas être écrit en Latin-1.\n"
                              "Corrigez les champs d'export : aucun fichier n'a été écrit.")
        .arg(character, codePoint);
}
} // namespace

void maindialogImpl::exportChanged(int id)
{
    if (id < int(ExportPreset::Assembler) || id > int(ExportPreset::Custom))
        return;
    const ExportDelimiters preset = presetDelimiters(static_cast<ExportPreset>(id));
    LineComment->setText(preset.comment);
    LineDebutTab->setText(preset.tableStart);
    LineFinTab->setText(preset.tableEnd);
    LineDebutLigne->setText(preset.lineStart);
    LineDebutHexa->setText(preset.hexPrefix);
    LineSeparateur->setText(preset.separator);
}

void maindialogImpl::buildExportText(QString &text)
{
    // The checked type decides whether lines end with a separator, not what the fields hold.
    ExportSettings settings = presetSettings(static_cast<ExportPreset>(ButtonGroup1Ids->checkedId()));
    settings.delimiters = {LineComment->text(),    LineDebutTab->text(),  LineFinTab->text(),
                           LineDebutLigne->text(), LineDebutHexa->text(), LineSeparateur->text()};
    settings.bytesPerLine = LCDNumber3->intValue();
    text += exportText(settings, storedFrame(0));
}

bool maindialogImpl::exportToFile(const QString &fileName)
{
    QString text;
    buildExportText(text);
    const Latin1Text latin1 = encodeLatin1(text);
    if (!latin1.refused.isEmpty()) {
        warn(notLatin1Message(latin1.refused));
        return false;
    }
    if (!saveFileAtomically(fileName, latin1.bytes)) {
        warn(tr("Erreur fichier !"));
        return false;
    }
    showStatus(tr("%1 exporté").arg(fileName));
    return true;
}

void maindialogImpl::exportClick()
{
    const QString filter = BtnPICasm->isChecked() ? assemblerFilter : cFilter;
    const QString fileName = prompts->saveFileName(this, filter);
    if (fileName.isEmpty() || confirmOverwrite(fileName))
        return;
    exportToFile(fileName);
}

void maindialogImpl::exportCopieClick()
{
    QString text;
    buildExportText(text);
    clipboard->setText(text);
    showStatus(tr("Export ASCII copié dans le presse papier"));
}

void maindialogImpl::menuCopyBin()
{
    copyPicture(clipboard, shownFramePicture());
    showStatus(tr("Image binaire copiée dans le presse papier"));
}

void maindialogImpl::menuCopyBmp()
{
    // Through a pixmap, as shown: the message gives the depth the screen gives the picture.
    const QImage picture = QPixmap::fromImage(shownBitmap()).toImage();
    copyPicture(clipboard, picture);
    showStatus(tr("%1 Image bitmap copiée dans le presse papier").arg(picture.depth()));
}
