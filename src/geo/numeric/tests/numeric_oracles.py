#!/usr/bin/env python3
"""The kernel's exported routines against NumPy and SciPy, called through ctypes on the built library."""

import ctypes
import unittest

import numpy as np
from scipy.optimize import minimize
from scipy.spatial import ConvexHull
from scipy.spatial.transform import Rotation

from kernel_library import DOUBLE_P, FLOAT_P, INT_P, doubles, floats, integer, routine

RANDOM = np.random.default_rng(20261228)


def column_major(matrix, dtype=np.float64):
    return np.asfortranarray(matrix, dtype=dtype).ravel(order="F").copy()


DANGLE = routine("QDB_GEO_X_mp_QDB_GEOX_DANGLE", ctypes.c_double, DOUBLE_P, DOUBLE_P)
DAZIMUTH = routine("QDB_GEO_X_mp_QDB_GEOX_DAZIMUTH", ctypes.c_double, DOUBLE_P, DOUBLE_P, DOUBLE_P)
GET_ROTATION = routine("QDB_GEO_X_mp_QDB_GEOX_GET_ROTATION", None, DOUBLE_P, DOUBLE_P, DOUBLE_P)


class VectorAlgebra(unittest.TestCase):
    def test_angles_match_arccos_of_the_normalised_product(self):
        for _ in range(200):
            a, b = RANDOM.normal(size=3), RANDOM.normal(size=3)
            expected = np.arccos(np.clip(a @ b / np.linalg.norm(a) / np.linalg.norm(b), -1, 1))
            self.assertAlmostEqual(DANGLE(doubles(a)[1], doubles(b)[1]), expected, places=12)

    def test_azimuth_is_the_signed_angle_in_the_plane_normal_to_the_axis(self):
        for _ in range(200):
            reference, v, axis = RANDOM.normal(size=(3, 3))
            unit = axis / np.linalg.norm(axis)
            r = reference - (reference @ unit) * unit
            w = v - (v @ unit) * unit
            expected = np.arctan2(np.cross(r, w) @ unit, r @ w)
            got = DAZIMUTH(doubles(reference)[1], doubles(v)[1], doubles(axis)[1])
            self.assertAlmostEqual(got, expected, places=12)

    def test_rotation_matrix_matches_scipy(self):
        for _ in range(100):
            axis = RANDOM.normal(size=3)
            axis /= np.linalg.norm(axis)
            angle = RANDOM.uniform(-np.pi, np.pi)
            matrix, matrix_p = doubles(np.zeros(9))
            GET_ROTATION(ctypes.byref(ctypes.c_double(angle)), doubles(axis)[1], matrix_p)
            expected = Rotation.from_rotvec(angle * axis).as_matrix()
            np.testing.assert_allclose(matrix.reshape(3, 3, order="F"), expected, atol=1e-14)


DSOL2 = routine("DSOL2", None, DOUBLE_P, DOUBLE_P, INT_P, INT_P, INT_P, INT_P)
CSOL2 = routine("CSOL2", None, FLOAT_P, FLOAT_P, INT_P, INT_P, INT_P, INT_P)
GAUSS = routine("QDB_GEO_X_mp_GEOX_GAUSS", ctypes.c_int, INT_P, DOUBLE_P, DOUBLE_P, DOUBLE_P, DOUBLE_P)
DLFIT = routine("DLFIT", None, DOUBLE_P, DOUBLE_P, INT_P, INT_P, INT_P, FLOAT_P, INT_P)
DTRIP = routine("DTRIP", None, DOUBLE_P, DOUBLE_P, DOUBLE_P, INT_P)
CTRIP = routine("CTRIP", None, FLOAT_P, FLOAT_P, FLOAT_P, INT_P)


def random_symmetric(size):
    """A random symmetric tensor as (T11, T22, T33, T12, T13, T23) and as a matrix."""
    t = RANDOM.normal(size=6) * size
    matrix = np.array([[t[0], t[3], t[4]], [t[3], t[1], t[5]], [t[4], t[5], t[2]]])
    return t, matrix


