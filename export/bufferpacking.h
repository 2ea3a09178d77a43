#pragma once

#include "export/framepacking.h"

#include <QByteArray>
#include <QList>

#include <cstdint>

// The packed coding for firmware that keeps a frame buffer in RAM: the decoder draws each frame
// into the buffer over the frame before it, and may copy bytes from anywhere in the buffer, so a
// shape that moves is a copy of itself from its old place and what stays is kept for free.
//
// The frames are drawn in order, the first into a buffer of any content; each frame's codes are
// walked forwards (byte 0 first) or backwards (the last byte first), whichever codes it shorter
// (a replayed frame goes the way of the frame it replays), so that a shape moving either way is copied from bytes not yet overwritten. Its direction is
// the top bit of its start; positions in the codes are counted in the frame's direction. A Copy
// takes its bytes one after the other from the buffer as it holds them at that moment: a source
// before the position written reads what this frame wrote there (a Copy from the position just
// before repeats one byte), one after it what the frame before left. Its source is named by its
// distance from the position written, and the decoder keeps the last two distances, since the
// lines of a frame that moves all move alike. A code is one control byte and what follows it:
//   00000000  End: the rest of the frame is kept
//   00nnnnnn  n = 1..62: Literal, the next n bytes are written as they are
//   00111111  hhhhhhhh llllllll  Replay (only as a frame's first code): the frame's codes are those
//             found at offset h * 256 + l of the table, the codes of an earlier frame, and its own
//             codes are only the bytes of their Literals, one after the other. A shape that moves
//             alike frame after frame (a pan, a scroll) costs its new bytes and these three.
//   01nnnnnn  Copy n + 1 bytes (1..64) at the last distance
//   10nnnnnn  Skip: n + 1 bytes (1..64) are kept
//   110nnnnn  Copy n + 1 bytes (1..32) at the distance before the last, which becomes the last
//   111nnnnn hhhhhhhh llllllll  Copy n + 1 bytes (1..32) from position h * 256 + l, whose
//             distance becomes the last, the last the one before
// The coder keeps each frame's decoding within the cost of copying it byte by byte where it can:
// it weighs the cycles a code costs an 8-bit decoder against its bytes.
// Each frame starts with the last distance -1 (a repeat) and the one before 0 (a skip). Its codes
// end with End or when every byte of the frame is written or kept.
namespace BufferCode {
inline constexpr std::uint8_t End = 0x00;
inline constexpr std::uint8_t Again = 0x40; // at the last distance
inline constexpr std::uint8_t Skip = 0x80;
inline constexpr std::uint8_t Before = 0xC0; // at the distance before the last
inline constexpr std::uint8_t From = 0xE0;   // from a position given
inline constexpr std::uint8_t Replay = 0x3F; // the codes of an earlier frame
inline constexpr int MaxLiteral = 62;
inline constexpr int MaxSkip = 64;
inline constexpr int MaxAgain = 64;
inline constexpr int MaxBefore = 32;
inline constexpr int MaxFrom = 32;
inline constexpr int FirstLast = -1, FirstBefore = 0;
inline constexpr int MaxFrameBytes = 4096;
inline constexpr int Backwards = 0x8000; // the top bit of a start
inline constexpr qsizetype MaxTable = 0x8000;
} // namespace BufferCode

// Codes the frames, each as short as the codes allow in the shorter of its two directions, or as
// a Replay of an earlier frame's codes where that is shorter, within the cycles of its copy loop
// where it can be. starts holds each frame's offset, the top bit set for a frame walked
// backwards. Frames of more than MaxFrameBytes, or a table past MaxTable, cannot be coded:
// nothing comes back.
PackedFrames packFramesForBuffer(const QList<QByteArray> &frames);

// Draws frame index of a coded table into buffer (frameBytes long), as the target's decoder does.
// Past the table, or at a code that would write out of the buffer, it stops: UnpackError says why
// (CopyOutOfRange: a copy from outside the buffer, StartOutOfRange: a Replay of codes that are not
// an earlier frame's), and *stoppedAt, if given, where in the table.
UnpackError drawBufferFrame(const PackedFrames &packed, int index, QByteArray &buffer,
                            qsizetype *stoppedAt = nullptr);

// Reads every frame of a coded table, in order, from a buffer of zeros: where it stopped, if it
// did. *out changes only on success.
UnpackResult unpackBufferFrames(const PackedFrames &packed, int frameBytes, QList<QByteArray> *out);
