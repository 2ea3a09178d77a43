#pragma once

#include "editor/framedocument.h"

#include <QColor>
#include <QList>
#include <QString>

class QWidget;

// The frames a file gives the frame editor, or why it gives none.
struct FileFrames {
    QList<EditedFrame> frames;  // empty when the user cancelled or the file could not be read
    QString error;              // why the file could not be read, naming it; empty otherwise
    bool fromFrameFile = false; // the frames of a .bin file, as they are
};

// Every frame of a .bin file, or a picture brought to the display in the preparation dialog (over
// parent, unlit pixels in background): its one frame or, with « Toutes les images → éditeur »,
// every picture of an animation with the delay the file gives it.
FileFrames framesFromFile(const QString &fileName, const QColor &background, QWidget *parent);

// What the editor says when it keeps only the first frames of an animation of more pictures than
// it holds.
QString keptFramesMessage(qsizetype pictures);

class PreparationDialog;
struct SourcePicture;

// Every picture of an animation prepared with the dialog's choices, each with the delay the file
// gives it; empty if one could not be prepared.
QList<EditedFrame> preparedAnimation(const PreparationDialog &dialog, const SourcePicture &source);
