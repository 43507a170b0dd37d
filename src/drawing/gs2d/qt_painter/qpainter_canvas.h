#pragma once
// The painter core's drawing calls on a QPainter.

#include <QFont>
#include <QPainterPath>
#include <QPen>
#include <vector>

#include "qvx/gs/vg/painter_core.h"

class QPainter;

namespace qvx::gs::vg {

class QPainterCanvas final : public Canvas {
  public:
    explicit QPainterCanvas(QPainter& painter) : painter_(painter) {}

    void save() override;
    void restore() override;
    void set_fill(const RGBA& color) override;
    void set_stroke(const RGBA& color, float line_width) override;
    void begin_outline() override;
    void move_to(Point p) override;
    void line_to(Point p) override;
    void close_outline() override;
    void add_circle(const Circle& circle) override;
    void add_arc(const CircleArc& arc) override;
    void add_rect(const Rect& rect) override;
    void begin_hole() override;
    void end_hole() override;
    void fill() override;
    void stroke() override;
    void draw_text(const Text& text, float angle, bool rotate) override;

  private:
    QPainterPath& target() { return in_hole_ ? hole_ : area_; }
    /// The area with the holes traced since its outline cut out.
    const QPainterPath& cut_area();

    QPainter& painter_;
    QPen pen_;
    QBrush brush_;
    QPainterPath area_;
    QPainterPath hole_;
    std::vector<QPainterPath> holes_;
    bool in_hole_ = false;
};

/// The font a text is drawn and measured in on `painter`'s device; for a text larger than the font engine
/// takes, the largest it takes.
QFont text_font(const QPainter& painter, const Text& text);

/// How many times larger a text is on `painter`'s device than the font that `text_font` gives it: 1 for a text
/// the font engine takes as it is, infinite or NaN for a size that is not finite.
double text_reduction(const QPainter& painter, const Text& text);

/// The box in which a text is laid out so that the origin falls on its anchor, and the alignment flags.
struct TextAnchor {
    QRectF box;
    int flags;
};
TextAnchor text_anchor(std::int32_t halign);

}  // namespace qvx::gs::vg
