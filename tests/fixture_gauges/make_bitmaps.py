#!/usr/bin/python3
"""Draws the small bitmaps of the fixture gauges (8-bit palette BMPs).

Run from anywhere: /usr/bin/python3 tests/fixture_gauges/make_bitmaps.py
The colours here are the ones tests/host/ checks pixel by pixel. Testbed's
bitmaps are numbered 100 on, Edges' 200 on.
"""
import os
from PIL import Image

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bitmaps")

BACKGROUND = (40, 40, 40)
NEEDLE = (255, 200, 0)
PANEL = (0, 160, 0)
MARKER = (0, 0, 200)
WINDOW = (1, 1, 1)
LIMIT = (255, 0, 0)


def strip_row(row):
    return (row * 6, 200 - row * 4, 100)


def save(number, pixels):
    height = len(pixels)
    width = len(pixels[0])
    colours = sorted({c for line in pixels for c in line})
    assert len(colours) <= 256
    image = Image.new("P", (width, height))
    palette = [v for c in colours for v in c]
    palette += [0] * (768 - len(palette))
    image.putpalette(palette)
    image.putdata([colours.index(c) for line in pixels for c in line])
    image.save(os.path.join(HERE, f"{number}.bmp"))


def main():
    os.makedirs(HERE, exist_ok=True)
    # 100: the background, 200 x 140, one flat colour.
    save(100, [[BACKGROUND] * 200 for _ in range(140)])
    # 110: the needle, 30 x 5, lying along +x: a bar in rows 1 to 3 on black.
    save(110, [[NEEDLE if 1 <= y <= 3 else (0, 0, 0)] * 30 for y in range(5)])
    # 120: a 20 x 20 panel with a black 4 x 4 corner (top left).
    save(120, [[(0, 0, 0) if x < 4 and y < 4 else PANEL for x in range(20)] for y in range(20)])
    # 130: a 10 x 10 marker whose top-left pixel is black.
    save(130, [[(0, 0, 0) if x == 0 and y == 0 else MARKER for x in range(10)] for y in range(10)])
    # 140: the strip, 8 x 40, every row its own colour.
    save(140, [[strip_row(y)] * 8 for y in range(40)])
    # 143: the strip's mask, 8 x 10: the window colour, a red row 3 and a
    # black column 0.
    save(143, [[(0, 0, 0) if x == 0 else (LIMIT if y == 3 else WINDOW) for x in range(8)] for y in range(10)])

    # Edges: every picture has black in it and neighbouring pixels of
    # different colours, so a pixel drawn from the wrong place or a black
    # drawn wrongly shows.
    # 200: the background, 64 x 48, with black pixels (transparent on it).
    save(200, [[(0, 0, 0) if (x + y) % 11 == 0 else mixed(x * 7 + y * 13) for x in range(64)] for y in range(48)])
    # 210: a needle, 40 x 7, pointing along +x: a tapering bar of changing
    # colour with a black hole in it, on black.
    save(210, [[(250 - 5 * x, 60 + 4 * x, 30 + 90 * (y % 2)) if abs(y - 3) <= 3 - x // 14 and not (x == 20 and y == 3)
                else (0, 0, 0) for x in range(40)] for y in range(7)])
    # 220: a 12 x 12 tile with a black diagonal.
    save(220, [[(0, 0, 0) if x == y else mixed(x * 12 + y) for x in range(12)] for y in range(12)])
    # 230: a strip, 30 x 30, black every seventh pixel.
    save(230, [[(0, 0, 0) if (x * 30 + y) % 7 == 0 else mixed(x * 3 + y * 31) for x in range(30)] for y in range(30)])
    # 233: the strip's mask, 10 x 10: black corners, a red row.
    save(233, [[(0, 0, 0) if (x < 2 and y < 2) or (x > 7 and y > 7) else (LIMIT if y == 5 else WINDOW)
                for x in range(10)] for y in range(10)])


def mixed(number):
    """One of 250 colours, far apart for neighbouring numbers (never black)."""
    i = number % 250 + 1
    return ((i * 37) % 256, (i * 91) % 256, (i * 53 + 40) % 256)

if __name__ == "__main__":
    main()
