#!/usr/bin/env python3
"""Reads a steel list's ".abs" file as a bending machine would and checks it.

Every line must be one record: a kind, "@", blocks of one-letter fields, and a checksum block "C<n>@" whose
number is 96 less the remainder by 32 of the sum of the line's bytes up to and including the "C".

With a second argument, a file of shapes ("mark code a b c d e start-type start-side end-type end-side hs he"
per line), every record whose mark names a shape is rebuilt from its "l", "r" and "w" legs and its corners
compared with the closed form of the shape.
"""
import math
import re
import sys

FIELD = re.compile(rb"([a-z])([^@]*)@")


def checksum(body: bytes) -> int:
    return 96 - sum(body) % 32


def read_records(path):
    records = []
    with open(path, "rb") as file:
        data = file.read()
    if data and not data.endswith(b"\n"):
        raise SystemExit(f"{path}: the last record has no line end")
    for number, line in enumerate(data.split(b"\n")[:-1], 1):
        if b"\r" in line:
            raise SystemExit(f"line {number}: a CR in a steel list's record")
        match = re.fullmatch(rb"(BF2D|BF3D|BFWE|BFMA)@(H.*?)(G.*?)?C(\d+)@", line)
        if not match:
            raise SystemExit(f"line {number}: no record: {line!r}")
        body = line[: line.rindex(b"C") + 1]
        if int(match.group(4)) != checksum(body):
            raise SystemExit(f"line {number}: checksum {match.group(4).decode()}, the bytes give {checksum(body)}")
        header = dict((k.decode(), v.decode("latin-1")) for k, v in FIELD.findall(match.group(2)[1:]))
        geometry = match.group(3) or b""
        legs = [(k.decode(), v.decode()) for k, v in FIELD.findall(geometry[1:].lstrip(b"xy"))]
        records.append((match.group(1).decode(), header, legs))
    return records


def rebuild(legs):
    """The corners of a bar walked from its legs: along x first, each "w" turning counter-clockwise, an arc's
    angle clockwise. Arcs are walked as 1-degree chords."""
    x = y = heading = 0.0
    corners = [(0.0, 0.0)]
    pending_radius = None
    for letter, value in legs:
        if letter == "l":
            x += float(value) * math.cos(heading)
            y += float(value) * math.sin(heading)
            corners.append((x, y))
        elif letter == "r":
            pending_radius = float(value)
        elif letter == "w" and pending_radius is not None:
            turn = -math.radians(float(value))
            steps = max(1, round(abs(math.degrees(turn))))
            centre_side = 1 if turn > 0 else -1
            cx = x - centre_side * pending_radius * math.sin(heading)
            cy = y + centre_side * pending_radius * math.cos(heading)
            start = math.atan2(y - cy, x - cx)
            for step in range(1, steps + 1):
                angle = start + turn * step / steps
                corners.append((cx + pending_radius * math.cos(angle), cy + pending_radius * math.sin(angle)))
            x, y = corners[-1]
            heading += turn
            pending_radius = None
        elif letter == "w":
            heading += math.radians(float(value))
    return corners


def hook_points(kind, side, length, at, phi, start, alpha=math.pi / 4):
    """The points a hook adds at `at`, the bar's end leaving (start) or arriving (end) in direction `phi`."""
    if side not in (1, 2) or kind not in (1, 2, 4):
        return []
    sign = 1 if side == 1 else -1
    along, across = {1: (0, sign), 2: (math.sin(alpha), sign * math.cos(alpha)), 4: (0.66666, sign * 0.33333)}[kind]
    c, s = math.cos(phi), math.sin(phi)

    def turned(u, v):
        return (at[0] + c * u - s * v, at[1] + s * u + c * v)

    if start:
        points = [turned(length * along, length * across)]
        if kind == 4:
            points.append(turned(0, length * across))
        return points
    if kind == 4:
        side_point = turned(0, length * across)
        return [side_point, (side_point[0] - c * length * along, side_point[1] - s * length * along)]
    return [turned(-length * along, length * across)]


