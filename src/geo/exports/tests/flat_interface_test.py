#!/usr/bin/env python3
"""Calls the geometry library's C face from Python through ctypes, with no C++ in between: an axis built by
the axis builder in the work database is evaluated through the bridge entries of the flat functions, and a
straight turned about the z axis becomes an area of rotation.

Usage: flat_interface_test.py <libqvx_geo>
The expected values are closed forms: a quarter circle of radius 1 about the origin in the x-y plane, and a
cylinder of radius 2 and height 5 (its parameter area 5 times the circumference, 20 pi).
"""

import ctypes
import math
import sys
import unittest

GEO = None

AXIS_KIND = 3
AXIS = 1000001


def ints(*values):
    return (ctypes.c_int * len(values))(*values)


def doubles(*values):
    return (ctypes.c_double * len(values))(*values)


def floats(*values):
    return (ctypes.c_float * len(values))(*values)


def build_quarter_circle():
    """The axis builder's arc about the origin from (1, 0, 0) towards (0, 2, 0), counter-clockwise about z, in
    pieces (options 6): a quarter circle of radius 1."""
    values = [0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 1, 0, 0]
    status = ctypes.c_int(-1)
    GEO.QDB_GEO_GAXB8(ints(0), ints(AXIS_KIND), ints(AXIS), ints(6), doubles(*values), ints(3), ctypes.byref(status))
    return status.value


class BridgeEntries(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        assert build_quarter_circle() == 0

    def test_builds_an_arc_of_two_segments(self):
        item = ints(0, AXIS_KIND, AXIS)
        self.assertEqual(GEO.QDB_GEOG_GLN_TYPE(item), 1)
        segments = ctypes.c_int(0)
        end = ctypes.c_float(0)
        code = GEO.QDB_GEOG_GLN_PROPERTIES(item, None, ctypes.byref(end), None, None, None, None,
                                           ctypes.byref(segments))
        self.assertEqual(code, 0)
        self.assertEqual(segments.value, 2)
        self.assertAlmostEqual(end.value, math.pi / 2, places=6)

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

    def test_crosses_the_axis_with_a_plane(self):
        station = ctypes.c_double(0.1)
        code = GEO.X_QDB_GEO_GAXPLANE_8(ints(0, AXIS_KIND, AXIS), ints(0), doubles(0, 0, 0),
                                        doubles(1, -1, 0), ctypes.byref(station), None)
        self.assertLess(code, 128)
        self.assertAlmostEqual(station.value, math.pi / 4, places=6)

    def test_evaluates_axis_variables_through_a_c_function(self):
        GEO.qvx_geo_gaxvar_eval.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.c_float]
        self.assertEqual(GEO.qvx_geo_gaxvar_eval(0, AXIS, 0.5), 0)  # the arc carries no variables

    def test_gives_the_curvature_and_frenet_frame(self):
        length = ctypes.c_double(0)
        curvature = ctypes.c_double(0)
        frenet = doubles(*[0] * 9)
        code = GEO.X_QDB_GEO_GAXISX_8(ints(0, AXIS_KIND, AXIS), ints(0), doubles(math.pi / 4), doubles(0, 0, 0),
                                      ctypes.byref(length), ctypes.byref(curvature), frenet, None)
        self.assertEqual(code, 0)
        self.assertAlmostEqual(curvature.value, 1, places=9)
        self.assertAlmostEqual(frenet[3], -math.sqrt(0.5), places=9)  # the normal towards the centre
        self.assertAlmostEqual(frenet[4], -math.sqrt(0.5), places=9)

    def test_describes_negative_counts_as_empty_arrays(self):
        degree = ctypes.c_int(-1)
        count = ctypes.c_int(-4)
        knot_count = ctypes.c_int(-4)
        GEO.QDB_GEOG_GET_GLN_NURBS(ints(0, AXIS_KIND, AXIS), ints(0), ctypes.byref(degree), None,
                                   ctypes.byref(count), None, ctypes.byref(knot_count))
        self.assertLessEqual(count.value, 0)
        self.assertLessEqual(knot_count.value, 0)

    def test_finds_the_foot_from_station_zero(self):
        station = ctypes.c_double(99)
        distance = ctypes.c_double(-1)
        code = GEO.X_QDB_GEO_GAXLOT_8(ints(0, AXIS_KIND, AXIS), ints(0), doubles(2, 2, 0), ctypes.byref(station),
                                      ctypes.byref(distance))
        self.assertLess(code, 128)
        self.assertAlmostEqual(station.value, math.pi / 4, places=6)
        self.assertAlmostEqual(distance.value, 2 * math.sqrt(2) - 1, places=6)


    def test_text_queries_take_no_text_and_no_length(self):
        # The length was read before the text was looked at, so leaving both out ended the program.
        self.assertEqual(GEO.QDB_GEOG_GPT_PROPERTIES(ints(0, 30, 99), None, None, None, None, None, None), 128)
        self.assertEqual(GEO.QDB_GEOG_SLN_PROPERTIES(ints(0, 31, 99), None, None, None, None, None, None, None),
                         128)
        self.assertEqual(GEO.QDB_GEOG_SAR_PROPERTIES(ints(0, 32, 99), None, None, None, None, None, None), 128)


