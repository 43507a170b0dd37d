#!/usr/bin/env python3
"""Packs the records of one NURBS area of kind 5 with Python's struct, once in the older single-precision
forms and once in the double-precision forms, and prints them: one record a line, its form, then its words
as unsigned hexadecimal numbers."""

import struct

NU, NV, KU, KV = 3, 2, 3, 2
U_KNOTS = [0.0, 0.5, 1.0, 1.5, 2.0]
V_KNOTS = [0.0, 4.0, 8.0]
# (i, j, code, weight, x, y, z, fifth): values a float holds exactly, so that both forms agree.
POINTS = [
    (1, 1, 8, 0.5, 1.0, 2.0, 3.0, 0.25),
    (2, 1, 8, 0.0, 4.0, 5.0, 6.0, 0.5),
    (3, 1, 3, 9.0, 7.0, 8.0, 9.0, 0.75),
    (1, 2, 7, 9.0, -1.0, -2.0, -3.0, 1.0),
    (2, 2, 8, 2.0, -4.5, -5.5, -6.5, 1.25),
    (3, 2, 8, 1.0, 0.125, 0.375, 0.625, 1.5),
]


def words(data):
    return list(struct.unpack("<%dI" % (len(data) // 4), data))


def main_record():
    parameters = [0.0, 0.0, 2.0, 0.0, 8.0, 0.0, 0.0, 0.0, 0.3] + [0.0] * 7
    return words(struct.pack("<9i", 0, 8, 0, 0, NU, NV, KU, KV, 0)
                 + struct.pack("<9f", 1, 0, 0, 0, 1, 0, 0, 0, 1) + struct.pack("<3f", 0, 0, 0)
                 + struct.pack("<16f", *parameters) + struct.pack("<6f", -1, 9, -2, 8, -3, 7)
                 + struct.pack("<17i", *[0] * 17))


def single_records():
    yield main_record()
    for i, j, code, weight, x, y, z, fifth in POINTS:
        yield words(struct.pack("<4i5f", 11, code, i, j, weight, x, y, z, fifth))
    yield words(struct.pack("<2i3f", 91, 0, *U_KNOTS[:3]))
    yield words(struct.pack("<2i2f", 91, 0, *U_KNOTS[3:]))
    yield words(struct.pack("<2i3f", 92, 0, *V_KNOTS))


def double_records():
    yield main_record()
    for i, j, code, weight, x, y, z, fifth in POINTS:
        yield words(struct.pack("<4i5d", 290, code, i, j, weight, x, y, z, fifth))
    yield words(struct.pack("<2i3d", 291, 0, *U_KNOTS[:3]))
    yield words(struct.pack("<2i2d", 291, 0, *U_KNOTS[3:]))
    yield words(struct.pack("<2i3d", 292, 0, *V_KNOTS))


for form, records in (("single", single_records()), ("double", double_records())):
    for record in records:
        print(form, " ".join("%x" % word for word in record))
