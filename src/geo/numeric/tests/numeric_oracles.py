#!/usr/bin/env python3
"""The kernel's exported routines against NumPy and SciPy, called through ctypes on the built library."""

import ctypes
import os
import unittest

import numpy as np
from scipy.spatial.transform import Rotation

LIBRARY = ctypes.CDLL(os.path.join(os.environ["QVX_RUN_DIR"], "libqvx_geo26_x64.so"))
RANDOM = np.random.default_rng(20261228)

DOUBLE_P = ctypes.POINTER(ctypes.c_double)
FLOAT_P = ctypes.POINTER(ctypes.c_float)
INT_P = ctypes.POINTER(ctypes.c_int)


def routine(name, result, *arguments):
    function = getattr(LIBRARY, name)
    function.restype = result
    function.argtypes = list(arguments)
    return function


def doubles(values):
    """A contiguous array of doubles and its address, for routines that read or write it."""
    array = np.ascontiguousarray(values, dtype=np.float64).copy()
    return array, array.ctypes.data_as(DOUBLE_P)


def floats(values):
    array = np.ascontiguousarray(values, dtype=np.float32).copy()
    return array, array.ctypes.data_as(FLOAT_P)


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


def integer(value):
    return ctypes.byref(ctypes.c_int(value))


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


if __name__ == "__main__":
    unittest.main(verbosity=2)
