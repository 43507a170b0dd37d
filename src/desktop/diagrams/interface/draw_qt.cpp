#include "qvx/g/draw_qt.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "gks/far_lines.h"
#include "interface/library.h"
#include "qvx/geo/classes/points_and_vectors.h"

using qvx::geo::Vector2d;

namespace {

/// Qt's font engines draw and measure pixel sizes up to 65535; a text of a larger one is neither drawn nor measured.
constexpr float beyond_pixel_sizes = 65536.0f;
/// Widths below this count as no width.
constexpr float no_width = 1.1920929e-7f;
constexpr double parallel_tolerance = 1e-6;
constexpr double shortest_segment = 1e-7;
constexpr double shortest_normalisable = 1e-12;
/// A normal not longer than this has no direction to give a text's up side.
constexpr double shortest_normal = 1e-10;
/// The turn from the direction to the normal that the defaults have, (1, 0) to (0, -1): up on a y-down page.
constexpr double default_axis = -1.0;

/// The colour of a colour index; an invalid colour outside 0 to 14.
QColor table_colour(int index) {
    static const QColor colours[] = {
        QColor("white"),       QColor("black"),   QColor("red"),     QColor("green"),     QColor("blue"),
        QColor("yellow"),      QColor("magenta"), QColor("cyan"),    QColor(100, 50, 25), QColor(64, 64, 64),
        QColor(255, 255, 255), QColor(190, 0, 0), QColor(0, 160, 0), QColor(0, 0, 160),   QColor(0, 185, 185),
    };
    return index >= 0 && index < static_cast<int>(std::size(colours)) ? colours[index] : QColor();
}

/// The dash patterns of the line types 2 to 10, in pen widths.
const std::vector<QVector<qreal>> dash_patterns = {
    {4, 4}, {2, 6}, {4, 6, 2, 6}, {2, 2}, {1, 3}, {2, 3, 1, 3}, {6, 6}, {2, 8}, {6, 8, 2, 8},
};

/// The band width of a line width in rectangle mode.
float band_width(float width) {
    if (width < no_width) {
        return 0.18f;
    }
    struct Row {
        float width;
        float band;
    };
    constexpr Row rows[] = {{0.5f, 0.09f}, {1, 0.18f}, {2, 0.25f}, {3, 0.35f}, {4, 0.5f}, {5, 0.7f}, {6, 1.0f}};
    for (const Row& row : rows) {
        if (std::fabs(width - row.width) < no_width) {
            return row.band;
        }
    }
    return 2.0f;
}

/// The pen width of a line width: the thinnest line for one that is no number, which the painter would take and
/// then draw nothing with.
double pen_width(float width) {
    return std::isnan(width) ? 0.0 : width;
}

/// A marker's arm from `centre` − `reach` to `centre` + `reach`. One reaching far beyond the picture is cut at the
/// far box, each half measured from the centre, where the painter ran ends near the largest float along an edge.
void draw_arm(QPainter& painter, const QPointF& centre, const QPointF& reach) {
    const QPointF first = centre - reach;
    const QPointF last = centre + reach;
    if (qvx::g::gks::is_near(QRectF(first, last))) {
        painter.drawLine(first, last);
        return;
    }
    for (const auto& part : qvx::g::gks::near_parts({first, centre, last})) {
        painter.drawLine(part.front(), part.back());
    }
}

/// Whether the plane part of `vector` can give a text a way to run. One that is no number would leave every
/// later text unwritten, and no later direction could replace it.
bool finite_in_plane(const QVX_Point3d& vector) {
    return std::isfinite(vector.x) && std::isfinite(vector.y);
}

/// A vector of unit length; one not longer than 1e-12 becomes 0.
Vector2d unit_or_zero(double x, double y) {
    const double size = std::hypot(x, y);
    return size > shortest_normalisable ? Vector2d(x / size, y / size) : Vector2d(0, 0);
}

}  // namespace

