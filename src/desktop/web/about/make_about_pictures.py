#!/usr/bin/env python3
"""Draws the about box's window icon (32 x 32) and product logo (242 x 45) and writes them as XPM arrays
into one C++ header:  make_about_pictures.py <header>"""

import math
import sys

SUPERSAMPLING = 4
CODE_CHARACTERS = "".join(chr(c) for c in range(35, 127) if chr(c) not in '"\\')

# Capital letters of the product name, 5 x 7 cells each.
FONT = {
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
}

WHITE = (255, 255, 255)
DEEP_BLUE = (20, 60, 140)
TEAL = (20, 150, 160)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def ring_mark(x, y, centre_x, centre_y, radius):
    """The mark: a ring with a tail to the lower right, shaded from blue to teal. None outside it."""
    dx, dy = x - centre_x, y - centre_y
    distance = math.hypot(dx, dy)
    in_ring = 0.55 * radius <= distance <= radius
    in_tail = 0.2 * radius <= dx <= 1.05 * radius and abs(dx - dy) <= 0.22 * radius and dy > 0
    if not (in_ring or in_tail):
        return None
    return mix(DEEP_BLUE, TEAL, min(1.0, max(0.0, (dx + dy) / (4 * radius) + 0.5)))


def icon_colour(x, y):
    return ring_mark(x, y, 16, 15, 13) or WHITE


LOGO_WIDTH, LOGO_HEIGHT = 242, 45
LETTER_CELL = 4
LETTER_TOP = 9
TEXT_LEFT = 52


def logo_colour(x, y):
    mark = ring_mark(x, y, 22, 22.5, 18)
    if mark:
        return mark
    column = (x - TEXT_LEFT) / LETTER_CELL
    row = (y - LETTER_TOP) / LETTER_CELL
    if column < 0 or not 0 <= row < 7:
        return WHITE
    letter, cell = divmod(int(column), 6)
    name = "QUORVEX"
    if letter >= len(name) or cell == 5 or FONT[name[letter]][int(row)][cell] != "1":
        return WHITE
    return mix(DEEP_BLUE, TEAL, (x - TEXT_LEFT) / (LOGO_WIDTH - TEXT_LEFT))


def render(width, height, colour_at):
    """Each pixel is the mean of its sub-samples, so edges get intermediate colours."""
    pixels = []
    for y in range(height):
        row = []
        for x in range(width):
            total = [0.0, 0.0, 0.0]
            for sy in range(SUPERSAMPLING):
                for sx in range(SUPERSAMPLING):
                    sample = colour_at(x + (sx + 0.5) / SUPERSAMPLING, y + (sy + 0.5) / SUPERSAMPLING)
                    for i in range(3):
                        total[i] += sample[i]
            row.append(tuple(round(c / SUPERSAMPLING**2) for c in total))
        pixels.append(row)
    return pixels


def xpm(name, pixels):
    """The pixels as an XPM array; a pixel of None is transparent."""
    colours = sorted({colour for row in pixels for colour in row}, key=lambda c: (0, ()) if c is None else (1, c))
    codes = {colour: CODE_CHARACTERS[i // len(CODE_CHARACTERS)] + CODE_CHARACTERS[i % len(CODE_CHARACTERS)]
             for i, colour in enumerate(colours)}
    lines = [f'"{len(pixels[0])} {len(pixels)} {len(colours)} 2"']
    lines += [f'"{codes[c]} c None"' if c is None else f'"{codes[c]} c #{c[0]:02X}{c[1]:02X}{c[2]:02X}"'
              for c in colours]
    lines += ['"' + "".join(codes[c] for c in row) + '"' for row in pixels]
    return f"inline const char* const {name}[] = {{\n" + ",\n".join(lines) + "};\n"


def main():
    header = "// Made by make_about_pictures.py at build time.\n#pragma once\n\n"
    header += xpm("about_icon_xpm", render(32, 32, icon_colour)) + "\n"
    header += xpm("about_logo_xpm", render(LOGO_WIDTH, LOGO_HEIGHT, logo_colour))
    with open(sys.argv[1], "w", encoding="ascii") as output:
        output.write(header)


if __name__ == "__main__":
    main()
