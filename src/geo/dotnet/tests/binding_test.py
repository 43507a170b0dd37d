#!/usr/bin/env python3
"""Calls the .NET binding of the geometry classes from Python through ctypes, as the managed caller does, with
no C++ in between: handles are plain pointers, errors arrive through the registered argument callbacks.

Usage: binding_test.py <libqvx_geo_dotnet>
The expected values are closed forms: the foot of a point on a circular arc is the arc point in the direction
of the point's projection onto the arc's plane, at the distance sqrt(h^2 + (rho - r)^2).
"""

import ctypes
import math
import random
import sys
import unittest

GEO = None
P = ctypes.c_void_p
D = ctypes.c_double
I = ctypes.c_int
ARGUMENT_CALLBACK = ctypes.CFUNCTYPE(None, ctypes.c_char_p, ctypes.c_char_p)
REPORTS = []


def declare(name, result, *arguments):
    function = getattr(GEO, name)
    function.restype = result
    function.argtypes = list(arguments)
    return function


def on_report(position):
    def report(message, parameter):
        REPORTS.append((position, message.decode() if message else message,
                        parameter.decode() if parameter is not None else None))
    return ARGUMENT_CALLBACK(report)


CALLBACKS = [on_report(0), on_report(1), on_report(2)]
# The managed string is stood in for by a copy of the bytes that lives as long as the process.
STRING_CALLBACK = ctypes.CFUNCTYPE(ctypes.c_void_p, ctypes.c_char_p)
STRINGS = []


def make_string(text):
    STRINGS.append(ctypes.create_string_buffer(text))
    return ctypes.addressof(STRINGS[-1])


STRING_MAKER = STRING_CALLBACK(make_string)


def taken_reports():
    reports = list(REPORTS)
    REPORTS.clear()
    return reports


class Objects:
    """Owned handles released at the end of a test with the delete of their class."""

    def __init__(self):
        self.owned = []

    def own(self, handle, kind):
        self.owned.append((handle, kind))
        return handle

    def point(self, x, y, z):
        return self.own(GEO.CSharp_new_Point3d__SWIG_1(x, y, z), "Point3d")

    def vector(self, x, y, z):
        return self.own(GEO.CSharp_new_Vector3d__SWIG_1(x, y, z), "Vector3d")

    def doubles(self, *values):
        handle = self.own(GEO.CSharp_new_double_Vector__SWIG_0(), "double_Vector")
        for value in values:
            GEO.CSharp_double_Vector_Add(handle, value)
        return handle

    def release(self):
        for handle, kind in reversed(self.owned):
            if handle:
                getattr(GEO, "CSharp_delete_" + kind)(handle)
        self.owned.clear()


def contents(vector):
    return [GEO.CSharp_double_Vector_getitem(vector, i) for i in range(GEO.CSharp_double_Vector_size(vector))]


def coordinates(point):
    return tuple(ctypes.cast(GEO.CSharp_Point3d_m_x_get(point), ctypes.POINTER(D))[i] for i in range(3))


