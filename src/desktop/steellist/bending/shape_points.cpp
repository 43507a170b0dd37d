// The constructions of the bending shapes: each shape number places its points, labels and hooks.

#include "bending/shape_points.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "bending/arc_trace.h"
#include "reader/angles.h"
#include "reader/numbers.h"

namespace kolt {
namespace {

constexpr int normBs = 2;
constexpr float twelfth = pi / 12;
/// How much wider an arc of more than a turn spirals with each step.
constexpr float spiralWidening = 1.02f;

/// Whether a coordinate of a picture still gives a finite width between it and its opposite, in display units.
bool withinPictureReach(float coordinate) {
    return std::isfinite(2 * displayUnitsPerListUnit * coordinate);
}
/// A length shown below the label threshold of 0.01, so that its segment gets no label.
constexpr float unlabelledLength = 0.005f;

struct Vec {
    float x = 0;
    float y = 0;
};

Vec rotated(float phi, float along, float across) {
    const float c = std::cos(phi);
    const float s = std::sin(phi);
    return {c * along - s * across, s * along + c * across};
}

/// The hook direction of one end; type 3 points the other way at the end.
HookVector hookVector(int type, int side, bool atStart, float alpha) {
    if (side != 1 && side != 2) return {};
    const float sign = side == 1 ? 1.0f : -1.0f;
    switch (type) {
        case 1: return {0, sign};
        case 2: return {std::sin(alpha), sign * std::cos(alpha)};
        case 3: return {atStart ? sign : -sign, 0};
        case 4: return {0.66666f, sign * 0.33333f};
        default: return {};
    }
}

/// Rank of a hook type in the order 1, 2, 4, 3 in which the flag word takes the ends.
int hookRank(int type) {
    switch (type) {
        case 1: return 1;
        case 2: return 2;
        case 4: return 3;
        case 3: return 4;
        default: return 0;
    }
}

int hookFlagWord(const BIEGEFORM& shape) {
    const int startRank = hookRank(shape.startHookType);
    const int endRank = hookRank(shape.endHookType);
    if (startRank == 0 && endRank == 0) return 0;
    if (endRank >= startRank) return shape.endHookSide != 0 ? 3 : 1;
    return shape.startHookSide != 0 ? 3 : 2;
}

float smallestPictureSize(int number) {
    switch (number) {
        case 5: case 6: case 16: case 17: case 27: case 28: case 29: case 32: return 1.2f;
        case 7: case 8: case 15: return 0.4f;
        case 9: case 10: return 0.7f;
        case 11: return 0.25f;
        case 12: return 0.6f;
        case 13: return 1.5f;
        case 14: return 1.0f;
        default: return number >= 18 && number <= 24 ? 3.0f : 0.0f;
    }
}

float signOfTurn(float from, float to) {
    float turn = to - from;
    while (turn > pi) turn -= 2 * pi;
    while (turn < -pi) turn += 2 * pi;
    return turn > 0 ? 1.0f : -1.0f;
}

float directionOf(const XABSCHN& from, const XABSCHN& to) { return std::atan2(to.y - from.y, to.x - from.x); }

float distance3d(const XABSCHN& a, const XABSCHN& b) {
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
}

/// Whether the leg from `from` to the next coordinate `to` is not the one whose length `from` gives.
bool notItsLeg(const XABSCHN& from, const XABSCHN& to) {
    constexpr float tolerance = 0.05f;
    return std::fabs(distance3d(from, to) - from.laenge) >= tolerance;
}

/// Drops from `pts` the coordinates that lists without a format version give for the hooks the builder adds
/// itself: a first or last coordinate of a hooked end whose leg is not the one the lengths give. Each coordinate
/// gives the length of the leg that leaves it, and such lists give lengths for the bar's legs only, so after a
/// dropped first coordinate each length moves on to the coordinate its leg leaves; the start is taken first, so
/// that the end is tested with the lengths where they belong. Returns how many were dropped at the start.
int dropHookCoordinates(std::vector<XABSCHN>& pts, bool hookedStart, bool hookedEnd) {
    int dropped = 0;
    if (hookedStart && pts.size() >= 2 && notItsLeg(pts[0], pts[1])) {
        for (std::size_t i = pts.size() - 1; i > 0; --i)
            pts[i].laenge = pts[i - 1].laenge;
        pts.erase(pts.begin());
        dropped = 1;
    }
    if (hookedEnd && pts.size() >= 2 && notItsLeg(pts[pts.size() - 2], pts.back()))
        pts.pop_back();
    return dropped;
}

class Builder {
public:
    Builder(BIEGEFORM& shape, const ShapeSetting& setting) : s_(shape), set_(setting) {
        const float alpha = setting.hookAngle;
        out_.startHook = hookVector(shape.startHookType, shape.startHookSide, true, alpha);
        out_.endHook = hookVector(shape.endHookType, shape.endHookSide, false, alpha);
        out_.hookFlags = hookFlagWord(shape);
        out_.smallestSize = smallestPictureSize(shape.shapeNumber);
    }

