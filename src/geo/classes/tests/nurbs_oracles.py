#!/usr/bin/env python3
"""The exported NURBS span derivatives against SciPy's BSpline, called through ctypes on the built library."""

import ctypes
import math
import os
import unittest

import numpy as np
from scipy.interpolate import BSpline

LIBRARY = ctypes.CDLL(os.path.join(os.environ["QVX_RUN_DIR"], "libqvx_geo26_x64.so"))
RANDOM = np.random.default_rng(20261228)

DOUBLE_P = ctypes.POINTER(ctypes.c_double)
INT_P = ctypes.POINTER(ctypes.c_int)

CURVE = LIBRARY.qvx_geo_nurbs_curve_derivs
CURVE.restype = ctypes.c_int
CURVE.argtypes = [INT_P, INT_P, INT_P, DOUBLE_P, INT_P, DOUBLE_P, DOUBLE_P, DOUBLE_P, INT_P, INT_P, INT_P]
SURFACE = LIBRARY.qvx_geo_nurbs_surface_derivs
SURFACE.restype = ctypes.c_int
SURFACE.argtypes = [INT_P] * 4 + [DOUBLE_P, INT_P, INT_P, DOUBLE_P, DOUBLE_P, DOUBLE_P, DOUBLE_P, DOUBLE_P, INT_P,
                                  INT_P, INT_P]


def integer(value):
    return ctypes.byref(ctypes.c_int(value))


def real(value):
    return ctypes.byref(ctypes.c_double(value))


def address(array):
    return array.ctypes.data_as(DOUBLE_P)


def curve_derivs(dim, degree, rational, ctrl, knots, u, nder):
    """Rows 0..nder of the span, and the status; `ctrl` is (degree + 1) x h, homogeneous when rational."""
    ctrl = np.ascontiguousarray(ctrl, dtype=np.float64)
    knots = np.ascontiguousarray(knots, dtype=np.float64)
    out = np.full((nder + 1, dim), np.nan)
    status = ctypes.c_int(-1)
    answer = CURVE(integer(dim), integer(degree + 1), integer(int(rational)), address(ctrl), integer(ctrl.shape[1]),
                   address(knots), real(u), address(out), integer(dim), integer(nder), ctypes.byref(status))
    assert answer == status.value
    return out, answer


def surface_derivs(dim, degrees, rational, ctrl, knots_u, knots_v, u, v, nder):
    """`ctrl` is (pu + 1) x (pv + 1) x h."""
    ctrl = np.ascontiguousarray(ctrl, dtype=np.float64)
    rows = (nder + 1) * (nder + 2) // 2
    out = np.full((rows, dim), np.nan)
    status = ctypes.c_int(-1)
    h = ctrl.shape[2]
    answer = SURFACE(integer(dim), integer(degrees[0] + 1), integer(degrees[1] + 1), integer(int(rational)),
                     address(ctrl), integer((degrees[1] + 1) * h), integer(h),
                     address(np.ascontiguousarray(knots_u, dtype=np.float64)),
                     address(np.ascontiguousarray(knots_v, dtype=np.float64)), real(u), real(v), address(out),
                     integer(dim), integer(nder), ctypes.byref(status))
    assert answer == status.value
    return out, answer


def full_knots(span_knots):
    """The span-local knots with one knot more at each end, as BSpline wants them for degree + 1 coefficients."""
    return np.concatenate([[span_knots[0] - 1], span_knots, [span_knots[-1] + 1]])


def homogeneous_derivatives(span_knots, degree, homogeneous, u, count):
    spline = BSpline(full_knots(span_knots), homogeneous, degree)
    return [spline(u, nu=order) if order <= degree else np.zeros(homogeneous.shape[1]) for order in range(count)]


def quotient_rule(a):
    """Derivatives 0..2 of A / w from those of the homogeneous curve A (weight last)."""
    w = [row[-1] for row in a]
    c0 = a[0][:-1] / w[0]
    c1 = (a[1][:-1] - w[1] * c0) / w[0]
    c2 = (a[2][:-1] - 2 * w[1] * c1 - w[2] * c0) / w[0]
    return np.array([c0, c1, c2])


