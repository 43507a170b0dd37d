#!/usr/bin/env python3
"""Draws the tool-bar pictures that the packaged pdf.js viewer names but does not ship, so that its buttons
show what they do. The viewer uses each picture as a mask, so only the shape counts. Pictures that are there
are kept; a picture that the style sheet names and that is neither there nor drawn here stops the build.
  make_viewer_pictures.py <viewer folder>   (the folder holding viewer.css and images/)"""

import os
import re
import sys

EVEN_ODD = ' fill-rule="evenodd"'


def rects(*boxes):
    return "".join(f'<rect x="{x}" y="{y}" width="{w}" height="{h}"/>' for x, y, w, h in boxes)


def frame(x, y, w, h, line=2):
    """The outline of a box, `line` wide."""
    inner = f"M{x + line} {y + line}v{h - 2 * line}h{w - 2 * line}V{y + line}z"
    return f'<path d="M{x} {y}h{w}v{h}H{x}z{inner}"{EVEN_ODD}/>'


def path(d, even_odd=False):
    return f'<path d="{d}"{EVEN_ODD if even_odd else ""}/>'


def stroke(d, width=2):
    return f'<path d="{d}" fill="none" stroke="#000" stroke-width="{width}"/>'


# Each picture on a 16 x 16 grid.
PICTURES = {
    "toolbarButton-sidebarToggle": path("M1 2h14v12H1zM3 4v8h3V4zM8 4v8h5V4z", even_odd=True),
    "toolbarButton-secondaryToolbarToggle": path("M2 3.4L3.4 2l6 6-6 6L2 12.6 6.6 8zM8 3.4L9.4 2l6 6-6 6L8 12.6 12.6 8z"),
    "toolbarButton-pageUp": path("M8 3l6 8H2z"),
    "toolbarButton-pageDown": path("M8 13L2 5h12z"),
    "toolbarButton-zoomOut": rects((2, 7, 12, 2)),
    "toolbarButton-zoomIn": path("M7 2h2v5h5v2H9v5H7V9H2V7h5z"),
    "toolbarButton-presentationMode": frame(1, 2, 14, 9) + path("M7 11h2v2h3v1H4v-1h3z"),
    "toolbarButton-openFile": path("M1 3h5l2 2h7v9H1z"),
    "toolbarButton-print": path("M4 1h8v4H4zM1 6h14v6H1zM4 10h8v5H4z", even_odd=True),
    "toolbarButton-download": path("M7 1h2v7h3l-4 4-4-4h3z") + rects((2, 13, 12, 2)),
    "toolbarButton-bookmark": path("M4 1h8v14l-4-3-4 3z"),
    "toolbarButton-menuArrow": path("M4 6h8l-4 5z"),
    "toolbarButton-search": path("M6.5 1a5.5 5.5 0 1 0 0 11a5.5 5.5 0 1 0 0-11zM6.5 3a3.5 3.5 0 1 1 0 7a3.5 3.5 0 1 1 0-7z",
                                 even_odd=True) + path("M10 11.4l1.4-1.4 4 4-1.4 1.4z"),
    "toolbarButton-viewThumbnail": rects((2, 2, 5, 5), (9, 2, 5, 5), (2, 9, 5, 5), (9, 9, 5, 5)),
    "toolbarButton-viewOutline": rects((1, 2, 2, 2), (4, 2, 11, 2), (3, 7, 2, 2), (6, 7, 9, 2), (3, 12, 2, 2), (6, 12, 9, 2)),
    "toolbarButton-viewAttachments": stroke("M11 5v6a3 3 0 0 1-6 0V4a2 2 0 0 1 4 0v7", width=1.5),
    "toolbarButton-viewLayers": path("M8 1l7 4-7 4-7-4z") + path("M1 8l7 4 7-4v2l-7 4-7-4z"),
    "toolbarButton-currentOutlineItem": rects((5, 3, 10, 2), (5, 7, 10, 2), (5, 11, 10, 2)) + path("M1 5l3 3-3 3z"),
    "secondaryToolbarButton-lastPage": path("M1.6 4.4L3 3l5 5 5-5 1.4 1.4L8 10.8z") + rects((2, 12, 12, 2)),
    "secondaryToolbarButton-rotateCw": stroke("M8 4a4.5 4.5 0 1 0 4.5 4.5") + path("M8 0.5v7l4.5-3.5z"),
    "secondaryToolbarButton-rotateCcw": stroke("M8 4a4.5 4.5 0 1 1-4.5 4.5") + path("M8 0.5v7L3.5 4z"),
    "secondaryToolbarButton-selectTool": path("M3 1l10 8H9l2 5-2 1-2-5-4 3z"),
    "secondaryToolbarButton-handTool": rects((3.5, 4, 2, 6), (6, 1.5, 2, 8), (8.5, 2.5, 2, 7), (11, 4.5, 2, 6))
    + path("M3.5 8H13v3a4 4 0 0 1-4 4H7.5a4 4 0 0 1-4-4z"),
    "secondaryToolbarButton-scrollPage": frame(3, 1, 10, 14),
    "secondaryToolbarButton-scrollVertical": frame(4, 1, 8, 6) + frame(4, 9, 8, 6),
    "secondaryToolbarButton-scrollHorizontal": frame(1, 4, 6, 8) + frame(9, 4, 6, 8),
    "secondaryToolbarButton-scrollWrapped": rects((1, 2, 4, 5), (6, 2, 4, 5), (11, 2, 4, 5), (1, 9, 4, 5)),
    "secondaryToolbarButton-spreadNone": frame(5, 2, 6, 12),
    "secondaryToolbarButton-spreadOdd": rects((1, 2, 6, 12)) + frame(9, 2, 6, 12),
    "secondaryToolbarButton-spreadEven": frame(1, 2, 6, 12) + rects((9, 2, 6, 12)),
    "treeitem-collapsed": path("M5 3l6 5-6 5z"),
    "treeitem-expanded": path("M3 5h10l-5 6z"),
}


def named_pictures(style_sheet):
    with open(style_sheet, encoding="utf-8") as css:
        return sorted(set(re.findall(r"images/([A-Za-z0-9_-]+)\.svg", css.read())))


def main():
    viewer = sys.argv[1]
    images = os.path.join(viewer, "images")
    os.makedirs(images, exist_ok=True)
    missing = []
    for name in named_pictures(os.path.join(viewer, "viewer.css")):
        file = os.path.join(images, name + ".svg")
        if os.path.exists(file):
            continue
        if name not in PICTURES:
            missing.append(name)
            continue
        with open(file, "w", encoding="ascii") as svg:
            svg.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">'
                      f"{PICTURES[name]}</svg>\n")
    if missing:
        sys.exit("No picture for the viewer's " + ", ".join(missing))


if __name__ == "__main__":
    main()
