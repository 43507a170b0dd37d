#!/usr/bin/env python3
"""Calls the geometry library's C face from Python through ctypes, with no C++ in between: an axis written
into the work database as raw records is evaluated through the bridge entries of the flat functions.

Usage: flat_interface_test.py <libqvx_geo> <libqvx_q>
The expected values are closed forms: a quarter circle of radius 1 about the origin in the x-y plane.
"""

import ctypes
import math
import struct
import sys
import unittest

GEO = None
CORE = None

AXIS_KIND = 3
AXIS = 1000001


def ints(*values):
    return (ctypes.c_int * len(values))(*values)


def doubles(*values):
    return (ctypes.c_double * len(values))(*values)


def floats(*values):
    return (ctypes.c_float * len(values))(*values)


def axis_head(origin, normal, centre, half):
    """The head record of an axis: 23 single-precision words."""
    return struct.pack("<5i18f", 9, 0, 0, 0, 0, *origin, *normal, 0, 0, 0, *centre, *half, 0, 0, 0)


def arc_segment(radius, start_station, start, start_tangent, end_station, end, end_tangent):
    """A double-precision arc segment (type 181): the type, four spare bytes and 22 doubles."""
    values = [radius, 0, end_station - start_station, start_station, *start, *start_tangent, 1 / radius, 0,
              end_station, *end, *end_tangent, 1 / radius, 0, 0]
    return struct.pack("<ii22d", 181, 0, *values)


def put(kwh, kwl, record, position):
    status = CORE.qvx_qdb_put(0, kwh, kwl, record, len(record), position)
    assert status == 0, status


def write_quarter_circle():
    """The quarter circle of radius 1 about the origin from (1, 0, 0) to (0, 1, 0), in two segments, as the
    axis builder writes it for options 6."""
    c = math.sqrt(0.5)
    half = math.pi / 4
    put(AXIS_KIND, AXIS, axis_head((0, 0, 0), (0, 0, 1), (0.5, 0.5, 0), (0.6, 0.6, 0)), 0)
    put(AXIS_KIND, AXIS, arc_segment(1, 0, (1, 0, 0), (0, 1, 0), half, (c, c, 0), (-c, c, 0)), 1)
    put(AXIS_KIND, AXIS, arc_segment(1, half, (c, c, 0), (-c, c, 0), 2 * half, (0, 1, 0), (-1, 0, 0)), 1)


class BridgeEntries(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        write_quarter_circle()
        item = ints(0, AXIS_KIND, AXIS)
        assert GEO.QDB_GEOG_GLN_TYPE(item) == 1

    def test_evaluates_the_axis_in_double_precision(self):
        item = ints(0, AXIS_KIND, AXIS)
        point = doubles(0, 0, 0)
        tangent = doubles(0, 0, 0)
        length = ctypes.c_double(-1)
        code = GEO.X_QDB_GEO_GAXIS_8(item, ints(0), doubles(math.pi / 4), point, tangent, None,
                                     ctypes.byref(length), None)
        self.assertEqual(code, 0)
        for value in (point[0], point[1]):
            self.assertAlmostEqual(value, 0.707107, places=6)
        self.assertAlmostEqual(point[2], 0, places=12)
        self.assertAlmostEqual(length.value, math.pi / 4, places=12)
        self.assertAlmostEqual(tangent[0], -math.sqrt(0.5), places=9)

    def test_evaluates_in_single_precision_and_answers_a_missing_axis(self):
        point = floats(0, 0, 0)
        code = GEO.X_QDB_GEO_GAXIS_4(ints(0, AXIS_KIND, AXIS), ints(0), floats(math.pi / 2), point, None, None,
                                     None, None)
        self.assertEqual(code, 0)
        self.assertAlmostEqual(point[0], 0, places=6)
        self.assertAlmostEqual(point[1], 1, places=6)
        code = GEO.X_QDB_GEO_GAXIS_8(ints(0, AXIS_KIND, AXIS + 1), ints(0), doubles(0), doubles(7, 7, 7), None, None,
                                     None, None)
        self.assertEqual(code, 128)
        self.assertEqual(GEO.QDB_GEOG_GLN_TYPE(ints(0, AXIS_KIND, AXIS + 1)), -1)

    def test_follows_a_secondary_axis_without_changing_the_callers_descriptor(self):
        item = ints(0, AXIS_KIND, AXIS)
        point = doubles(0, 0, 0)
        code = GEO.X_QDB_GEO_GAXISS_8(item, ints(0), ints(0), doubles(math.pi / 4), point, None, None, None, None)
        self.assertEqual(code, 0)
        self.assertAlmostEqual(point[0], math.sqrt(0.5), places=12)
        self.assertEqual(list(item), [0, AXIS_KIND, AXIS])

    def test_finds_the_foot_from_station_zero(self):
        station = ctypes.c_double(99)
        distance = ctypes.c_double(-1)
        code = GEO.X_QDB_GEO_GAXLOT_8(ints(0, AXIS_KIND, AXIS), ints(0), doubles(2, 2, 0), ctypes.byref(station),
                                      ctypes.byref(distance))
        self.assertLess(code, 128)
        self.assertAlmostEqual(station.value, math.pi / 4, places=6)
        self.assertAlmostEqual(distance.value, 2 * math.sqrt(2) - 1, places=6)


if __name__ == "__main__":
    GEO = ctypes.CDLL(sys.argv[1])
    CORE = ctypes.CDLL(sys.argv[2])
    CORE.qvx_qdb_put.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_char_p, ctypes.c_int,
                                 ctypes.c_int]
    unittest.main(argv=sys.argv[:1])