class BindingTest(unittest.TestCase):
    def setUp(self):
        self.objects = Objects()
        taken_reports()

    def tearDown(self):
        self.objects.release()

    def nearest(self, curve, point):
        station, distance = D(-1), D(-1)
        found = GEO.CSharp_Curve3d_nearest__SWIG_0(curve, point, ctypes.byref(station), ctypes.byref(distance))
        return found, station.value, distance.value

    def test_half_circle_through_a_point_and_the_foot_above_its_top(self):
        o = self.objects
        arc = o.own(GEO.CSharp_Arc3d_create__SWIG_1(o.point(1, 0, 0), o.point(-1, 0, 0), o.point(0, 1, 0)),
                    "Curve3d")
        self.assertTrue(arc)
        found, station, distance = self.nearest(arc, o.point(0, 2, 0))
        self.assertTrue(found)
        self.assertAlmostEqual(station, math.pi / 2, places=9)
        self.assertAlmostEqual(distance, 1.0, places=9)
        self.assertEqual(GEO.CSharp_Curve3d_objectType(arc), 2)
        self.assertAlmostEqual(GEO.CSharp_Curve3d_getParamAtPoint(arc, o.point(-2, 0.001, 0)), math.pi, places=3)

    def test_feet_on_random_arcs_agree_with_the_closed_form(self):
        rng = random.Random(10)
        o = self.objects
        for _ in range(500):
            centre = [rng.uniform(-50, 50) for _ in range(3)]
            radius = rng.uniform(0.5, 20)
            normal = unit([rng.uniform(-1, 1) for _ in range(3)])
            u = unit(cross(normal, [1, 0, 0] if abs(normal[0]) < 0.9 else [0, 1, 0]))
            v = cross(normal, u)
            sweep = rng.uniform(0.3, 1.9 * math.pi)

            def on_arc(angle, rho=radius, height=0.0):
                return [centre[k] + rho * (math.cos(angle) * u[k] + math.sin(angle) * v[k]) + height * normal[k]
                        for k in range(3)]

            arc = o.own(GEO.CSharp_Arc3d_create__SWIG_0(o.point(*on_arc(0)), o.point(*on_arc(sweep)),
                                                         o.point(*centre), o.vector(*normal)), "Curve3d")
            self.assertTrue(arc)
            angle = rng.uniform(0.05, 0.95) * sweep
            rho = rng.uniform(0.2, 2.0) * radius
            height = rng.uniform(-5, 5)
            found, station, distance = self.nearest(arc, o.point(*on_arc(angle, rho, height)))
            self.assertTrue(found)
            self.assertAlmostEqual(station, radius * angle, delta=1e-6 * max(1.0, radius))
            self.assertAlmostEqual(distance, math.hypot(height, rho - radius), delta=1e-6)

    def test_a_null_point_is_reported_and_nothing_is_evaluated(self):
        o = self.objects
        arc = o.own(GEO.CSharp_Arc3d_create__SWIG_1(o.point(1, 0, 0), o.point(-1, 0, 0), o.point(0, 1, 0)),
                    "Curve3d")
        self.assertEqual(GEO.CSharp_Curve3d_getParamAtPoint(arc, None), 0.0)
        self.assertEqual(taken_reports(), [(1, "qvx::geo::Point3d const & type is null", None)])
        station, distance = D(7), D(7)
        self.assertFalse(GEO.CSharp_Curve3d_nearest__SWIG_0(arc, None, ctypes.byref(station), ctypes.byref(distance)))
        self.assertEqual((station.value, distance.value), (7, 7))
        self.assertFalse(GEO.CSharp_Arc3d_create__SWIG_1(o.point(1, 0, 0), None, o.point(0, 1, 0)))
        self.assertFalse(GEO.CSharp_Curve3d_eval__SWIG_1(arc, 0.5, None, o.vector(0, 0, 0)))
        self.assertFalse(GEO.CSharp_new_BoundingBox__SWIG_1(o.point(0, 0, 0), None))
        self.assertEqual(taken_reports(), [(1, "qvx::geo::Point3d const & type is null", None),
                                           (1, "qvx::geo::Point3d const & type is null", None),
                                           (1, "qvx::geo::Point3d & type is null", None),
                                           (1, "Attempt to dereference null qvx::geo::Point3d const", None)])

    def test_the_binding_forms_of_the_classes(self):
        o = self.objects
        self.assertEqual(coordinates(o.own(GEO.CSharp_new_Point3d__SWIG_2(3.0, 4.0), "Point3d")), (3, 4, 0))
        scaled = o.own(GEO.CSharp_operator_multiply__SWIG_3(2.0, o.point(1, 2, 3)), "Point3d")
        self.assertEqual(coordinates(scaled), (2, 4, 6))
        shift = o.own(GEO.CSharp_Xform_translation__SWIG_1(1.0, 2.0), "Xform")
        self.assertEqual(coordinates(o.own(GEO.CSharp_Xform_origin(shift), "Point3d")), (1, 2, 0))
        self.assertEqual(GEO.CSharp_QVX_GEO_EPS_get(), 1e-10)

    def test_fields_set_from_a_null_value_keep_what_they_hold(self):
        o = self.objects
        point = o.point(1, 2, 3)
        GEO.CSharp_Point3d_m_x_set(point, None)
        self.assertEqual(coordinates(point), (1, 2, 3))
        shift = o.own(GEO.CSharp_Xform_translation__SWIG_1(1.0, 2.0), "Xform")
        GEO.CSharp_Xform_m_t_set(shift, None)
        self.assertEqual(coordinates(o.own(GEO.CSharp_Xform_origin(shift), "Point3d")), (1, 2, 0))
        pair = o.own(GEO.CSharp_new_Point3d_value__SWIG_1(point, 4.0), "Point3d_value")
        GEO.CSharp_Point3d_value_first_set(pair, None)
        GEO.CSharp_Point3d_value_first_set(None, point)
        self.assertEqual(coordinates(GEO.CSharp_Point3d_value_first_get(pair)), (1, 2, 3))
        segment = o.own(GEO.CSharp_new_AlignmentCurve3d_VtbCalculatedSegment(),
                        "AlignmentCurve3d_VtbCalculatedSegment")
        GEO.CSharp_AlignmentCurve3d_VtbCalculatedSegment_station_set(segment, doubles(5, 7))
        GEO.CSharp_AlignmentCurve3d_VtbCalculatedSegment_station_set(segment, None)
        GEO.CSharp_AlignmentCurve3d_VtbCalculatedSegment_station_set(None, doubles(1, 1))
        station = ctypes.cast(GEO.CSharp_AlignmentCurve3d_VtbCalculatedSegment_station_get(segment),
                              ctypes.POINTER(D))
        self.assertEqual((station[0], station[1]), (5, 7))

    def test_the_approximation_drops_repeated_points(self):
        o = self.objects
        line = o.own(GEO.CSharp_Line3d_create(o.point(0, 0, 0), o.point(10, 0, 0)), "Curve3d")
        points = o.own(GEO.CSharp_Curve3d_getPolygonalApproximation__SWIG_1(line), "Point3d_Vector")
        count = GEO.CSharp_Point3d_Vector_size(points)
        self.assertGreaterEqual(count, 2)
        xs = [coordinates(GEO.CSharp_Point3d_Vector_getitem(points, i))[0] for i in range(count)]
        self.assertEqual((xs[0], xs[-1]), (0, 10))
        self.assertTrue(all(b - a > 1e-6 for a, b in zip(xs, xs[1:])))


