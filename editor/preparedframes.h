#pragma once

#include "editor/framedocument.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

class Prompts;
class QWidget;

// The frames a file gives the frame editor, or why it gives none.
struct FileFrames {
    QList<EditedFrame> frames;           // empty when the user cancelled or the file could not be read
    QString error;                       // why the file could not be read, naming it; empty otherwise
    bool fromFrameFile = false;          // the frames of a .bin file, as they are
    PanelProfile panel = defaultPanel(); // the panel the frames are laid out for
};

// Every frame of a .bin file, or a picture brought to the display in the preparation dialog (over
// parent, unlit pixels in background): its one frame or, with « Toutes les images → éditeur »,
// every picture of an animation with the delay the file gives it.
// A .bin file is read as frames of panel when one is given; otherwise of the panel its size
// fits, asked through prompts when it fits several (cancelling gives no frames and no error).
FileFrames framesFromFile(const QString &fileName, const QColor &background, QWidget *parent,
                          Prompts &prompts, const std::optional<PanelProfile> &panel = std::nullopt);

// Asks through prompts for one of the panels (with their sizes and descriptions), the one at
// current chosen to begin with; nothing when the user cancelled.
std::optional<PanelProfile> askPanel(Prompts &prompts, QWidget *parent, const QString &title,
                                     const QString &label, const QList<PanelProfile> &panels,
                                     int current = 0);

// What the editor says when it keeps only the first frames of an animation of more pictures than
// it holds.
QString keptFramesMessage(qsizetype pictures);

class PreparationDialog;
struct SourcePicture;

// Every picture of an animation (or only the one at only) prepared with the dialog's choices, for
// the panel (the default one unless told), each with the delay the file gives it; empty if one
// could not be prepared.
QList<EditedFrame> preparedAnimation(const PreparationDialog &dialog, const SourcePicture &source,
                                     const std::optional<PanelProfile> &panel = std::nullopt,
                                     std::optional<int> only = std::nullopt);