struct QVX_G_DrawQT::State {
    QPainter* painter;
    Vector2d direction{1, 0};
    Vector2d normal{0, -1};
    int vertical = 4;
    int horizontal = 1;
    std::map<int, QFont> fonts;
    QColor line_colour;
    float line_width = 0;
    bool lines_as_rectangles = false;
    QColor fill_colour;
    QColor text_colour{"black"};
    float text_height_correction = 1.0f;
    float text_height = 2.5f;
    float text_scale_x = 1.0f;
    float text_scale_y = 1.0f;
    QColor marker_colour{"black"};
    int marker_type = 1;
    float marker_size = 1.0f;
    int resolution = -1;

    int mapped(int index, bool black_white) const { return black_white && index > 1 ? 1 : index; }

    /// A copy of `font` at the text's pixel size. A height below half a pixel keeps the font's size, and so does
    /// one that is no number or beyond the pixel sizes a font takes.
    QFont sized(QFont font) const {
        const float pixels = std::fabs(text_height) * text_height_correction + 0.5f;
        if (pixels >= 1.0f && pixels < beyond_pixel_sizes) {
            font.setPixelSize(static_cast<int>(pixels));
        }
        return font;
    }

    void set_line_colour(const QColor& colour) {
        line_colour = colour;
        change_pen([&](QPen& pen) { pen.setColor(colour); });
    }

    template <class Change>
    void change_pen(Change change) {
        QPen pen = painter->pen();
        change(pen);
        painter->setPen(pen);
    }
};

QVX_G_DrawQT::QVX_G_DrawQT(QPainter& painter) : state_(std::make_unique<State>()) {
    state_->painter = &painter;
    if (const QPaintDevice* device = painter.device()) {
        state_->resolution = device->physicalDpiX();
    }
    QFont font(qvx::g::default_font_family(), -1, -1, false);
    font.setStyleHint(QFont::Monospace);
    painter.setFont(font);
}

QVX_G_DrawQT::~QVX_G_DrawQT() = default;

void QVX_G_DrawQT::assocFont(const QFont& font, int key) {
    state_->fonts[key] = font;
}

void QVX_G_DrawQT::setDrawLineAsRectangle(bool asRectangle) {
    state_->lines_as_rectangles = asRectangle;
}

void QVX_G_DrawQT::setTextHeightCorrection(float correction) {
    state_->text_height_correction = correction;
}

void QVX_G_DrawQT::setTextScaleFactors(float x, float y) {
    state_->text_scale_x = x;
    state_->text_scale_y = y;
}

void QVX_G_DrawQT::setLineColor(int index) {
    state_->set_line_colour(table_colour(state_->mapped(index, getBlackWhite())));
}

void QVX_G_DrawQT::setLineColor(int red, int green, int blue, int alpha) {
    state_->set_line_colour(QColor(red, green, blue, alpha));
}

void QVX_G_DrawQT::setLineType(int type) {
    if (type == 1) {
        state_->change_pen([](QPen& pen) { pen.setStyle(Qt::SolidLine); });
    } else if (type >= 2 && type <= 10) {
        state_->change_pen([&](QPen& pen) { pen.setDashPattern(dash_patterns[static_cast<std::size_t>(type - 2)]); });
    }
}

void QVX_G_DrawQT::setLineWidth(float width) {
    state_->line_width = width;
    state_->change_pen([&](QPen& pen) { pen.setWidthF(pen_width(width)); });
}

void QVX_G_DrawQT::setLineWidth_mm(float millimetres) {
    state_->line_width = millimetres;
    const float per_mm = state_->resolution > 0 ? static_cast<float>(state_->resolution / 2.54) / 10 : 1.0f;
    state_->change_pen([&](QPen& pen) { pen.setWidthF(pen_width(per_mm * millimetres)); });
}

void QVX_G_DrawQT::setMarkerColor(int index) {
    state_->marker_colour = table_colour(state_->mapped(index, getBlackWhite()));
}

void QVX_G_DrawQT::setMarkerColor(int red, int green, int blue, int alpha) {
    state_->marker_colour = QColor(red, green, blue, alpha);
}

void QVX_G_DrawQT::setMarkerType(int type) {
    state_->marker_type = type;
}

void QVX_G_DrawQT::setMarkerHeight(float size) {
    state_->marker_size = size;
}

void QVX_G_DrawQT::setTextColor(int index) {
    state_->text_colour = table_colour(state_->mapped(index, getBlackWhite()));
}