class LinearSystems(unittest.TestCase):
    def test_elimination_agrees_with_numpy_solve(self):
        for mode in (0, 1):
            for order in (1, 2, 3, 5, 8):
                a = RANDOM.normal(size=(order, order)) + order * np.eye(order) * (mode == 0)
                b = RANDOM.normal(size=(order, 3))
                a_flat, a_p = doubles(column_major(a))
                b_flat, b_p = doubles(column_major(b))
                info = ctypes.c_int(-1)
                DSOL2(a_p, b_p, integer(order), integer(3), integer(mode), ctypes.byref(info))
                self.assertEqual(info.value, 0)
                np.testing.assert_allclose(b_flat.reshape(order, 3, order="F"), np.linalg.solve(a, b),
                                           rtol=1e-9, atol=1e-10)

    def test_single_precision_elimination_agrees_with_numpy_solve(self):
        a = RANDOM.normal(size=(4, 4)) + 4 * np.eye(4)
        b = RANDOM.normal(size=4)
        _, a_p = floats(column_major(a))
        b_flat, b_p = floats(b)
        info = ctypes.c_int(-1)
        CSOL2(a_p, b_p, integer(4), integer(1), integer(1), ctypes.byref(info))
        self.assertEqual(info.value, 0)
        np.testing.assert_allclose(b_flat, np.linalg.solve(a, b), rtol=1e-4, atol=1e-5)

    def test_lu_solution_and_determinant_agree_with_numpy(self):
        for order in (1, 2, 3, 4, 6):
            a = RANDOM.normal(size=(order, order))
            b = RANDOM.normal(size=order)
            _, a_p = doubles(column_major(a))
            _, b_p = doubles(b)
            x, x_p = doubles(np.zeros(order))
            determinant = ctypes.c_double()
            self.assertEqual(GAUSS(integer(order), a_p, b_p, x_p, ctypes.byref(determinant)), 0)
            np.testing.assert_allclose(x, np.linalg.solve(a, b), rtol=1e-9, atol=1e-10)
            self.assertAlmostEqual(determinant.value, np.linalg.det(a), places=10)

    def test_least_squares_agrees_with_numpy_lstsq(self):
        for equations, unknowns in ((5, 2), (10, 4), (7, 7), (30, 10)):
            a = RANDOM.normal(size=(equations, unknowns))
            b = RANDOM.normal(size=equations)
            lda = equations
            _, a_p = doubles(column_major(np.column_stack([a, b])))
            x, x_p = doubles(np.zeros(unknowns))
            ressq, ising = ctypes.c_float(), ctypes.c_int(-1)
            DLFIT(a_p, x_p, integer(unknowns), integer(equations), integer(lda), ctypes.byref(ressq),
                  ctypes.byref(ising))
            expected, residuals, _, _ = np.linalg.lstsq(a, b, rcond=None)
            np.testing.assert_allclose(x, expected, rtol=1e-9, atol=1e-10)
            self.assertEqual(ising.value, 0)
            expected_ressq = residuals[0] if residuals.size else 0.0
            self.assertAlmostEqual(ressq.value, expected_ressq, delta=1e-5 * max(1.0, expected_ressq))


