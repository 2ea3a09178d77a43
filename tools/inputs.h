#pragma once

#include "frames/animation.h"
#include "frames/framefile.h"
#include "frames/picturefile.h"
#include "frames/preparation.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>

// How messages name an input: its path, or "entrée standard" for "-".
QString inputName(const QString &path);

// What a picture of this size, not the display's, gets: its size, and the options that cure it.
QString wrongSizeText(QSize size);

// Ends the command with "name : what" and the bad-input status.
[[noreturn]] void refuseInput(const QString &path, const QString &what);

// The content of an input file, or of standard input for "-". Beyond maxBytes nothing more is
// read: tooBig is set and size gives the file's size (-1 for standard input).
struct InputBytes {
    QByteArray data;
    bool tooBig = false;
    qint64 size = -1;
};
InputBytes readInput(const QString &path, qint64 maxBytes);

// The frames of a .bin file of 1 to 67 frames.
FrameFile readFrameInput(const QString &path);

// The frames of a .bin file already read.
FrameFile framesOfInput(const QString &path, const InputBytes &input);

// Frame number (from 0) of a file read from path, refused when the file holds fewer.
Frame frameOf(const FrameFile &file, int number, const QString &path);
// Refuses frame number of a file read from path when the file holds fewer.
void refuseMissingFrame(const FrameFile &file, int number, const QString &path);

// The picture sizes an input may have: the display's only, or any size up to the core's limits
// (for a preparation to bring to the display), with transparency kept, or with the pictures of
// an animation over white, as the display's size shows them (for a preparation that turns a
// picture and keeps its size).
enum class PictureSizes { Display, Any, Turned };

// The picture sizes a preparation takes.
PictureSizes picturesSizesFor(const Preparation &preparation);

// How far a picture may be shrunk while it is decoded for the preparation.
Shrinking preparationShrinking(const Preparation &preparation);

// The pictures of a BMP, PNG or JPEG picture (one) or of an animated GIF (each of its pictures,
// at most MaxAnimationFrames of them), from an input read with at least the limit of its sizes
// (MaxPictureFileBytes for Display, MaxAnyPictureFileBytes for the others); a longer input is
// refused. A JPEG is shrunk while it is decoded as far as shrinking allows.
QList<QImage> picturesOfInput(const QString &path, const InputBytes &input, PictureSizes sizes,
                              const Shrinking &shrinking = {});

// True when the input is a picture (BMP, PNG, JPEG or GIF) that the preparation resizes: its
// frames are then made while it is decoded, which never holds a still picture whole, nor more
// than one picture of an animation.
bool preparedWhileDecoded(const InputBytes &input, const Preparation &preparation);

// Each picture of such an animated GIF, handed to take as soon as it is decoded; refused as
// picturesOfInput would.
void readAnimationInput(const QString &path, const InputBytes &input,
                        const std::function<void(const QImage &)> &take);

// Decodes such a still picture into rows, made for the same preparation, refusing it as
// picturesOfInput would.
void prepareWhileDecoding(const QString &path, const InputBytes &input, const Preparation &preparation,
                          PreparedRows &rows);

// True when the input is read as frames: content that is no picture (BMP, PNG, JPEG or GIF), or
// a file named *.bin of a valid .bin size, whatever its first bytes happen to be.
bool readsAsFrames(const QString &path, const InputBytes &input);
