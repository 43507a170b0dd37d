"""Reference values of the alignment tests, computed independently of the library.

Run once with `python3 alignment_oracles.py`; the tests embed what it prints.
Positions along a transition are integrals of (cos theta, sin theta) over the arc length, taken here with
scipy's adaptive quadrature; the clothoid's also with scipy's Fresnel integrals.
"""
import numpy as np
from scipy.integrate import quad
from scipy.optimize import brentq
from scipy.special import fresnel


def integrate(theta, length):
    x = quad(lambda s: np.cos(theta(s)), 0, length, epsabs=1e-13, epsrel=1e-13, limit=200)[0]
    y = quad(lambda s: np.sin(theta(s)), 0, length, epsabs=1e-13, epsrel=1e-13, limit=200)[0]
    return x, y


def clothoid_end_by_fresnel(length, radius):
    # theta = s^2 / (2 A^2), A^2 = R L; with s = A sqrt(pi) t: x = A sqrt(pi) C(t), y = A sqrt(pi) S(t).
    a = np.sqrt(radius * length)
    scale = a * np.sqrt(np.pi)
    sine, cosine = fresnel(length / scale)
    return scale * cosine, scale * sine


print("clothoid 100 to R 200:", clothoid_end_by_fresnel(100, 200), "heading", 100 / (2 * 200))

# A straight of 100 along x, then a transition of 100 from straight to R 300: the point at station 200.
L, R = 100.0, 300.0
k = 1 / R
x, y = clothoid_end_by_fresnel(L, R)
print("straight + clothoid at 200: (%.6f, %.6f)" % (100 + x, y))
bloss = lambda s: L * k * ((s / L) ** 3 - (s / L) ** 4 / 2)
x, y = integrate(bloss, L)
print("straight + bloss at 200:    (%.6f, %.6f)" % (100 + x, y), "heading", bloss(L))


# A symmetric element: clothoid of length l1 from straight to R, arc, clothoid back, turning by tau.
# The tangent length from its start to the intersection of its end tangents, as a function of l1.
def tangent_length(l1, radius, tau):
    theta = lambda s: s * s / (2 * radius * l1)
    xs, ys = integrate(theta, l1)
    shift = ys - radius * (1 - np.cos(l1 / (2 * radius)))          # p, the shift of the arc
    centre_x = xs - radius * np.sin(l1 / (2 * radius))               # m, the abscissa of the arc's centre
    return centre_x + (radius + shift) * np.tan(tau / 2)


tau, radius, wanted = np.pi / 4, 300.0, 150.0
l1 = brentq(lambda l: tangent_length(l, radius, tau) - wanted, 1e-3, radius * tau - 1e-3, xtol=1e-12)
print("R 300, 45 deg, tangent 150: L = %.6f, transitions %.6f" % (radius * tau + l1, l1))