class PrincipalValues(unittest.TestCase):
    def check_frame(self, values, axes, matrix, rtol):
        expected_values, expected_axes = np.linalg.eigh(matrix)
        np.testing.assert_allclose(values, expected_values[::-1], rtol=rtol, atol=rtol * np.abs(matrix).max())
        for k in range(3):
            # An eigenvector is only defined up to its sign.
            self.assertAlmostEqual(abs(axes[:, k] @ expected_axes[:, 2 - k]), 1.0, delta=rtol * 100)
        np.testing.assert_allclose(np.cross(axes[:, 0], axes[:, 1]), axes[:, 2], atol=rtol * 100)

    def test_values_and_axes_match_eigh(self):
        for scale in (1.0, 1e-3, 1e4):
            for _ in range(200):
                t, matrix = random_symmetric(scale)
                values, values_p = doubles(np.zeros(3))
                axes, axes_p = doubles(np.zeros(9))
                DTRIP(doubles(t)[1], values_p, axes_p, integer(1))
                self.check_frame(values, axes.reshape(3, 3, order="F"), matrix, 1e-9)

    def test_single_precision_values_match_eigvalsh(self):
        for _ in range(200):
            t, matrix = random_symmetric(1.0)
            t32 = t.astype(np.float32)
            values, values_p = floats(np.zeros(3))
            axes, axes_p = floats(np.zeros(9))
            CTRIP(floats(t32)[1], values_p, axes_p, integer(1))
            matrix32 = np.array([[t32[0], t32[3], t32[4]], [t32[3], t32[1], t32[5]], [t32[4], t32[5], t32[2]]],
                                dtype=np.float64)
            gaps = np.diff(np.linalg.eigvalsh(matrix32))
            np.testing.assert_allclose(values, np.linalg.eigvalsh(matrix32)[::-1], atol=1e-5)
            if gaps.min() > 1e-2:
                self.check_frame(values, axes.reshape(3, 3, order="F").astype(np.float64), matrix32, 1e-4)


DOBBAXES = routine("QDB_GEO_X_mp_QDB_GEOX_DOBBAXES", None, DOUBLE_P, INT_P, INT_P, DOUBLE_P, DOUBLE_P)
ROBBAXES = routine("QDB_GEO_X_mp_QDB_GEOX_ROBBAXES", None, FLOAT_P, INT_P, INT_P, FLOAT_P, FLOAT_P)
GARTRAX = routine("QVX_FLIB_GARTRAX", None, FLOAT_P, INT_P, FLOAT_P, INT_P)
GSET_ROTP8 = routine("QDB_GEO_X_mp_QDB_GEO_GSET_ROTP8", None, DOUBLE_P, DOUBLE_P, DOUBLE_P, INT_P)
DCENTER2 = routine("QDB_GEO_X_mp_QDB_GEOX_DCENTER2", ctypes.c_int, DOUBLE_P, DOUBLE_P, DOUBLE_P, DOUBLE_P,
                   DOUBLE_P)
DCENTER3 = routine("QDB_GEO_X_mp_QDB_GEOX_DCENTER3", ctypes.c_int, DOUBLE_P, DOUBLE_P, DOUBLE_P, DOUBLE_P,
                   DOUBLE_P)
DCENTER4 = routine("QDB_GEO_X_mp_QDB_GEOX_DCENTER4", ctypes.c_int, DOUBLE_P, DOUBLE_P, DOUBLE_P, DOUBLE_P,
                   DOUBLE_P, DOUBLE_P, DOUBLE_P)
DCENTER5 = routine("QDB_GEO_X_mp_QDB_GEOX_DCENTER5", ctypes.c_int, DOUBLE_P, DOUBLE_P, DOUBLE_P, DOUBLE_P,
                   DOUBLE_P)
FLIB_CENTER = routine("QVX_FLIB_CENTER", ctypes.c_float, FLOAT_P, FLOAT_P, FLOAT_P, FLOAT_P, FLOAT_P, INT_P)
LDIST1 = routine("QDB_GEO_X_mp_QDB_GEOX_LDIST1", ctypes.c_int, DOUBLE_P, DOUBLE_P, DOUBLE_P, DOUBLE_P, DOUBLE_P,
                 DOUBLE_P, DOUBLE_P, DOUBLE_P)
PTINPOLY2D = routine("QDB_GEO_X_mp_QDB_GEOX_DPTINPOLY2D", ctypes.c_int, DOUBLE_P, DOUBLE_P, INT_P, DOUBLE_P)
PTINPOLY3D = routine("QDB_GEO_X_mp_QDB_GEOX_DPTINPOLY3D", ctypes.c_int, DOUBLE_P, DOUBLE_P, INT_P, DOUBLE_P)
OBJECTIVE = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, INT_P, DOUBLE_P, DOUBLE_P, DOUBLE_P, DOUBLE_P)
SOLVE = routine("QDB_GEO_X_mp_QDB_GEOX_SOLVE", ctypes.c_int, OBJECTIVE, ctypes.c_void_p, INT_P, INT_P, DOUBLE_P,
                DOUBLE_P, DOUBLE_P, DOUBLE_P, INT_P)


