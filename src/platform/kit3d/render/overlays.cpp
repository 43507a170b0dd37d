/*
 * Paints the axis triad and the navigation cube in two corners of the window. Both project world
 * directions onto the camera's right and upward vectors, so they turn with the camera but ignore
 * its position and zoom. With no depth buffer in QPainter, each sorts its parts from back to front
 * before painting.
 */
#include <QPolygonF>
#include <algorithm>
#include <array>

#include "render/painting.h"

namespace qvx::kit3d::detail {
namespace {

// Measured from the left and bottom edges. A label's box ends 40 + 10 + 8 = 58 pixels from the
// origin along the axis, just inside this margin.
constexpr double triad_margin = 60;
constexpr double triad_length = 40;
// A corner of the cube lies at most 28 * sqrt(3), about 48.5 pixels, from its centre, so the
// turned cube stays inside the window.
constexpr double cube_margin = 70;
constexpr double cube_half_edge = 28;
constexpr int overlay_font_pixels = 11;

/// Where a world direction points on the screen, y downward, as seen by the camera without perspective.
QPointF on_screen(const Camera& camera, Vector direction) {
    return {dot(direction, camera.right()), -dot(direction, camera.upward())};
}

struct Axis {
    Vector direction;
    QColor color;
    const char* label;
};

// `across` and `up` span the face; with the normal they give its corners on a cube reaching from
// -1 to 1.
struct Face {
    Vector normal;
    Vector across;
    Vector up;
    const char* label;
};

constexpr Face cube_faces[] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, "Right"},  {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, "Left"},
    {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, "Back"},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, "Front"},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, "Top"},    {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}, "Bottom"},
};

}  // namespace

void paint_axis_triad(QPainter& painter, const Projector& projector) {
    const Camera& camera = projector.camera();
    const QPointF origin(triad_margin, projector.height() - triad_margin);
    std::array<Axis, 3> axes{{{{1, 0, 0}, QColor(210, 40, 40), "x"},
                              {{0, 1, 0}, QColor(30, 160, 50), "y"},
                              {{0, 0, 1}, QColor(40, 70, 220), "z"}}};
    // The axis pointing farthest away first, so that nearer ones are drawn over it.
    std::sort(axes.begin(), axes.end(), [&](const Axis& a, const Axis& b) {
        return dot(a.direction, camera.forward()) > dot(b.direction, camera.forward());
    });
    painter.save();
    QFont font;
    font.setPixelSize(overlay_font_pixels);
    painter.setFont(font);
    for (const Axis& axis : axes) {
        const QPointF tip = origin + on_screen(camera, axis.direction) * triad_length;
        painter.setPen(QPen(axis.color, 2));
        painter.drawLine(origin, tip);
        const QPointF label = origin + on_screen(camera, axis.direction) * (triad_length + 10);
        painter.drawText(QRectF(label.x() - 8, label.y() - 8, 16, 16), Qt::AlignCenter, axis.label);
    }
    painter.restore();
}

void paint_navigation_cube(QPainter& painter, const Projector& projector) {
    const Camera& camera = projector.camera();
    const QPointF centre(projector.width() - cube_margin, cube_margin);
    std::vector<const Face*> facing;
    // Faces seen edge on have a product near zero and are left out, as they would collapse to a
    // line.
    for (const Face& face : cube_faces) {
        if (dot(face.normal, camera.forward()) < -1e-4f)
            facing.push_back(&face);
    }
    // A convex cube: the faces turned to the camera never overlap; the most turned one goes last.
    std::sort(facing.begin(), facing.end(), [&](const Face* a, const Face* b) {
        return dot(a->normal, camera.forward()) > dot(b->normal, camera.forward());
    });
    painter.save();
    QFont font;
    font.setPixelSize(overlay_font_pixels - 1);
    painter.setFont(font);
    for (const Face* face : facing) {
        // Runs from just above 0 for a grazing face to 1 for one seen head on, which keeps the
        // colour parts below at most 0.98.
        const float shade = -dot(face->normal, camera.forward());
        QPolygonF outline;
        for (const auto& [a, u] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
            // For "Front" the first corner is (-1, -1, -1) and the third (1, -1, 1).
            const Vector corner = face->normal + face->across * a + face->up * u;
            outline << centre + on_screen(camera, corner) * cube_half_edge;
        }
        painter.setPen(QPen(QColor(90, 100, 115), 1));
        painter.setBrush(QColor::fromRgbF(0.55 + 0.4 * shade, 0.6 + 0.37 * shade, 0.68 + 0.3 * shade, 0.9));
        painter.drawPolygon(outline);
        // A face turned further away is too narrow on the screen for its label.
        if (shade > 0.35f) {
            const QPointF middle = centre + on_screen(camera, face->normal) * cube_half_edge;
            painter.setPen(QColor(30, 35, 45));
            painter.drawText(QRectF(middle.x() - 30, middle.y() - 8, 60, 16), Qt::AlignCenter, face->label);
        }
    }
    painter.restore();
}

}  // namespace qvx::kit3d::detail
