#pragma once

#include "frames/frame.h"
#include "frames/panelprofile.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <array>
#include <cstdint>

// The packed coding of frames, made for firmware that has less RAM than a frame: a decoder reads
// the codes from program memory and hands each byte to the panel as it goes, keeping nothing.
//
// Every frame is a sequence of codes ended by End; the frames' codes lie back to back in one
// table. A code is one control byte, whose two top bits say what it does and whose six low bits
// give a count:
//   00nnnnnn  n = 0: End of the frame; n = 1..63: Literal, the next n bytes are handed as they are
//   01nnnnnn  Run: the next byte is handed n + 2 times (2..65)
//   10nnnnnn  Skip: n + 1 bytes (1..64) that the panel keeps from the frame drawn before
//   11nnnnnn  Copy: two bytes follow, an offset into the table (high byte first); the n + 3 bytes
//             (3..66) found there are handed as they are. They lie wholly within the table.
// Decoding a frame hands exactly its bytes (488 in the window's layout), in the frame's stored order. After
// the last frame, an End where a frame would begin marks the rest of the table as strips: bytes that Copies
// read and nothing decodes, stored for frames that show a page moving sideways (a pan, a scroll), so that
// each of its rows is a piece of one strip.
namespace PackedCode {
inline constexpr std::uint8_t End = 0x00;
inline constexpr std::uint8_t Run = 0x40;
inline constexpr std::uint8_t Skip = 0x80;
inline constexpr std::uint8_t Copy = 0xC0;
inline constexpr std::uint8_t KindMask = 0xC0;
inline constexpr std::uint8_t CountMask = 0x3F;
inline constexpr int MaxLiteral = 63;
inline constexpr int MinRun = 2, MaxRun = 65;
inline constexpr int MinSkip = 1, MaxSkip = 64;
inline constexpr int MinCopy = 3, MaxCopy = 66;
} // namespace PackedCode

// A panel's stored order as the coder and the decoders walk it: the frame's bytes are lines that
// the panel writes byte after byte, and the place of each byte is named by three levels
// (controller, band, column), nested in the panel's order, the outermost first.
struct PackingLayout {
    using Level = PanelProfile::Level;
    // A run of bytes of the stored order that lie side by side on the panel, left to right.
    struct Piece {
        int start = 0;
        int length = 0;
        friend bool operator==(const Piece &, const Piece &) = default;
    };

    std::array<Level, 3> order{Level::Controller, Level::Band, Level::Column};
    std::array<int, 3> sizes{2, FrameGeometry::HalfBytes / FrameGeometry::HalfWidth,
                             FrameGeometry::HalfWidth}; // of each level, in that order
    // Each band across the panel as its pieces, left to right: where the strip search reads what
    // moves sideways. None when the stored order keeps no two neighbours of a band together.
    QList<QList<Piece>> bands;
    // Whether the strip search leaves out the ends of a band that no frame changes (a margin, a
    // border), so that the part between can move. Off in the window's layout, whose texts stay
    // as they have always been.
    bool fixedEdges = false;

    int frameBytes() const { return sizes[0] * sizes[1] * sizes[2]; }
    int lineBytes() const { return sizes[2]; }
    // Whether the decoders' walk, which counts each level within a byte, reaches every place.
    bool fitsDecoders() const
    {
        return std::all_of(sizes.cbegin(), sizes.cend(), [](int size) { return size <= 255; });
    }

    // The window's 122 x 32 layout: two controllers, four pages each, 61 columns a page.
    static PackingLayout standard();
};

// The layout of a panel's frames.
PackingLayout packingLayout(const PanelProfile &profile);

// How frames are coded. Runs: each frame by itself, so any frame can be drawn at any time.
// Delta: each frame after the first may also keep what the frame before it left on the panel
// (Skip), so the frames must be drawn in order, starting from the first. Buffer: the coding of
// bufferpacking.h, for firmware that draws into a frame buffer in RAM, in order too.
enum class PackingMode { Runs, Delta, Buffer };

// Frames coded: the table, and where each frame's codes begin in it.
struct PackedFrames {
    QByteArray table;
    QList<int> starts;
};

// Codes the frames, each as short as the codes allow (an optimal choice among literals, runs,
// copies from the table already written and from the strips and, in Delta, skips), with the
// strips of the pages that move sideways when they make the table shorter.
PackedFrames packFrames(const QList<Frame> &frames, PackingMode mode);
// The same for frames of any layout, each layout.frameBytes() long.
PackedFrames packFrames(const QList<QByteArray> &frames, const PackingLayout &layout, PackingMode mode);

// What a Copy's offset and a frame's start reach: a longer table cannot be written.
inline constexpr qsizetype MaxPackedTable = 0x10000;

// Why a table could not be read back into frames.
enum class UnpackError {
    None,
    Empty,            // no code at all
    CutShort,         // the table ends inside a code or before a frame's End
    TooManyBytes,     // a code hands more bytes than are left of the frame's
    TooFewBytes,      // End before the frame's bytes
    SkipWithoutFrame, // Skip in the first frame, which has no frame before it
    CopyOutOfRange,   // a Copy's source does not lie wholly within the table
    TooManyFrames,    // more frames than a .bin file holds
    StartOutOfRange,  // a frame's start lies outside the table
};

// Where reading stopped: the offset of the code in the table and the frame it belongs to.
struct UnpackResult {
    UnpackError error = UnpackError::None;
    qsizetype offset = 0;
    int frame = 0;
};

// Reads every frame of a table, in order, as the target's decoder would draw them. *out changes
// only on success.
UnpackResult unpackFrames(const QByteArray &table, QList<Frame> *out);
// The same for frames of frameBytes bytes.
UnpackResult unpackFrames(const QByteArray &table, int frameBytes, QList<QByteArray> *out);

// Reads the frames of frameBytes bytes as the target's decoder draws them from the table and the
// frames' starts: frame n from starts[n], over frame n - 1, whatever order the starts lie in.
// *out changes only on success.
UnpackResult unpackFramesAt(const QByteArray &table, int frameBytes, const QList<int> &starts,
                            QList<QByteArray> *out);
