#!/usr/bin/env python3
"""The kernel's curve, quadrature and integration routines against SciPy and NumPy, through ctypes."""

import ctypes
import math
import unittest
from decimal import Decimal, getcontext

import numpy as np
from scipy.integrate import quad
from scipy.interpolate import BSpline, CubicSpline

from kernel_library import DOUBLE_P, FLOAT_P, INT_P, doubles, integer, real, routine

RANDOM = np.random.default_rng(20261228)

EVAL_TRANS = routine("QDB_GEO_X_mp_QDB_GEOX_EVAL_TRANS", None, INT_P, DOUBLE_P, DOUBLE_P, DOUBLE_P, DOUBLE_P,
                     DOUBLE_P, DOUBLE_P)
GAXINTER = routine("QDB_GEO_X_mp_QDB_GEOX_GAXINTER", ctypes.c_int, INT_P, DOUBLE_P, INT_P, INT_P, DOUBLE_P, INT_P,
                   DOUBLE_P)
GARINTER = routine("QDB_GEO_X_mp_QDB_GEOX_GARINTER", ctypes.c_int, INT_P, DOUBLE_P, INT_P, INT_P, INT_P, DOUBLE_P,
                   INT_P, DOUBLE_P, INT_P)
CIRCLE2NURBS = routine("QDB_GEO_X2_mp_QDB_GEO_CIRCLE2NURBS", None, DOUBLE_P, DOUBLE_P, DOUBLE_P, DOUBLE_P, DOUBLE_P,
                       INT_P, INT_P, DOUBLE_P, INT_P, DOUBLE_P)
ELEVATE = routine("QDB_GEO_X2_mp_QDB_GEO_DEGREEELEVATECURVE", None, DOUBLE_P, DOUBLE_P, INT_P, INT_P, INT_P, INT_P,
                  DOUBLE_P, DOUBLE_P, INT_P)
INSERTKNOT = routine("QDB_GEO_X2_mp_QDB_GEO_INSERTKNOT", None, DOUBLE_P, INT_P, INT_P, DOUBLE_P, INT_P, DOUBLE_P,
                     INT_P, INT_P, DOUBLE_P, INT_P, INT_P, INT_P)
CINTGW = routine("CINTGW", None, INT_P, INT_P, DOUBLE_P, DOUBLE_P)
ODE_FUNCTION = ctypes.CFUNCTYPE(None, DOUBLE_P, DOUBLE_P, DOUBLE_P, ctypes.c_void_p)
DDFS1 = routine("DDFS1", None, DOUBLE_P, DOUBLE_P, DOUBLE_P, DOUBLE_P, DOUBLE_P, DOUBLE_P, INT_P, ODE_FUNCTION,
                ctypes.c_void_p, DOUBLE_P, DOUBLE_P, INT_P)


def transition_end(kind, k1, k2, length, theta0=0.0):
    element, element_p = doubles([0.0, k1, k2, length])
    xy, xy_p = doubles([0.0, 0.0])
    tangent, tangent_p = doubles([1.0, 0.0])
    EVAL_TRANS(integer(kind), real(0.0), real(length), real(theta0), element_p, xy_p, tangent_p)
    return xy, tangent, element[0]


def angle_law(kind, k1, k2, length, theta0):
    dk = k2 - k1
    laws = {
        0: lambda xi: k1 * xi + dk * xi**2 / 2,
        2: lambda xi: k1 * xi + dk * xi**3 * (1 - xi / 2),
        4: lambda xi: k1 * xi + dk * (xi**2 / 2 + (math.cos(2 * math.pi * xi) - 1) / (4 * math.pi**2)),
        5: lambda xi: k1 * xi + dk * (xi - math.sin(math.pi * xi) / math.pi) / 2,
    }
    return lambda s: theta0 + length * laws[kind](s / length)


