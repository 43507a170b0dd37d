#pragma once
// The draw style of diagram components and how it reaches a drawing interface: a style is applied when a
// scope begins, and when the scope ends the style of the enclosing scope, or the default style after the
// outermost one, is applied again.

#include "qvx/geo/classes/points_and_vectors.h"

class CQvxBaseDraw;

namespace qvx::diagram::draw {

struct DrawStyle {
    /// Palette colour of lines, texts and fills; -1 takes red, green, blue and alpha instead.
    int colorIndex = 1;
    float red = 0;
    float green = 0;
    float blue = 0;
    /// Opacity of fills, 0 to 1, with colour index -1.
    float alpha = 1.0f;
    int lineType = 1;
    /// 0 or less leaves the current width.
    float lineWidthMm = 0.2f;
    /// Whether what is drawn with this style is drawn at all.
    bool drawn = true;
    /// 0 or less leaves the current height.
    float textHeight = 0;
    /// 1 left, 2 centre, 3 right; negative leaves the alignment.
    int textAlignH = 1;
    /// 2 top, 3 half, 4 base line; negative leaves the alignment.
    int textAlignV = -1;
    /// Writing direction; zero length leaves it.
    qvx::geo::Vector2d textDirection{0, 0};
    /// Text up vector; zero length leaves it.
    qvx::geo::Vector2d textNormal{0, 0};
};

/// Sets the attributes of `style` on `target`.
void applyStyle(CQvxBaseDraw* target, const DrawStyle& style);

/// Applies a style for as long as it lives. Scopes nest on one stack for the whole process, so they are used
/// on the UI thread only.
class StyleScope {
  public:
    StyleScope(CQvxBaseDraw* target, const DrawStyle& style);
    ~StyleScope();
    StyleScope(const StyleScope&) = delete;
    StyleScope& operator=(const StyleScope&) = delete;

  private:
    CQvxBaseDraw* target_;
};

}  // namespace qvx::diagram::draw
