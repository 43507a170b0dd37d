#pragma once
// The camera and the conversion between world, window and pixel coordinates. Free of OpenGL: the same
// conversion places the drawing and answers callers, so both agree to the pixel.

#include "qvx/kit3d/geometry.h"

namespace qvx::kit3d {

enum class Projection {
    Perspective,
    Orthographic,
    Stretched,  ///< orthographic, with the field stretched to fill the window whatever its shape
};

/// Where the camera stands and what it sees. The field is the width and height of the world seen in the
/// plane through the target; a window of another shape shows more on its longer side, except when stretched.
struct Camera {
    Point position{0, 0, 5};
    Point target{0, 0, 0};
    Vector up{0, 1, 0};
    float field_width = 2;
    float field_height = 2;
    Projection projection = Projection::Perspective;
    friend bool operator==(const Camera&, const Camera&) = default;

    /// The unit vector from the position to the target.
    Vector forward() const;
    /// The unit vector to the right of the view, perpendicular to `forward`.
    Vector right() const;
    /// The unit vector up the view, perpendicular to `forward` and `right`.
    Vector upward() const;
    float distance() const { return length(target - position); }
};

/// The spaces a point can be given in.
enum class Space {
    World,
    /// x and y from -1 at the window's left and bottom edge to 1 at its right and top edge; z is 0 in the
    /// plane through the camera's target, -1 at the camera and grows away from it.
    Window,
    /// x and y in pixels from the window's top left corner, y downward; z as in window space.
    Pixel,
};

/// A window of `width` x `height` pixels looking through `camera`.
class Projector {
public:
    Projector(const Camera& camera, int width, int height);

    Point convert(Space from, Point p, Space to) const;
    /// The world length of one pixel step along the window's x direction at the world point `p`: in perspective
    /// it grows with the point's depth, a point at or behind the eye taken as just in front of it. Worked in
    /// double, so it is a positive length at any zoom where the camera holds a positive field.
    double pixel_length(Point p) const;
    /// The world width and height that the window shows in the plane through the target.
    float visible_width() const { return visible_width_; }
    float visible_height() const { return visible_height_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const Camera& camera() const { return camera_; }

    /// The world-to-eye transform and the eye-to-clip projection of OpenGL's conventions, with the near and
    /// far planes at `near_distance` and `far_distance` from the camera.
    Matrix view_matrix() const;
    Matrix projection_matrix(float near_distance, float far_distance) const;

private:
    Point world_to_window(Point p) const;
    Point window_to_world(Point p) const;
    Point window_to_pixel(Point p) const;
    Point pixel_to_window(Point p) const;

    Camera camera_;
    int width_;
    int height_;
    float visible_width_;
    float visible_height_;
};

}  // namespace qvx::kit3d