def doubles(*values):
    return (D * len(values))(*values)


class NurbsAndChainTest(unittest.TestCase):
    def setUp(self):
        self.objects = Objects()
        taken_reports()

    def tearDown(self):
        self.objects.release()

    def weights(self, kind, rows, values):
        curve = self.objects.own(GEO.CSharp_NurbsCurve3d_create__SWIG_0(kind, 2, doubles(*values), rows, 3),
                                 "Curve3d")
        self.assertTrue(curve, f"type {kind}")
        stored_rows, count = I(0), I(0)
        pairs = self.objects.own(GEO.CSharp_NurbsCurve3d_getControlPointsAndWeights(
            curve, ctypes.byref(stored_rows), ctypes.byref(count)), "Point3d_value_vector")
        self.assertEqual((stored_rows.value, count.value), (rows, 3))
        return [(coordinates(GEO.CSharp_Point3d_value_first_get(GEO.CSharp_Point3d_value_vector_getitem(pairs, i))),
                 GEO.CSharp_Point3d_value_second_get(GEO.CSharp_Point3d_value_vector_getitem(pairs, i)))
                for i in range(GEO.CSharp_Point3d_value_vector_size(pairs))]

    def test_weights_of_the_stored_forms(self):
        # Three values a point carry no weight: 1, not the next point's x (nor a value past the last point).
        self.assertEqual(self.weights(5, 3, [0, 0, 0, 1, 1, 0, 2, 0, 0]),
                         [((0, 0, 0), 1), ((1, 1, 0), 1), ((2, 0, 0), 1)])
        # The rational forms are given in coordinates and a weight, stored and handed out weighted, with the
        # weight of the last row.
        self.assertEqual(self.weights(6, 4, [0, 0, 0, 1, 1, 1, 0, 2, 2, 0, 0, 1]),
                         [((0, 0, 0), 1), ((2, 2, 0), 2), ((2, 0, 0), 1)])
        self.assertEqual(self.weights(7, 7, [0, 0, 0, 9, 9, 9, 1, 1, 1, 0, 9, 9, 9, 2, 2, 0, 0, 9, 9, 9, 1]),
                         [((0, 0, 0), 1), ((2, 2, 0), 2), ((2, 0, 0), 1)])

    def test_a_chain_reports_a_piece_outside_it_and_owns_its_pieces(self):
        o = self.objects
        chain = o.own(GEO.CSharp_PolyCurve3d_create(), "Curve3d")
        self.assertFalse(GEO.CSharp_PolyCurve3d_pop_back(chain))
        GEO.CSharp_PolyCurve3d_push_back(chain, GEO.CSharp_Line3d_create(o.point(0, 0, 0), o.point(3, 0, 0)))
        GEO.CSharp_PolyCurve3d_append(chain, GEO.CSharp_Line3d_create(o.point(3, 0, 0), o.point(3, 4, 0)))
        self.assertEqual(GEO.CSharp_PolyCurve3d_nCurves(chain), 2)
        self.assertAlmostEqual(GEO.CSharp_PolyCurve3d_sParameter(chain, 1), 3.0)
        self.assertFalse(GEO.CSharp_PolyCurve3d_at(chain, 2))
        self.assertEqual([report[0] for report in taken_reports()], [2])  # a range error, caught
        found, station, distance = BindingTest.nearest(self, chain, o.point(4, 2, 0))
        self.assertTrue(found)
        self.assertAlmostEqual(station, 5.0, places=6)
        self.assertAlmostEqual(distance, 1.0, places=6)
        last = GEO.CSharp_PolyCurve3d_pop_back(chain)
        self.assertEqual(GEO.CSharp_Curve3d_objectType(last), 1)
        GEO.CSharp_delete_Curve3d(last)