def random_span(degree, bezier):
    """2 degree knots around a span of length 0.3 to 1, clamped at both ends for the Bezier form."""
    if bezier:
        start, end = sorted(RANDOM.uniform(-2, 2, size=2))
        end = start + max(end - start, 0.3)
        return np.array([start] * degree + [end] * degree)
    gaps = RANDOM.uniform(0.3, 1.0, size=2 * degree - 1)
    if degree > 2:
        gaps[RANDOM.integers(0, degree - 1)] = 0  # a repeated knot left of the span
    return RANDOM.uniform(-2, 2) + np.concatenate([[0.0], np.cumsum(gaps)])


def random_rational_polygon(degree, dim=3):
    points = RANDOM.uniform(-1, 1, size=(degree + 1, dim))
    weights = RANDOM.uniform(0.3, 2.0, size=degree + 1)
    return np.column_stack([points * weights[:, None], weights])


class CurveSpans(unittest.TestCase):
    def assert_rows_close(self, got, expected, context):
        scale = np.maximum(1.0, np.abs(expected))
        self.assertTrue(np.all(np.abs(got - expected) <= 1e-10 * scale), f"{context}\n{got}\n{expected}")

    def test_rational_spans_of_degrees_2_to_7_match_bspline(self):
        for case in range(2000):
            degree = 2 + case % 6
            bezier = case % 4 == 0
            knots = random_span(degree, bezier)
            start, end = knots[degree - 1], knots[degree]
            u = start + (end - start) * RANDOM.choice([RANDOM.uniform(), 0.0, 1.0], p=[0.9, 0.05, 0.05])
            polygon = random_rational_polygon(degree)
            got, status = curve_derivs(3, degree, True, polygon, knots, u, 2)
            self.assertEqual(status, 1)
            expected = quotient_rule(homogeneous_derivatives(knots, degree, polygon, u, 3))
            self.assert_rows_close(got, expected, f"degree {degree}, knots {knots}, u {u}")

    def test_polynomial_spans_match_bspline_and_vanish_above_their_degree(self):
        for case in range(300):
            degree = 1 + case % 7
            knots = random_span(degree, case % 3 == 0) if degree > 1 else np.array([0.0, 0.7])
            u = RANDOM.uniform(knots[degree - 1], knots[degree])
            polygon = RANDOM.uniform(-1, 1, size=(degree + 1, 2))
            got, status = curve_derivs(2, degree, False, polygon, knots, u, degree + 2)
            self.assertEqual(status, 1)
            expected = np.array(homogeneous_derivatives(knots, degree, polygon, u, degree + 3))
            self.assert_rows_close(got, expected, f"degree {degree}, u {u}")
            self.assertTrue(np.all(got[degree + 1:] == 0))

    def test_the_quarter_circle_passes_through_its_midpoint(self):
        r = math.sqrt(0.5)
        polygon = np.array([[1, 0, 1], [r, r, r], [0, 1, 1]], dtype=float)
        for knots in ([0, 0, 1, 1], [-1, 0, 1, 2]):  # the Bezier shortcut and the general path
            got, status = curve_derivs(2, 2, True, polygon, knots, 0.5, 2)
            self.assertEqual(status, 1)
            if knots[0] == 0:
                self.assertAlmostEqual(got[0][0], 0.707107, places=6)
                self.assertAlmostEqual(got[0][1], 0.707107, places=6)
            for t in (0.1, 0.5, 0.9):
                point, _ = curve_derivs(2, 2, True, polygon, [0, 0, 1, 1], t, 1)
                self.assertAlmostEqual(np.linalg.norm(point[0]), 1.0, places=14)
                self.assertAlmostEqual(point[0] @ point[1], 0.0, places=13)  # the tangent is perpendicular

    def test_a_span_of_no_length_gives_zero_rows(self):
        got, status = curve_derivs(2, 3, False, RANDOM.uniform(size=(4, 2)), [0, 1, 2, 2, 3, 4], 2.0, 2)
        self.assertEqual(status, 1)
        self.assertTrue(np.all(got == 0))

    def test_a_vanishing_homogeneous_point_gives_its_limit_or_fails_at_infinity(self):
        # (0, 0, weight 0) first: the limit at the start of the span is the next control point's direction.
        polygon = np.array([[0, 0, 0], [1, 2, 1], [3, 1, 1]], dtype=float)
        got, status = curve_derivs(2, 2, True, polygon, [0, 0, 1, 1], 0.0, 1)
        self.assertEqual(status, 1)
        near, _ = curve_derivs(2, 2, True, polygon, [0, 0, 1, 1], 1e-7, 1)
        np.testing.assert_allclose(got[0], near[0], atol=1e-6)
        np.testing.assert_allclose(got[1], near[1], rtol=1e-5)
        at_infinity = np.array([[1, 0, 0], [1, 2, 1], [3, 1, 1]], dtype=float)
        self.assertEqual(curve_derivs(2, 2, True, at_infinity, [0, 0, 1, 1], 0.0, 1)[1], 0)
        # Through the basis functions a weight of 0 at u cannot be divided out.
        vanishing = np.array([[0, 0, 0], [0, 0, 0], [3, 1, 1]], dtype=float)
        self.assertEqual(curve_derivs(2, 2, True, vanishing, [-1, 0, 1, 2], 0.0, 1)[1], 0)


