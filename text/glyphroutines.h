#pragma once

#include "text/glyphtable.h"

#include <QString>

#include <optional>

// The routines a glyph table's text carries, for tables called after name.

// C (C99, no library): NAME_width(text), the width in pixels of UTF-8 text, and
// NAME_text(frame, x, y, text), which ORs it into a 488-byte frame with its top-left corner at
// any pixel, cut at the display's edges, each "\n" starting a line under the first; NAME_text_P
// and NAME_width_P for text in flash. The routines that do the work are shared by every font's
// text, one copy in the firmware however many fonts it links.
// On another panel than 122 x 32 (onPanel), the text's NAME_WIDTH, NAME_HEIGHT, NAME_FRAME_BYTES
// and NAME_BYTE(x, y) give the frame, and every glyph byte goes where NAME_BYTE says.
QString cGlyphRoutines(const QString &name, bool onPanel = false);

// The header of a glyph table's C text: its constants, tables and routines, for the panel given
// or the 122 x 32 one.
QString glyphTableHeader(const QString &name, const GlyphTable &table,
                         const std::optional<PanelProfile> &panel = std::nullopt);

// PIC 14-bit cores: NAME_char hands one page of a character's glyph to NAME_put.
QString assemblerGlyphRoutine(const QString &name);