class SecondaryAndFunctionTest(unittest.TestCase):
    def setUp(self):
        self.objects = Objects()
        taken_reports()

    def tearDown(self):
        self.objects.release()

    def test_null_strings_are_reported_after_the_curve(self):
        o = self.objects
        secondary = o.own(GEO.CSharp_new_SecondaryCurve3d(), "Curve3d")
        primary = o.own(GEO.CSharp_Line3d_create(o.point(0, 0, 0), o.point(10, 0, 0)), "Curve3d")
        self.assertFalse(GEO.CSharp_SecondaryCurve3d_createSecondary__SWIG_0(secondary, None, b"A", 1.0, 1.0, None,
                                                                              None))
        self.assertFalse(GEO.CSharp_SecondaryCurve3d_createSecondary__SWIG_0(secondary, primary, b"A", 1.0, 1.0,
                                                                              b"name", None))
        self.assertEqual(taken_reports(), [(1, "qvx::geo::IFCurve3d const & type is null", None),
                                           (1, "null string", None)])

    def test_a_function_from_spline_segments_and_its_name_through_the_string_callback(self):
        o = self.objects
        segments = o.own(GEO.CSharp_new_SplineSegment_Vector__SWIG_0(), "SplineSegment_Vector")
        for x in (0.0, 2.0):
            segment = o.own(GEO.CSharp_new_SegmentalBezierFunction_SplineSegment__SWIG_3(x, x, 1.0),
                            "SegmentalBezierFunction_SplineSegment")
            GEO.CSharp_SplineSegment_Vector_Add(segments, segment)
        function = o.own(GEO.CSharp_SegmentalBezierFunction_create__SWIG_2(segments, b"slope"), "ScalarFunction")
        self.assertTrue(function)
        self.assertAlmostEqual(GEO.CSharp_ScalarFunction_eval(function, 1.5), 1.5, places=12)
        self.assertEqual(GEO.CSharp_ScalarFunction_name(function), b"slope")
        self.assertFalse(GEO.CSharp_SegmentalBezierFunction_create__SWIG_2(segments, None))
        self.assertFalse(GEO.CSharp_SplineSegment_Vector_Add(segments, None))
        self.assertEqual(taken_reports(), [
            (1, "null string", None),
            (1, "qvx::math::SegmentalBezierFunction::SplineSegment const & type is null", None)])


