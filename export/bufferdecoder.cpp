/*
 * Generates the C decoder that firmware compiles beside the packed tables, by filling a template
 * with the tables' name, the frame size and the two starting distances. The generated draw
 * function reads a frame's two-byte start, then follows its codes until the buffer is full or an
 * End code comes. Between frames the only state is the buffer itself; the two distances start
 * afresh at each call. The codes it reads are those packFramesForBuffer writes and walkCodes also
 * follows, so a change to the coding has to be made in all three.
 */
#include "export/bufferdecoder.h"

#include "export/bufferpacking.h"
#include "export/firmwaretext.h"

// frameBytes must be the size the frames were packed at: it sets where a backwards frame begins
// and how positions are counted. The lengths of a frame's codes must not add up to more, since
// left is unsigned and has to reach exactly zero unless an End code comes first. For example, at
// position 20 the bytes 0xE4 0x00 0x10 copy 5 bytes from position 16, and the last distance
// becomes 16 - 20 = -4. The fifth byte copied is the one just written at 20, so the copy loops
// must go byte by byte.
QString cBufferDecoder(const QString &name, int frameBytes)
{
    // The C loops test their count after the first byte, so a count of 0 would wrap and write 256
    // bytes. It cannot occur: control 0 returns before the Literal branch, and the other lengths
    // have 1 added. In a start, 0x8005 means backwards with codes at offset 5.
    return filledTemplate(QStringLiteral(R"(
/* Draws frame index into buffer (@BYTES@ bytes) over the frame drawn before it: draw the frames
   in order, the first into a buffer of any content. Past the last frame, nothing changes.
   Each code writes bytes as they are, keeps them, or copies them from elsewhere in the buffer,
   forwards or, for a frame whose start has its top bit set, from the last byte backwards. A frame
   may replay the codes of an earlier one (0x3F and their offset), then its own codes hold only
   the bytes that their Literals write. */
/* The loops that write a code's bytes, forwards and backwards, as functions of their own so that
   each keeps its pointers in registers (on an AVR, 11 cycles a byte from flash, not 14). */
unsigned char *@NAME@_from_flash(unsigned char *to, const unsigned char *from, unsigned char count);
unsigned char *@NAME@_from_flash_back(unsigned char *to, const unsigned char *from, unsigned char count);
unsigned char *@NAME@_from_buffer(unsigned char *to, const unsigned char *from, unsigned char count);
unsigned char *@NAME@_from_buffer_back(unsigned char *to, const unsigned char *from, unsigned char count);
unsigned char *@NAME@_from_flash(unsigned char *to, const unsigned char *from, unsigned char count)
{
	do
		*to++ = @NAME@_READ(from++);
	while (--count != 0);
	return to;
}
unsigned char *@NAME@_from_flash_back(unsigned char *to, const unsigned char *from, unsigned char count)
{
	do
		*--to = @NAME@_READ(from++);
	while (--count != 0);
	return to;
}
unsigned char *@NAME@_from_buffer(unsigned char *to, const unsigned char *from, unsigned char count)
{
	do
		*to++ = *from++;
	while (--count != 0);
	return to;
}
unsigned char *@NAME@_from_buffer_back(unsigned char *to, const unsigned char *from, unsigned char count)
{
	do
		*--to = *--from;
	while (--count != 0);
	return to;
}

void @NAME@_draw(unsigned char *buffer, unsigned index)
{
	const unsigned char *code;
	const unsigned char *literal = 0;
	const unsigned char *bytes;
	unsigned char *to;
	unsigned start, left = @BYTES@;
	int last = @FIRSTLAST@, before = @FIRSTBEFORE@, swap;
	unsigned char control, count, back;
	if (index >= @NAME@_count)
		return;
	start = (unsigned)@NAME@_READ(@NAME@_starts + 2 * index) << 8 | @NAME@_READ(@NAME@_starts + 2 * index + 1);
	/* Forwards, to points at the next byte; backwards, just past it. */
	back = (start & 0x8000u) != 0;
	to = back ? buffer + @BYTES@ : buffer;
	code = @NAME@_buffered + (start & 0x7FFFu);
	if (@NAME@_READ(code) == 0x3F) {
		literal = code + 3;
		code = @NAME@_buffered + ((unsigned)@NAME@_READ(code + 1) << 8 | @NAME@_READ(code + 2));
	}
	while (left != 0) {
		control = @NAME@_READ(code);
		++code;
		if (control == 0)
			return;
		if (control < 0x40) {
			/* Literal: control bytes as they are, after the code or, replayed, the frame's own. */
			left -= control;
			bytes = code;
			code += control;
			if (literal) {
				bytes = literal;
				literal += control;
			}
			to = back ? @NAME@_from_flash_back(to, bytes, control) : @NAME@_from_flash(to, bytes, control);
			continue;
		}
		if ((control & 0xC0) == 0x80) {
			/* Skip: bytes the frame before left. */
			count = (unsigned char)((control & 0x3F) + 1);
			left -= count;
			to = back ? to - count : to + count;
			continue;
		}
		if ((control & 0xC0) == 0x40) {
			/* Copy at the last distance. */
			count = (unsigned char)((control & 0x3F) + 1);
		} else {
			count = (unsigned char)((control & 0x1F) + 1);
			if ((control & 0xE0) == 0xE0) {
				/* Copy from a position given: its distance becomes the last. */
				before = last;
				last = (int)((unsigned)@NAME@_READ(code) << 8 | @NAME@_READ(code + 1)) - (int)(@BYTES@ - left);
				code += 2;
			} else {
				/* Copy at the distance before the last, which becomes the last. */
				swap = before;
				before = last;
				last = swap;
			}
		}
		left -= count;
		to = back ? @NAME@_from_buffer_back(to, to - last, count) : @NAME@_from_buffer(to, to + last, count);
	}
}
)"),
                          // The decoder starts from the distances the coder assumes.
                          {{QStringLiteral("NAME"), name},
                           {QStringLiteral("BYTES"), QString::number(frameBytes)},
                           {QStringLiteral("FIRSTLAST"), QString::number(BufferCode::FirstLast)},
                           {QStringLiteral("FIRSTBEFORE"), QString::number(BufferCode::FirstBefore)}});
}
