"""The built geometry library and the ctypes wrappers its oracle tests share."""

import ctypes
import os

import numpy as np

LIBRARY = ctypes.CDLL(os.path.join(os.environ["QVX_RUN_DIR"], "libqvx_geo26_x64.so"))

DOUBLE_P = ctypes.POINTER(ctypes.c_double)
FLOAT_P = ctypes.POINTER(ctypes.c_float)
INT_P = ctypes.POINTER(ctypes.c_int)


def routine(name, result, *arguments):
    """The exported routine `name` with its result and argument types."""
    function = getattr(LIBRARY, name)
    function.restype = result
    function.argtypes = list(arguments)
    return function


def doubles(values):
    """A contiguous array of doubles and its address, for routines that read or write it."""
    array = np.ascontiguousarray(values, dtype=np.float64).copy()
    return array, array.ctypes.data_as(DOUBLE_P)


def floats(values):
    """A contiguous array of single-precision numbers and its address."""
    array = np.ascontiguousarray(values, dtype=np.float32).copy()
    return array, array.ctypes.data_as(FLOAT_P)


def integer(value):
    return ctypes.byref(ctypes.c_int(value))


def real(value):
    return ctypes.byref(ctypes.c_double(value))
