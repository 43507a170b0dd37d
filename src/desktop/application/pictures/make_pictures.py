#!/usr/bin/env python3
"""Draws every picture of qvx_qt from one id table: the program symbols, the command pictures, the language
flags, the logo banner (as XPM data in a C++ header) and the PNG resources (with their .qrc file).

    make_pictures.py <about pictures module folder> <header> <resource folder> <icon theme folder>

The command pictures come from a free 16-pixel icon theme (famfamfam-silk, CC-BY-3.0); the ids without an
obvious icon get a distinct one of the theme's remaining icons.
"""

import colorsys
import os
import struct
import sys
import zlib

sys.path.insert(0, sys.argv[1])
import make_about_pictures as about  # noqa: E402  the product mark and lettering of the about box

# The id table. Program rows: id, 32-pixel picture, 16-pixel resource, 32-pixel resource, height of the small one.
PROGRAMS = [
    (1, True, "quorvex_16.png", "quorvex_32.png", 16),
    (2, True, None, None, 16),
    (3, True, "notaro_16.png", "notaro_32.png", 16),
    (4, True, None, None, 16),
    (6, False, None, None, 16),
    (7, True, "report_browser_16.png", "report_browser_32.png", 16),
    (10, False, None, None, 15),
    (11, False, None, None, 16),
    (13, True, None, None, 16),
    (14, True, None, None, 16),
    (15, True, None, None, 16),
    (16, True, None, None, 16),
    (17, False, None, None, 16),
    (18, True, "result_viewer_16.png", "result_viewer_32.png", 16),
    (19, True, None, None, 16),
    (20, True, "result_viewer_16.png", "result_viewer_32.png", 16),
    (21, False, "remote_support_16.png", "remote_support_16.png", 16),
]
COMMAND_GROUPS = [(1001, 1013), (1101, 1107), (1201, 1204), (2001, 2015), (2021, 2036), (2040, 2052),
                  (2060, 2065), (2067, 2079), (2101, 2138), (2301, 2338), (2401, 2409), (2411, 2412),
                  (2414, 2415), (2417, 2441), (2701, 2735), (2801, 2815)]
COMMAND_SIZES = {2021: 8, 2022: 8, 2064: 9, 2035: 10, 2036: 10, 2329: 24, 2330: 32, 2331: 32}
COMMAND_SIZES.update({id_: 32 for id_ in range(2801, 2816)})
# The icon of each command whose use is known; every other command id takes the next unused icon.
COMMAND_ICONS = {
    1001: "new", 1002: "folder_page", 1005: "delete", 1006: "printer", 1007: "page_white_magnify",
    1008: "application_view_detail", 1009: "application_view_columns", 1010: "application_view_tile",
    1011: "application_view_gallery", 1012: "box", 1013: "eye", 1101: "page_copy", 1105: "arrow_undo",
    1106: "arrow_redo", 1107: "page_white_delete",
    1201: "application_cascade", 1202: "application_tile_vertical", 1203: "application_tile_horizontal",
    1204: "cross", 2002: "page_white_acrobat", 2003: "html", 2004: "application_xp_terminal",
    2005: "folder_explore", 2006: "compress", 2007: "bin_empty", 2008: "folder_find", 2010: "drive",
    2011: "folder_go", 2012: "picture_add", 2013: "drive_disk", 2014: "cd", 2015: "drive_network", 2021: "bullet_arrow_up",
    2022: "bullet_arrow_down", 2028: "add", 2029: "application_form_edit", 2031: "zoom", 2047: "arrow_down",
    2048: "arrow_up", 2049: "resultset_first", 2050: "resultset_previous", 2051: "resultset_next",
    2052: "resultset_last", 2060: "page_white_get", 2061: "page_white_put", 2062: "disk", 2063: "folder",
    2064: "bullet_arrow_bottom", 2067: "lightbulb", 2068: "wand", 2069: "user_edit", 2070: "layout",
    2071: "cog", 2077: "film", 2078: "application_home", 2102: "tick", 2104: "error", 2123: "database_delete",
    2124: "pencil", 2336: "monitor", 2337: "chart_curve", 2431: "bullet_toggle_plus",
    2432: "bullet_toggle_minus",
}
# The commands whose picture is drawn here, since no icon of the theme says it: "All on" and "All off" of
# the input tables' check box columns.
DRAWN_COMMANDS = {2026: lambda: checkbox(True, 2), 2027: lambda: checkbox(False, 2)}
MISLEADING_ICONS = ("arrow_", "bullet_", "resultset_", "control_", "cross", "delete", "cancel", "stop")
COMMAND_RESOURCES = {2711: "report_browser_16.png", 2730: "report_browser_16.png"}
# Flags: language number, stripes (colours and direction), whether a 32 x 20 variant exists.
RED, WHITE, BLUE, GREEN = (206, 17, 38), (255, 255, 255), (0, 56, 147), (0, 140, 69)
GOLD, BLACK, YELLOW, GREY = (255, 206, 0), (0, 0, 0), (255, 222, 0), (150, 160, 170)
FLAGS = [
    (0, "h", [BLACK, (221, 0, 0), GOLD], True),
    (1, "cross", [(1, 33, 105), WHITE, (200, 16, 46)], True),
    (2, "v", [BLUE, WHITE, (239, 65, 53)], True),
    (3, "h", [(170, 21, 27), YELLOW, YELLOW, (170, 21, 27)], True),
    (4, "v", [GREEN, WHITE, RED], False),
    (5, "h", [(13, 94, 175), WHITE, (13, 94, 175), WHITE, (13, 94, 175)], False),
    (6, "h", [WHITE, BLUE, (213, 43, 30)], False),
    (7, "canton", [(238, 28, 37), YELLOW], False),
    (9, "globe", [GREY, WHITE], True),
    (10, "h", [RED, WHITE, (67, 111, 77)], False),
    (14, "h", [WHITE, (220, 20, 60)], False),
    (18, "h", [WHITE, (0, 150, 110), (214, 38, 18)], False),
    (19, "v", [(0, 114, 206), YELLOW], False),
    (20, "h", [(0, 106, 167), GOLD], False),
    (21, "v", [BLACK, YELLOW, RED], False),
    (22, "h", [RED, WHITE, RED], False),
]


