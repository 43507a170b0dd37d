/*
 * Works out where a ruler's ticks and labels go for the visible part of a view, without drawing
 * them. The scene length of one pixel selects a round step, multiples of five steps become
 * labelled major ticks, and the gaps between them are divided into minor ones. Values stay in
 * scene units until the end, when the view maps them to pixels along its edge.
 */
#include "editor2d/ruler.h"

#include <QFontMetrics>
#include <QGraphicsView>
#include <algorithm>
#include <array>
#include <cmath>

namespace qvx::qt::graphics::detail {
namespace {

constexpr double pixels_per_step = 10;  // a step is never shorter than ten pixels
constexpr std::array<double, 9> step_choices{0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50};
constexpr double largest_fixed_step = 100;
constexpr int steps_per_major = 5;
// Equal to steps_per_major, so that minor ticks fall on whole steps. If one changes alone, they
// land between round values.
constexpr int minor_parts = 5;
constexpr int label_margin = 2;    // pixels added on the label's right side
constexpr int top_label_gap = 12;  // pixels below the top ruler's tick end
constexpr int left_label_gap = 9;  // pixels right of the left ruler's tick start

// The ruler's edge and its scene range for one axis of the view.
struct RulerAxis {
    double unit;        // scene length of one pixel along the ruler
    double start, end;  // the visible scene range, ascending
    double edge;        // the scene coordinate of the ruler's edge across the axis
    bool horizontal;

    QPoint pixel(const QGraphicsView& view, double value) const {
        return horizontal ? view.mapFromScene(QPointF(value, edge)) : view.mapFromScene(QPointF(edge, value));
    }
};

RulerAxis ruler_axis(const QGraphicsView& view, Qt::Orientation orientation) {
    const QRect pixels = view.viewport()->rect();
    const QPointF origin = view.mapToScene(QPoint(0, 0));
    const QPointF first = view.mapToScene(pixels.topLeft());
    const QPointF last = view.mapToScene(pixels.bottomRight());
    if (orientation == Qt::Horizontal) {
        // The unit keeps its sign while the range is sorted, so a flipped axis still gives an
        // ascending range.
        return {view.mapToScene(QPoint(1, 0)).x() - origin.x(), std::min(first.x(), last.x()),
                std::max(first.x(), last.x()), first.y(), true};
    }
    return {view.mapToScene(QPoint(0, 1)).y() - origin.y(), std::min(first.y(), last.y()),
            std::max(first.y(), last.y()), first.x(), false};
}

QRect placed_label_box(const QFontMetrics& metrics, const QString& label, const QPoint& tick, bool horizontal) {
    // The metrics give a box relative to the text's baseline origin, so the translations below add
    // the tick's position to it.
    QRect box = metrics.boundingRect(label).adjusted(0, 0, label_margin, 0);
    if (horizontal) {
        box.translate(tick.x() - box.width() / 2, tick.y() + box.height() / 2 + top_label_gap);
    } else {
        box.translate(tick.x() + left_label_gap, tick.y() + box.height() / 3);
    }
    return box;
}

}  // namespace

double ruler_step(double pixel_length) {
    const double ten_pixels = pixels_per_step * std::abs(pixel_length);
    for (const double step : step_choices) {
        // The first choice longer than ten pixels wins. At 0.3 units per pixel ten pixels span 3,
        // giving 5; at exactly 5 units they span 50, which no choice exceeds, giving 100; at 20
        // units the step is 200 itself.
        if (step > ten_pixels) {
            return step;
        }
    }
    return std::max(largest_fixed_step, ten_pixels);
}

std::vector<double> major_ticks(double start, double end, double major) {
    std::vector<double> ticks;
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(major > 0) || !std::isfinite(major) || !std::isfinite(start) || !std::isfinite(end)) {
        return ticks;
    }
    // Adding 0.0 turns a truncated -0 into 0, so the label reads "0".
    const double first = std::trunc(start / major) * major + 0.0;
    // Truncation goes towards zero: with a major of 25, a range from -60 to 130 gives ticks from
    // -50 to 125, while a start of 60 gives 50, just before the visible range.
    const double last = std::trunc(end / major) * major;
    for (double t = first; t <= last;) {
        ticks.push_back(t);
        const double next = t + major;
        // Far from zero a small step can vanish in rounding; without this exit the loop would not
        // end.
        if (next == t) {
            break;
        }
        t = next + 0.0;
    }
    return ticks;
}

std::vector<double> minor_ticks(const std::vector<double>& majors) {
    std::vector<double> ticks;
    // Fewer than two majors leave no interval to divide, so the result is empty.
    for (std::size_t i = 1; i < majors.size(); ++i) {
        const double a = majors[i - 1];
        const double part = (majors[i] - a) / minor_parts;
        // Both ends are included: 0 and 25 give 0, 5, 10, 15, 20 and 25. A major between two
        // intervals therefore appears twice.
        for (int k = 0; k <= minor_parts; ++k) {
            ticks.push_back(a + k * part);
        }
    }
    return ticks;
}

QString ruler_label(double value) {
    return QStringLiteral("%1").arg(value, 0, 'g', -1, QLatin1Char(' '));
}

RulerMarks ruler_marks(const QGraphicsView& view, Qt::Orientation orientation, const QFontMetrics& metrics) {
    const RulerAxis axis = ruler_axis(view, orientation);
    // At one unit per pixel the step is 20, so majors lie 100 units, here 100 pixels, apart.
    const double major = steps_per_major * ruler_step(axis.unit);
    const std::vector<double> majors = major_ticks(axis.start, axis.end, major);
    RulerMarks marks;
    for (const double t : majors) {
        const QPoint at = axis.pixel(view, t);
        const QString label = ruler_label(t);
        marks.major.push_back({at, label, placed_label_box(metrics, label, at, axis.horizontal)});
    }
    for (const double s : minor_ticks(majors)) {
        marks.minor.push_back(axis.pixel(view, s));
    }
    return marks;
}

}  // namespace qvx::qt::graphics::detail