void QVX_G_DrawQT::setTextColor(int red, int green, int blue, int alpha) {
    state_->text_colour = QColor(red, green, blue, alpha);
}

void QVX_G_DrawQT::setTextAlignment(int horizontal, int vertical) {
    state_->horizontal = horizontal;
    state_->vertical = vertical;
}

void QVX_G_DrawQT::setTextHeight(float height) {
    state_->text_height = height;
}

void QVX_G_DrawQT::setTextNormal(QVX_Point3d normal) {
    if (!finite_in_plane(normal) || std::hypot(double{normal.x}, double{normal.y}) <= shortest_normal) {
        return;
    }
    // A normal along the writing direction gives no up side either: the text would be drawn as a line.
    const Vector2d given(normal.x, normal.y);
    const Vector2d& direction = state_->direction;
    if (given.isParallel(direction, parallel_tolerance) || given.isAntiParallel(direction, parallel_tolerance)) {
        return;
    }
    state_->normal = given;
    state_->normal.normalize();
}

void QVX_G_DrawQT::setTextDirection(QVX_Point3d direction) {
    State& s = *state_;
    if (!finite_in_plane(direction) || Vector2d(direction.x, direction.y).isParallel(s.direction, parallel_tolerance)) {
        return;
    }
    // The axis of the current direction and normal, taken as space vectors in the plane z = 0.
    const double axis_z = s.direction.x() * s.normal.y() - s.direction.y() * s.normal.x();
    // A normal along the direction has no side; the new normal then takes the defaults' side, so that the texts
    // stay visible.
    const double axis = std::fabs(axis_z) > shortest_normalisable ? (axis_z > 0 ? 1.0 : -1.0) : default_axis;
    s.direction = unit_or_zero(direction.x, direction.y);
    // axis × d with axis = (0, 0, a): (−a·d.y, a·d.x, 0).
    setTextNormal({static_cast<float>(-axis * s.direction.y()), static_cast<float>(axis * s.direction.x()), 0});
}

void QVX_G_DrawQT::setFont(int key) {
    if (const auto found = state_->fonts.find(key); found != state_->fonts.end()) {
        state_->painter->setFont(found->second);
    }
}

void QVX_G_DrawQT::getTextExtents(const char* text, float& width, float& height) {
    const QFontMetrics metrics(state_->sized(state_->painter->font()));
    const QSize size = metrics.size(0, QString::fromUtf8(text ? text : ""));
    width = static_cast<float>(size.width()) / state_->text_scale_x;
    height = static_cast<float>(size.height()) / state_->text_scale_y;
}

void QVX_G_DrawQT::setFillareaColor(int index) {
    state_->fill_colour = table_colour(index);
}

void QVX_G_DrawQT::setFillareaColor(int red, int green, int blue, int alpha) {
    state_->fill_colour = QColor(red, green, blue, alpha);
}

void QVX_G_DrawQT::Polyline(int count, QVX_Point3d* points) {
    if (!points || count <= 0) {
        return;
    }
    std::vector<QPointF> line;
    line.reserve(static_cast<std::size_t>(count));
    for (int at = 0; at < count; ++at) {
        line.emplace_back(points[at].x, points[at].y);
    }
    QPainter& painter = *state_->painter;
    painter.drawPolyline(line.data(), count);
    if (!state_->lines_as_rectangles) {
        return;
    }
    const double half = band_width(state_->line_width) / 2.0;
    for (std::size_t at = 0; at + 1 < line.size(); ++at) {
        const QPointF delta = line[at + 1] - line[at];
        const double length = std::hypot(delta.x(), delta.y());
        QPointF offset(-delta.y() * half, delta.x() * half);
        if (length > shortest_segment) {
            offset /= length;
        }
        QPainterPath band(line[at]);
        band.lineTo(line[at] + offset);
        band.lineTo(line[at + 1] + offset);
        band.lineTo(line[at + 1] - offset);
        band.lineTo(line[at] - offset);
        band.closeSubpath();
        painter.fillPath(band, QBrush(state_->line_colour));
    }
}