class TransitionCurves(unittest.TestCase):
    def test_the_clothoid_ends_where_its_fresnel_integrals_say(self):
        xy, tangent, curvature = transition_end(0, 0.0, 0.01, 100.0)
        self.assertAlmostEqual(xy[0], 97.52877, delta=1e-3)
        self.assertAlmostEqual(xy[1], 16.37140, delta=1e-3)
        np.testing.assert_allclose(tangent, [math.cos(0.5), math.sin(0.5)], atol=1e-9)
        self.assertAlmostEqual(curvature, 0.01, places=12)

    def test_every_curvature_law_integrates_to_the_quadrature_of_its_direction(self):
        for kind in (0, 2, 4, 5):
            for _ in range(5):
                k1, k2 = RANDOM.uniform(-0.02, 0.02, size=2)
                length = RANDOM.uniform(20, 200)
                theta = angle_law(kind, k1, k2, length, 0.3)
                expected = [quad(lambda s: math.cos(theta(s)), 0, length, epsabs=1e-12)[0],
                            quad(lambda s: math.sin(theta(s)), 0, length, epsabs=1e-12)[0]]
                element, element_p = doubles([0.0, k1, k2, length])
                xy, xy_p = doubles([0.0, 0.0])
                tangent, tangent_p = doubles([1.0, 0.0])
                EVAL_TRANS(integer(kind), real(0.0), real(length), real(0.3), element_p, xy_p, tangent_p)
                with self.subTest(kind=kind, k1=k1, k2=k2, length=length):
                    # the step control holds the local error near 1e-4
                    np.testing.assert_allclose(xy, expected, atol=5e-4)
                    self.assertAlmostEqual(element[0], k2, places=7)  # 2 pi is single precision


def interpolate(points, flags, tangents=None):
    """GAXINTER on the columns of points (3 x n): header, control points (3 x ncp) and the full knot vector."""
    n = points.shape[1]
    head = (ctypes.c_int * 4)(flags, n, 0, 0)
    columns = n + 2
    storage, storage_p = doubles(np.zeros(3 * columns))
    storage[: 3 * n] = points.ravel(order="F")
    knots, knots_p = doubles(np.zeros(n + 4))
    tangent_p = doubles(tangents)[1] if tangents is not None else None
    status = GAXINTER(head, storage_p, integer(3), integer(columns), knots_p, integer(n + 4), tangent_p)
    ncp, nk, degree = head[1], head[2], head[3]
    control = storage[: 3 * ncp].reshape((3, ncp), order="F")
    full = np.concatenate([[knots[0]], knots[:nk], [knots[nk - 1]]])
    return status, (ncp, nk, degree), control, full


