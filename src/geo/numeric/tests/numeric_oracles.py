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


if __name__ == "__main__":
    unittest.main(verbosity=2)
