#pragma once

#include "export/framesexport.h"

// The C text of frames packed for a frame buffer: the banner with the sizes before and after
// packing, the flash macros, the codes (NAME_buffered), the frames' starts and count (and
// delays), and NAME_draw(buffer, index). The sizes alone, and no text, for frames the coding
// cannot take (a table past what a start reaches). Frames of another panel are coded in its
// layout. The header is left to the caller.
FramesExportText bufferFramesExportText(const FramesExport &request);

// The table start of those codes, "$n" standing for their size.
QString bufferTableStart(const QString &name);