# Words of the 60-word area definition record that the rotation builder reads and completes.
AREA_WORDS = 60
AREA_TYPE, AREA_LINE, AREA_AXIS, AREA_PARAMETER_AREA, AREA_V_START, AREA_V_END, AREA_REFERENCE_RADIUS = (
    1, 2, 9, 21, 24, 25, 34)
ROTATION = 11
STRAIGHT_LINE = 1000010


def turn_straight_into_cylinder(area):
    """The straight from (2, 0, 0) to (2, 0, 5) turned a full turn about the z axis as area AREA of list 5: a
    cylinder of radius 2 and height 5. Answers the builder's status and the completed record's reals."""
    values = [0] * 17
    values[3:6] = [2, 0, 0]
    values[6:9] = [2, 0, 5]
    status = ctypes.c_int(-1)
    GEO.QDB_GEO_GAXB8(ints(0), ints(AXIS_KIND), ints(STRAIGHT_LINE), ints(0), doubles(*values), ints(3),
                      ctypes.byref(status))
    assert status.value == 0

    record = (ctypes.c_int32 * AREA_WORDS)()
    reals = (ctypes.c_float * AREA_WORDS).from_buffer(record)
    record[AREA_TYPE] = ROTATION
    record[AREA_LINE] = STRAIGHT_LINE
    reals[AREA_AXIS + 2] = 1
    reals[AREA_V_START] = 0
    reals[AREA_V_END] = 360
    status = ctypes.c_int(-1)
    GEO.QDB_GEO_GARA(ints(0), ints(5), ints(area), record, ints(0), ctypes.byref(status))
    return status.value, reals


class AreaBuilder(unittest.TestCase):
    def test_turns_a_straight_into_a_cylinder(self):
        status, reals = turn_straight_into_cylinder(1000007)
        self.assertEqual(status, 0)
        self.assertAlmostEqual(reals[AREA_REFERENCE_RADIUS], 2, places=6)
        self.assertAlmostEqual(reals[AREA_PARAMETER_AREA], 62.832, places=3)

    def test_hands_out_a_net_of_points_of_four_values(self):
        # The flat callers' grid holds four values a point, of which the first three are the point's; the
        # points came packed three by three, so only the first landed where the caller reads it.
        self.assertEqual(turn_straight_into_cylinder(1000008)[0], 0)
        count_u, count_v = 3, 3
        untouched = -7.0
        grid = floats(*[untouched] * (4 * count_u * count_v))
        nu = ctypes.c_int(count_u)
        nv = ctypes.c_int(count_v)
        code = GEO.QDB_GEOG_GET_GAR_PGRID(ints(0, 5, 1000008), ints(0), grid, ctypes.byref(nu), ctypes.byref(nv))
        self.assertEqual((code, nu.value, nv.value), (0, count_u, count_v))
        for j in range(count_v):
            angle = math.pi * j  # a half turn from one column to the next
            for i in range(count_u):
                first = 4 * (i + count_u * j)
                expected = [2 * math.cos(angle), 2 * math.sin(angle), 2.5 * i]
                for got, wanted in zip(grid[first:first + 3], expected):
                    self.assertAlmostEqual(got, wanted, places=5, msg=(i, j))
                self.assertEqual(grid[first + 3], untouched)

    def test_limits_the_counts_of_a_net_with_no_room_as_the_grid_routine_does(self):
        # An array with room for no point still limits each count to its room, u first: the u count stays as
        # given when only v has no room.
        self.assertEqual(turn_straight_into_cylinder(1000009)[0], 0)
        grid = floats(-7.0)
        for room, counts in (((5, 0), (5, 0)), ((0, 5), (0, 5))):
            nu = ctypes.c_int(room[0])
            nv = ctypes.c_int(room[1])
            code = GEO.QDB_GEOG_GET_GAR_PGRID(ints(0, 5, 1000009), ints(0), grid, ctypes.byref(nu), ctypes.byref(nv))
            self.assertEqual((code, nu.value, nv.value), (256,) + counts, msg=room)
        self.assertEqual(grid[0], -7.0)


if __name__ == "__main__":
    GEO = ctypes.CDLL(sys.argv[1])
    unittest.main(argv=sys.argv[:1])
