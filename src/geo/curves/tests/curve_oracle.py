"""SciPy's curves for the curve tests: reads one request from the file named on the command line and prints
the values asked for, one a line. A list is its count followed by its values.

  bspline DEGREE KNOTS COEFFICIENTS(rows x, then y) PARAMETERS   -> x, y at each parameter
  natural X Y PARAMETERS                                           -> the natural cubic spline
  clamped X Y SLOPES(2) PARAMETERS                                 -> the cubic spline with end slopes
  clamped_slopes X Y SLOPES(2)                                     -> its slopes at X
  hermite X Y SLOPES PARAMETERS                                    -> the cubic Hermite spline
"""

import sys

import numpy as np
from scipy.interpolate import BSpline, CubicHermiteSpline, CubicSpline


def lists(words):
    position = 0
    while position < len(words):
        count = int(float(words[position]))
        yield np.array([float(w) for w in words[position + 1:position + 1 + count]])
        position += 1 + count


def main():
    words = open(sys.argv[1]).read().split()
    kind, degree = words[0], None
    rest = words[1:]
    if kind == "bspline":
        degree, rest = int(rest[0]), rest[1:]
    parts = list(lists(rest))
    if kind == "bspline":
        knots, coefficients, parameters = parts
        curve = BSpline(knots, coefficients.reshape(2, -1).T, degree)
        values = curve(parameters).ravel()
    elif kind == "natural":
        x, y, parameters = parts
        values = CubicSpline(x, y, bc_type="natural")(parameters)
    elif kind in ("clamped", "clamped_slopes"):
        x, y, slopes = parts[:3]
        spline = CubicSpline(x, y, bc_type=((1, slopes[0]), (1, slopes[1])))
        values = spline(parts[3]) if kind == "clamped" else spline.derivative()(x)
    else:
        x, y, slopes, parameters = parts
        values = CubicHermiteSpline(x, y, slopes)(parameters)
    for value in values:
        print(repr(float(value)))


main()
