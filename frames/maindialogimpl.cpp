#include "frames/maindialogimpl.h"

#include "app/prompts.h"
#include "export/exporttext.h"
#include "form/dumpbyteoutline.h"
#include "form/framelistview.h"
#include "form/pixeltip.h"
#include "form/zoomedview.h"
#include "frames/atomicsave.h"
#include "frames/encodepicture.h"
#include "frames/framefile.h"
#include "frames/picturefile.h"

#include <QApplication>
#include <QFile>
#include <QLCDNumber>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidgetItem>

#include <algorithm>

namespace {
const QString binaryFilter = QStringLiteral("Binaire (*.bin)");
const QString pictureOpenFilter = QStringLiteral("Images (*.bmp *.png)");
const QString pictureSaveFilter = QStringLiteral("Images (*.bmp)");
constexpr int statusTimeoutMs = 3000;

// The pages of TabBitmap.
enum Page { BitmapPage = 0, BinaryPage = 1, ContentPage = 2, ExportPage = 3 };

// The warning for a .bin file that could not be loaded. A file that opened but could not be
// read to its end is reported like one that could not be opened: its size was right, its
// bytes are what the user cannot get at.
QString loadBinMessage(FrameFileError error)
{
    if (error == FrameFileError::BadFormat)
        return maindialogImpl::tr("Mauvais Format");
    return maindialogImpl::tr("Fichier Introuvable !");
}

// "Charger BMP"'s refusals, each followed by a pointer to the command that takes any format and
// size.
QString loadPictureMessage(PictureError error)
{
    const QString refusal = error == PictureError::WrongSize
                                ? maindialogImpl::tr("Taille de l'image différente\nde 122 * 32 pixels")
                                : maindialogImpl::tr("Format d'image inconnu\n(Bitmap ou PNG uniquement)");
    return refusal + QStringLiteral("\n\n") +
           maindialogImpl::tr("Pour une image d'un autre format ou d'une autre taille :\n"
                              "« Préparer une image… » (Ctrl+Maj+O)");
}

// Shows the picture scaled to the preview's fixed size, each pixel a sharp block: the label's own
// scaling interpolates, which smears a one-pixel line of the display into grey. It is drawn in the
// screen's device pixels, or the label would scale it again, smoothly, on an enlarged screen.
void showPreview(QLabel *preview, const QImage &picture)
{
    preview->setPixmap(sharpPixmap(picture, preview->maximumSize(), preview->devicePixelRatioF()));
}

// What a preview was given, at its own size; the form's placeholder while nothing was shown.
QImage previewSource(const QLabel *preview, const QImage &shown)
{
    return shown.isNull() ? preview->pixmap().toImage() : shown;
}
} // namespace

