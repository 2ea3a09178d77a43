#pragma once

#include "export/bitmaplayouts.h"

#include <QList>
#include <QString>

#include <optional>

// The display libraries' bitmap formats an export writes: each a layout of the frame's bytes
// with the header the library's call expects beside them (width, height, format).
enum class BitmapFormat {
    AdafruitGfx, // C arrays for drawBitmap: rows, the leftmost pixel in bit 7
    Xbm,         // an XBM file, for drawXBitmap and drawXBMP: rows, the leftmost pixel in bit 0
    MicroPython, // a module of frame buffers for framebuf.FrameBuffer
    Lvgl,        // 1-bit image descriptors for LVGL
};

// The three monochrome formats of MicroPython's framebuf, named as the module names them.
enum class FramebufFormat {
    MonoVlsb, // pages of 8 rows, the top row in bit 0
    MonoHlsb, // rows, the leftmost pixel in bit 7
    MonoHmsb, // rows, the leftmost pixel in bit 0
};

// The descriptor layouts of LVGL's major versions.
enum class LvglVersion { V8, V9 };

// The name of a format on the command line ("adafruit-gfx", "xbm", "micropython", "lvgl"),
// and the format a name gives, case aside.
QString bitmapFormatName(BitmapFormat format);
std::optional<BitmapFormat> bitmapFormatNamed(const QString &name);

struct BitmapExport {
    BitmapFormat format = BitmapFormat::AdafruitGfx;
    QString name;              // the tables' name, an identifier
    QList<MonoPicture> frames; // one or more, all of one size
    FramebufFormat framebuf = FramebufFormat::MonoVlsb;
    LvglVersion lvgl = LvglVersion::V9;
    int bytesPerLine = 16;
};

// The text of frames in a library's format: ASCII, for every editor and compiler.
QString bitmapFormatText(const BitmapExport &request);

// Whether a format's text has a C header that other sources include: the arrays for drawBitmap
// and LVGL's descriptors are defined once, in the text compiled as a source of its own. An XBM
// file has none, being included as it is (its table is static), nor has a MicroPython module.
bool bitmapFormatHasHeader(BitmapFormat format);

// The header of a format that has one: include guards, the constants of the text and, inside
// extern "C" for C++, what it defines. ASCII, as the text.
QString bitmapFormatHeader(const BitmapExport &request);
