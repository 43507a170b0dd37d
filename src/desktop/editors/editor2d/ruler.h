#pragma once
// The rulers of the editor view: where their ticks stand and what their labels read, computed apart from
// the painting so that each step can be checked.

#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

class QFontMetrics;
class QGraphicsView;

namespace qvx::qt::graphics::detail {

/// The distance of the ruler's steps for an axis whose pixel covers `pixel_length` scene units: the first of
/// 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50 that is greater than ten pixels, else the larger of 100 and ten pixels.
/// Major ticks stand every five steps, so they are at least 50 pixels apart. The sign is ignored.
double ruler_step(double pixel_length);

/// The multiples of `major` from `start` to `end`, each end rounded toward zero to a multiple (so with a
/// positive `start` the first tick may lie before it). Empty for a non-positive or non-finite `major`, and the walk
/// stops where adding `major` no longer moves the value (coordinates too large for the step).
std::vector<double> major_ticks(double start, double end, double major);

/// Five equal parts between each two neighbouring major ticks, the major ticks themselves included; empty for
/// fewer than two major ticks.
std::vector<double> minor_ticks(const std::vector<double>& majors);

/// The label of a tick: six significant digits, the exponent form from a million on ("1e+06").
QString ruler_label(double value);

/// One labelled tick, in view pixels.
struct MajorMark {
    QPoint at;  ///< where the tick starts on the ruler's edge
    QString label;
    QRect label_box;  ///< where the label is drawn, centred
};

/// Everything a ruler draws, in view pixels.
struct RulerMarks {
    std::vector<MajorMark> major;  ///< 8 pixels long, into the view
    std::vector<QPoint> minor;     ///< 3 pixels long, into the view
};

/// The marks of the top ruler (`Qt::Horizontal`, labels scene x) or the left ruler (`Qt::Vertical`, labels
/// scene y) of `view` as it shows the scene now. Each ruler steps by the pixel length of its own axis.
RulerMarks ruler_marks(const QGraphicsView& view, Qt::Orientation orientation, const QFontMetrics& metrics);

}  // namespace qvx::qt::graphics::detail
