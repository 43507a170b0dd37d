/*
 * Pairs two views of one document in a splitter and works out the values behind the zoom, rotation
 * and page frame commands. The second view starts hidden, so a new window shows a single view. The
 * kind of split is not stored: splitState() derives it from the visibility of both views and the
 * orientation, and splitView() changes just these.
 */
#include "pgrview/splitter_view.h"

#include <cmath>

#include "pgrview/base_view.h"
#include "pgrview/jvx_view.h"
#include "pgrview/rpq_view.h"
#include "pgrview/print_layout.h"

namespace {
// Bits set for every report window, with the frame.
constexpr int reportFrameBits = 0x3003;

// A negative zoom is a fit mode, so the percentage comes from the actual factor: 0.834 gives 83.
int effectivePercent(int zoom, double factor) {
    return zoom < 0 ? static_cast<int>(std::lround(factor * 100.0)) : zoom;
}
}  // namespace

SplitterView::SplitterView(QWidget* parent, const char* name) : QVX_QT_Splitter(Qt::Vertical, parent, name) {
    setContentsMargins(-2, -2, -2, -2);
    setOpaqueResize(false);
}

void SplitterView::setViews(BaseView* top, BaseView* bottom) {
    top_ = top;
    bottom_ = bottom;
    bottom_->hide();
}

JvxSplitter::JvxSplitter(PgrDoc* document, QWidget* parent, const char* name) : SplitterView(parent, name) {
    auto* top = new JvxView(document, this, "top_jvxview");
    auto* bottom = new JvxView(document, this, "bot_jvxview");
    addWidget(top);
    addWidget(bottom);
    setViews(top, bottom);
}

RpqSplitter::RpqSplitter(PgrDoc* document, QWidget* parent, const char* name) : SplitterView(parent, name) {
    auto* top = new RpqView(document, this, "top_rpqview");
    auto* bottom = new RpqView(document, this, "bot_rpqview");
    addWidget(top);
    addWidget(bottom);
    setViews(top, bottom);
}

SplitState splitState(const SplitterView& splitter) {
    // isVisibleTo() ignores whether the window itself is shown yet, so the answer is right before
    // the first show.
    if (!splitter.topView()->isVisibleTo(&splitter) || !splitter.bottomView()->isVisibleTo(&splitter))
        return SplitState::single;
    return splitter.orientation() == Qt::Vertical ? SplitState::aboveEachOther : SplitState::sideBySide;
}

void splitView(SplitterView& splitter, SplitState mode) {
    BaseView* top = splitter.topView();
    BaseView* bottom = splitter.bottomView();
    if (mode == SplitState::single) {
        // Without this check the hide below could take away the one view that is left.
        if (splitState(splitter) == SplitState::single) return;
        (top->hasFocus() ? bottom : top)->hide();
        return;
    }
    splitter.setOrientation(mode == SplitState::aboveEachOther ? Qt::Vertical : Qt::Horizontal);
    for (BaseView* view : {top, bottom}) {
        // Skipping a view already shown gives the focus to the newly opened one.
        if (view->isVisibleTo(&splitter)) continue;
        view->show();
        view->setFocus();
    }
}

// Goes to the next higher multiple of ten: 104 gives 110, and 110 gives 120.
int zoomPlus(int zoom, double factor) {
    const int percent = effectivePercent(zoom, factor);
    return percent / 10 * 10 + 10;
}

int zoomMinus(int zoom, double factor) {
    const int percent = effectivePercent(zoom, factor);
    // 104 goes down to 100, and 100 to 90; 10 is the lower limit.
    const int lower = percent % 10 == 0 ? percent - 10 : percent / 10 * 10;
    return std::max(10, lower);
}

int rotated(int rotation, int delta) {
    const int sum = (rotation + delta) % 360;
    // The remainder keeps its sign, so 0 turned by -90 gives 270.
    return sum < 0 ? sum + 360 : sum;
}

int pageStyleFlags(int flags, PageStyle style) {
    if (style == PageStyle::ztvk) return (flags & ~reportFrameBits) | PrintFlag::ztvk;
    flags = (flags & ~PrintFlag::ztvk) | reportFrameBits;
    if (style == PageStyle::white) flags &= ~(PrintFlag::frame | PrintFlag::ztvk);
    return flags;
}
