#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Feeds the picture reader with input that starts with magic, so that every run reaches the
// decoder of one format, and checks what the reader promises about the result.
void fuzzPicture(const std::uint8_t *data, std::size_t size, const QByteArray &magic,
                 const QByteArray &format);
