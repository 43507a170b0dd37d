"""Recomputes the placed point of every case that rule_sample prints and compares it to 1e-4."""

import math
import subprocess
import sys


def direction(code, kind, has_b, angle, a, b):
    if code & 32:
        return (math.cos(angle), math.sin(angle))
    if code & 16:
        return b
    if kind == 0 or not has_b:
        return (1.0, 0.0)
    return (b[0] - a[0], b[1] - a[1])


def unit(u):
    length = math.hypot(*u)
    return (u[0] / length, u[1] / length) if length > 0 else u, length


def placed(code, a0, a1, b0, b1, c1, n0, angle0, angle1):
    kind = code & 7
    # With the direction from the angle, the second reference word holds the angle: there is no B.
    has_b = not code & 32
    if not has_b:
        b0 = b1 = (0.0, 0.0)
    d = (n0[0] - a0[0], n0[1] - (b0[1] if kind == 0 and has_b else a0[1]))
    u0, l0 = unit(direction(code, kind, has_b, angle0, a0, b0))
    along = d[0] * u0[0] + d[1] * u0[1]
    q = (d[0] - along * u0[0], d[1] - along * u0[1])
    across = q[1] * u0[0] - q[0] * u0[1]
    u1, l1 = unit(direction(code, kind, has_b, angle1, a1, b1))
    if code == 0:
        return (a1[0] + along, b1[1] + across)
    if kind > 3 or l0 <= 0:
        if kind == 5 and abs(u1[0]) > 1e-6:
            along, across = (c1[0] - a1[0]) / u1[0], 0
        elif kind == 6 and abs(u1[1]) > 1e-6:
            along, across = (c1[1] - a1[1]) / u1[1], 0
        elif kind == 7:
            along, across = (c1[0] - a1[0]) * u1[0] + (c1[1] - a1[1]) * u1[1], 0
        elif kind in (5, 6):
            across = 0
    else:
        if kind >= 2:
            along *= l1 / l0
        if kind == 3:
            across *= l1 / l0
    return (a1[0] + along * u1[0] - across * u1[1], a1[1] + along * u1[1] + across * u1[0])


def main():
    lines = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout.splitlines()
    assert len(lines) == 3 * 8 * 25, len(lines)
    failures = 0
    for line in lines:
        words = line.split()
        code, result = int(words[0]), int(words[1])
        v = [float(w) for w in words[2:]]
        pair = lambda at: (v[at], v[at + 1])
        a0, a1, b0, b1, c0, c1, n0 = (pair(at) for at in range(0, 14, 2))
        angle0, angle1 = v[14], v[15]
        got = pair(16)
        expected = placed(code, a0, a1, b0, b1, c1, n0, angle0, angle1)
        if result != 0 or any(abs(g - e) > 1e-4 * max(1.0, abs(e)) for g, e in zip(got, expected)):
            failures += 1
            print(f"rule {code}: result {result}, placed {got}, expected {expected}")
    print(f"{len(lines)} cases, {failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
