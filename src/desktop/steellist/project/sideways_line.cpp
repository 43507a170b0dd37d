/*
 * Wraps one label in a frameless scroll area that is as wide as its text, up to a share of the
 * screen, and as high as one line plus the scroll bar when that is needed. Text changes and
 * resizes both lead to fitHeight, which fixes the height again, because the need for a bar depends
 * on the width the layout gave.
 */
#include "project/sideways_line.h"

#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

namespace {

/// The part of the screen's width a line asks for before it scrolls; two stand side by side in a dialog.
constexpr double widestShare = 0.4;

}  // namespace

SidewaysLine::SidewaysLine(QLabel* label, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setWidget(label);
    // Comes after setWidget, since the height is taken from the label.
    fitHeight();
}

QSize SidewaysLine::sizeHint() const {
    const int text = widget()->sizeHint().width();
    const QScreen* shown = screen();
    // On a screen 1000 pixels wide the cap is 400: a text of 300 asks for 300, one of 900 for 400
    // and scrolls. Without a screen the full text width is asked for.
    const int widest = shown ? static_cast<int>(shown->availableGeometry().width() * widestShare) : text;
    return {std::min(text, widest), fittingHeight()};
}

QSize SidewaysLine::minimumSizeHint() const {
    return sizeHint();
}

// QScrollArea installs itself as event filter on the widget it holds, so the label's events arrive
// here without further setup.
bool SidewaysLine::eventFilter(QObject* watched, QEvent* event) {
    const bool handled = QScrollArea::eventFilter(watched, event);
    // A new text asks for a new size.
    if (watched == widget() && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)) {
        updateGeometry();
        fitHeight();
    }
    return handled;
}

void SidewaysLine::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    fitHeight();
}

bool SidewaysLine::wider() const {
    return widget()->sizeHint().width() > viewport()->width();
}

int SidewaysLine::fittingHeight() const {
    return widget()->sizeHint().height() + (wider() ? horizontalScrollBar()->sizeHint().height() : 0);
}

void SidewaysLine::fitHeight() {
    // fixing the height causes another resizeEvent and so another call; the comparison ends that
    // round once the height fits.
    const int height = fittingHeight();
    if (height != this->height())
        setFixedHeight(height);
}