    ShapePoints build() {
        const bool startHooked = out_.startHook.across != 0;
        construct();
        auto& p = out_.points;
        if (out_.endHook.across != 0 && p.size() >= 2) p[p.size() - 2].hookType = s_.startHookType;
        if (startHooked && !p.empty()) p[0].hookType = s_.startHookType;
        return std::move(out_);
    }

private:
    float v(std::size_t i) const { return s_.values[i]; }
    float radius() const { return v(radiusValueIndex(set_.norm)); }
    BIEGEPUNKT& last() { return out_.points.back(); }

    /// Appends a point; its kind is the one left pending for the segment that ends at it.
    BIEGEPUNKT& add(float x, float y) {
        BIEGEPUNKT point;
        point.x = x;
        point.y = y;
        point.kind = nextKind_;
        nextKind_ = 1;
        if (!out_.points.empty()) {
            point.dx = x - out_.points.back().x;
            point.dy = y - out_.points.back().y;
        }
        out_.points.push_back(point);
        return out_.points.back();
    }
    void label(int k) {
        if (s_.flags[static_cast<std::size_t>(k - 1)] != 0) last().label = k;
    }
    void labelIf(int k, bool condition) {
        if (condition) last().label = k;
    }
    /// The segment ending at the last point shows `value`.
    void shows(float value) {
        if (out_.points.size() >= 2) out_.points[out_.points.size() - 2].value = value;
    }
    /// The segment ending at the last point, a straight drawn shorter than its dimension by the reach of the arc it
    /// meets, shows the dimension `value`; one of 0 is no leg of the bar, and shows as one too short to label rather
    /// than as long as it is drawn.
    void showsDimension(float value) { shows(value == 0 ? unlabelledLength : value); }
    void arc(float theta) { last().bulge = BulgeOfArc(theta); }
    void cusp() {
        last().pointNumber = 0;
        last().kind = 4;
    }
    void special() { out_.specialPoint = static_cast<int>(out_.points.size()) - 1; }

    void startHook(float x, float y, float phi);
    void endHook(float phi);
    void construct();
    void straight();
    void oneBend();
    void roundBend();
    void halfCircleLeg();
    void uShape();
    void fiveLegs();
    void stirrupB1();
    void stirrupB2();
    void trapezoid();
    void stirrupB4();
    void inclinedLegs();
    void closedStirrup();
    void doubleHairpin();
    void stepped();
    void slopedEnd(bool withBottom);
    void slopedStart();
    void topSlopedBottom();
    void cranked();
    void crankedInclined();
    void arcSpiral();
    /// Adds the points of a spiral round (r, 0), from the angle `t` down by `step` a point, its radius `r` wider by a
    /// fiftieth with each: `steps` points at most, and none once the radius no longer grows (a spiral round a point
    /// adds nothing) or the next point would lie beyond the floats. Leaves `r` and `t` at the spiral's last point.
    void widenSpiral(float& r, float& t, float step, double steps);
    void spreadU();
    void sBar();
    void sBarBent();
    void spiral();
    void bentStraights();
    void roundStirrup();
    void freeForm();

