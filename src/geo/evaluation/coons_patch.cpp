// The Coons patch area over four boundary lines, with bilinear or bicubic blending.

#include <cmath>

#include "area_lines.h"
#include "qvx/geo/evaluation/area_types.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/numeric/integration_rules.h"

namespace qvx::geo {

namespace {

/// A patch range below this has no width.
constexpr double least_width = 1e-8f;
constexpr std::size_t coons_parameter_count = 73;
constexpr int bilinear = 1;
constexpr int bicubic = 2;

/// One boundary line: its number (definition entry) and the positions of its two stations a and b.
struct Edge {
    std::size_t line;
    std::size_t a;
    std::size_t b;
    bool against_stations;  ///< the patch runs from b to a along the line
};
constexpr std::array<Edge, 4> edges{{{1, 10, 11, true}, {2, 13, 14, false}, {3, 16, 17, false}, {4, 19, 20, true}}};

/// A boundary curve at its patch parameter: the point and its first and second derivatives by the area
/// parameter.
struct EdgePoint {
    Vec3 point;
    Vec3 derivative;
    Vec3 second;
};

/// The corner data, by the positions in the parameters.
struct Corners {
    std::array<Vec3, 4> q;  ///< points at (0, 0), (1, 0), (1, 1), (0, 1)
    /// The Hermite corner matrix M(i, j): i over s, j over t, in the order value at 0, derivative at 0, value
    /// at 1, derivative at 1.
    std::array<std::array<Vec3, 4>, 4> m{};
};

Vec3 vector_at(const std::vector<double>& p, std::size_t first) {
    return {p[first], p[first + 1], p[first + 2]};
}

Corners corners_of(const std::vector<double>& p) {
    Corners c;
    for (std::size_t k = 0; k < 4; ++k) {
        c.q[k] = vector_at(p, 25 + 3 * k);
    }
    auto& m = c.m;
    m[0][0] = c.q[0];
    m[2][0] = c.q[1];
    m[2][2] = c.q[2];
    m[0][2] = c.q[3];
    // Derivatives by t, then by s, at (0, 0), (1, 0), (0, 1), (1, 1).
    m[0][1] = vector_at(p, 37);
    m[2][1] = vector_at(p, 40);
    m[0][3] = vector_at(p, 43);
    m[2][3] = vector_at(p, 46);
    m[1][0] = vector_at(p, 49);
    m[3][0] = vector_at(p, 52);
    m[1][2] = vector_at(p, 55);
    m[3][2] = vector_at(p, 58);
    // Mixed derivatives at (0, 0), (1, 0), (1, 1), (0, 1).
    m[1][1] = vector_at(p, 61);
    m[3][1] = vector_at(p, 64);
    m[3][3] = vector_at(p, 67);
    m[1][3] = vector_at(p, 70);
    return c;
}

/// The four Hermite functions and their first and second derivatives at x: value and slope at 0, value and
/// slope at 1.
struct Hermite {
    std::array<double, 4> h{};
    std::array<double, 4> dh{};
    std::array<double, 4> d2h{};
};

Hermite hermite_at(double x) {
    const std::optional<HermiteValues> values = CFUNH(x, 1, 3, 4);
    Hermite result;
    for (int k = 0; k < 4; ++k) {
        result.h[static_cast<std::size_t>(k)] = (*values)(k, 0);
        result.dh[static_cast<std::size_t>(k)] = (*values)(k, 1);
        result.d2h[static_cast<std::size_t>(k)] = (*values)(k, 2);
    }
    return result;
}

/// The point of the patch and its first and second derivatives by u and v.
struct PatchPoint {
    Vec3 point;
    Vec3 du;
    Vec3 dv;
    Vec3 duu;
    Vec3 duv;
    Vec3 dvv;
};

PatchPoint bilinear_blend(const std::array<EdgePoint, 4>& c, const Corners& k, double s, double t, double width_u,
                          double width_v) {
    const auto& [q1, q2, q3, q4] = k.q;
    PatchPoint r;
    r.point = (1 - s) * c[0].point + s * c[1].point + (1 - t) * c[2].point + t * c[3].point -
              ((1 - s) * ((1 - t) * q1 + t * q4) + s * ((1 - t) * q2 + t * q3));
    r.du = (c[1].point - c[0].point) / width_u + (1 - t) * c[2].derivative + t * c[3].derivative -
           (((1 - t) * q2 + t * q3) - ((1 - t) * q1 + t * q4)) / width_u;
    r.dv = (1 - s) * c[0].derivative + s * c[1].derivative + (c[3].point - c[2].point) / width_v -
           ((1 - s) * (q4 - q1) + s * (q3 - q2)) / width_v;
    r.duu = (1 - t) * c[2].second + t * c[3].second;
    r.dvv = (1 - s) * c[0].second + s * c[1].second;
    r.duv = (c[1].derivative - c[0].derivative) / width_u + (c[3].derivative - c[2].derivative) / width_v -
            ((q3 - q2) - (q4 - q1)) / (width_u * width_v);
    return r;
}

PatchPoint bicubic_blend(const std::array<EdgePoint, 4>& c, const Corners& k, double s, double t, double width_u,
                         double width_v) {
    const Hermite hs = hermite_at(s);
    const Hermite ht = hermite_at(t);
    const auto& m = k.m;
    // The cross-boundary derivatives, Hermite-interpolated from the corners, with their derivatives.
    Vec3 a, b, da, db, d2a, d2b, d, e, dd, de, d2d, d2e;
    for (std::size_t j = 0; j < 4; ++j) {
        a += ht.h[j] * m[1][j];
        b += ht.h[j] * m[3][j];
        da += ht.dh[j] * m[1][j];
        db += ht.dh[j] * m[3][j];
        d2a += ht.d2h[j] * m[1][j];
        d2b += ht.d2h[j] * m[3][j];
    }
    for (std::size_t i = 0; i < 4; ++i) {
        d += hs.h[i] * m[i][1];
        e += hs.h[i] * m[i][3];
        dd += hs.dh[i] * m[i][1];
        de += hs.dh[i] * m[i][3];
        d2d += hs.d2h[i] * m[i][1];
        d2e += hs.d2h[i] * m[i][3];
    }
    Vec3 tensor, tensor_s, tensor_t, tensor_ss, tensor_st, tensor_tt;
    for (std::size_t i = 0; i < 4; ++i) {
        for (std::size_t j = 0; j < 4; ++j) {
            tensor += (hs.h[i] * ht.h[j]) * m[i][j];
            tensor_s += (hs.dh[i] * ht.h[j]) * m[i][j];
            tensor_t += (hs.h[i] * ht.dh[j]) * m[i][j];
            tensor_ss += (hs.d2h[i] * ht.h[j]) * m[i][j];
            tensor_st += (hs.dh[i] * ht.dh[j]) * m[i][j];
            tensor_tt += (hs.h[i] * ht.d2h[j]) * m[i][j];
        }
    }
    PatchPoint r;
    r.point = hs.h[0] * c[0].point + hs.h[1] * a + hs.h[2] * c[1].point + hs.h[3] * b + ht.h[0] * c[2].point +
              ht.h[1] * d + ht.h[2] * c[3].point + ht.h[3] * e - tensor;
    r.du = (hs.dh[0] * c[0].point + hs.dh[1] * a + hs.dh[2] * c[1].point + hs.dh[3] * b) / width_u +
           ht.h[0] * c[2].derivative + ht.h[2] * c[3].derivative + (ht.h[1] * dd + ht.h[3] * de - tensor_s) / width_u;
    r.dv = hs.h[0] * c[0].derivative + hs.h[2] * c[1].derivative + (hs.h[1] * da + hs.h[3] * db) / width_v +
           (ht.dh[0] * c[2].point + ht.dh[1] * d + ht.dh[2] * c[3].point + ht.dh[3] * e - tensor_t) / width_v;
    r.duu = (hs.d2h[0] * c[0].point + hs.d2h[1] * a + hs.d2h[2] * c[1].point + hs.d2h[3] * b + ht.h[1] * d2d +
             ht.h[3] * d2e - tensor_ss) /
                (width_u * width_u) +
            ht.h[0] * c[2].second + ht.h[2] * c[3].second;
    r.dvv = (ht.d2h[0] * c[2].point + ht.d2h[1] * d + ht.d2h[2] * c[3].point + ht.d2h[3] * e + hs.h[1] * d2a +
             hs.h[3] * d2b - tensor_tt) /
                (width_v * width_v) +
            hs.h[0] * c[0].second + hs.h[2] * c[1].second;
    r.duv = (hs.dh[0] * c[0].derivative + hs.dh[2] * c[1].derivative) / width_u +
            (ht.dh[0] * c[2].derivative + ht.dh[2] * c[3].derivative) / width_v +
            (hs.dh[1] * da + hs.dh[3] * db + ht.dh[1] * dd + ht.dh[3] * de - tensor_st) / (width_u * width_v);
    return r;
}

}  // namespace

int QDB_GEO_EVAL_COON(const Area& area, Options options, AreaDerivatives derivatives, double u, double v,
                      AreaPoint& result) {
    const std::vector<double>& p = area.parameters;
    const int kind = area.definition[0];
    if (p.size() < coons_parameter_count || (kind != bilinear && kind != bicubic)) {
        return eval_code::failed;
    }
    const double width_u = p[22] - p[21];
    const double width_v = p[24] - p[23];
    if (std::fabs(width_u) < least_width || std::fabs(width_v) < least_width) {
        return eval_code::failed;
    }
    const double s = (u - p[21]) / width_u;
    const double t = (v - p[23]) / width_v;
    // Lines 1 and 2 run along t (the edges s = 0 and 1), lines 3 and 4 along s.
    const std::array<double, 4> along{t, t, s, s};
    const std::array<double, 4> widths{width_v, width_v, width_u, width_u};
    std::array<EdgePoint, 4> curves{};
    int status = eval_code::done;
    for (std::size_t k = 0; k < edges.size(); ++k) {
        const Edge& edge = edges[k];
        const double a = p[edge.a];
        const double b = p[edge.b];
        const double span = b - a;
        const double station = edge.against_stations ? b - span * along[k] : a + span * along[k];
        const double rate = (edge.against_stations ? -span : span) / widths[k];
        LinePoint on_line;
        const bool second = derivatives == AreaDerivatives::second;
        status = QDB_GEO_GAXIS8(area_lines::line_of(area, area.definition[edge.line]), options, station,
                                {.tangent = true, .second_derivative = second}, on_line);
        if (is_failure(status)) {
            return eval_code::failed;
        }
        curves[k] = {on_line.point, rate * on_line.tangent, rate * rate * on_line.second_derivative};
    }
    const Corners corners = corners_of(p);
    const PatchPoint patch = kind == bilinear ? bilinear_blend(curves, corners, s, t, width_u, width_v)
                                              : bicubic_blend(curves, corners, s, t, width_u, width_v);
    result.point = patch.point;
    if (derivatives != AreaDerivatives::point) {
        result.du = patch.du;
        result.dv = patch.dv;
        result.normal = cross(patch.du, patch.dv);
        result.element = length(result.normal);
    }
    if (derivatives == AreaDerivatives::second) {
        result.duu = patch.duu;
        result.duv = patch.duv;
        result.dvv = patch.dvv;
    }
    return status;
}

}  // namespace qvx::geo