def basis_rows(span_knots, degree, t, count):
    """Rows 0..count-1 of the derivatives of the degree + 1 basis functions at t."""
    identity = np.eye(degree + 1)
    return homogeneous_derivatives(span_knots, degree, identity, t, count)


class SurfacePatches(unittest.TestCase):
    def test_rational_patches_match_the_tensor_product_of_bsplines(self):
        for case in range(300):
            degrees = (1 + case % 4, 2 + case % 3)
            knots = [random_span(p, case % 5 == 0) if p > 1 else np.array([0.0, 0.8]) for p in degrees]
            u, v = (RANDOM.uniform(k[p - 1], k[p]) for k, p in zip(knots, degrees))
            weights = RANDOM.uniform(0.3, 2.0, size=(degrees[0] + 1, degrees[1] + 1))
            points = RANDOM.uniform(-1, 1, size=(degrees[0] + 1, degrees[1] + 1, 3))
            ctrl = np.concatenate([points * weights[..., None], weights[..., None]], axis=2)
            got, status = surface_derivs(3, degrees, True, ctrl, knots[0], knots[1], u, v, 2)
            self.assertEqual(status, 1)
            nu = basis_rows(knots[0], degrees[0], u, 3)
            nv = basis_rows(knots[1], degrees[1], v, 3)
            a = {(i, j): np.einsum("i,j,ijh->h", nu[i], nv[j], ctrl) for i in range(3) for j in range(3 - i)}
            w = {key: value[-1] for key, value in a.items()}
            s = {(0, 0): a[0, 0][:-1] / w[0, 0]}
            s[1, 0] = (a[1, 0][:-1] - w[1, 0] * s[0, 0]) / w[0, 0]
            s[0, 1] = (a[0, 1][:-1] - w[0, 1] * s[0, 0]) / w[0, 0]
            s[2, 0] = (a[2, 0][:-1] - 2 * w[1, 0] * s[1, 0] - w[2, 0] * s[0, 0]) / w[0, 0]
            s[1, 1] = (a[1, 1][:-1] - w[1, 1] * s[0, 0] - w[1, 0] * s[0, 1] - w[0, 1] * s[1, 0]) / w[0, 0]
            s[0, 2] = (a[0, 2][:-1] - 2 * w[0, 1] * s[0, 1] - w[0, 2] * s[0, 0]) / w[0, 0]
            expected = np.array([s[key] for key in [(0, 0), (1, 0), (0, 1), (2, 0), (1, 1), (0, 2)]])
            scale = np.maximum(1.0, np.abs(expected))
            self.assertTrue(np.all(np.abs(got - expected) <= 1e-10 * scale), f"{degrees}\n{got}\n{expected}")

    def test_a_bilinear_patch_has_only_its_twist(self):
        ctrl = np.array([[[0, 0, 0], [0, 2, 1]], [[3, 0, 0], [4, 3, 2]]], dtype=float)
        got, status = surface_derivs(3, (1, 1), False, ctrl, [1, 3], [0, 4], 2.0, 1.0, 2)
        self.assertEqual(status, 1)
        np.testing.assert_array_equal(got[3], 0)
        np.testing.assert_array_equal(got[5], 0)
        twist = (ctrl[0, 0] - ctrl[1, 0] - ctrl[0, 1] + ctrl[1, 1]) / (2 * 4)
        np.testing.assert_allclose(got[4], twist, rtol=1e-15)


if __name__ == "__main__":
    unittest.main()