class PlaneCurveTest(unittest.TestCase):
    def setUp(self):
        self.objects = Objects()
        taken_reports()

    def tearDown(self):
        self.objects.release()

    def point2(self, x, y):
        return self.objects.own(GEO.CSharp_new_Point2d__SWIG_1(x, y), "Point2d")

    def test_nearest_checks_its_outputs_and_lines_meet(self):
        o = self.objects
        line = o.own(GEO.CSharp_Line2d_create(self.point2(0, 0), self.point2(4, 0)), "Curve2d")
        station, distance = D(-1), D(-1)
        self.assertTrue(GEO.CSharp_Curve2d_nearest__SWIG_1(line, self.point2(1, 2), ctypes.byref(station),
                                                           ctypes.byref(distance)))
        self.assertAlmostEqual(station.value, 1.0)
        self.assertAlmostEqual(distance.value, 2.0)
        self.assertFalse(GEO.CSharp_Curve2d_nearest__SWIG_1(line, self.point2(1, 2), None, ctypes.byref(distance)))
        self.assertFalse(GEO.CSharp_Curve2d_getPolygonalApproximation__SWIG_1(line, None))
        self.assertEqual(taken_reports(), [(1, "double & type is null", None),
                                           (1, "std::vector< qvx::geo::Point2d > & type is null", None)])
        other = o.own(GEO.CSharp_Line2d_create(self.point2(3, -1), self.point2(3, 1)), "Curve2d")
        meeting = o.own(GEO.CSharp_Curve2d_intersect(line, other), "Curve2dIntersectionResult")
        self.assertAlmostEqual(GEO.CSharp_Curve2dIntersectionResult_sthis_get(meeting), 3.0)
        self.assertAlmostEqual(GEO.CSharp_Curve2dIntersectionResult_sother_get(meeting), 1.0)


class AlignmentTest(unittest.TestCase):
    def setUp(self):
        self.objects = Objects()
        taken_reports()

    def tearDown(self):
        self.objects.release()

    def test_a_straight_made_element_by_element(self):
        o = self.objects
        maker = o.own(GEO.CSharp_new_AlignmentCurve3dMaker(), "AlignmentCurve3dMaker")
        self.assertEqual(GEO.CSharp_AlignmentCurve3dMaker_set_origin(maker, o.point(0, 0, 0)), maker)
        GEO.CSharp_AlignmentCurve3dMaker_set_origin_direction(maker, o.vector(1, 0, 0))
        GEO.CSharp_AlignmentCurve3dMaker_line(maker, 10.0)
        curve = o.own(GEO.CSharp_AlignmentCurve3dMaker_create__SWIG_1(maker), "Curve3d")
        self.assertTrue(curve)
        self.assertEqual(GEO.CSharp_Curve3d_objectType(curve), 8)
        found, station, distance = BindingTest.nearest(self, curve, o.point(4, 3, 0))
        self.assertTrue(found)
        self.assertAlmostEqual(station, 4.0, places=6)
        self.assertAlmostEqual(distance, 3.0, places=6)
        self.assertFalse(GEO.CSharp_AlignmentCurve3d_calculateVtbSegments(None))
        self.assertEqual(taken_reports(), [(1, "std::vector< tagQDB_GAXD_VTB > const & type is null", None)])