def vector(values):
    return doubles(values)[1]


def random_frame():
    return Rotation.random(random_state=RANDOM.integers(1 << 31)).as_matrix()


def assert_same_axis(test, got, expected, delta):
    """Axes of a symmetric matrix are defined up to their sign."""
    test.assertAlmostEqual(abs(got @ expected), 1.0, delta=delta)


class Frames(unittest.TestCase):
    def test_box_axes_match_eigh_of_the_covariance(self):
        for _ in range(100):
            points = RANDOM.normal(size=(40, 3)) * [5.0, 2.0, 0.5] @ random_frame().T + RANDOM.normal(size=3)
            stride = 4
            padded = np.hstack([points, np.full((40, 1), 99.0)])
            axes, axes_p = doubles(np.zeros(9))
            values, values_p = doubles(np.zeros(3))
            DOBBAXES(vector(padded.ravel()), integer(stride), integer(40), axes_p, values_p)
            expected_values, expected_axes = np.linalg.eigh(np.cov(points.T, bias=True))
            np.testing.assert_allclose(values, expected_values[::-1], rtol=1e-9)
            axes = axes.reshape(3, 3, order="F")
            for k in range(3):
                assert_same_axis(self, axes[:, k], expected_axes[:, 2 - k], 1e-9)
            np.testing.assert_allclose(np.cross(axes[:, 0], axes[:, 1]), axes[:, 2], atol=1e-12)

    def test_single_precision_box_axes_match_eigh(self):
        points = (RANDOM.normal(size=(30, 3)) * [4.0, 1.0, 0.1] @ random_frame().T).astype(np.float32)
        axes, axes_p = floats(np.zeros(9))
        values, values_p = floats(np.zeros(3))
        ROBBAXES(floats(points.ravel())[1], integer(3), integer(30), axes_p, values_p)
        expected_values, expected_axes = np.linalg.eigh(np.cov(points.astype(np.float64).T, bias=True))
        np.testing.assert_allclose(values, expected_values[::-1], rtol=1e-5)
        for k in range(3):
            assert_same_axis(self, axes.reshape(3, 3, order="F")[:, k].astype(np.float64), expected_axes[:, 2 - k],
                             1e-5)

    def test_polygon_frame_has_the_normal_of_least_scatter(self):
        for _ in range(50):
            frame = random_frame()
            angles = np.sort(RANDOM.uniform(0, 2 * np.pi, size=8))
            flat = np.column_stack([3 * np.cos(angles), 2 * np.sin(angles), RANDOM.normal(size=8) * 0.01])
            points = (flat @ frame.T + [10.0, -4.0, 2.0]).astype(np.float32)
            record, record_p = floats(np.zeros(12))
            GARTRAX(floats(points.ravel())[1], integer(8), record_p, integer(3))
            axes = record[:9].reshape(3, 3, order="F").astype(np.float64)
            np.testing.assert_allclose(record[9:], points.astype(np.float64).mean(axis=0), atol=1e-5)
            _, expected_axes = np.linalg.eigh(np.cov(points.astype(np.float64).T, bias=True))
            assert_same_axis(self, axes[:, 2], expected_axes[:, 0], 1e-4)
            # The points run counter-clockwise about the frame's z, and code 3 keeps x horizontal.
            self.assertGreater(np.cross(frame[:, 0], frame[:, 1]) @ axes[:, 2] * 1.0, 0.0)
            self.assertAlmostEqual(axes[2, 0], 0.0, delta=1e-5)
            np.testing.assert_allclose(np.cross(axes[:, 0], axes[:, 1]), axes[:, 2], atol=1e-5)

    def test_frame_rotation_matches_scipy(self):
        for _ in range(100):
            azimuth = RANDOM.uniform(-np.pi, np.pi)
            turns = RANDOM.uniform(-np.pi, np.pi, size=3)
            frame, frame_p = doubles(np.eye(3).ravel(order="F"))
            GSET_ROTP8(frame_p, vector([0.0, 0.0, azimuth]), vector(turns), integer(3))
            expected = (Rotation.from_euler("z", azimuth) * Rotation.from_euler("ZYX", turns[::-1])).as_matrix()
            np.testing.assert_allclose(frame.reshape(3, 3, order="F"), expected, atol=1e-13)


