#pragma once
// Comparing the points a symbol draws, counting what a shell's faces use, and old records in heap blocks of
// exactly their own size.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "qvx/g/testkit/recording_draw.h"

namespace qvx::g::symbols::test {

struct ShellCounts {
    int vertices = 0;
    int edges = 0;
    int faces = 0;
    bool closed = true;  ///< every edge in exactly two faces
};

/// The vertices, edges and faces a shell's face list uses (each face its count, then its indices).
inline ShellCounts shell_counts(std::span<const int> list) {
    ShellCounts counts;
    std::map<std::pair<int, int>, int> edges;
    std::map<int, int> vertices;
    for (std::size_t at = 0; at < list.size(); at += static_cast<std::size_t>(list[at]) + 1) {
        const int n = list[at];
        ++counts.faces;
        for (int i = 0; i < n; ++i) {
            const int a = list[at + 1 + static_cast<std::size_t>(i)];
            const int b = list[at + 1 + static_cast<std::size_t>((i + 1) % n)];
            ++vertices[a];
            ++edges[{std::min(a, b), std::max(a, b)}];
        }
    }
    counts.vertices = static_cast<int>(vertices.size());
    counts.edges = static_cast<int>(edges.size());
    for (const auto& [edge, uses] : edges) {
        counts.closed = counts.closed && uses == 2;
    }
    return counts;
}

inline bool points_near(const std::vector<QVX_Point3d>& actual, const std::vector<QVX_Point3d>& expected,
                        double tolerance = 1e-5) {
    if (actual.size() != expected.size()) {
        return false;
    }
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (std::fabs(actual[i].x - expected[i].x) > tolerance || std::fabs(actual[i].y - expected[i].y) > tolerance ||
            std::fabs(actual[i].z - expected[i].z) > tolerance) {
            return false;
        }
    }
    return true;
}

/// Whether every number and point handed to the drawer is finite.
inline bool all_finite(const std::vector<testkit::DrawCall>& calls) {
    for (const testkit::DrawCall& call : calls) {
        for (const double number : call.numbers) {
            if (!std::isfinite(number)) {
                return false;
            }
        }
        for (const QVX_Point3d& p : call.points) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
                return false;
            }
        }
    }
    return true;
}

struct Box {
    QVX_Point3d min{1e30f, 1e30f, 1e30f};
    QVX_Point3d max{-1e30f, -1e30f, -1e30f};

    void widen(const QVX_Point3d& p) {
        min = {std::fmin(min.x, p.x), std::fmin(min.y, p.y), std::fmin(min.z, p.z)};
        max = {std::fmax(max.x, p.x), std::fmax(max.y, p.y), std::fmax(max.z, p.z)};
    }
    bool holds(const Box& inner, float tolerance = 1e-5f) const {
        return inner.min.x >= min.x - tolerance && inner.min.y >= min.y - tolerance &&
               inner.min.z >= min.z - tolerance && inner.max.x <= max.x + tolerance &&
               inner.max.y <= max.y + tolerance && inner.max.z <= max.z + tolerance;
    }
};

inline Box box_of(const std::vector<QVX_Point3d>& points) {
    Box box;
    for (const QVX_Point3d& p : points) {
        box.widen(p);
    }
    return box;
}

/// Every point of the lines and shells drawn (texts are not part of a symbol's box).
inline Box drawn_box(const std::vector<testkit::DrawCall>& calls) {
    Box box;
    for (const testkit::DrawCall& call : calls) {
        if (call.name == "Polyline" || call.name == "Shell") {
            for (const QVX_Point3d& p : call.points) {
                box.widen(p);
            }
        }
    }
    return box;
}

/// The first `size` bytes of `record` in a heap block of exactly that size, so that the address sanitizer
/// reports any access beyond an old layout's end.
template <class Record>
std::unique_ptr<char[]> exact_block(const Record& record, std::size_t size) {
    auto block = std::make_unique<char[]>(size);
    std::memcpy(block.get(), &record, size);
    return block;
}

}  // namespace qvx::g::symbols::test