class CurveInterpolation(unittest.TestCase):
    def test_the_cubic_passes_through_its_points_with_bessel_and_natural_ends(self):
        for flags in (0, 1, 16, 1 | 8):
            for n in (4, 5, 9):
                points = np.cumsum(RANDOM.uniform(0.5, 2.0, size=(3, n)), axis=1)
                status, header, control, knots = interpolate(points, flags)
                with self.subTest(flags=flags, n=n):
                    self.assertEqual(status, 0)
                    self.assertEqual(header, (n + 2, n + 4, 3))
                    curve = BSpline(knots, control.T, 3)
                    parameters = knots[3 : 3 + n]
                    np.testing.assert_allclose(curve(parameters).T, points, atol=1e-9)
                    if flags & 1:
                        second = curve.derivative(2)
                        np.testing.assert_allclose(second([knots[0], knots[-1]]), 0, atol=1e-8)

    def test_coincident_points_make_a_corner_and_duplicates_at_the_ends_go(self):
        corner = [[0, 0, 0], [1, 1, 0], [2, 0, 0], [2, 0, 0], [2, 0, 0], [3, 1, 0], [4, 0, 0]]
        doubled_ends = [[0, 0, 0], [0, 0, 0], [1, 2, 0], [2, 1, 0], [3, 3, 0], [3, 3, 0]]
        for points, kept in ((corner, 7), (doubled_ends, 4)):
            points = np.array(points, dtype=float).T
            status, header, control, knots = interpolate(points, 0)
            with self.subTest(points=points.shape[1]):
                self.assertEqual(status, 0)
                self.assertEqual(header, (kept + 2, kept + 4, 3))
                curve = BSpline(knots, control.T, 3)
                distinct = np.unique(points.T, axis=0)
                samples = curve(np.linspace(knots[0], knots[-1], 2001))
                for point in distinct:
                    self.assertLess(np.min(np.linalg.norm(samples - point, axis=1)), 1e-3)
                np.testing.assert_allclose(curve(knots[-1]), points[:, -1], atol=1e-12)

    def test_given_end_tangents_set_the_directions_at_the_ends(self):
        points = np.array([[0, 1, 2, 3, 4], [0, 1, 0, 1, 0], [0, 0, 0, 0, 0]], dtype=float)
        tangents = [1, 1, 0, 1, -1, 0]
        status, _, control, knots = interpolate(points, 2, tangents)
        self.assertEqual(status, 0)
        derivative = BSpline(knots, control.T, 3).derivative()
        start, end = derivative([knots[0], knots[-1]])
        np.testing.assert_allclose(start / np.linalg.norm(start), np.array([1, 1, 0]) / math.sqrt(2), atol=1e-12)
        np.testing.assert_allclose(end / np.linalg.norm(end), np.array([1, -1, 0]) / math.sqrt(2), atol=1e-12)

    def test_a_translation_surface_passes_through_every_grid_point(self):
        # Rows that are translates of each other share their knots, so the mean knots interpolate exactly.
        nu, nv = 5, 4
        x, y = np.meshgrid(np.arange(nu, dtype=float), np.arange(nv, dtype=float) * 1.5, indexing="ij")
        z = np.sin(x) + np.cos(y)
        cu, cv = nu + 2, nv + 2
        grid = np.zeros((3, cu, cv))
        grid[0, :nu, :nv], grid[1, :nu, :nv], grid[2, :nu, :nv] = x, y, z
        storage, storage_p = doubles(grid.ravel(order="F"))
        u, u_p = doubles(np.zeros(nu + 4))
        v, v_p = doubles(np.zeros(nv + 4))
        head = (ctypes.c_int * 16)(0, nu, nv)
        status = GARINTER(head, storage_p, integer(3), integer(cu), integer(cv), u_p, integer(nu + 4), v_p,
                          integer(nv + 4))
        self.assertEqual(status, 0)
        self.assertEqual(list(head)[:7], [0, cu, cv, nu + 4, nv + 4, 3, 3])
        net = storage.reshape((3, cu, cv), order="F")
        full_u = np.concatenate([[u[0]], u, [u[-1]]])
        full_v = np.concatenate([[v[0]], v, [v[-1]]])
        for i in range(nu):
            for j in range(nv):
                basis_u = BSpline(full_u, np.eye(cu), 3)(full_u[3 + i])
                basis_v = BSpline(full_v, np.eye(cv), 3)(full_v[3 + j])
                point = np.einsum("k,kl,l->", basis_u, net[2], basis_v)
                self.assertAlmostEqual(point, z[i, j], places=9)


def random_curve(degree, count, dimension=4):
    interior = np.sort(RANDOM.uniform(0.1, 0.9, size=count - degree - 1))
    knots = np.concatenate([np.zeros(degree + 1), interior, np.ones(degree + 1)])
    points = RANDOM.normal(size=(dimension, count))
    points[3] = RANDOM.uniform(0.5, 2.0, size=count)
    points[:3] *= points[3]
    return knots, points


def rational_points(knots, points, degree, parameters):
    values = BSpline(knots, points.T, degree)(parameters)
    return values[:, :3] / values[:, 3:4]