def circumcentre(a, b, c):
    u, v = a - c, b - c
    w = np.cross(u, v)
    return c + np.cross(u @ u * v - v @ v * u, w) / (2 * w @ w)


class Centres(unittest.TestCase):
    def random_circle(self):
        frame = random_frame()
        return RANDOM.normal(size=3) * 10, RANDOM.uniform(0.5, 20), frame[:, 0], frame[:, 1], frame[:, 2]

    def test_three_point_circles_match_the_closed_form(self):
        for _ in range(200):
            a, b, c = RANDOM.normal(size=(3, 3)) * 5
            centre, centre_p = doubles(np.zeros(3))
            radius = ctypes.c_double()
            self.assertEqual(DCENTER5(vector(a), vector(b), vector(c), centre_p, ctypes.byref(radius)), 0)
            expected = circumcentre(a, b, c)
            np.testing.assert_allclose(centre, expected, rtol=1e-8, atol=1e-8)
            self.assertAlmostEqual(radius.value, np.linalg.norm(expected - a), delta=1e-8 * radius.value)

    def test_single_precision_three_point_circles_match_the_closed_form(self):
        for _ in range(100):
            a, b, c = (RANDOM.normal(size=(3, 3)) * 5).astype(np.float32)
            centre, centre_p = floats(np.zeros(3))
            radius, status = ctypes.c_float(), ctypes.c_int(-1)
            FLIB_CENTER(floats(a)[1], floats(b)[1], floats(c)[1], centre_p, ctypes.byref(radius), ctypes.byref(status))
            expected = circumcentre(*(p.astype(np.float64) for p in (a, b, c)))
            scale = max(1.0, np.linalg.norm(expected))
            if np.linalg.norm(np.cross(b - a, c - a)) > 1.0:  # keep to well-shaped triangles
                self.assertEqual(status.value, 0)
                np.testing.assert_allclose(centre, expected, atol=1e-3 * scale)

    def test_arc_centres_from_tangents_and_radii_match_the_circle(self):
        for _ in range(200):
            origin, radius, u, v, normal = self.random_circle()
            angle = RANDOM.uniform(0.2, 3.0)
            p1 = origin + radius * u
            p2 = origin + radius * (np.cos(angle) * u + np.sin(angle) * v)
            t1 = np.cross(normal, p1 - origin) * RANDOM.uniform(0.1, 10)
            t2 = np.cross(normal, p2 - origin)
            centre, centre_p = doubles(np.zeros(3))
            found_normal, normal_p = doubles(np.zeros(3))
            self.assertEqual(DCENTER2(vector(p1), vector(p2), vector(t1), centre_p, normal_p), 0)
            np.testing.assert_allclose(centre, origin, atol=1e-8 * radius)
            np.testing.assert_allclose(found_normal, normal, atol=1e-10)
            # The centre lies on the side of normal x chord for a positive radius.
            signed = radius if angle < np.pi else -radius
            self.assertEqual(DCENTER3(vector(p1), vector(p2), vector(normal), vector([signed]), centre_p), 0)
            np.testing.assert_allclose(centre, origin, atol=1e-8 * radius)
            centre[:] = 0
            self.assertEqual(DCENTER4(vector(p1), vector(p2), vector(t1), vector(t2), vector([0.0]), vector(normal),
                                      centre_p), 0)
            np.testing.assert_allclose(centre, origin, atol=1e-7 * radius)


