#!/usr/bin/env python3
"""Packs the records of two axes with Python's struct, once in the older single-precision forms and once in
the double-precision forms, and prints them: one record a line, its form and axis ("single-arcs",
"double-nurbs" ...), then its words as unsigned hexadecimal numbers. Every value is one a float holds
exactly, so that both forms describe the same axis."""

import struct

# Segments: (single kind, double kind, sub-type, 22 values from the radius to the last carried value).
STRAIGHT = (1, 181, 0, [0, 0, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0.5, 4, 4, 0, 0, 1, 0, 0, 0, 0.25, 0.125])
ARC = (23, 182, 3, [2, 0, 3, 4, 4, 0, 0, 1, 0, 0, 0.5, 0, 7, 6, 2, 0, 0, 1, 0, 0.5, 0, 0])
ALIGNMENT = (5, 6, [0.5 * k for k in range(1, 21)], 77)
VERTICAL = (7, 8, [1.5, 2.5, 3.5, 4.5, 5.5])
SPAN = [1, 0, 8, 0, 0, 0, 0, 1, 0, 0, 0, 0, 8, 8, 0, 0, 1, 0, 0, 0, 0, 0]
KNOTS = [0, 0, 8, 8]
# (weight, x, y, z, three further values)
POINTS = [(1, 0, 0, 0, 0, 0, 0), (0.5, 4, 4, 0, 1, 2, 3), (2, 8, 0, 0, 0, 0, 0)]


def words(data):
    return list(struct.unpack("<%dI" % (len(data) // 4), data))


def header():
    return words(struct.pack("<i4s6i", 9, b"3   ", 0, 0, 0, 0, 0, 0) + struct.pack("<15f", 0, 0, 1, *[0] * 12))


def arcs(form):
    yield header()
    for single, double, subtype, values in (STRAIGHT, ARC):
        if form == "single":
            yield words(struct.pack("<i22f", single, *values))
        else:
            yield words(struct.pack("<2i22d", double, subtype, *values))
    first, second, values, identifier = ALIGNMENT
    if form == "single":
        yield words(struct.pack("<3i20fi", 101, first, second, *values, identifier))
    else:
        yield words(struct.pack("<4i20d2i", 121, first, second, 0, *values, 0, identifier))
    first, second, values = VERTICAL
    if form == "single":
        yield words(struct.pack("<3i5f", 102, first, second, *values))
    else:
        yield words(struct.pack("<4i5d", 122, first, second, 0, *values))


def nurbs(form):
    yield header()
    yield words(struct.pack("<i22f", 6, *SPAN))
    if form == "single":
        yield words(struct.pack("<2i4f", 90, 2, *KNOTS))
        for point in POINTS:
            yield words(struct.pack("<i7f", 91, *point))
    else:
        yield words(struct.pack("<2i4d", 190, 2, *KNOTS))
        for point in POINTS:
            yield words(struct.pack("<2i7d", 191, 0, *point))


for form in ("single", "double"):
    for name, records in (("arcs", arcs(form)), ("nurbs", nurbs(form))):
        for record in records:
            print("%s-%s" % (form, name), " ".join("%x" % word for word in record))
