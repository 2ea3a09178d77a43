#!/usr/bin/env python3
"""Writes the frames that error diffusion must give for a few small pictures, as '#' (lit) and
'.' (unlit) text, one line per display row. tst_preparation builds the same pictures and compares
the frames byte for byte, so that a weight sent to the wrong neighbour or a row run the wrong way
shows even when the share of lit pixels stays the same.

Worked here from the rules alone, in plain Python, without the program:
- grey level of a pixel: (11 R + 16 G + 5 B) / 32, held in 1/256 steps as an integer;
- rows run in serpentine order: even rows left to right, odd rows right to left, and the
  neighbours' places are mirrored on the rows run right to left;
- a pixel is lit when its level plus the errors it received is below 128 (in 1/256 steps,
  below 128 * 256); its error is that sum minus 0 (lit) or 255 * 256 (unlit);
- each neighbour gets its share of the error in sixteenths, the fraction of a 1/256 step
  dropped towards zero; a share that falls outside the display is lost.

Run it from this folder: python3 diffusion.py
"""

# (dx, dy, sixteenths), dx counted along the direction the row is run.
FLOYD_STEINBERG = [(1, 0, 7), (-1, 1, 3), (0, 1, 5), (1, 1, 1)]
# Three quarters of the error in six eighths; the last one two rows down.
ATKINSON = [(1, 0, 2), (2, 0, 2), (-1, 1, 2), (0, 1, 2), (1, 1, 2), (0, 2, 2)]

WIDTH, HEIGHT = 122, 32

# The pictures, grey levels by (x, y); tst_preparation draws the same ones.
PICTURES = {
    "flat96": lambda x, y: 96,
    "flat128": lambda x, y: 128,  # exactly the middle: unlit, its error passed on
    "flat200": lambda x, y: 200,
    "ramp": lambda x, y: min(255, 2 * x + y),
}


def toward_zero(numerator, denominator):
    quotient = abs(numerator) // denominator
    return quotient if numerator >= 0 else -quotient


def diffuse(grey, shares):
    level = [[256 * grey(x, y) for x in range(WIDTH)] for y in range(HEIGHT)]
    lit = [[False] * WIDTH for _ in range(HEIGHT)]
    for y in range(HEIGHT):
        direction = 1 if y % 2 == 0 else -1
        columns = range(WIDTH) if direction == 1 else range(WIDTH - 1, -1, -1)
        for x in columns:
            value = level[y][x]
            lit[y][x] = value < 128 * 256
            error = value - (0 if lit[y][x] else 255 * 256)
            for dx, dy, sixteenths in shares:
                tx, ty = x + dx * direction, y + dy
                if 0 <= tx < WIDTH and ty < HEIGHT:
                    level[ty][tx] += toward_zero(error * sixteenths, 16)
    return lit


def main():
    for method, shares in (("floyd-steinberg", FLOYD_STEINBERG), ("atkinson", ATKINSON)):
        for name, grey in PICTURES.items():
            lit = diffuse(grey, shares)
            with open(f"{method}-{name}.txt", "w") as out:
                for row in lit:
                    out.write("".join("#" if on else "." for on in row) + "\n")


if __name__ == "__main__":
    main()
