#pragma once

#include "frames/frame.h"

#include <QByteArray>
#include <QList>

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
// Decoding a frame hands exactly 488 bytes, in the frame's stored order. After the last frame,
// an End where a frame would begin marks the rest of the table as strips: bytes that Copies read
// and nothing decodes, stored for frames that show a page moving sideways (a pan, a scroll), so
// that each of its rows is a piece of one strip.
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

// How frames are coded. Runs: each frame by itself, so any frame can be drawn at any time.
// Delta: each frame after the first may also keep what the frame before it left on the panel
// (Skip), so the frames must be drawn in order, starting from the first.
enum class PackingMode { Runs, Delta };

// Frames coded: the table, and where each frame's codes begin in it.
struct PackedFrames {
    QByteArray table;
    QList<int> starts;
};

// Codes the frames, each as short as the codes allow (an optimal choice among literals, runs,
// copies from the table already written and from the strips and, in Delta, skips), with the
// strips of the pages that move sideways when they make the table shorter.
PackedFrames packFrames(const QList<Frame> &frames, PackingMode mode);

// Why a table could not be read back into frames.
enum class UnpackError {
    None,
    Empty,            // no code at all
    CutShort,         // the table ends inside a code or before a frame's End
    TooManyBytes,     // a code hands more bytes than are left of the frame's 488
    TooFewBytes,      // End before 488 bytes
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

// Reads the frames as the target's decoder draws them from the table and the frames' starts:
// frame n from starts[n], over frame n - 1, whatever order the starts lie in. *out changes only
// on success.
UnpackResult unpackFramesAt(const QByteArray &table, const QList<int> &starts, QList<Frame> *out);