def along(from_point, to_point, length):
    """The point `length` from `from_point` towards `to_point`."""
    distance = math.dist(from_point, to_point)
    return (from_point[0] + (to_point[0] - from_point[0]) * length / distance,
            from_point[1] + (to_point[1] - from_point[1]) * length / distance)


def start_hook(kind, side, length, corners, phi):
    """The corners a start hook adds before the bar. A hook of type 4 is bent back along the first leg; one of
    type 3 (on "B3") runs on straight along x."""
    if side not in (1, 2) or kind == 0:
        return []
    if kind == 4:
        return [along(corners[0], corners[1], length)]
    if kind == 3:
        return [(corners[0][0] + (length if side == 1 else -length), corners[0][1])]
    return hook_points(kind, side, length, corners[0], phi, True)


def end_hook(kind, side, length, corners, phi):
    if side not in (1, 2) or kind == 0:
        return []
    if kind == 4:
        return [along(corners[-1], corners[-2], length)]
    if kind == 3:
        return [(corners[-1][0] + (-length if side == 1 else length), corners[-1][1])]
    return hook_points(kind, side, length, corners[-1], phi, False)


def closed_form(code, a, b, c, d, e):
    """The corners of a shape from its dimensions, with the directions in which its ends leave."""
    half_pi = math.pi / 2
    if code in ("A1", "00", "D1"):
        return [(0, 0), (a, 0)], 0, 0
    if code == "12":  # on a radius of none: a plain corner
        return [(0, 0), (a, 0), (a, b)], 0, half_pi
    if code in ("A2", "11"):
        return [(0, a), (0, 0), (b, 0)], -half_pi, 0
    if code in ("A3", "21"):
        return [(0, a), (0, 0), (b, 0), (b, c)], -half_pi, half_pi
    if code in ("A4", "41"):
        return [(a, b), (0, b), (0, 0), (c, 0), (c, d), (c - e, d)], math.pi, math.pi
    if code == "44":
        return [(0, b), (a, b), (a, 0), (a + c, 0), (a + c, d), (a + c + e, d)], 0, 0
    if code in ("C1", "C2"):
        corners = [(0, c), (a, c), (a + b, 0)] + ([(a + b + d, 0)] if code == "C2" else [])
        return corners, 0, 0 if code == "C2" else math.atan2(-c, b)
    if code == "C3":
        return [(0, c), (a, c), (a + b, 0), (a + b + d, 0), (a + 2 * b + d, c), (a + 2 * b + d + e, c)], 0, 0
    if code == "15":
        run = math.sqrt(a * a - c * c)
        return [(0, c), (run, 0), (run + b, 0)], half_pi - math.acos(-c / a), 0
    if code == "26":
        run = math.sqrt(b * b - d * d)
        return [(0, d), (a, d), (a + run, 0), (a + run + c, 0)], 0, 0
    if code == "46":
        run = math.sqrt(b * b - d * d)
        return [(0, d), (a, d), (a + run, 0), (a + run + c, 0), (a + 2 * run + c, d), (a + 2 * run + c + e, d)], 0, 0
    if code == "25":
        run, rise = math.sqrt(a * a - d * d), math.sqrt(c * c - e * e)
        return [(0, d), (run, 0), (run + b, 0), (run + b + rise, e)], half_pi - math.acos(-d / a), math.asin(e / c)
    if code == "31":
        return [(a, b), (0, b), (0, 0), (c, 0), (c, d)], math.pi, half_pi
    if code == "B4":
        # The return leg d is not bent: the bar ends on its right leg of b. The angle e is read in thousandths, as
        # the lengths are.
        angle = math.radians(e / 1000)
        return [(a * math.cos(angle), b + a * math.sin(angle)), (0, b), (0, 0), (c, 0), (c, b)], 0, 0
    if code in ("B3",):
        return [(0, b), (a, 0), (a + c, 0), (a + c + d, b)], math.atan(-b / a), math.atan(b / d)
    raise KeyError(code)


