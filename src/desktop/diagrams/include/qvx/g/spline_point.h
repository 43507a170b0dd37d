#pragma once
// A point of a diagram curve with the cubic that starts there.

/// x and the coefficients of y(t) = a0 + a1·t + a2·t² + a3·t³ of the curve piece that starts at x. A graph's
/// mode says whether t is x itself or the distance from x.
struct QVX_G_SplinePoint {
    QVX_G_SplinePoint(float x = 0, float a0 = 0, float a1 = 0, float a2 = 0, float a3 = 0)
        : x(x), a0(a0), a1(a1), a2(a2), a3(a3)
    {
    }

    /// Orders by x alone.
    bool operator<(const QVX_G_SplinePoint& other) const { return x < other.x; }

    float x;
    float a0;
    float a1;
    float a2;
    float a3;
};
