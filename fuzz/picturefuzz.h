#pragma once

#include "frames/picturefile.h"

#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>

// The fuzzer's input with its first bytes overwritten by magic, so that every run reaches the
// decoder of one format rather than the format check.
QByteArray withMagic(const std::uint8_t *data, std::size_t size, const QByteArray &magic);

// Reads input with the picture readers, of the display's size and of any size, and checks what
// each promises about the result.
void checkPictureReader(const QByteArray &input, const QByteArray &format);

// Reads a JPEG input at the display's size, at any size and shrunk by each factor, and checks
// what each promises about the result.
void checkJpegReader(const QByteArray &input);

// Brings an accepted picture of any size to the display while it is decoded (shrunk as shrinking
// says), filled, turned and flipped: it must be accepted row by row as it was whole.
void checkStreamedPicture(const QByteArray &input, const Shrinking &shrinking = {});

// Checks what every accepted picture promises: 122 x 32, opaque, and a frame that survives it.
void checkFramePicture(const QImage &picture);