void QVX_G_DrawQT::Marker(int count, QVX_Point3d* points) {
    // A marker of a size that is no finite number reaches nowhere: none is drawn, where stray dots would show.
    if (!std::isfinite(state_->marker_size)) {
        return;
    }
    QPainter& painter = *state_->painter;
    const QPen pen = painter.pen();
    const QBrush brush = painter.brush();
    painter.setPen(QPen(state_->marker_colour, 0));
    const double h = state_->marker_size / 2.0;
    for (int at = 0; points && at < count; ++at) {
        const double x = points[at].x;
        const double y = points[at].y;
        const auto plus = [&] {
            draw_arm(painter, {x, y}, {h, 0});
            draw_arm(painter, {x, y}, {0, h});
        };
        const auto cross = [&] {
            draw_arm(painter, {x, y}, {h, h});
            draw_arm(painter, {x, y}, {-h, h});
        };
        switch (state_->marker_type) {
            case 1:
                painter.drawPoint(QPointF(x, y));
                break;
            case 2:
                plus();
                break;
            case 3:
                cross();
                plus();
                break;
            case 4:
                painter.setBrush(QBrush(state_->marker_colour));
                painter.drawEllipse(QPointF(x, y), h, h);
                break;
            case 5:
                cross();
                break;
            default:
                break;
        }
    }
    painter.setPen(pen);
    painter.setBrush(brush);
}

void QVX_G_DrawQT::Text(QVX_Point3d position, const char* text) {
    if (!text || !*text) {
        return;
    }
    State& s = *state_;
    QPainter& painter = *s.painter;
    painter.save();
    const QString characters = QString::fromUtf8(text);
    const QPen pen = painter.pen();
    painter.setPen(QPen(s.text_colour));
    const QTransform local(s.direction.x(), s.direction.y(), -s.normal.x(), -s.normal.y(), position.x, position.y);
    painter.setTransform(local * painter.transform());
    painter.scale(1 / s.text_scale_x, 1 / s.text_scale_y);
    const QFont font = painter.font();
    painter.setFont(s.sized(font));
    QRectF box =
        painter.boundingRect(QFontMetricsF(painter.font()).boundingRect(characters), Qt::TextSingleLine, characters);
    const double u = s.horizontal == 2   ? box.left() - box.width() / 2
                     : s.horizontal == 3 ? box.left() - box.width()
                                         : 0;
    const double v = s.vertical == 2   ? box.height() - box.bottom()
                     : s.vertical == 3 ? box.height() / 2 - box.bottom()
                                       : 0;
    box.translate(u, v);
    painter.drawText(box, Qt::AlignLeft | Qt::TextSingleLine, characters);
    painter.setPen(pen);
    painter.setFont(font);
    painter.restore();
}

void QVX_G_DrawQT::Fillarea(int count, QVX_Point3d* corners) {
    // A corner that is no number lies nowhere; the painter would pass over it and fill another shape.
    if (!corners || count < 3 || !std::all_of(corners, corners + count, finite_in_plane)) {
        return;
    }
    QPainterPath area(QPointF(corners[0].x, corners[0].y));
    for (int at = 1; at < count; ++at) {
        area.lineTo(corners[at].x, corners[at].y);
    }
    area.closeSubpath();
    state_->painter->fillPath(area, QBrush(state_->fill_colour));
}

void QVX_G_DrawQT::Shell(int pointCount, QVX_Point3d* points, int indexCount, int* indices) {
    DrawShellAsFillarea(pointCount, points, indexCount, indices, false);
    DrawShellAsLines(pointCount, points, indexCount, indices, false);
}

void QVX_G_DrawQT::Image(const QVX_Point3d& position, double width, double height, const QPixmap& pixmap) const {
    const QRectF target(position.x, position.y - height, width, height);
    if (!getBlackWhite()) {
        state_->painter->drawPixmap(target, pixmap, QRectF(pixmap.rect()));
        return;
    }
    QImage grey = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int g = (11 * qRed(line[x]) + 16 * qGreen(line[x]) + 5 * qBlue(line[x])) / 32;
            // Each pixel keeps its cover: the clear ground of a logo would otherwise print black.
            line[x] = qRgba(g, g, g, qAlpha(line[x]));
        }
    }
    state_->painter->drawPixmap(target, QPixmap::fromImage(grey), QRectF(grey.rect()));
}