def command_ids():
    return [id_ for first, last in COMMAND_GROUPS for id_ in range(first, last + 1)]


def read_png(path):
    """The pixels of an 8-bit RGBA or grey and alpha PNG, None where (mostly) transparent."""
    with open(path, "rb") as source:
        data = source.read()
    position, idat = 8, b""
    width = height = kind = 0
    while position < len(data):
        length, = struct.unpack(">I", data[position:position + 4])
        tag, body = data[position + 4:position + 8], data[position + 8:position + 8 + length]
        if tag == b"IHDR":
            width, height, depth, kind = struct.unpack(">IIBB", body[:10])
            if depth != 8 or kind not in (4, 6):
                raise ValueError(f"{path}: unsupported PNG kind")
        elif tag == b"IDAT":
            idat += body
        position += 12 + length
    channels = 4 if kind == 6 else 2
    raw, stride = zlib.decompress(idat), width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        row = unfilter(line[0], bytearray(line[1:]), previous, channels)
        rows.append([pixel_of(row[x * channels:(x + 1) * channels]) for x in range(width)])
        previous = row
    return rows


def unfilter(kind, row, previous, step):
    for i in range(len(row)):
        left = row[i - step] if i >= step else 0
        up, corner = previous[i], previous[i - step] if i >= step else 0
        if kind == 1:
            row[i] = (row[i] + left) & 255
        elif kind == 2:
            row[i] = (row[i] + up) & 255
        elif kind == 3:
            row[i] = (row[i] + (left + up) // 2) & 255
        elif kind == 4:
            guess = left + up - corner
            near = min((abs(guess - left), 0, left), (abs(guess - up), 1, up), (abs(guess - corner), 2, corner))
            row[i] = (row[i] + near[2]) & 255
    return row


def pixel_of(values):
    colour, alpha = (tuple(values[:3]), values[3]) if len(values) == 4 else ((values[0],) * 3, values[1])
    return colour if alpha >= 128 else None


def scaled(pixels, size):
    """A picture of `size` pixels square, nearest to the source's pixels."""
    source = len(pixels)
    return [[pixels[y * source // size][x * source // size] for x in range(size)] for y in range(size)]


def command_icon_names(icon_folder):
    """The icon name of every command id: the known ones, then the theme's unused icons in name order, leaving
    out arrows and marks that would read as a navigation or a close."""
    used = set(COMMAND_ICONS.values())
    names = sorted(name[:-4] for name in os.listdir(icon_folder) if name.endswith(".png"))
    spare = iter(name for name in names if name not in used and not name.startswith(MISLEADING_ICONS))
    return {id_: COMMAND_ICONS.get(id_) or next(spare) for id_ in command_ids()}


def colour_of(id_):
    hue = (id_ * 0.618034) % 1.0
    return tuple(round(c * 255) for c in colorsys.hsv_to_rgb(hue, 0.65, 0.8))


def glyph(kind, u, v):
    """Whether the point (u, v) in the unit square lies on glyph `kind`."""
    cu, cv = u - 0.5, v - 0.5
    if kind == 0:  # plus
        return abs(cu) < 0.12 and abs(cv) < 0.32 or abs(cv) < 0.12 and abs(cu) < 0.32
    if kind == 1:  # cross
        return abs(abs(cu) - abs(cv)) < 0.1 and abs(cu) < 0.3
    if kind == 2:  # ring
        return 0.16 < (cu * cu + cv * cv) ** 0.5 < 0.3
    if kind == 3:  # triangle
        return 0.22 < v < 0.78 and abs(cu) < (v - 0.22) * 0.55
    if kind == 4:  # bars
        return abs(cu) < 0.3 and int((v - 0.2) * 10) % 3 == 0 and 0.2 < v < 0.8
    return abs(cu) < 0.25 and abs(cv) < 0.25  # square


def symbol(id_, width, height, round_frame):
    """A picture of its own for every id: a coloured tile with a white glyph, transparent around it."""
    fill = colour_of(id_)
    kind = id_ % 6
    pixels = []
    for y in range(height):
        row = []
        for x in range(width):
            u, v = (x + 0.5) / width, (y + 0.5) / height
            inside = ((u - 0.5) ** 2 + (v - 0.5) ** 2) ** 0.5 < 0.5 if round_frame else (
                min(u, 1 - u, v, 1 - v) > 0.02)
            if not inside:
                row.append(None)
            else:
                row.append(WHITE if glyph(kind, u, v) else fill)
        pixels.append(row)
    return pixels


def logo(size):
    """The product mark on a transparent ground (pixels that are all ground)."""
    pixels = about.render(size, size, lambda x, y: about.ring_mark(x * 32 / size, y * 32 / size, 16, 15, 13)
                          or about.WHITE)
    return [[None if pixel == about.WHITE else pixel for pixel in row] for row in pixels]


def program_picture(id_, size, height):
    return logo(size) if id_ == 1 else symbol(id_, size, height, True)


def flag(stripes, width, height):
    kind, colours = stripes
    pixels = []
    for y in range(height):
        row = []
        for x in range(width):
            u, v = x / width, y / height
            if kind == "h":
                row.append(colours[min(int(v * len(colours)), len(colours) - 1)])
            elif kind == "v":
                row.append(colours[min(int(u * len(colours)), len(colours) - 1)])
            elif kind == "cross":
                on_cross = abs(u - 0.5) < 0.1 or abs(v - 0.5) < 0.14
                on_edge = abs(u - 0.5) < 0.16 or abs(v - 0.5) < 0.22
                row.append(colours[2] if on_cross else colours[1] if on_edge else colours[0])
            elif kind == "canton":
                row.append(colours[1] if 0.1 < u < 0.3 and 0.15 < v < 0.45 else colours[0])
            else:  # globe
                d = ((u - 0.5) ** 2 * 2.5 + (v - 0.5) ** 2) ** 0.5
                row.append(colours[1] if abs(d - 0.35) < 0.06 or abs(u - 0.5) < 0.04 else colours[0])
        pixels.append(row)
    return pixels


def checkbox(checked, style):
    frame = (60, 60, 60) if style == 1 else (30, 90, 170)
    pixels = []
    for y in range(16):
        row = []
        for x in range(16):
            edge = x in (1, 14) or y in (1, 14)
            inside = 1 < x < 14 and 1 < y < 14
            tick = checked and inside and (abs((x - 3) - (y - 7)) < 1.5 and x < 7 or abs((x - 6) + (y - 11)) < 1.5 and x >= 6
                                           and y < 12)
            row.append(frame if edge and 0 < x < 15 and 0 < y < 15 else (20, 20, 20) if tick else WHITE)
        pixels.append(row)
    return pixels


def cover_drawing():
    """A concrete cross-section with its bars, for the cover picture of the self tests."""
    width, height = 120, 80
    pixels = []
    for y in range(height):
        row = []
        for x in range(width):
            concrete = 10 <= x < 110 and 10 <= y < 70
            bar = any(((x - bx) ** 2 + (y - 60) ** 2) < 16 for bx in (22, 46, 74, 98)) or any(
                ((x - bx) ** 2 + (y - 20) ** 2) < 9 for bx in (22, 98))
            row.append((180, 40, 30) if bar else (190, 190, 185) if concrete else WHITE)
        pixels.append(row)
    return pixels


def png(pixels):
    """The pixels as an RGBA PNG file; a pixel of None is transparent."""
    def rgba(pixel):
        return (0, 0, 0, 0) if pixel is None else (*pixel, 255)
    raw = b"".join(b"\x00" + bytes(c for pixel in row for c in rgba(pixel)) for row in pixels)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", len(pixels[0]), len(pixels), 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def main():
    header_path, resource_folder, icon_folder = sys.argv[2], sys.argv[3], sys.argv[4]
    os.makedirs(resource_folder, exist_ok=True)
    arrays = []
    def add(name, pixels):
        arrays.append(about.xpm(name, pixels))
        return name

    resources = {}
    program_rows = []
    for id_, has_large, small_resource, large_resource, small_height in PROGRAMS:
        small = add(f"program_{id_}_16", program_picture(id_, 16, small_height))
        large = add(f"program_{id_}_32", program_picture(id_, 32, 32)) if has_large else None
        for resource, size in ((small_resource, 16), (large_resource, 32 if large_resource != small_resource else 16)):
            if resource and resource not in resources:
                resources[resource] = png(program_picture(id_, size, size))
        program_rows.append((id_, small, large, small_resource, large_resource if has_large else None))
    command_rows = []
    # A drawn command still takes its place in the order of spare icons, so the others keep theirs.
    for id_, name in command_icon_names(icon_folder).items():
        if id_ in DRAWN_COMMANDS:
            icon = DRAWN_COMMANDS[id_]()
        else:
            icon = scaled(read_png(os.path.join(icon_folder, name + ".png")), COMMAND_SIZES.get(id_, 16))
        command_rows.append((id_, add(f"command_{id_}", icon), COMMAND_RESOURCES.get(id_)))
    flag_rows = []
    for language, kind, colours, has_large in FLAGS:
        small = add(f"flag_{language}_20", flag((kind, colours), 20, 16))
        large = add(f"flag_{language}_32", flag((kind, colours), 32, 20)) if has_large else None
        flag_rows.append((language, small, large))
    banner = add("banner", about.render(about.LOGO_WIDTH, about.LOGO_HEIGHT, about.logo_colour))
    for checked, style, name in ((True, 1, "checkbox_checked.png"), (True, 2, "checkbox_checked_2.png"),
                                 (False, 1, "checkbox_unchecked.png"), (False, 2, "checkbox_unchecked_2.png")):
        resources[name] = png(checkbox(checked, style))
    resources["betondeckung.png"] = png(cover_drawing())

    def text(value):
        return f'":/{value}"' if value else "nullptr"

    def array(value):
        return value if value else "nullptr"

    lines = ["// Made by make_pictures.py at build time from its id table.", "#pragma once", "",
             "namespace qvx::qt::pictures {", ""]
    lines += [a.replace("inline const char* const", "inline const char* const") for a in arrays]
    lines += ["struct ProgramPicture { int id; const char* const* small; const char* const* large; "
              "const char* small_resource; const char* large_resource; };",
              "struct CommandPicture { int id; const char* const* picture; const char* resource; };",
              "struct FlagPicture { int language; const char* const* small; const char* const* large; };", ""]
    lines.append("inline const ProgramPicture program_pictures[] = {")
    lines += [f"    {{{i}, {s}, {array(l)}, {text(sr)}, {text(lr)}}}," for i, s, l, sr, lr in program_rows]
    lines.append("};")
    lines.append("inline const CommandPicture command_pictures[] = {")
    lines += [f"    {{{i}, {p}, {text(r)}}}," for i, p, r in command_rows]
    lines.append("};")
    lines.append("inline const FlagPicture flag_pictures[] = {")
    lines += [f"    {{{language}, {s}, {array(l)}}}," for language, s, l in flag_rows]
    lines.append("};")
    lines.append(f"inline const char* const* const banner_picture = {banner};")
    lines += ["", "}  // namespace qvx::qt::pictures", ""]
    with open(header_path, "w", encoding="ascii") as output:
        output.write("\n".join(lines))

    for name, data in resources.items():
        with open(os.path.join(resource_folder, name), "wb") as output:
            output.write(data)
    with open(os.path.join(resource_folder, "pictures.qrc"), "w", encoding="ascii") as output:
        output.write('<!DOCTYPE RCC><RCC version="1.0">\n<qresource prefix="/">\n')
        output.writelines(f"    <file>{name}</file>\n" for name in sorted(resources))
        output.write("</qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
