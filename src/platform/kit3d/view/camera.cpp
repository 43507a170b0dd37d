#include "qvx/kit3d/camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qvx::kit3d {

Vector Camera::forward() const {
    const Vector direction = target - position;
    return length(direction) > 0 ? normalized(direction) : Vector{0, 0, -1};
}

Vector Camera::right() const {
    const Vector f = forward();
    Vector r = cross(f, up);
    if (length(r) <= 1e-6f * std::max(1.0f, length(up))) {
        // An up vector along the line of sight: any perpendicular will do.
        r = cross(f, std::abs(f.y) < 0.9f ? Vector{0, 1, 0} : Vector{1, 0, 0});
    }
    return normalized(r);
}

Vector Camera::upward() const {
    return cross(right(), forward());
}

Projector::Projector(const Camera& camera, int width, int height)
    : camera_(camera), width_(std::max(width, 1)), height_(std::max(height, 1)) {
    const float field_width = camera.field_width > 0 ? camera.field_width : 1;
    const float field_height = camera.field_height > 0 ? camera.field_height : 1;
    const float window_aspect = float(width_) / float(height_);
    if (camera.projection == Projection::Stretched) {
        visible_width_ = field_width;
        visible_height_ = field_height;
    } else if (field_width / field_height > window_aspect) {
        visible_width_ = field_width;
        visible_height_ = field_width / window_aspect;
    } else {
        visible_height_ = field_height;
        visible_width_ = field_height * window_aspect;
    }
}

namespace {

// A point nearer than this part of the target distance counts as at the camera's eye.
constexpr float nearest_depth = 1e-6f;

/// The camera's distance to its target, of at least the smallest normal float: a camera whose distance the floats
/// cannot square is still taken, and a world of any size is seen at its own distance.
float target_distance_of(const Camera& camera) {
    return std::max(camera.distance(), std::numeric_limits<float>::min());
}

}  // namespace

Point Projector::world_to_window(Point p) const {
    const Vector offset = p - camera_.position;
    const float target_distance = target_distance_of(camera_);
    const float depth = dot(offset, camera_.forward());
    float x = dot(offset, camera_.right());
    float y = dot(offset, camera_.upward());
    if (camera_.projection == Projection::Perspective) {
        const float scale = target_distance / std::max(depth, nearest_depth * target_distance);
        x *= scale;
        y *= scale;
    }
    return {x / (visible_width_ / 2), y / (visible_height_ / 2), (depth - target_distance) / target_distance};
}

Point Projector::window_to_world(Point p) const {
    const float target_distance = target_distance_of(camera_);
    const float depth = target_distance * (1 + p.z);
    float x = p.x * visible_width_ / 2;
    float y = p.y * visible_height_ / 2;
    if (camera_.projection == Projection::Perspective) {
        x *= depth / target_distance;
        y *= depth / target_distance;
    }
    return camera_.position + camera_.right() * x + camera_.upward() * y + camera_.forward() * depth;
}

Point Projector::window_to_pixel(Point p) const {
    return {(p.x + 1) / 2 * float(width_), (1 - p.y) / 2 * float(height_), p.z};
}

Point Projector::pixel_to_window(Point p) const {
    return {p.x / float(width_) * 2 - 1, 1 - p.y / float(height_) * 2, p.z};
}

double Projector::pixel_length(Point p) const {
    const double visible_width = visible_width_;
    const double per_pixel = visible_width / width_;
    if (camera_.projection != Projection::Perspective)
        return per_pixel;
    const Point eye = camera_.position;
    const Vector forward = camera_.forward();
    const double depth = (double(p.x) - eye.x) * forward.x + (double(p.y) - eye.y) * forward.y +
                         (double(p.z) - eye.z) * forward.z;
    const double target_distance = target_distance_of(camera_);
    return per_pixel * std::max(depth, nearest_depth * target_distance) / target_distance;
}

Point Projector::convert(Space from, Point p, Space to) const {
    if (from == to)
        return p;
    Point window = p;
    if (from == Space::World)
        window = world_to_window(p);
    else if (from == Space::Pixel)
        window = pixel_to_window(p);
    if (to == Space::World)
        return window_to_world(window);
    if (to == Space::Pixel)
        return window_to_pixel(window);
    return window;
}

Matrix Projector::view_matrix() const {
    const Vector r = camera_.right();
    const Vector u = camera_.upward();
    const Vector f = camera_.forward();
    const Vector eye = camera_.position - Point{};
    // The eye moved to the origin, then turned so that right, up and backward become x, y and z.
    const Vector axes[3] = {r, u, -f};
    std::array<float, 16> e = Matrix().elements();
    for (int row = 0; row < 3; ++row) {
        e[0 * 4 + row] = axes[row].x;
        e[1 * 4 + row] = axes[row].y;
        e[2 * 4 + row] = axes[row].z;
    }
    return Matrix::from_elements(e) * Matrix::translation(-eye);
}

Matrix Projector::projection_matrix(float near_distance, float far_distance) const {
    std::array<float, 16> e{};
    // In double, as the products of a near and a far distance of a world of 1e30 are beyond the floats even where
    // the elements are not.
    const double n = near_distance;
    const double f = far_distance;
    if (camera_.projection == Projection::Perspective) {
        const double target_distance = target_distance_of(camera_);
        const double half_width = visible_width_ / 2.0 * n / target_distance;
        const double half_height = visible_height_ / 2.0 * n / target_distance;
        e[0] = static_cast<float>(n / half_width);
        e[5] = static_cast<float>(n / half_height);
        e[10] = static_cast<float>(-(f + n) / (f - n));
        e[11] = -1;
        e[14] = static_cast<float>(-2 * f * n / (f - n));
    } else {
        e[0] = static_cast<float>(2 / double(visible_width_));
        e[5] = static_cast<float>(2 / double(visible_height_));
        e[10] = static_cast<float>(-2 / (f - n));
        e[14] = static_cast<float>(-(f + n) / (f - n));
        e[15] = 1;
    }
    return Matrix::from_elements(e);
}

}  // namespace qvx::kit3d
