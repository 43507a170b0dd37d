"""SciPy's natural cubic spline for the curve tests: the arguments are the x values, the y values and the
parameters, each a comma-separated list; prints the spline's value at each parameter, one a line."""

import sys

from scipy.interpolate import CubicSpline


def main():
    xs, ys, parameters = ([float(word) for word in argument.split(",")] for argument in sys.argv[1:4])
    for value in CubicSpline(xs, ys, bc_type="natural")(parameters):
        print(repr(float(value)))


if __name__ == "__main__":
    main()
