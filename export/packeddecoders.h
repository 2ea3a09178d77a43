#pragma once

#include <QString>

// The decoders that packed export texts carry, in each language, for tables called after name.
// Both read the codes of a frame from the target's program memory and hand its bytes to the
// firmware's NAME_put and NAME_skip as they go, holding no frame in RAM.

// NAME_put, NAME_skip declared, NAME_draw defined (C99, no library, no allocation); a frame
// number from NAME_COUNT on draws nothing.
QString cPackedDecoder(const QString &name);

// NAME_draw for 14-bit PIC cores: the frame number in W.
QString assemblerPackedDecoder(const QString &name);

// Program words of assemblerPackedDecoder(), as gpasm assembles it.
int assemblerPackedDecoderWords();