class NurbsConstruction(unittest.TestCase):
    def test_degree_elevation_keeps_the_curve(self):
        for degree in (2, 3):
            for raise_by in (1, 2):
                knots, points = random_curve(degree, 7)
                # a double interior knot takes the knot removal through another branch
                knots = np.sort(np.concatenate([knots, [knots[degree + 1]]]))
                points = np.concatenate([points, points[:, -1:]], axis=1)
                n = points.shape[1] - 1
                capacity = n + 1 + raise_by * (n + degree)
                new_points, new_points_p = doubles(np.zeros(4 * capacity))
                new_knots, new_knots_p = doubles(np.zeros(capacity + degree + raise_by + 1))
                last = ctypes.c_int(0)
                ELEVATE(doubles(points.ravel(order="F"))[1], doubles(knots)[1], integer(4), integer(n),
                        integer(degree), integer(raise_by), new_points_p, new_knots_p, ctypes.byref(last))
                nh = last.value
                raised = new_points[: 4 * (nh + 1)].reshape((4, nh + 1), order="F")
                raised_knots = new_knots[: nh + degree + raise_by + 2]
                samples = RANDOM.uniform(0, 1, size=50)
                with self.subTest(degree=degree, raise_by=raise_by):
                    np.testing.assert_allclose(rational_points(raised_knots, raised, degree + raise_by, samples),
                                               rational_points(knots, points, degree, samples), atol=1e-12)

    def test_elevation_takes_knots_closer_than_1e_10_as_one(self):
        degree, count = 3, 7
        knots, points = random_curve(degree, count)
        knots[degree + 2] = knots[degree + 1] + 3e-11
        n = count - 1
        capacity = n + 1 + n + degree
        new_points, new_points_p = doubles(np.zeros(4 * capacity))
        new_knots, new_knots_p = doubles(np.zeros(capacity + degree + 2))
        last = ctypes.c_int(0)
        ELEVATE(doubles(points.ravel(order="F"))[1], doubles(knots)[1], integer(4), integer(n), integer(degree),
                integer(1), new_points_p, new_knots_p, ctypes.byref(last))
        # Two distinct interior knot values, the close pair a double knot: nh = n + (2 + 1).
        self.assertEqual(last.value, n + 3)
        nh = last.value
        raised = new_points[: 4 * (nh + 1)].reshape((4, nh + 1), order="F")
        samples = RANDOM.uniform(0, 1, size=50)
        np.testing.assert_allclose(rational_points(new_knots[: nh + degree + 3], raised, degree + 1, samples),
                                   rational_points(knots, points, degree, samples), atol=1e-8)

    def test_knot_insertion_keeps_the_curve(self):
        for degree in (2, 3, 4):
            for multiplicity in (1, degree):
                knots, points = random_curve(degree, 8)
                count = points.shape[1]
                stored = knots[1:-1]
                u = RANDOM.uniform(0.15, 0.85)
                span = ctypes.c_int(0)
                new_count, first, replaced = ctypes.c_int(0), ctypes.c_int(0), ctypes.c_int(0)
                block, block_p = doubles(np.zeros(4 * 2 * degree))
                INSERTKNOT(doubles(points.ravel(order="F"))[1], integer(4), integer(count), doubles(stored)[1],
                           integer(degree), real(u), integer(multiplicity), ctypes.byref(span), block_p,
                           ctypes.byref(new_count), ctypes.byref(first), ctypes.byref(replaced))
                inserted = new_count.value - replaced.value
                self.assertEqual(inserted, multiplicity)
                new_block = block[: 4 * new_count.value].reshape((4, new_count.value), order="F")
                f = first.value - 1
                new_points = np.concatenate(
                    [points[:, :f], new_block, points[:, f + replaced.value :]], axis=1)
                k = span.value
                new_knots = np.concatenate([knots[: k + 1], [u] * inserted, knots[k + 1 :]])
                samples = RANDOM.uniform(0, 1, size=50)
                with self.subTest(degree=degree, multiplicity=multiplicity):
                    self.assertTrue(knots[k] <= u < knots[k + 1])
                    np.testing.assert_allclose(rational_points(new_knots, new_points, degree, samples),
                                               rational_points(knots, points, degree, samples), atol=1e-12)

    def test_any_arc_below_a_half_circle_lies_on_its_circle(self):
        for _ in range(100):
            centre, radius = RANDOM.normal(size=3) * 5, RANDOM.uniform(0.1, 10)
            normal = RANDOM.normal(size=3)
            normal /= np.linalg.norm(normal)
            e1 = np.cross(normal, RANDOM.normal(size=3))
            e1 /= np.linalg.norm(e1)
            e2 = np.cross(normal, e1)
            start_angle = RANDOM.uniform(-3, 3)
            sweep = RANDOM.uniform(0.05, 3.0) * RANDOM.choice([-1, 1])

            def point(angle):
                return centre + radius * (math.cos(angle) * e1 + math.sin(angle) * e2)

            def tangent(angle):
                # any length, along the arc
                return RANDOM.uniform(0.5, 3) * np.sign(sweep) * (-math.sin(angle) * e1 + math.cos(angle) * e2)

            end_angle = start_angle + sweep
            for columns in (3, 4, 6):
                control, control_p = doubles(np.zeros(4 * columns))
                knots, knots_p = doubles(np.zeros(2 * columns - 1))
                found_radius = ctypes.c_double(-1)
                CIRCLE2NURBS(doubles(point(start_angle))[1], doubles(tangent(start_angle))[1],
                             doubles(point(end_angle))[1], doubles(tangent(end_angle))[1], control_p,
                             integer(4), integer(columns), knots_p, integer(2 * columns - 1),
                             ctypes.byref(found_radius))
                full = np.concatenate([[0.0], knots])
                curve = rational_points(full, control.reshape((4, columns), order="F"), columns - 1,
                                        np.linspace(0, full[-1], 31))
                with self.subTest(sweep=sweep, columns=columns):
                    self.assertAlmostEqual(found_radius.value, radius, delta=1e-12 * radius)
                    self.assertAlmostEqual(full[-1], abs(sweep) * radius, delta=1e-12 * radius)
                    np.testing.assert_allclose(np.linalg.norm(curve - centre, axis=1), radius, atol=1e-12 * radius)
                    np.testing.assert_allclose(curve[[0, -1]], [point(start_angle), point(end_angle)], atol=1e-12)

    def test_the_quarter_circle_has_radius_one_everywhere(self):
        for columns in (3, 4, 5):
            control, control_p = doubles(np.zeros(4 * columns))
            knots, knots_p = doubles(np.zeros(2 * columns - 1))
            radius = ctypes.c_double(-1)
            CIRCLE2NURBS(doubles([1, 0, 0])[1], doubles([0, 1, 0])[1], doubles([0, 1, 0])[1],
                         doubles([-1, 0, 0])[1], control_p, integer(4), integer(columns), knots_p,
                         integer(2 * columns - 1), ctypes.byref(radius))
            points = control.reshape((4, columns), order="F")
            full = np.concatenate([[0.0], knots])
            samples = np.linspace(0, full[-1], 41)
            curve = rational_points(full, points, columns - 1, samples)
            with self.subTest(columns=columns):
                self.assertAlmostEqual(radius.value, 1.0, places=14)
                self.assertAlmostEqual(full[-1], math.pi / 2, places=14)
                np.testing.assert_allclose(np.linalg.norm(curve, axis=1), 1.0, atol=1e-14)
                np.testing.assert_allclose(curve[20], [math.sqrt(0.5), math.sqrt(0.5), 0], atol=1e-14)