def aligned(points):
    """`points` moved and turned so that the first lies at the origin and the second on the positive x axis."""
    x0, y0 = points[0]
    x1, y1 = points[1]
    angle = math.atan2(y1 - y0, x1 - x0)
    c, s = math.cos(-angle), math.sin(-angle)
    return [((x - x0) * c - (y - y0) * s, (x - x0) * s + (y - y0) * c) for x, y in points]


def check_bent_on_radius(mark, code, legs, a, b, c):
    """"12": legs a and b with the bend on radius c between them. "67": an arc of length a and radius b, drawn
    as 24 chords and bent as them."""
    lengths = [float(v) for k, v in legs if k == "l"]
    radii = [float(v) for k, v in legs if k == "r"]
    if code == "12":
        if radii != [round(c)] or lengths != [round(a), round(b)]:
            raise SystemExit(f"{mark} {code}: legs {legs}, expected a {a}, b {b} on radius {c}")
        return
    chord = 2 * b * math.sin(a / b / 48)
    chords = [length for length in lengths if abs(length - chord) <= 1]
    if len(lengths) != 24 or len(chords) != 24:
        raise SystemExit(f"{mark} {code}: legs {legs}, expected 24 chords of {chord:.1f}")


def check_stirrup(mark, legs, a, b, hs, he):
    """"B1": a closed stirrup a × b whose hooks lie across its corner at 45 degrees."""
    expected = [("l", round(hs * math.sqrt(2))), ("w", 135), ("l", round(a)), ("w", 90), ("l", round(b)), ("w", 90),
                ("l", round(a)), ("w", 90), ("l", round(b)), ("w", 135), ("l", round(he * math.sqrt(2))), ("w", 0)]
    if [(k, round(float(v))) for k, v in legs] != expected:
        raise SystemExit(f"{mark} B1: legs {legs}, expected {expected}")


def check_shapes(records, shapes_path):
    by_mark = {header.get("p"): legs for _, header, legs in records}
    checked = 0
    with open(shapes_path) as file:
        for line in file:
            fields = line.split()
            mark, code = fields[0], fields[1]
            a, b, c, d, e = (float(v) * 1000 for v in fields[2:7])
            if code == "67" or (code == "12" and c != 0):
                check_bent_on_radius(mark, code, by_mark[mark], a, b, c)
                checked += 1
                continue
            if code == "B1":
                check_stirrup(mark, by_mark[mark], a, b, float(fields[11]) * 1000, float(fields[12]) * 1000)
                checked += 1
                continue
            start_type, start_side, end_type, end_side = (int(v) for v in fields[7:11])
            hs, he = (float(v) * 1000 for v in fields[11:13])
            corners, start_phi, end_phi = closed_form(code, a, b, c, d, e)
            expected = start_hook(start_type, start_side, hs, corners, start_phi) + corners
            expected += end_hook(end_type, end_side, he, corners, end_phi)
            rebuilt = rebuild(by_mark[mark])
            if len(rebuilt) != len(expected):
                raise SystemExit(f"{mark} {code}: {len(rebuilt)} corners from {by_mark[mark]}, {len(expected)} expected")
            # Each leg is rounded to a millimetre and each bend to a degree.
            tolerance = 2 + 0.01 * sum(math.dist(p, q) for p, q in zip(expected, expected[1:]))
            for got, want in zip(aligned(rebuilt), aligned(expected)):
                if math.dist(got, want) > tolerance:
                    raise SystemExit(f"{mark} {code}: corner {got} from {by_mark[mark]}, {want} expected")
            checked += 1
    return checked


def main():
    records = read_records(sys.argv[1])
    shapes = check_shapes(records, sys.argv[2]) if len(sys.argv) > 2 else 0
    print(f"{len(records)} records, {shapes} shapes rebuilt")


if __name__ == "__main__":
    main()
