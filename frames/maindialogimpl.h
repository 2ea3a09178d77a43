#pragma once

#include "form/maindialogbase.h"
#include "frames/frame.h"
#include "frames/panelprofile.h"

#include <QColor>
#include <QImage>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class FrameEditor;
class Prompts;
class QAction;
struct EditedFrame;
struct SourcePicture;
class QClipboard;
class QStatusBar;

// The converter: the frame store, the colour of unlit pixels, and the commands of the
// converter page (files, preview and navigation, export and copies).
class maindialogImpl : public mainDialogBase {
    Q_OBJECT
public:
    explicit maindialogImpl(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                            Qt::WindowFlags flags = {});
    ~maindialogImpl() override;

    void setStatusBar(QStatusBar *bar);
    // Replaces the dialogs through which the commands ask the user (tests install a script).
    void setPrompts(std::unique_ptr<Prompts> prompts);

    // True when the caller must not write: the file exists and the user did not answer "Oui".
    bool confirmOverwrite(const QString &fileName);

    void showFrame(int n);
    void showHexDump(int n);
    // Appends the export text of frame 0, laid out by the export page's fields.
    void buildExportText(QString &text);

    // I/O without dialogs; the slots call them after asking for a name. Each reports its
    // outcome through the status bar or a warning, and changes nothing when it fails.
    bool loadBin(const QString &fileName);
    bool saveBin(const QString &fileName);
    bool loadBmp(const QString &fileName);
    bool saveBmp(const QString &fileName);
    bool exportToFile(const QString &fileName);
    // Reads a picture of any size and lets the user bring it to the display in the preparation
    // dialog; the picture prepared is then shown as a loaded bitmap. False when the picture could
    // not be read (a warning says why) or the user cancelled.
    bool prepareBmp(const QString &fileName);
    // The same for a picture already read from fileName. For an animation, the dialog also offers
    // every picture to the frame editor, and the converter then changes nothing (false).
    bool preparePicture(const SourcePicture &source, const QString &fileName);
    // Asks for any picture, then prepares it.
    void prepareBmpClick();
    // « Préparer une image… » and « Modifier les trames… », with their shortcuts; the main window
    // answers to them on every page.
    QList<QAction *> windowActions() const { return {prepareAction, editAction}; }

    // Shows a warning box titled "Erreur" over the converter.
    void warn(const QString &message);
    // While not empty, every warning names this file on its first line: when several files are
    // opened at once, a warning must say which one it is about.
    void setWarnedFile(const QString &fileName) { warnedFile = fileName; }

    // The frame editor on the frames loaded (from the one shown), or on the bitmap as one frame.
    void editFramesClick();
    void editBitmapClick();
    // The frame editor on a .bin file's frames, or on a picture brought to the display in the
    // preparation dialog. False when the file could not be read (a warning says why) or the user
    // cancelled. The frames are of panel when one is given; a .bin file's otherwise of the panel
    // its size fits, asked when it fits several.
    bool editFile(const QString &fileName, const std::optional<PanelProfile> &panel = std::nullopt);

    int frameCount = 0;
    std::array<std::uint8_t, FrameGeometry::StoreBytes> frameData{};
    QColor backgroundColor;
    QStatusBar *statusBar = nullptr;
    QClipboard *clipboard = nullptr;

public slots:
    void colorClick() override;
    void exportChanged(int id) override;
    void exportClick() override;
    void itemClick(int button, QTreeWidgetItem *item, const QPoint &pos, int column) override;
    void loadBinClick() override;
    void loadBmpClick() override;
    void menuCopyBin() override;
    void menuCopyBmp() override;
    void exportCopieClick() override;
    void nextClick() override;
    void previousClick() override;
    void saveBinClick() override;
    void saveBmpClick() override;
    void tabChanged() override;

private:
    // The context menu of the page "Bitmap"'s picture and the shortcut that reach prepareBmpClick.
    void addPreparationAction();
    // The context menus of the pictures and the shortcut that reach the frame editor.
    void addEditorActions();
    FrameEditor *openEditor(const QList<EditedFrame> &frames, const QString &fileName, int current,
                            const PanelProfile &panel = defaultPanel());
    // Shows a picture on the page "Bitmap" as a loaded bitmap, read from fileName.
    void showBitmap(const QImage &picture, const QString &fileName);
    Frame storedFrame(int n) const;
    // The pictures of the pages "Bitmap" and "Binaire" at their own size, as saved and copied:
    // the last one shown, or the form's placeholder before any.
    QImage shownBitmap() const;
    QImage shownFramePicture() const;
    void showStatus(const QString &message);

    std::unique_ptr<Prompts> prompts;
    QAction *prepareAction = nullptr;
    QString warnedFile;
    QAction *editAction = nullptr;
    // The .bin file the frame store was loaded from, which the frame editor saves to by default.
    QString loadedBinName;
    // The last bitmap loaded, kept as decoded for the binary save: a pixmap takes the screen's
    // format, which may premultiply alpha or cut colour depth. Null until a load succeeds.
    QImage bitmapPicture;
    // The frame last shown, drawn in the background colour, for the same reason: on a 16-bit
    // screen the preview's pixmap holds the background colour rounded. Null until then.
    QImage framePicture;
};