def rule(count, kind):
    points, points_p = doubles(np.zeros(count))
    weights, weights_p = doubles(np.zeros(count))
    CINTGW(integer(count), integer(kind), points_p, weights_p)
    return points, weights


class Quadrature(unittest.TestCase):
    def test_gauss_rules_match_leggauss_to_the_table_digits(self):
        for count in range(1, 17):
            expected_points, expected_weights = np.polynomial.legendre.leggauss(count)
            points, weights = rule(count, 0)
            with self.subTest(count=count):
                np.testing.assert_allclose(points, expected_points, atol=1.5e-15)
                np.testing.assert_allclose(weights, expected_weights, atol=1.5e-15)
                unit_points, unit_weights = rule(count, 1)
                np.testing.assert_allclose(unit_points, (expected_points + 1) / 2, atol=1e-15)
                self.assertAlmostEqual(unit_weights.sum(), 1.0, places=14)

    def test_gauss_rules_hold_the_legendre_nodes_and_weights_rounded_to_15_decimals(self):
        getcontext().prec = 50

        def legendre(n, x):
            """P_n(x) and its derivative, in decimals."""
            before, value = Decimal(1), x
            for k in range(2, n + 1):
                before, value = value, ((2 * k - 1) * x * value - (k - 1) * before) / k
            return value, n * (x * value - before) / (x * x - 1)

        for count in range(2, 17):
            points, weights = rule(count, 0)
            start, _ = np.polynomial.legendre.leggauss(count)
            for i in range(count // 2, count):
                x = Decimal(repr(float(start[i])))
                if count % 2 and i == count // 2:
                    x = Decimal(0)
                else:
                    for _ in range(8):
                        value, slope = legendre(count, x)
                        x -= value / slope
                weight = 2 / ((1 - x * x) * legendre(count, x)[1] ** 2)
                with self.subTest(count=count, point=i):
                    self.assertEqual(points[i], float(x.quantize(Decimal("1e-15"))))
                    if (count, i) != (3, 1):  # the middle weight of the 3-point rule is held as 0.888888888888888
                        self.assertEqual(weights[i], float(weight.quantize(Decimal("1e-15"))))
        self.assertEqual(rule(3, 0)[1][1], 0.888888888888888)

    def test_lobatto_rules_have_the_end_points_and_the_roots_of_the_derivative(self):
        for count in range(3, 10):
            legendre = np.polynomial.legendre.Legendre.basis(count - 1)
            inner = np.sort(legendre.deriv().roots().real)
            expected_points = np.concatenate([[-1.0], inner, [1.0]])
            expected_weights = 2 / (count * (count - 1) * legendre(expected_points) ** 2)
            points, weights = rule(count, 2)
            with self.subTest(count=count):
                np.testing.assert_allclose(points, expected_points, atol=1.1e-8)
                np.testing.assert_allclose(weights, expected_weights, atol=1.1e-8)


class OdeIntegration(unittest.TestCase):
    def integrate(self, derivative, y0, start, end, relative=1e-10, absolute=1e-12):
        @ODE_FUNCTION
        def function(t, y, yp, _data):
            values = derivative(t[0], np.ctypeslib.as_array(y, shape=(len(y0),)))
            for index, value in enumerate(values):
                yp[index] = value

        y, y_p = doubles(y0)
        yp, yp_p = doubles(np.zeros(len(y0)))
        h, relerr, flag = ctypes.c_double(0), ctypes.c_double(relative), ctypes.c_int(-1)
        DDFS1(real(start), real(end), ctypes.byref(h), real(0.0), y_p, yp_p, integer(len(y0)), function, None,
              ctypes.byref(relerr), real(absolute), ctypes.byref(flag))
        return y, yp, flag.value

    def test_exponential_growth_reaches_e(self):
        y, yp, flag = self.integrate(lambda t, y: [y[0]], [1.0], 0.0, 1.0)
        self.assertEqual(flag, 0)
        # the relative tolerance is raised to 2.4e-7
        self.assertAlmostEqual(y[0], math.e, delta=1e-6)
        self.assertAlmostEqual(yp[0], math.e, delta=1e-6)

    def test_an_oscillator_integrated_backwards_returns_to_its_start(self):
        y, _, flag = self.integrate(lambda t, y: [y[1], -y[0]], [math.sin(2.0), math.cos(2.0)], 2.0, -1.0)
        self.assertEqual(flag, 0)
        np.testing.assert_allclose(y, [math.sin(-1.0), math.cos(-1.0)], atol=1e-6)


CSPLI = routine("CSPLI", None, INT_P, INT_P, FLOAT_P, INT_P, INT_P)
CSPLIV = routine("CSPLIV", None, ctypes.c_char_p, FLOAT_P, INT_P, FLOAT_P, FLOAT_P, FLOAT_P, FLOAT_P, INT_P)


def spline_table(kind, stations, values, slopes=None, tension=0.0):
    n = len(stations)
    table = np.zeros((n, 5), dtype=np.float32)
    table[:, 0], table[:, 1], table[:, 4] = stations, values, tension
    if slopes is not None:
        table[0, 2], table[-1, 2] = slopes
    flags = (ctypes.c_int * n)(*([1] * n))
    count, status = ctypes.c_int(n), ctypes.c_int(-1)
    CSPLI(integer(kind), flags, table.ctypes.data_as(FLOAT_P), ctypes.byref(count), ctypes.byref(status))
    return status.value, table


def evaluate(table, letter, station):
    segment = ctypes.c_int(0)
    value, first, second = ctypes.c_float(), ctypes.c_float(), ctypes.c_float()
    CSPLIV(letter, ctypes.byref(ctypes.c_float(station)), ctypes.byref(segment), ctypes.byref(value),
           ctypes.byref(first), ctypes.byref(second), table.ctypes.data_as(FLOAT_P), integer(len(table)))
    return segment.value, value.value, first.value, second.value


class SplineTables(unittest.TestCase):
    def check_against(self, table, reference, letter=b"C"):
        stations = table[:, 0]
        for station in RANDOM.uniform(stations.min(), stations.max(), size=60):
            _, value, first, second = evaluate(table, letter, station)
            self.assertAlmostEqual(value, reference(station), delta=1e-5)
            self.assertAlmostEqual(first, reference(station, 1), delta=1e-4)
            self.assertAlmostEqual(second, reference(station, 2), delta=1e-3)

    def test_natural_cubic_splines_match_scipy(self):
        for _ in range(5):
            stations = np.cumsum(RANDOM.uniform(0.5, 1.5, size=8))
            values = RANDOM.uniform(-1, 1, size=8)
            status, table = spline_table(5, stations, values)
            self.assertEqual(status, 0)
            self.check_against(table, CubicSpline(table[:, 0], table[:, 1], bc_type="natural"))

    def test_clamped_cubic_splines_keep_their_end_slopes_and_match_scipy(self):
        for _ in range(5):
            stations = np.cumsum(RANDOM.uniform(0.5, 1.5, size=7))
            values = RANDOM.uniform(-1, 1, size=7)
            slopes = RANDOM.uniform(-2, 2, size=2)
            status, table = spline_table(7, stations, values, slopes)
            self.assertEqual(status, 0)
            slopes32 = np.float32(slopes)
            reference = CubicSpline(table[:, 0], table[:, 1], bc_type=((1, slopes32[0]), (1, slopes32[1])))
            self.check_against(table, reference)
            self.assertAlmostEqual(evaluate(table, b"C", table[0, 0])[2], slopes32[0], delta=1e-5)
            self.assertAlmostEqual(evaluate(table, b"C", table[-1, 0])[2], slopes32[1], delta=1e-5)

    def test_decreasing_stations_give_the_same_curve(self):
        stations = np.cumsum(RANDOM.uniform(0.5, 1.5, size=6))
        values = RANDOM.uniform(-1, 1, size=6)
        _, table = spline_table(5, stations[::-1], values[::-1])
        self.check_against(table, CubicSpline(np.float32(stations), np.float32(values), bc_type="natural"))

    def test_a_slack_tension_spline_approaches_the_cubic_one(self):
        stations = np.cumsum(RANDOM.uniform(0.5, 1.5, size=6))
        values = RANDOM.uniform(-1, 1, size=6)
        _, table = spline_table(6, stations, values, tension=1e-3)
        reference = CubicSpline(np.float32(stations), np.float32(values), bc_type="natural")
        for station in RANDOM.uniform(stations.min(), stations.max(), size=40):
            self.assertAlmostEqual(evaluate(table, b"F", station)[1], reference(station), delta=1e-4)


if __name__ == "__main__":
    unittest.main()
