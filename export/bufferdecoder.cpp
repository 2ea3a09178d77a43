#include "export/bufferdecoder.h"

#include "export/bufferpacking.h"
#include "export/firmwaretext.h"

QString cBufferDecoder(const QString &name, int frameBytes)
{
    return filledTemplate(QStringLiteral(R"(
/* Draws frame index into buffer (@BYTES@ bytes) over the frame drawn before it: draw the frames
   in order, the first into a buffer of any content. Past the last frame, nothing changes.
   Each code writes bytes as they are, keeps them, or copies them from elsewhere in the buffer,
   forwards or, for a frame whose start has its top bit set, from the last byte backwards. */
void @NAME@_draw(unsigned char *buffer, unsigned index)
{
	const unsigned char *code;
	unsigned char *to;
	const unsigned char *from;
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
	while (left != 0) {
		control = @NAME@_READ(code);
		++code;
		if (control == 0)
			return;
		if (control < 0x40) {
			/* Literal: control bytes as they are. */
			left -= control;
			if (back)
				do
					*--to = @NAME@_READ(code++);
				while (--control != 0);
			else
				do
					*to++ = @NAME@_READ(code++);
				while (--control != 0);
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
		if (back) {
			from = to - last;
			do
				*--to = *--from;
			while (--count != 0);
		} else {
			from = to + last;
			do
				*to++ = *from++;
			while (--count != 0);
		}
	}
}
)"),
                          // The decoder starts from the distances the coder assumes.
                          {{QStringLiteral("NAME"), name},
                           {QStringLiteral("BYTES"), QString::number(frameBytes)},
                           {QStringLiteral("FIRSTLAST"), QString::number(BufferCode::FirstLast)},
                           {QStringLiteral("FIRSTBEFORE"), QString::number(BufferCode::FirstBefore)}});
}
