#pragma once

#include <QString>

// The C decoder of a text packed for a frame buffer (bufferpacking.h), for tables called after
// name: NAME_draw(buffer, index) draws frame index into the firmware's buffer of frameBytes
// bytes over the frame drawn before it (C99, no library, no allocation; reads the tables through
// NAME_READ). A frame number from NAME_count on draws nothing.
QString cBufferDecoder(const QString &name, int frameBytes);