class ContainerTest(unittest.TestCase):
    def setUp(self):
        self.objects = Objects()
        taken_reports()

    def tearDown(self):
        self.objects.release()

    def test_range_errors_are_reported_and_change_nothing(self):
        values = self.objects.doubles(1, 2, 3, 4, 5)
        big = 2**31 - 1
        cases = [  # (operation, arguments, report)
            ("GetRange", (5, 0), None),
            ("GetRange", (6, 0), (0, "invalid range", "")),
            ("GetRange", (-1, -1), (2, None, "index")),
            ("GetRange", (0, -1), (2, None, "count")),
            ("GetRange", (1, big), (0, "invalid range", "")),
            ("RemoveRange", (2, 0), None),
            ("RemoveRange", (3, big), (0, "invalid range", "")),
            ("Reverse__SWIG_1", (big, big), (0, "invalid range", "")),
            ("RemoveAt", (5,), (2, None, "index")),
            ("getitem", (-1,), (2, None, "index")),
        ]
        for name, arguments, report in cases:
            with self.subTest(name=name, arguments=arguments):
                result = getattr(GEO, "CSharp_double_Vector_" + name)(values, *arguments)
                if name == "GetRange" and result:
                    self.assertEqual(GEO.CSharp_double_Vector_size(result), 0)
                    GEO.CSharp_delete_double_Vector(result)
                self.assertEqual(taken_reports(), [report] if report else [])
                self.assertEqual(contents(values), [1, 2, 3, 4, 5])
        GEO.CSharp_double_Vector_Insert(values, 6, 9.0)
        self.assertEqual(taken_reports(), [(2, None, "index")])
        self.assertFalse(GEO.CSharp_new_double_Vector__SWIG_2(-1))
        self.assertEqual(taken_reports(), [(2, None, "capacity")])

    def test_ranges_and_insertion_of_a_container_into_itself(self):
        values = self.objects.doubles(1, 2, 3, 4, 5)
        GEO.CSharp_double_Vector_Reverse__SWIG_1(values, 1, 3)
        self.assertEqual(contents(values), [1, 4, 3, 2, 5])
        small = self.objects.doubles(7, 8)
        GEO.CSharp_double_Vector_AddRange(small, small)
        self.assertEqual(contents(small), [7, 8, 7, 8])
        GEO.CSharp_double_Vector_InsertRange(small, 1, small)
        self.assertEqual(contents(small), [7, 7, 8, 7, 8, 8, 7, 8])
        GEO.CSharp_double_Vector_SetRange(small, 6, self.objects.doubles(0, 1))
        self.assertEqual(contents(small)[6:], [0, 1])
        GEO.CSharp_double_Vector_SetRange(small, 7, self.objects.doubles(0, 1))
        self.assertEqual(taken_reports(), [(2, None, "index")])
        GEO.CSharp_double_Vector_AddRange(small, None)
        self.assertEqual(taken_reports(), [(1, "std::vector< double > const & type is null", None)])

    def test_searches(self):
        values = self.objects.doubles(1, float("nan"), -0.0, 1)
        self.assertEqual(GEO.CSharp_double_Vector_IndexOf(values, float("nan")), -1)
        self.assertEqual(GEO.CSharp_double_Vector_IndexOf(values, 0.0), 2)
        self.assertEqual(GEO.CSharp_double_Vector_LastIndexOf(values, 1.0), 3)
        points = self.objects.own(GEO.CSharp_new_Point3d_Vector__SWIG_0(), "Point3d_Vector")
        GEO.CSharp_Point3d_Vector_Add(points, self.objects.point(1, 1, 1))
        GEO.CSharp_Point3d_Vector_Add(points, self.objects.point(2, 2, 2))
        near = self.objects.point(2, 2, 2 + 5e-7)
        self.assertEqual(GEO.CSharp_Point3d_Vector_IndexOf(points, near), 1)
        self.assertTrue(GEO.CSharp_Point3d_Vector_Remove(points, near))
        self.assertEqual(GEO.CSharp_Point3d_Vector_size(points), 1)
        self.assertEqual(GEO.CSharp_Point3d_Vector_LastIndexOf(points, near), -1)
        self.assertFalse(GEO.CSharp_Point3d_Vector_Contains(points, None))
        self.assertEqual(taken_reports(), [(1, "qvx::geo::Point3d const & type is null", None)])


