#!/usr/bin/env python3
"""Cycles of the packed export's PIC decoder, read from a gpsim log of tests/pic/wrapper.asm.

usage: piccycles.py gpsim.log EXPECTED.bin [LABEL [WIDTH OFFSET]]

Rebuilds each frame from the logged writes (PORTB a put, PORTC a skip of W bytes, between the
markers H'7F' and H'7E' that the wrapper writes around each call of image_draw), checks it
against EXPECTED.bin, and prints the cycles of the calls, their call and return included:
average and worst frame, per frame byte and per byte handed to the panel. Exit status 0 when
every frame came out whole and the bank bits and PCLATH came back (PORTD = H'FF').

With WIDTH and OFFSET, the text is a panel's, whose decoder tells image_place where bytes go:
PORTC then carries the page-addressed commands that tests/pic/sh1106place.asm writes (B0 + page,
10 + the column's high four bits, its low four bits, the column OFFSET columns on), a frame is
WIDTH bytes a page, and the frame is compared once it is drawn.
"""
import re, sys
F = 488
HEAD = re.compile(r'^0x([0-9A-Fa-f]+) \S+ 0x[0-9A-Fa-f]+ 0x[0-9A-Fa-f]+ ')
WROTE = re.compile(r'^\s*Wrote: 0x([0-9A-Fa-f]+) to \S+\(0x([0-9A-Fa-f]+)\)')
PORTB, PORTC, PORTD, MARK0, MARK1 = 0x06, 0x07, 0x08, 0x7F, 0x7E

def events(path):
    """(cycle, address, value) for each logged register write, in order."""
    cyc = None
    for line in open(path, errors='replace'):
        m = HEAD.match(line)
        if m:
            cyc = int(m.group(1), 16); continue
        m = WROTE.match(line)
        if m and cyc is not None:
            yield cyc, int(m.group(2), 16), int(m.group(1), 16)

def main():
    log, exp = sys.argv[1:3]
    global F
    label = sys.argv[3] if len(sys.argv) > 3 else exp
    width, offset = (int(sys.argv[4]), int(sys.argv[5])) if len(sys.argv) > 5 else (None, 0)
    data = open(exp, 'rb').read()
    if width:
        F = width * 8
    page = column = 0
    frames = [data[i:i + F] for i in range(0, len(data), F)]
    errors = []
    panel = None; pos = None; cur = None; t0 = 0; handed = 0
    stats = []          # (frame, cycles, handed bytes)
    final = None
    oor_seen = False
    for cyc, addr, val in events(log):
        if addr == MARK0:
            if cur is not None:
                errors.append(f'frame {cur}: no end marker')
            cur, t0, pos, handed = val, cyc, 0, 0
        elif addr == MARK1 and cur is not None and cur >= len(frames):
            if pos:     # frame number past the last: must draw nothing
                errors.append(f'frame {cur} (past the last) handed or skipped {pos} bytes')
            oor_seen = True
            cur = None
        elif addr == MARK1 and cur is not None:
            if cur != len(stats):
                errors.append(f'frame {cur} drawn out of order')
            if pos != F and not width:
                errors.append(f'frame {cur}: {pos} bytes handed/skipped, want {F}')
            elif panel is None or bytes(panel) != frames[cur]:
                bad = [i for i in range(F) if panel is None or panel[i] != frames[cur][i]]
                errors.append(f'frame {cur}: {len(bad)} bytes differ, first at {bad[:5]}')
            stats.append((cur, cyc - t0 - 1, handed))
            cur = None
        elif addr == PORTB and cur is not None:
            if panel is None:
                panel = bytearray(F)        # first frame: nothing to keep yet
            if pos >= F:
                errors.append(f'frame {cur}: put past byte {F}'); continue
            panel[pos] = val; pos += 1; handed += 1; column += 1
        elif addr == PORTC and cur is not None and width:
            if val & 0xF0 == 0xB0: page = val & 7
            elif val & 0xF0 == 0x10: column = (column & 0x0F) | (val & 0x0F) << 4
            elif val & 0xF0 == 0x00: column = (column & 0xF0) | val
            else: errors.append(f'frame {cur}: command {val:#x}')
            pos = page * width + column - offset
        elif addr == PORTC and cur is not None:
            if not 1 <= val <= 255:
                errors.append(f'frame {cur}: skip count {val}')
            if len(stats) == 0 and cur < len(frames):
                errors.append(f'frame {cur}: skip in the first frame drawn')
            pos += val
            if pos > F:
                errors.append(f'frame {cur}: skip past byte {F}')
        elif addr == PORTD:
            final = val
    if len(stats) != len(frames):
        errors.append(f'{len(stats)} frames drawn, want {len(frames)}')
    if not oor_seen and len(frames) < 256:
        errors.append('no call with a frame number past the last')
    if final != 0xFF:
        errors.append('bank bits or PCLATH not given back (PORTD = %s)' %
                      ('none' if final is None else hex(final)))
    if stats:
        tot = sum(s[1] for s in stats); th = sum(s[2] for s in stats)
        worst = max(stats, key=lambda s: s[1])
        worst_h = max((s for s in stats if s[2]), key=lambda s: s[1] / s[2])
        print(f'{label}: {len(stats)} frames, {tot} cycles, handed {th} of {F*len(stats)} bytes')
        print(f'  cycles per frame byte:  avg {tot/(F*len(stats)):.2f}, worst frame {worst[0]}: {worst[1]/F:.2f} ({worst[1]} cycles)')
        print(f'  cycles per handed byte: avg {tot/th if th else 0:.2f}, worst frame {worst_h[0]}: {worst_h[1]/worst_h[2]:.2f} ({worst_h[1]} cycles, {worst_h[2]} handed)')
    for e in errors[:20]:
        print('  FAIL', e)
    print(f'{label}: ' + ('FAIL' if errors else 'OK'))
    sys.exit(1 if errors else 0)

main()
