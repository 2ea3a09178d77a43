#pragma once

#include "export/framepacking.h"

#include <QString>

// The decoders that packed export texts carry, in each language, for tables called after name.
// Both read the codes of a frame from the target's program memory and hand its bytes to the
// firmware's NAME_put and NAME_skip as they go, holding no frame in RAM.

// NAME_put, NAME_skip declared, NAME_draw defined (C99, no library, no allocation); a frame
// number from NAME_COUNT on draws nothing.
QString cPackedDecoder(const QString &name);

// The same for a panel named by its layout: NAME_put and NAME_place declared, NAME_place
// called before a byte wherever it does not follow the one before (at the start of each line of
// the layout, and after bytes kept) with its controller, band and column.
QString cPlacedDecoder(const QString &name, const PackingLayout &layout);

// NAME_draw for 14-bit PIC cores: the frame number in W.
QString assemblerPackedDecoder(const QString &name);

// Program words of assemblerPackedDecoder(), as gpasm assembles it.
int assemblerPackedDecoderWords();

// The same for a panel named by its layout, whose walk tells NAME_place, as cPlacedDecoder does;
// it reads the place from the RAM bytes NAME_controller, NAME_band and NAME_column.
QString assemblerPlacedDecoder(const QString &name, const PackingLayout &layout);
int assemblerPlacedDecoderWords();
