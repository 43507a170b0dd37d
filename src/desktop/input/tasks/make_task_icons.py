#!/usr/bin/env python3
"""Draws the task and state icons of the typed input library: XPM data in a C++ header, and the same pictures
as PNG resources with their .qrc file.

    make_task_icons.py <about pictures module folder> <qvx_qt pictures folder> <header> <resource folder>

A task icon is a tile in the colour of its section of the task table with a white glyph of its own; the state
icons are a grey ring (created), a green tick (ok), a grey bar (invalid), a red cross (errors) and a yellow
triangle (warnings).
"""

import os
import sys

sys.path[:0] = [sys.argv[1], sys.argv[2]]
import make_about_pictures as about  # noqa: E402  the XPM writer
import make_pictures as pictures  # noqa: E402  the PNG writer and the glyphs of qvx_qt

# The task kinds of each section of the task table, in table order; the tile colour is the section's.
SECTIONS = [
    ((70, 110, 170), [1, 57, 2, 3, 4, 5, 51, 6, 62, 76, 7, 8, 65]),
    ((40, 140, 90), [14, 66]),
    ((170, 90, 40), [10, 19, 45, 18]),
    ((140, 60, 140), [25, 88, 32, 33, 34]),
    ((180, 50, 60), [16, 17, 26, 22, 23]),
    ((30, 130, 150), [43, 90, 91, 92]),
    ((110, 110, 40), [46, 28, 60]),
    ((90, 90, 100), [31, 78, 27, 53, 15, 55, 20, 82, 59, 72, 56, 24]),
    ((150, 100, 60), [85, 89]),
    ((100, 70, 50), [86]),
    ((60, 60, 60), [83, 84, 77, 93, 12]),
    ((20, 110, 60), [1000]),
    ((120, 80, 60), [87, 11, 9, 67, 30, 44, 47]),
]
SHORT_ICONS = {47}  # 16 x 15
GLYPH_COUNT = 6
WHITE = (255, 255, 255)


def task_icon(fill, index, height):
    """A rounded tile with glyph `index`; a second row of glyph choices adds a dot in the upper left corner."""
    glyph, marked = index % GLYPH_COUNT, index >= GLYPH_COUNT
    pixels = []
    for y in range(height):
        row = []
        for x in range(16):
            u, v = (x + 0.5) / 16, (y + 0.5) / height
            corner = min(x, 15 - x) + min(y, height - 1 - y) < 2
            if corner:
                row.append(None)
            elif pictures.glyph(glyph, u, v) or marked and 1 <= x <= 3 and 1 <= y <= 3:
                row.append(WHITE)
            else:
                row.append(fill)
        pixels.append(row)
    return pixels


def state_icon(kind):
    """The state pictures: on a transparent ground, one mark each."""
    pixels = []
    for y in range(16):
        row = []
        for x in range(16):
            u, v = x - 7.5, y - 7.5
            if kind == "created":
                on = 4.0 < (u * u + v * v) ** 0.5 < 6.5
                colour = (110, 110, 110)
            elif kind == "ok":
                on = abs(y - (x + 5)) < 1.6 and 2 <= x <= 6 or abs(y - (17 - x)) < 1.6 and 6 <= x <= 13
                colour = (30, 150, 50)
            elif kind == "invalid":
                on = abs(v) < 2 and abs(u) < 6.5
                colour = (130, 130, 130)
            elif kind == "errors":
                on = abs(abs(u) - abs(v)) < 1.6 and abs(u) < 6
                colour = (200, 30, 30)
            else:  # warnings
                on = 1 <= y <= 14 and abs(u) <= (y - 1) * 0.55
                mark = abs(u) < 1 and (4 <= y <= 9 or 11 <= y <= 12)
                colour = (20, 20, 20) if on and mark else (230, 180, 0)
            row.append(colour if on else None)
        pixels.append(row)
    return pixels


STATES = ["created", "ok", "invalid", "errors", "warnings"]


def main():
    header_path, resource_folder = sys.argv[3], sys.argv[4]
    os.makedirs(resource_folder, exist_ok=True)
    arrays, resources, task_rows, state_rows = [], {}, [], []
    for fill, kinds in SECTIONS:
        for index, kind in enumerate(kinds):
            pixels = task_icon(fill, index, 15 if kind in SHORT_ICONS else 16)
            arrays.append(about.xpm(f"task_{kind}", pixels))
            resources[f"tasks/{kind}.png"] = pictures.png(pixels)
            task_rows.append(kind)
    for state in STATES:
        pixels = state_icon(state)
        arrays.append(about.xpm(f"state_{state}", pixels))
        resources[f"states/{state}.png"] = pictures.png(pixels)
        state_rows.append(state)

    lines = ["// Made by make_task_icons.py at build time.", "#pragma once", "", "namespace qvx::h::icons {", ""]
    lines += arrays
    lines += ["struct TaskIcon { int kind; const char* const* picture; };", "",
              "inline const TaskIcon task_icons[] = {"]
    lines += [f"    {{{kind}, task_{kind}}}," for kind in task_rows]
    lines += ["};", "", "}  // namespace qvx::h::icons", ""]
    with open(header_path, "w", encoding="ascii") as output:
        output.write("\n".join(lines))

    for name, data in resources.items():
        path = os.path.join(resource_folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as output:
            output.write(data)
    with open(os.path.join(resource_folder, "qvx_h.qrc"), "w", encoding="ascii") as output:
        output.write('<!DOCTYPE RCC><RCC version="1.0">\n<qresource prefix="/qvx_h">\n')
        output.writelines(f"    <file>{name}</file>\n" for name in sorted(resources))
        output.write("</qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
