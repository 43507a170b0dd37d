"""Reference values of the NURBS area tests (nurbs_area_test.cpp), from SciPy's BSpline.

The stored knot vectors leave out the first and the last knot of the clamped vector; they are added back
here. Run with Debian's python3-scipy: /usr/bin/python3 nurbs_area_reference.py
"""
import numpy as np
from scipy.interpolate import BSpline

DEGREE_U, DEGREE_V = 3, 2
STORED_U = [0, 0, 0, 0.8, 2, 2, 2]        # 5 control points in u
STORED_V = [-1, -1, -0.4, 1, 1]            # 4 control points in v


def full(stored):
    return np.array([stored[0]] + stored + [stored[-1]], dtype=float)


def net():
    """Control points (x, y, z, weight) with u fastest, as the test builds them."""
    points = np.zeros((5, 4, 4))
    for i in range(5):
        for j in range(4):
            points[i, j] = [i + 0.3 * j, j - 0.2 * i * i, np.sin(i) + 0.5 * j * j - 0.1 * i * j, 1 + 0.25 * ((i + 2 * j) % 3)]
    return points


def basis(stored, degree, x, order):
    t = full(stored)
    n = len(t) - degree - 1
    spline = BSpline(t, np.eye(n), degree)
    return spline.derivative(order)(x) if order else spline(x)


def surface(u, v, rational):
    p = net()
    w = p[:, :, 3] if rational else np.ones((5, 4))
    homogeneous = np.concatenate([p[:, :, :3] * w[:, :, None], w[:, :, None]], axis=2)
    values = {}
    for a in range(3):
        for b in range(3 - a):
            nu = basis(STORED_U, DEGREE_U, u, a)
            nv = basis(STORED_V, DEGREE_V, v, b)
            values[(a, b)] = np.einsum('i,j,ijk->k', nu, nv, homogeneous)
    A = {key: value[:3] for key, value in values.items()}
    W = {key: value[3] for key, value in values.items()}
    s = A[(0, 0)] / W[(0, 0)]
    su = (A[(1, 0)] - W[(1, 0)] * s) / W[(0, 0)]
    sv = (A[(0, 1)] - W[(0, 1)] * s) / W[(0, 0)]
    suu = (A[(2, 0)] - 2 * W[(1, 0)] * su - W[(2, 0)] * s) / W[(0, 0)]
    suv = (A[(1, 1)] - W[(1, 0)] * sv - W[(0, 1)] * su - W[(1, 1)] * s) / W[(0, 0)]
    svv = (A[(0, 2)] - 2 * W[(0, 1)] * sv - W[(0, 2)] * s) / W[(0, 0)]
    return [s, su, sv, suu, suv, svv]


for rational in (False, True):
    for u, v in ((0.3, -0.7), (1.1, 0.2), (2.0, 1.0), (0.8, -0.4)):
        rows = surface(u, v, rational)
        print('{%s, %r, %r, {{%s}}},' % ('true' if rational else 'false', u, v,
                                        ', '.join('{%s}' % ', '.join('%.15g' % c for c in row) for row in rows)))
