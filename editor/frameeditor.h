#pragma once

#include "editor/framedocument.h"
#include "editor/frametools.h"
#include "export/framesexport.h"

#include <QByteArray>
#include <QColor>
#include <QMainWindow>

#include <memory>
#include <optional>

class DelayField;
class FrameCanvas;
class FrameStrip;
class Prompts;
class QAction;
class QLabel;
class QMenu;
class QScreen;
class QTimer;
class TextOptions;
struct SourcePicture;

// « Éditeur de trames »: a window of its own where frames are drawn pixel by pixel, with text,
// and arranged as an animation, then saved as a .bin file or exported as source text. It works on
// a copy: the converter's frames change only if the saved file is loaded there.
class FrameEditor : public QMainWindow {
    Q_OBJECT
public:
    // frames: at most 67 (one blank frame when none); fileName: the .bin file they came from, or
    // empty; background: the colour of unlit pixels.
    FrameEditor(const QList<EditedFrame> &frames, const QString &fileName, const QColor &background,
                QWidget *parent = nullptr);
    // The same for frames of a panel.
    FrameEditor(const PanelProfile &panel, const QList<EditedFrame> &frames, const QString &fileName,
                const QColor &background, QWidget *parent = nullptr);
    ~FrameEditor() override;

    // Opens an editor window on the frames of the panel, in front of parent's window.
    static FrameEditor *open(const QList<EditedFrame> &frames, const QString &fileName,
                             const QColor &background, QWidget *parent,
                             const PanelProfile &panel = defaultPanel());
    // The editor opened from parent's window on that .bin file, brought to the front; none if
    // there is none (or no file name), so that one file has one editor.
    static FrameEditor *bringForward(const QString &fileName, QWidget *parent);

    FrameDocument *document() const { return edited; }
    FrameCanvas *canvas() const { return drawing; }
    FrameTools *tools() const { return toolSet; }
    FrameStrip *strip() const { return frameList; }
    // Replaces the dialogs through which the editor asks the user (tests install a script).
    void setPrompts(std::unique_ptr<Prompts> prompts);

    // I/O without dialogs; the slots call them after asking for a name. Each reports its outcome
    // (status bar or warning) and changes nothing when it fails.
    bool saveTo(const QString &fileName);
    bool exportTo(const QString &fileName, FramesExport request, bool withDelays);
    // Inserts after the frame shown the frames of a .bin file, or a picture brought to the display
    // in the preparation dialog (every picture of an animation if asked there).
    bool insertFile(const QString &fileName);
    // Brings every frame to another panel, picture kept from the top-left corner, as one undo step.
    void convertTo(const PanelProfile &panel);

    // The frames shown one after another at their delays, until stopped.
    bool isPlaying() const;

    // The most frames a .bin file and the converter hold.
    static constexpr int MaxFrames = FrameGeometry::MaxFrames;
    // How long a frame without a delay of its own stays during playback.
    static constexpr int DefaultDelayMs = 100;

public slots:
    bool save();
    bool saveAs();
    void exportClick();
    void insertClick();
    void newFrame();
    void duplicateFrame();
    void deleteFrame();
    void moveFrame(int from, int to);
    void setPlaying(bool playing);
    // « Convertir vers un autre écran… »: asks for the panel, then converts.
    void convertClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildToolBar();
    void buildMenus();
    QWidget *buildFramePanel();
    QAction *addCommand(QMenu *menu, const QString &text, const QKeySequence &shortcut,
                        const std::function<void()> &run);
    void updateTitle();
    void updateFramePanel();
    void updateUnderlay();
    void showNextFrame();
    bool insertFrames(int index, const QList<EditedFrame> &frames, const QString &text);
    bool roomFor(int more);
    bool confirmOverwrite(const QString &fileName, const QString &title);
    bool confirmReplacingChangedFile();
    void typeDelay(int delayMs, int typing);
    void fitOnScreen(const QScreen *screen);
    QSize decorationAllowance() const;
    void copySelection();
    void pasteClipboard();
    void warn(const QString &message);
    void showStatus(const QString &message);

    // The document, tools, view and status commands (editortools.cpp).
    void addDocumentCommands(QMenu *file);
    void buildToolsMenus();
    void buildStatus();
    void newDocument();
    void openDocument();
    FrameEditor *openBeside(const PanelProfile &panel, const QList<EditedFrame> &frames,
                            const QString &fileName);
    // Zooms in or out, keeping the point of the canvas at (by default, its middle) where it is.
    void zoomBy(int steps, std::optional<QPointF> at = std::nullopt);
    void showPointer(std::optional<QPoint> pixel);
    void updateCommands();

    FrameDocument *edited;
    FrameCanvas *drawing;
    FrameTools *toolSet;
    FrameStrip *frameList;
    TextOptions *textOptions;
    DelayField *delay;
    QAction *playAction;
    QAction *onionAction;
    QAction *nextOnionAction = nullptr;
    // Entries enabled only when they can act.
    QMenu *framesMenu = nullptr;
    QMenu *selectionMoves = nullptr;
    QAction *deselectAction = nullptr;
    QAction *pasteAction = nullptr;
    QAction *newFrameAction = nullptr;
    QAction *duplicateAction = nullptr;
    QAction *insertAction = nullptr;
    QAction *deleteFrameAction = nullptr;
    QAction *moveUpAction = nullptr;
    QAction *moveDownAction = nullptr;
    QAction *previousAction = nullptr;
    QAction *nextAction = nullptr;
    QLabel *pointerPlace = nullptr;
    QLabel *frameCounter = nullptr;
    std::optional<QPoint> pointed; // the pixel under the pointer or the keyboard's cursor
    QTimer *player;
    QColor background;
    std::unique_ptr<Prompts> prompts;
    // The file's stamp as this editor last read or wrote it: a save over a file that changed
    // since then asks first.
    std::optional<QByteArray> diskStamp;
};