def unit(v):
    length = math.sqrt(sum(c * c for c in v))
    return [c / length for c in v]


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def declare_all():
    for name in ["CSharp_new_Point3d__SWIG_1"]:
        declare(name, P, D, D, D)
    declare("CSharp_new_Vector3d__SWIG_1", P, D, D, D)
    declare("CSharp_new_Point3d__SWIG_2", P, D, D)
    declare("CSharp_Point3d_m_x_get", P, P)
    declare("CSharp_operator_multiply__SWIG_3", P, D, P)
    declare("CSharp_Xform_translation__SWIG_1", P, D, D)
    declare("CSharp_Xform_origin", P, P)
    declare("CSharp_QVX_GEO_EPS_get", D)
    declare("CSharp_Arc3d_create__SWIG_0", P, P, P, P, P)
    declare("CSharp_Arc3d_create__SWIG_1", P, P, P, P)
    declare("CSharp_Line3d_create", P, P, P)
    declare("CSharp_Curve3d_nearest__SWIG_0", ctypes.c_uint, P, P, P, P)
    declare("CSharp_Curve3d_getParamAtPoint", D, P, P)
    declare("CSharp_Curve3d_objectType", I, P)
    declare("CSharp_Curve3d_eval__SWIG_1", ctypes.c_uint, P, D, P, P)
    declare("CSharp_Curve3d_getPolygonalApproximation__SWIG_1", P, P)
    declare("CSharp_new_BoundingBox__SWIG_1", P, P, P)
    for kind in ["Point3d", "Vector3d", "Xform", "Curve3d", "double_Vector", "Point3d_Vector"]:
        declare("CSharp_delete_" + kind, None, P)
    declare("CSharp_new_double_Vector__SWIG_0", P)
    declare("CSharp_new_double_Vector__SWIG_2", P, I)
    declare("CSharp_double_Vector_Add", None, P, D)
    declare("CSharp_double_Vector_AddRange", None, P, P)
    declare("CSharp_double_Vector_InsertRange", None, P, I, P)
    declare("CSharp_double_Vector_SetRange", None, P, I, P)
    declare("CSharp_double_Vector_Insert", None, P, I, D)
    declare("CSharp_double_Vector_size", ctypes.c_uint, P)
    declare("CSharp_double_Vector_getitem", D, P, I)
    declare("CSharp_double_Vector_GetRange", P, P, I, I)
    declare("CSharp_double_Vector_RemoveRange", None, P, I, I)
    declare("CSharp_double_Vector_Reverse__SWIG_1", None, P, I, I)
    declare("CSharp_double_Vector_RemoveAt", None, P, I)
    declare("CSharp_double_Vector_IndexOf", I, P, D)
    declare("CSharp_double_Vector_LastIndexOf", I, P, D)
    declare("CSharp_new_Point3d_Vector__SWIG_0", P)
    declare("CSharp_Point3d_Vector_Add", None, P, P)
    declare("CSharp_Point3d_Vector_size", ctypes.c_uint, P)
    declare("CSharp_Point3d_Vector_getitem", P, P, I)
    declare("CSharp_Point3d_Vector_IndexOf", I, P, P)
    declare("CSharp_Point3d_Vector_LastIndexOf", I, P, P)
    declare("CSharp_Point3d_Vector_Remove", ctypes.c_uint, P, P)
    declare("CSharp_Point3d_Vector_Contains", ctypes.c_uint, P, P)
    declare("CSharp_NurbsCurve3d_create__SWIG_0", P, I, I, P, I, I)
    declare("CSharp_NurbsCurve3d_getControlPointsAndWeights", P, P, P, P)
    declare("CSharp_Point3d_value_vector_getitem", P, P, I)
    declare("CSharp_Point3d_value_vector_size", ctypes.c_uint, P)
    declare("CSharp_Point3d_value_first_get", P, P)
    declare("CSharp_Point3d_value_second_get", D, P)
    declare("CSharp_delete_Point3d_value_vector", None, P)
    declare("CSharp_PolyCurve3d_create", P)
    declare("CSharp_PolyCurve3d_pop_back", P, P)
    declare("CSharp_PolyCurve3d_push_back", None, P, P)
    declare("CSharp_PolyCurve3d_append", None, P, P)
    declare("CSharp_PolyCurve3d_nCurves", I, P)
    declare("CSharp_PolyCurve3d_sParameter", D, P, I)
    declare("CSharp_PolyCurve3d_at", P, P, I)
    declare("CSharp_new_SecondaryCurve3d", P)
    declare("CSharp_SecondaryCurve3d_createSecondary__SWIG_0", ctypes.c_uint, P, P, ctypes.c_char, D, D,
            ctypes.c_char_p, ctypes.c_char_p)
    declare("CSharp_new_SplineSegment_Vector__SWIG_0", P)
    declare("CSharp_new_SegmentalBezierFunction_SplineSegment__SWIG_3", P, D, D, D)
    declare("CSharp_SplineSegment_Vector_Add", None, P, P)
    declare("CSharp_SegmentalBezierFunction_create__SWIG_2", P, P, ctypes.c_char_p)
    declare("CSharp_ScalarFunction_eval", D, P, D)
    declare("CSharp_ScalarFunction_name", ctypes.c_char_p, P)
    for kind in ["ScalarFunction", "SplineSegment_Vector", "SegmentalBezierFunction_SplineSegment"]:
        declare("CSharp_delete_" + kind, None, P)
    declare("CSharp_new_Point2d__SWIG_1", P, D, D)
    declare("CSharp_Line2d_create", P, P, P)
    declare("CSharp_Curve2d_nearest__SWIG_1", ctypes.c_uint, P, P, P, P)
    declare("CSharp_Curve2d_getPolygonalApproximation__SWIG_1", ctypes.c_uint, P, P)
    declare("CSharp_Curve2d_intersect", P, P, P)
    declare("CSharp_Curve2dIntersectionResult_sthis_get", D, P)
    declare("CSharp_Curve2dIntersectionResult_sother_get", D, P)
    for kind in ["Point2d", "Curve2d", "Curve2dIntersectionResult"]:
        declare("CSharp_delete_" + kind, None, P)
    declare("CSharp_new_AlignmentCurve3dMaker", P)
    declare("CSharp_AlignmentCurve3dMaker_set_origin", P, P, P)
    declare("CSharp_AlignmentCurve3dMaker_set_origin_direction", P, P, P)
    declare("CSharp_AlignmentCurve3dMaker_line", P, P, D)
    declare("CSharp_AlignmentCurve3dMaker_create__SWIG_1", P, P)
    declare("CSharp_AlignmentCurve3d_calculateVtbSegments", P, P)
    declare("CSharp_delete_AlignmentCurve3dMaker", None, P)
    declare("CSharp_Point3d_m_x_set", None, P, P)
    declare("CSharp_Xform_m_t_set", None, P, P)
    declare("CSharp_new_Point3d_value__SWIG_1", P, P, D)
    declare("CSharp_Point3d_value_first_set", None, P, P)
    declare("CSharp_new_AlignmentCurve3d_VtbCalculatedSegment", P)
    declare("CSharp_AlignmentCurve3d_VtbCalculatedSegment_station_set", None, P, P)
    declare("CSharp_AlignmentCurve3d_VtbCalculatedSegment_station_get", P, P)
    for kind in ["Point3d_value", "AlignmentCurve3d_VtbCalculatedSegment"]:
        declare("CSharp_delete_" + kind, None, P)
    declare("SWIGRegisterStringCallback_geo", None, STRING_CALLBACK)
    declare("SWIGRegisterExceptionArgumentCallbacks_geo", None, ARGUMENT_CALLBACK, ARGUMENT_CALLBACK,
            ARGUMENT_CALLBACK)


def main():
    global GEO
    GEO = ctypes.CDLL(sys.argv[1])
    declare_all()
    # Before registration a report has nowhere to go: it is skipped, and the call still returns at once.
    if GEO.CSharp_Curve3d_getParamAtPoint(None, None) != 0.0:
        sys.exit("a null point before registration was not refused")
    GEO.SWIGRegisterExceptionArgumentCallbacks_geo(*CALLBACKS)
    GEO.SWIGRegisterStringCallback_geo(STRING_MAKER)
    unittest.main(argv=sys.argv[:1])


if __name__ == "__main__":
    main()
