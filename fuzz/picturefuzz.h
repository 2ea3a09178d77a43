#pragma once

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

// Checks what every accepted picture promises: 122 x 32, opaque, and a frame that survives it.
void checkFramePicture(const QImage &picture);
