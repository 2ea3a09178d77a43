#pragma once

#include "frames/frame.h"

#include <QList>
#include <QPoint>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// How a panel keeps its pixels in memory: the one place that knows where a pixel lives on any
// panel. A frame's bytes follow the profile; the window's own 122 x 32 layout is the default.
struct PanelProfile {
    // What one byte covers: 8 pixels of one column (pages) or 8 pixels of one row.
    enum class Unit { Column8, Row8 };
    // The three levels the frame's bytes are nested in, the outermost first.
    enum class Level { Controller, Band, Column };
    using Order = std::array<Level, 3>;

    QString name;        // as users type it; empty for a panel described on the command line
    QString description; // one line for `ombrix-convert panels`
    QString source;      // where the facts come from
    int width = FrameGeometry::Width;
    int height = FrameGeometry::Height;
    Unit unit = Unit::Column8;
    int topBit = 0; // the bit (0 or 7) that holds the top pixel of a column8 byte, the leftmost of a row8 one
    int controllers = 2; // each drives width / controllers contiguous columns
    Order order{Level::Controller, Level::Band, Level::Column};
    int lineBytes = 0;    // bytes of one band line of one controller, padding included; 0 = unpadded
    int columnOffset = 0; // the module's first visible column, which the firmware adds to its addresses
    bool setIsLit = true; // whether a set bit is a lit (dark) pixel or an unlit one

    // Derived sizes.
    int controllerColumns() const { return width / controllers; }
    int bands() const { return unit == Unit::Column8 ? (height + 7) / 8 : height; }
    int naturalLineBytes() const
    {
        return unit == Unit::Column8 ? controllerColumns() : (controllerColumns() + 7) / 8;
    }
    int bandLineBytes() const { return lineBytes > 0 ? lineBytes : naturalLineBytes(); }
    int frameBytes() const { return controllers * bands() * bandLineBytes(); }

    // The same memory layout (the name, description and source are left out).
    bool sameLayout(const PanelProfile &other) const;
};

// Where one byte of a panel's frame belongs, in the panel's own words.
struct PanelPlace {
    int controller;
    int band;   // page (column8) or pixel row (row8)
    int column; // byte within the band line of its controller, padding included
    friend bool operator==(const PanelPlace &, const PanelPlace &) = default;
};

// Byte and mask of pixel (x, y), which must lie on the panel.
PixelAddress pixelAddress(const PanelProfile &profile, int x, int y);
// The pixel an address holds, or nothing for a padding byte or bit: the inverse of pixelAddress.
std::optional<QPoint> pixelAt(const PanelProfile &profile, PixelAddress address);
// Controller, band and column of a byte of the frame, 0 to frameBytes() - 1.
PanelPlace panelPlace(const PanelProfile &profile, int byte);
// The byte at a place: the inverse of panelPlace.
int panelByte(const PanelProfile &profile, PanelPlace place);

// The built-in panels, the default first, and their aliases.
const QList<PanelProfile> &builtinPanels();
const PanelProfile &defaultPanel();
// A built-in panel by name or alias, or a panel described as in the manual:
// "WIDTHxHEIGHT[,key=value...]" or "NAME,key=value...". On failure, nothing and why.
struct PanelLookup {
    std::optional<PanelProfile> profile;
    QString error;
};
PanelLookup findPanel(const QString &text);
// The built-in panels whose frame size divides a file of size bytes into at most maxFrames frames.
QStringList panelsFitting(qint64 size, int maxFrames = FrameGeometry::MaxFrames);
// The description that findPanel reads back into the same layout.
QString describePanel(const PanelProfile &profile);