    BIEGEFORM& s_;
    const ShapeSetting& set_;
    ShapePoints out_;
    int nextKind_ = 1;
};

void Builder::startHook(float x, float y, float phi) {
    const HookVector hook = out_.startHook;
    if (hook.across == 0) return;
    if (hook.across < 0) s_.startHookSign = -1;
    const float hs = s_.startHookLength;
    const Vec end = rotated(phi, hs * hook.along, hs * hook.across);
    add(x + end.x, y + end.y).value = hs;
    out_.startHookPoints = 1;
    if (s_.startHookType != 4) return;
    const Vec side = rotated(phi, 0, hs * hook.across);
    add(x + side.x, y + side.y).value = hs;
    last().kind = 1;
    out_.startHookPoints = 2;
}

void Builder::endHook(float phi) {
    const HookVector hook = out_.endHook;
    if (hook.across == 0 || out_.points.empty()) return;
    if (hook.across < 0) s_.endHookSign = -1;
    const float he = s_.endHookLength;
    const Vec at{last().x, last().y};
    if (s_.endHookType == 4) {
        const Vec side = rotated(phi, 0, he * hook.across);
        add(at.x + side.x, at.y + side.y).kind = 0;
        shows(he);
        const Vec back = rotated(phi, he * hook.along, 0);
        add(last().x - back.x, last().y - back.y).kind = 1;
        shows(he);
        return;
    }
    const Vec end = rotated(phi, -he * hook.along, he * hook.across);
    add(at.x + end.x, at.y + end.y);
    shows(he);
}

void Builder::construct() {
    switch (s_.shapeNumber) {
        case 1: case 2: case 26: return straight();
        case 3: case 4: return oneBend();
        case 5: return roundBend();
        case 6: return halfCircleLeg();
        case 7: case 8: return uShape();
        case 9: case 10: return fiveLegs();
        case 11: return stirrupB1();
        case 12: return stirrupB2();
        case 13: return trapezoid();
        case 14: return stirrupB4();
        case 15: return inclinedLegs();
        case 16: return closedStirrup();
        case 17: return doubleHairpin();
        case 18: return stepped();
        case 19: return slopedEnd(false);
        case 20: return slopedStart();
        case 21: return slopedEnd(true);
        case 22: return topSlopedBottom();
        case 23: return cranked();
        case 24: return crankedInclined();
        case 25: return arcSpiral();
        case 27: return spreadU();
        case 28: return sBar();
        case 29: return sBarBent();
        case 30: case 31: return spiral();
        case 32: return bentStraights();
        case 33: return roundStirrup();
        case 34: case 35: case 36: case 37: case 38: return freeForm();
        default: return;  // 39, 41, 43 to 60 and 0 have no points
    }
}

void Builder::straight() {
    startHook(0, 0, 0);
    add(0, 0).labelShift = 0;
    add(v(0), 0);
    label(1);
    endHook(0);
}

void Builder::oneBend() {
    startHook(0, v(0), -halfPi);
    add(0, v(0));
    add(0, 0);
    label(1);
    add(v(1), 0);
    label(2);
    endHook(0);
}

void Builder::roundBend() {
    const float a = v(0), b = v(1), f = radius();
    if (s_.startHookType > 0) startHook(0, 0, 0);
    add(0, 0);
    add(a - f, 0);
    showsDimension(a);
    label(1);
    arc(halfPi);
    add(a, f);
    cusp();
    add(a, b);
    showsDimension(b);
    label(2);
    endHook(halfPi);
}

void Builder::halfCircleLeg() {
    const float a = v(0), b = v(1), c = v(2);
    if (s_.startHookType > 0) startHook(0, 0, 0);
    add(0, 0);
    add(a - b / 2, 0);
    showsDimension(a);
    arc(pi);
    label(1);
    add(a - b / 2, b);
    shows(b);
    cusp();
    add(a - c, b);
    showsDimension(c);
    label(3);
    endHook(pi);
}

void Builder::uShape() {
    startHook(0, v(0), -halfPi);
    add(0, v(0));
    add(0, 0);
    label(1);
    add(v(1), 0);
    label(2);
    add(v(1), v(2));
    label(3);
    endHook(halfPi);
}

void Builder::fiveLegs() {
    const float a = v(0), b = v(1), c = v(2), d = v(3), e = v(4);
    startHook(a, b, pi);
    add(a, b);
    add(0, b);
    label(1);
    add(0, 0);
    label(2);
    add(c, 0);
    label(3);
    add(c, d);
    label(4);
    add(c - e, d);
    label(5);
    endHook(pi);
}

void Builder::stirrupB1() {
    const float a = v(0), b = v(1), hs = s_.startHookLength, he = s_.endHookLength;
    const Vec corners[] = {{a - hs, b - 0.02f - hs}, {a, b - 0.02f}, {a, b},     {0, b},           {0, 0},
                           {a, 0},                   {a, b},         {a - 0.02f, b}, {a - 0.02f - he, b - he}};
    for (const Vec& corner : corners) add(corner.x, corner.y).kind = 0;
    out_.points[0].kind = 1;
    out_.points[4].kind = 1;
    out_.points[5].kind = 1;
    if (s_.flags[1] != 0) out_.points[4].label = 2;
    if (s_.flags[0] != 0) out_.points[5].label = 1;
}

void Builder::stirrupB2() {
    const float a = v(0), b = v(1), d = v(3), gamma = v(2) * degree;
    const Vec p1{a * std::cos(gamma), b + a * std::sin(gamma)};
    add(p1.x + d * std::sin(gamma), p1.y - d * std::cos(gamma));
    label(4);
    add(p1.x, p1.y);
    add(0, b).kind = 0;
    add(0, 0);
    label(2);
    add(a, 0);
    label(1);
    add(a, b).kind = 0;
    add(a - d, b).kind = 0;
}

void Builder::trapezoid() {
    const float a = v(0), b = v(1), c = v(2), d = v(3);
    const float phi = a == 0 ? 0.0f : std::atan(-b / a);
    const bool straightEnds = s_.startHookType == 3;
    if (straightEnds) {
        add(s_.startHookLength * out_.startHook.along, b);
        out_.startHookPoints = 1;
    } else
        startHook(0, b, phi);
    add(0, b);
    add(a, 0).kind = 3;
    add(a + c, 0);
    label(3);
    add(a + c + d, b).kind = 2;
    if (straightEnds)
        add(last().x + s_.endHookLength * out_.endHook.along, b).kind = 1;
    else
        endHook(d == 0 ? phi : std::atan(b / d));
}

void Builder::stirrupB4() {
    const float a = v(0), b = v(1), c = v(2), d = v(3), epsilon = v(4) * degree;
    add(a * std::cos(epsilon), b + a * std::sin(epsilon));
    add(0, b);
    label(1);
    add(0, 0);
    label(2);
    add(c, 0);
    label(3);
    add(c, b).kind = 0;
    // The table ends at the corner before the return leg (c - d, b), which the lists have never drawn.
    static_cast<void>(d);
}

void Builder::inclinedLegs() {
    const float a = v(0), b = v(1), c = v(2), d = v(3), e = v(4);
    const float phi = a == 0 ? 0.0f : std::acos(-d / a);
    const float t = std::tan(phi);
    const bool straightEnds = s_.startHookType == 3;
    if (straightEnds) {
        add(s_.startHookLength * out_.startHook.along, d);
        out_.startHookPoints = 1;
    } else
        startHook(0, d, halfPi - phi);
    add(0, d);
    add(-t * d, 0).kind = 2;
    special();
    label(1);
    add(b - t * d, 0);
    label(2);
    const float psi = c == 0 ? 0.0f : std::asin(e / c);
    // A flat or missing second leg has no slope to divide its height by: its run is its length.
    const float run = psi == 0 ? c : e / std::tan(psi);
    add(last().x + run, e).kind = 2;
    label(3);
    if (straightEnds)
        add(last().x + s_.endHookLength * out_.endHook.along, e).kind = 1;
    else
        endHook(psi);
}

/// Within 0.001, or within a millionth part of a hundred of `scale`.
bool nearlyEqual(float x, float y, float scale) {
    const float gap = std::fabs(x - y);
    return gap <= 0.001f || gap <= std::fabs(scale) * 1e-5f;
}

void Builder::closedStirrup() {
    const float a = v(0), b = v(1), c = v(2), d = v(3), g = v(6);
    const bool closed = nearlyEqual(a, c, a) && nearlyEqual(b, d, a) && std::fabs(g) <= 0.001f;
    const float shorter = closed ? 0.97f : 1.0f;
    const float gamma = g * degree;
    const Vec corner{a * shorter * std::cos(gamma), b + a * shorter * std::sin(gamma)};
    startHook(corner.x, corner.y, gamma + pi);
    // The legs follow the points the hook has drawn: none for a straight extension, which would otherwise leave
    // points at the origin and a leg from there to the corner.
    const std::size_t first = out_.points.size();
    add(corner.x, corner.y);
    if (closed) last().value = a;
    add(0, b);
    add(0, 0);
    add(c, 0);
    add(c, d * shorter);
    if (closed) shows(d);
    endHook(halfPi);
    for (std::size_t k = 1; k <= 4; ++k) {
        if (s_.flags[k - 1] != 0) out_.points[first + k].label = static_cast<int>(k);
    }
}

void Builder::doubleHairpin() {
    const float a = v(0), b = v(1), c = v(2), r = set_.rowHeight / 1000;
    startHook(c - a, 0, 0);
    const std::size_t first = out_.points.size();
    add(c - a, 0);
    add(c - b / 2, 0);
    shows(unlabelledLength);
    arc(pi);
    add(c - b / 2, b);
    cusp();
    add(b / 2, b);
    shows(unlabelledLength);
    arc(pi);
    add(b / 2, 0).offsetY = -r;
    cusp();
    add(c - b / 2, 0).offsetY = -r;
    showsDimension(c);
    arc(pi);
    add(c - b / 2, b).offsetY = r;
    cusp();
    add(c - a, b).offsetY = r;
    showsDimension(a);
    endHook(pi);
    // Counted from the bar's first point, after those of its start hook.
    const auto point = [&](std::size_t k) -> BIEGEPUNKT& { return out_.points[first + k]; };
    if (s_.flags[2] != 0) point(5).label = 3;
    if (s_.flags[0] != 0) {
        point(7).label = 1;
        point(6).label = 2;
    }
}

void Builder::stepped() {
    const float a = v(0), b = v(1), c = v(2), d = v(3), e = v(4);
    startHook(0, b, 0);
    add(0, b);
    add(a, b);
    label(1);
    add(a, 0);
    label(2);
    add(a + c, 0);
    label(3);
    add(a + c, d);
    label(4);
    add(a + c + e, d);
    label(5);
    endHook(0);
}

/// Shapes 19 and 21: the top a at height c and the leg of run b down to 0, with the bottom d for 21.
void Builder::slopedEnd(bool withBottom) {
    const float a = v(0), b = v(1), c = v(2), d = v(3);
    startHook(0, c, 0);
    add(0, c).labelShift = -1;
    add(a, c);
    special();
    label(1);
    add(a + b, 0).kind = 3;
    labelIf(6, s_.flags[1] != 0 || s_.flags[2] != 0);
    if (!withBottom) return endHook(b == 0 ? pi : std::atan(-c / b));
    add(a + b + d, 0);
    label(4);
    endHook(0);
}

void Builder::slopedStart() {
    const float a = v(0), b = v(1), c = v(2);
    const float phi = a == 0 ? 0.0f : std::acos(-c / a);
    const float t = std::tan(phi);
    startHook(0, c, halfPi - phi);
    add(0, c);
    add(-t * c, 0).kind = 2;
    special();
    label(1);
    add(b - t * c, 0);
    label(2);
    endHook(0);
}

/// tan(acos(height / leg)): the run of an inclined leg per unit of height; 0 without a leg.
float runPerHeight(float height, float leg) { return leg == 0 ? 0.0f : std::tan(std::acos(height / leg)); }

void Builder::topSlopedBottom() {
    const float a = v(0), b = v(1), c = v(2), d = v(3);
    startHook(0, d, 0);
    s_.startHookSign = -s_.startHookSign;
    add(0, d).labelShift = -1;
    add(a, d);
    special();
    label(1);
    const float t = runPerHeight(d, b);
    add(a + t * d, 0).kind = 3;
    label(2);
    add(a + t * d + c, 0);
    label(3);
    endHook(0);
}

void Builder::cranked() {
    const float a = v(0), b = v(1), c = v(2), d = v(3), e = v(4);
    const bool sloped = s_.flags[1] != 0 || s_.flags[2] != 0;
    startHook(0, c, 0);
    add(0, c).labelShift = -1;
    add(a, c);
    label(1);
    add(a + b, 0).kind = 3;
    labelIf(6, sloped);
    add(a + b + d, 0);
    label(4);
    add(a + 2 * b + d, c);
    special();
    labelIf(7, sloped);
    add(a + 2 * b + d + e, c);
    label(5);
    endHook(0);
}

void Builder::crankedInclined() {
    const float a = v(0), b = v(1), c = v(2), d = v(3), e = v(4);
    startHook(0, d, 0);
    s_.startHookSign = -s_.startHookSign;
    add(0, d).labelShift = -1;
    add(a, d);
    label(1);
    const float t = runPerHeight(d, b);
    add(a + t * d, 0).kind = 3;
    label(2);
    add(a + t * d + c, 0);
    label(3);
    add(a + 2 * t * d + c, d);
    special();
    label(2);
    add(last().x + e, d);
    label(5);
    endHook(0);
    s_.endHookSign = -s_.endHookSign;
}

void Builder::arcSpiral() {
    const float length = v(0), radiusB = v(1), f = radius();
    if (f == 0) return;  // no radius, no arc to draw
    const float angle = length / f;
    const bool oneTurn = angle <= 2 * pi;
    const float t0 = oneTurn ? angle / 2 : pi;
    float r = radiusB;
    const float centre = oneTurn && angle < pi ? -r : r;
    const float step = t0 / 12;
    startHook(centre + r * std::cos(t0), r * std::sin(t0), t0 - halfPi);
    s_.startHookSign = -s_.startHookSign;
    float t = t0;
    for (int i = 0; i < 25; ++i, t -= step) {
        add(centre + r * std::cos(t), r * std::sin(t));
        nextKind_ = i == 12 ? 1 : 0;
        if (i == 12) last().value = length;
    }
    if (oneTurn)
        nextKind_ = 1;
    else  // the count in double, as a float's quotient may exceed every int
        widenSpiral(r, t, step, std::floor(double(angle - 2 * pi) / step));
    t += step;
    endHook(t - halfPi);
    s_.endHookSign = -s_.endHookSign;
}

void Builder::widenSpiral(float& r, float& t, float step, double steps) {
    for (double i = 0; i < steps; ++i, t -= step) {
        const float wider = r * spiralWidening;
        const float x = wider + wider * std::cos(t), y = wider * std::sin(t);
        if (wider == r || !withinPictureReach(x) || !withinPictureReach(y))
            break;
        r = wider;
        add(x, y);
        nextKind_ = 0;
    }
}

void Builder::spreadU() {
    const float a = v(0), b = v(1), c = v(2);
    const float run = c * std::cos(22.5f * degree), rise = c * std::sin(22.5f * degree);
    add(a + 2 * run, rise);
    add(a + run, 0).kind = 0;
    add(a + run, b);
    label(2);
    add(run, b);
    label(1);
    add(run, 0).kind = 0;
    add(0, -rise);
    label(3);
}

void Builder::sBar() {
    const float a = v(0), b = v(1), c = v(2);
    const float omega = (v(3) * degree + pi) / 2;
    const Vec leg{std::cos(omega), std::sin(omega)};
    // The legs show their values as written: a segment drawn along the angle may come out a hair shorter.
    add(0, 0);
    add(-a, 0).kind = 0;
    shows(a);
    add(-a + b * leg.x, b * leg.y).kind = 0;
    shows(b);
    add(last().x - c * leg.y, last().y + c * leg.x);
    shows(c);
    label(3);
    add(last().x - b * leg.x, last().y - b * leg.y);
    shows(b);
    label(2);
    add(last().x + a, last().y);
    shows(a);
    label(1);
}

void Builder::sBarBent() {
    const float a = v(0), b = v(1), c = v(2);
    const float omega = (v(3) * degree + pi) / 2;
    const Vec leg{std::cos(omega), std::sin(omega)};
    const float t0 = omega - halfPi;
    const Vec onCircle{c * std::cos(t0) + c, c * std::sin(t0)};
    const Vec p1{onCircle.x - b * leg.x, onCircle.y - b * leg.y};
    // The straight legs show their values as written, as the bent-up bar without a radius does.
    add(p1.x + a, p1.y);
    add(p1.x, p1.y).kind = 0;
    shows(a);
    for (int i = 0; i < 13; ++i) {
        const float t = t0 + static_cast<float>(i) * twelfth;
        add(c * std::cos(t) + c, c * std::sin(t)).kind = 0;
        if (i == 0)
            shows(b);
    }
    add(last().x - b * leg.x, last().y - b * leg.y);
    shows(b);
    if (s_.flags[2] != 0)
        last().label = 3;
    else
        label(2);
    add(last().x + a, last().y);
    shows(a);
    label(1);
}

void Builder::spiral() {
    const float a = v(0);
    add(2 * a - s_.startHookLength * out_.startHook.along, 0);
    for (int i = 0; i < 25; ++i) {
        const float t = static_cast<float>(i) * twelfth;
        add(a * std::cos(t) + a, a * std::sin(t)).kind = 0;
    }
}

void Builder::bentStraights() {
    const float a = v(0), b = v(1), c = v(2), d = v(3), beta = b * degree;
    startHook(0, 0, 0);
    add(0, 0);
    add(c, 0);
    label(3);
    arc(-beta);
    last().value = static_cast<float>(a * b / 57.29577791868205);
    add(c + a * std::sin(beta), a * std::cos(beta) - a).pointNumber = 1;
    last().kind = 4;
    add(last().x + d * std::cos(beta), last().y - d * std::sin(beta));
    label(4);
    endHook(-beta);
}

void Builder::roundStirrup() {
    float r = v(0) / 2;
    startHook(0, 0, halfPi);
    float t = pi;
    for (int i = 0; i < 25; ++i, t -= twelfth) {
        add(r * std::cos(t) + r, r * std::sin(t));
        nextKind_ = 0;
    }
    widenSpiral(r, t, twelfth, std::trunc(double(v(1) / r / twelfth)));
    endHook(t + twelfth - halfPi);
}

void Builder::freeForm() {
    const std::vector<XABSCHN> empty;
    const std::vector<XABSCHN>& sections = set_.sections != nullptr ? *set_.sections : empty;
    const int first = roundToInt(v(0));
    const int count = roundToInt(v(1));
    if (first < 0 || count < 0 || static_cast<std::size_t>(first) + static_cast<std::size_t>(count) > sections.size())
        throw std::invalid_argument("free-form coordinates outside the coordinate list");
    std::vector<XABSCHN> pts(sections.begin() + first, sections.begin() + first + count);
    int entry = first;  // of pts[0] in the coordinate list
    const bool hookedEnd = (out_.hookFlags & 2) != 0;
    const bool hookedStart = (out_.hookFlags & 1) != 0;
    if (!set_.formatDeclared)
        entry += dropHookCoordinates(pts, hookedStart, hookedEnd);
    if (hookedStart && pts.size() >= 2) {
        const float direction = directionOf(pts[0], pts[1]) - 2 * std::atan(pts[0].bulge);
        startHook(pts[0].x, pts[0].y, direction);
        if (pts.size() > 2) s_.startHookSign *= static_cast<int>(signOfTurn(direction, directionOf(pts[1], pts[2])));
    }
    for (std::size_t i = 0; i < pts.size(); ++i) {
        BIEGEPUNKT& point = add(pts[i].x, pts[i].y);
        point.z = pts[i].z;
        if (out_.points.size() >= 2) point.dz = point.z - out_.points[out_.points.size() - 2].z;
        point.value = pts[i].laenge;
        point.bulge = pts[i].bulge;
        point.pointNumber = static_cast<int>(i);
        point.section = entry + static_cast<int>(i);
        nextKind_ = 4;
    }
    nextKind_ = 1;
    const auto n = pts.size();
    if (hookedEnd && n >= 2) {
        const float direction = directionOf(pts[n - 2], pts[n - 1]) + 2 * std::atan(pts[n - 2].bulge);
        endHook(direction);
        if (n > 2) s_.endHookSign *= static_cast<int>(signOfTurn(directionOf(pts[n - 3], pts[n - 2]), direction));
    }
}

}  // namespace

std::size_t radiusValueIndex(int norm) { return norm == normBs ? 4 : 5; }

bool HasShapePoints(int shapeNumber) {
    // The shapes that `Builder::construct` draws: every one up to the last free form.
    constexpr int firstDrawn = 1;
    constexpr int lastDrawn = 38;
    return shapeNumber >= firstDrawn && shapeNumber <= lastDrawn;
}

ShapePoints BuildShapePoints(BIEGEFORM& shape, const ShapeSetting& setting) { return Builder(shape, setting).build(); }

}  // namespace kolt