class Distances(unittest.TestCase):
    def test_closest_points_of_lines_match_least_squares(self):
        for _ in range(300):
            a1, a2, b1, b2 = RANDOM.normal(size=(4, 3)) * 3
            s, s_p = doubles(np.zeros(2))
            squared, sine = ctypes.c_double(), ctypes.c_double()
            status = LDIST1(vector(a1), vector(a2), vector(b1), vector(b2), s_p, ctypes.byref(squared), None,
                            ctypes.byref(sine))
            # A(s) - B(t) = (a1 + a2)/2 - (b1 + b2)/2 + s (a2 - a1)/2 - t (b2 - b1)/2.
            design = np.column_stack([(a2 - a1) / 2, -(b2 - b1) / 2])
            expected, _, _, _ = np.linalg.lstsq(design, (b1 + b2) / 2 - (a1 + a2) / 2, rcond=None)
            self.assertEqual(status, 0)
            np.testing.assert_allclose(s, expected, rtol=1e-8, atol=1e-8)
            gap = design @ expected - ((b1 + b2) / 2 - (a1 + a2) / 2)
            self.assertAlmostEqual(squared.value, gap @ gap, delta=1e-9 * max(1.0, gap @ gap))
            cosine = (a2 - a1) @ (b2 - b1) / np.linalg.norm(a2 - a1) / np.linalg.norm(b2 - b1)
            self.assertAlmostEqual(sine.value, np.sqrt(1 - cosine**2), delta=1e-9)


class PointInPolygon(unittest.TestCase):
    def test_convex_polygons_agree_with_their_half_planes(self):
        for _ in range(50):
            hull = ConvexHull(RANDOM.normal(size=(12, 2)))
            polygon = hull.points[hull.vertices]  # counter-clockwise
            if RANDOM.integers(2):
                polygon = polygon[::-1]
            flat = vector(polygon.ravel())
            frame = random_frame()
            spatial = vector((np.column_stack([polygon, np.zeros(len(polygon))]) @ frame.T).ravel())
            for point in RANDOM.normal(size=(60, 2)) * 1.5:
                offsets = hull.equations[:, :2] @ point + hull.equations[:, 2]
                if np.min(np.abs(offsets)) < 1e-6:
                    continue
                expected = 0 if np.all(offsets < 0) else -1
                self.assertEqual(PTINPOLY2D(vector(point), flat, integer(len(polygon)), None), expected)
                lifted = frame @ np.array([point[0], point[1], 0.0])
                self.assertEqual(PTINPOLY3D(vector(lifted), spatial, integer(len(polygon)), None), expected)


class Solver(unittest.TestCase):
    def test_bounded_minimum_matches_scipy(self):
        for _ in range(30):
            centre = RANDOM.uniform(-3, 3, size=2)
            stiffness = RANDOM.uniform(0.5, 4, size=2)

            def value(x):
                d = x - centre
                return stiffness[0] * d[0] ** 2 + stiffness[1] * d[1] ** 2 + 0.25 * d[0] ** 4 + d[0] * d[1]

            def evaluate(_context, n, x, f, g, h):
                point = np.array([x[0], x[1]])
                d = point - centre
                f[0] = value(point)
                g[0] = 2 * stiffness[0] * d[0] + d[0] ** 3 + d[1]
                g[1] = 2 * stiffness[1] * d[1] + d[0]
                h[0], h[1], h[2], h[3] = 2 * stiffness[0] + 3 * d[0] ** 2, 1.0, 1.0, 2 * stiffness[1]
                return 0

            callback = OBJECTIVE(evaluate)
            limits = [-2.0, 2.0, -2.0, 2.0]
            x, x_p = doubles([0.5, -0.5])
            objective, iterations = ctypes.c_double(), ctypes.c_int()
            status = SOLVE(callback, None, integer(2), integer(0), x_p, vector(limits), vector([1e-8]),
                           ctypes.byref(objective), ctypes.byref(iterations))
            self.assertLess(status, 128)
            expected = minimize(value, [0.5, -0.5], bounds=[(-2, 2), (-2, 2)], method="L-BFGS-B",
                                options={"ftol": 1e-14, "gtol": 1e-12})
            self.assertLessEqual(objective.value, expected.fun + 1e-6)
            np.testing.assert_allclose(x, expected.x, atol=1e-3)
            self.assertAlmostEqual(objective.value, value(x), delta=1e-12)


if __name__ == "__main__":
    unittest.main(verbosity=2)