maindialogImpl::maindialogImpl(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : mainDialogBase(parent, name, modal, flags), backgroundColor(255, 255, 255),
      clipboard(QApplication::clipboard()), prompts(std::make_unique<QtPrompts>())
{
    // A list row is a frame number: the rows must keep the order in which they were added.
    ListView1->setSortingEnabled(false);

    // Pointing at a pixel tells its byte and bit; pointing at a byte shows its pixels. The frame
    // preview shows the placeholder until a .bin file is loaded.
    PixelTip::overFrame(PixmapBin, [this]() -> std::optional<Frame> {
        return frameCount > 0 ? std::optional(storedFrame(LCDindex->intValue())) : std::nullopt;
    });
    PixelTip::overPicture(PixmapBmp, [this] { return bitmapPicture; });
    new DumpByteOutline(TextView1, PixmapBinMini);
    addPreparationAction();
    addEditorActions();
}

maindialogImpl::~maindialogImpl() = default;

void maindialogImpl::setStatusBar(QStatusBar *bar)
{
    statusBar = bar;
}

void maindialogImpl::setPrompts(std::unique_ptr<Prompts> replacement)
{
    prompts = replacement ? std::move(replacement) : std::make_unique<QtPrompts>();
}

bool maindialogImpl::confirmOverwrite(const QString &fileName)
{
    if (!QFile::exists(fileName))
        return false;
    return !prompts->replaceExisting(fileName);
}

void maindialogImpl::showStatus(const QString &message)
{
    if (statusBar)
        statusBar->showMessage(message, statusTimeoutMs);
}

void maindialogImpl::warn(const QString &message)
{
    prompts->warn(this, tr("Erreur"), warnedFile.isEmpty() ? message : warnedFile + u'\n' + message);
}

Frame maindialogImpl::storedFrame(int n) const
{
    return frameAt(QByteArrayView(frameData.data(), frameData.size()), n);
}

QImage maindialogImpl::shownBitmap() const
{
    return previewSource(PixmapBmp, bitmapPicture);
}

QImage maindialogImpl::shownFramePicture() const
{
    return previewSource(PixmapBin, framePicture);
}

void maindialogImpl::showFrame(int n)
{
    framePicture = frameToImage(storedFrame(n), backgroundColor);
    for (QLabel *preview : {PixmapBin, PixmapBinMini, PixmapBinMini2})
        showPreview(preview, framePicture);
    LCDindex->display(n);
}

void maindialogImpl::showHexDump(int n)
{
    TextView1->setPlainText(hexDump(storedFrame(n)));
}

void maindialogImpl::itemClick(int button, QTreeWidgetItem *item, const QPoint &, int)
{
    if (button != Qt::LeftButton || !item)
        return;
    // The row comes from the item itself, so row heights (fonts, themes) cannot shift it.
    const int row = ListView1->indexOfTopLevelItem(item);
    if (row < 0 || row >= frameCount)
        return;
    showHexDump(row);
    showFrame(row);
}

void maindialogImpl::previousClick()
{
    const int shown = LCDindex->intValue();
    if (shown <= 0)
        return;
    showFrame(shown - 1);
    ListView1->clearSelection();
    showHexDump(LCDindex->intValue());
}

void maindialogImpl::nextClick()
{
    const int shown = LCDindex->intValue();
    if (shown >= frameCount - 1)
        return;
    showFrame(shown + 1);
    ListView1->clearSelection();
    showHexDump(LCDindex->intValue());
}

void maindialogImpl::tabChanged()
{
    // Each save button works on the picture of the pages where it is enabled.
    switch (TabBitmap->currentIndex()) {
    case BitmapPage:
        btnSaveBmp->setEnabled(false);
        btnSaveBin->setEnabled(true);
        break;
    case BinaryPage:
    case ContentPage:
        btnSaveBmp->setEnabled(true);
        btnSaveBin->setEnabled(false);
        break;
    default:
        break;
    }
}

void maindialogImpl::colorClick()
{
    const QColor chosen = prompts->pickColor(BtnColor->palette().color(QPalette::Active, QPalette::Button));
    if (!chosen.isValid())
        return;
    backgroundColor = chosen;
    // The button's face shows the colour of unlit pixels while the window is active; the
    // inactive and disabled looks stay as the form made them.
    QPalette palette = BtnColor->palette();
    palette.setColor(QPalette::Active, QPalette::Button, chosen);
    BtnColor->setPalette(palette);
    showFrame(LCDindex->intValue());
    showStatus(tr("Couleur %1 %2 %3").arg(chosen.red()).arg(chosen.green()).arg(chosen.blue()));
}

void maindialogImpl::loadBinClick()
{
    const QString fileName = prompts->openFileName(this, binaryFilter);
    if (!fileName.isEmpty())
        loadBin(fileName);
}

bool maindialogImpl::loadBin(const QString &fileName)
{
    FrameFile file;
    const FrameFileError error = readFrameFile(fileName, &file);
    if (error != FrameFileError::None) {
        warn(loadBinMessage(error));
        return false;
    }

    frameCount = file.count;
    // Frames beyond the new count keep what they held; nothing ever shows them.
    Q_ASSERT(file.bytes.size() == qsizetype(frameCount) * FrameGeometry::Bytes);
    std::copy(file.bytes.cbegin(), file.bytes.cend(), frameData.begin());
    LCDmax->display(frameCount);

    ListView1->clear();
    for (int i = 0; i < frameCount; ++i)
        new QTreeWidgetItem(ListView1, {QString::asprintf("%2d", i), tr("Image %1").arg(i)});

    showHexDump(0);
    TxtBin->setText(fileName);
    loadedBinName = fileName;
    showFrame(0);
    TabBitmap->setCurrentIndex(BinaryPage);
    const bool several = frameCount > 1;
    BtnPrevious->setEnabled(several);
    BtnNext->setEnabled(several);
    showStatus(tr("Binaire : %1 chargé").arg(fileName));
    return true;
}

void maindialogImpl::saveBinClick()
{
    const QString fileName = prompts->saveFileName(this, binaryFilter);
    if (fileName.isEmpty() || confirmOverwrite(fileName))
        return;
    saveBin(fileName);
}

bool maindialogImpl::saveBin(const QString &fileName)
{
    // Before any bitmap was loaded, the placeholder shown on the page is what gets converted.
    if (writeFrameFile(fileName, imageToFrame(shownBitmap())) != FrameFileError::None) {
        warn(tr("Erreur fichier !"));
        return false;
    }
    TabBitmap->setCurrentIndex(BitmapPage);
    showStatus(tr("Binaire : %1 sauvé").arg(fileName));
    return true;
}

void maindialogImpl::loadBmpClick()
{
    const QString fileName = prompts->openFileName(this, pictureOpenFilter);
    if (!fileName.isEmpty())
        loadBmp(fileName);
}

bool maindialogImpl::loadBmp(const QString &fileName)
{
    Picture picture;
    const PictureError error = readPictureFile(fileName, &picture);
    if (error != PictureError::None) {
        warn(loadPictureMessage(error));
        return false;
    }
    showBitmap(picture.image, fileName);
    return true;
}

void maindialogImpl::showBitmap(const QImage &picture, const QString &fileName)
{
    bitmapPicture = picture;
    showPreview(PixmapBmp, bitmapPicture);
    TxtBmp->setText(fileName);
    TabBitmap->setCurrentIndex(BitmapPage);
    showStatus(tr("Bitmap : %1 chargé").arg(fileName));
}

void maindialogImpl::saveBmpClick()
{
    const QString fileName = prompts->saveFileName(this, pictureSaveFilter);
    if (fileName.isEmpty() || confirmOverwrite(fileName))
        return;
    saveBmp(fileName);
}

bool maindialogImpl::saveBmp(const QString &fileName)
{
    // Always a Windows bitmap, whatever the name's extension.
    const QByteArray encoded = encodePicture(shownFramePicture(), "BMP");
    if (encoded.isEmpty() || !saveFileAtomically(fileName, encoded)) {
        warn(tr("Erreur fichier !"));
        return false;
    }
    showStatus(tr("Bitmap : %1 sauvé").arg(fileName));
    return true;
}
