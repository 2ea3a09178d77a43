#pragma once

#include "text/glyphtable.h"

#include <QString>

// The routines a glyph table's text carries, for tables called after name.

// C (C99, no library): NAME_width(text), the width in pixels of UTF-8 text, and
// NAME_text(frame, x, y, text), which ORs it into a 488-byte frame with its top-left corner at
// any pixel, cut at the display's edges, each "\n" starting a line under the first; NAME_text_P
// and NAME_width_P for text in flash. The routines that do the work are shared by every font's
// text, one copy in the firmware however many fonts it links.
QString cGlyphRoutines(const QString &name);

// The header of a glyph table's C text: its constants, tables and routines.
QString glyphTableHeader(const QString &name, const GlyphTable &table);

// PIC 14-bit cores: NAME_char hands one page of a character's glyph to NAME_put.
QString assemblerGlyphRoutine(const QString &name);
