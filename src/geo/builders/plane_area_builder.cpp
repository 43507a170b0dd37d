// The frame, ranges and box of a plane area.

#include <cmath>
#include <optional>

#include "builders/area_builder_parts.h"
#include "qvx/geo/builders/area_builder.h"
#include "qvx/geo/numeric/vector_algebra.h"

namespace qvx::geo {

namespace {

/// Below this a direction counts as not given.
constexpr float tiny = 1e-6F;
/// A range shorter than this is empty.
constexpr float empty_range = 1.1920929e-7F;

/// A direction as given: its unit vector (or the tiny input itself) and its length.
struct Given {
    Vec3f unit;
    float size;

    explicit Given(const float* values) : unit(load3(values)), size(length(unit)) {
        if (size > tiny) {
            unit = unit / size;
        }
    }
    bool present() const { return size > tiny; }
};

struct PlaneFrame {
    Vec3f e1;
    Vec3f e2;
    Vec3f e3;
    float extent_1;
    float extent_2;
};

/// `direction` made a unit vector normal to the unit `normal`; empty when it runs along the normal.
std::optional<Vec3f> across(const Vec3f& normal, const Vec3f& direction) {
    const Vec3f t = cross(normal, direction);
    const float size = length(t);
    if (size < tiny) {
        return std::nullopt;
    }
    return cross(t / size, normal);
}

/// The extent of a given direction along its final unit direction, or `fallback` where that vanishes.
float extent_along(const Given& given, const Vec3f& direction, float fallback) {
    const float extent = given.size * std::fabs(dot(given.unit, direction));
    return extent < tiny ? fallback : extent;
}

/// Only the normal is given: e1 starts on the axis after that of its largest component.
PlaneFrame frame_about_normal(const Given& first, const Vec3f& e3) {
    int largest = std::fabs(e3.y) > std::fabs(e3.x) ? 1 : 0;
    if (std::fabs(e3.z) > std::fabs(e3[largest])) {
        largest = 2;
    }
    Vec3f e1 = first.unit;
    e1[(largest + 1) % 3] = 1;
    PlaneFrame frame{};
    frame.e3 = e3;
    frame.e2 = cross(e3, e1);
    frame.extent_2 = length(frame.e2);
    if (frame.extent_2 > tiny) {
        frame.e2 = frame.e2 / frame.extent_2;
    }
    frame.e1 = cross(frame.e2, e3);
    frame.extent_1 = length(frame.e1);
    if (frame.extent_1 > tiny) {
        frame.e1 = frame.e1 / frame.extent_1;
    }
    return frame;
}

std::optional<PlaneFrame> frame_with_normal(const Given& first, const Given& second, const Vec3f& e3) {
    // The given direction is projected into the plane, so that the frame stays orthonormal when it is
    // oblique to the normal.
    if (first.present()) {
        const std::optional<Vec3f> e1 = across(e3, first.unit);
        if (!e1) {
            return std::nullopt;
        }
        const Vec3f e2 = cross(e3, *e1);
        return PlaneFrame{*e1, e2, e3, first.size, extent_along(second, e2, first.size)};
    }
    if (second.present()) {
        const std::optional<Vec3f> e2 = across(e3, second.unit);
        if (!e2) {
            return std::nullopt;
        }
        const Vec3f e1 = cross(*e2, e3);
        return PlaneFrame{e1, *e2, e3, extent_along(first, e1, second.size), second.size};
    }
    return frame_about_normal(first, e3);
}

std::optional<PlaneFrame> frame_of_two_directions(const Given& first, const Given& second) {
    if (!first.present() || !second.present()) {
        return std::nullopt;
    }
    const Vec3f t = cross(first.unit, second.unit);
    const float size = length(t);
    if (size < tiny) {
        return std::nullopt;
    }
    const Vec3f e3 = t / size;
    const Vec3f e2 = cross(e3, first.unit);
    return PlaneFrame{first.unit, e2, e3, first.size, extent_along(second, e2, first.size)};
}

std::optional<PlaneFrame> plane_frame(const tagQDB_AREA& area) {
    const Given first(area.vector_1);
    const Given second(area.vector_2);
    const Given normal(area.vector_3);
    return normal.present() ? frame_with_normal(first, second, normal.unit) : frame_of_two_directions(first, second);
}

}  // namespace

int complete_plane_area(tagQDB_AREA& area) {
    const std::optional<PlaneFrame> frame = plane_frame(area);
    if (!frame) {
        return area_build::failed;
    }
    if (area.u_end - area.u_start < empty_range) {
        area.u_end += frame->extent_1;
    }
    if (area.v_end - area.v_start < empty_range) {
        area.v_end += frame->extent_2;
    }
    store3(frame->e1, area.vector_1);
    store3(frame->e2, area.vector_2);
    store3(frame->e3, area.vector_3);
    const Vec3f origin = load3(area.origin);
    for (const float u : {area.u_start, area.u_end}) {
        for (const float v : {area.v_start, area.v_end}) {
            widen_box(area, origin + u * frame->e1 + v * frame->e2);
        }
    }
    return area_build::done;
}

}  // namespace qvx::geo
