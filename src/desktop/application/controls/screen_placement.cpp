#include <qvx/qt/screen_placement.h>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QWidget>
#include <algorithm>

QPoint qvx_qt_placedWithin(const QRect& area, QPoint at, QSize size) {
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
    return at;
}

QSize qvx_qt_tipSizeWithin(QTextDocument& document, const QRect& area) {
    document.setTextWidth(-1);
    if (!area.isValid()) {
        return document.size().toSize();
    }
    // A window wider than any screen would not be made at all.
    if (document.idealWidth() > area.width()) {
        document.setTextWidth(area.width());
    }
    return document.size().toSize().boundedTo(area.size());
}

QSize qvx_qt_showTipWithin(QWidget& tip, QTextDocument& document, const QWidget* over, QPoint at) {
    const QScreen* screen = over != nullptr ? over->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
    const QSize size = qvx_qt_tipSizeWithin(document, area);
    tip.resize(size);
    // In place before the window is mapped, where a window manager would otherwise choose.
    tip.move(area.isValid() ? qvx_qt_placedWithin(area, at, size) : at);
    tip.show();
    return size;
}

namespace {

// The share of the screen a dialog takes at most, leaving room for the window's frame.
constexpr double screen_share = 0.9;

/// A frameless scroll area as large as its content wants, as far as a room allows; it follows the content's
/// size as parts of it are shown or hidden. It is a stop of the Tab key only while it has something to scroll, so
/// that a dialog that fits keeps the stops it had; a part of the content the keyboard gives the focus to is
/// scrolled into view.
class BoundedScrollArea : public QScrollArea {
  public:
    explicit BoundedScrollArea(QSize room) : room_(room) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setFocusPolicy(Qt::NoFocus);
        for (const QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
            connect(bar, &QScrollBar::rangeChanged, this, &BoundedScrollArea::focus_while_scrolling);
        }
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { show_focused(now); });
    }

    QSize sizeHint() const override { return bounded(); }
    QSize minimumSizeHint() const override { return bounded(); }

  protected:
    // Qt scrolls again to a focus moved by Tab within the area, after the change of focus was announced.
    bool focusNextPrevChild(bool next) override {
        const bool moved = QScrollArea::focusNextPrevChild(next);
        if (QWidget* focused = QApplication::focusWidget(); moved && focused != nullptr && widget() != nullptr &&
                                                            widget()->isAncestorOf(focused)) {
            show_start_of(*focused);
        }
        return moved;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget() && event->type() == QEvent::LayoutRequest) {
            updateGeometry();
        }
        return QScrollArea::eventFilter(watched, event);
    }

    // Content without a layout of its own, such as a label given a new text, asks the viewport for a new layout.
    bool viewportEvent(QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest) {
            updateGeometry();
        }
        return QScrollArea::viewportEvent(event);
    }

  private:
    void focus_while_scrolling() {
        const bool scrolls = horizontalScrollBar()->maximum() > 0 || verticalScrollBar()->maximum() > 0;
        setFocusPolicy(scrolls ? Qt::StrongFocus : Qt::NoFocus);
    }

    // Qt scrolls only to a focus that moves within the area; this also takes one that comes from outside it, as
    // from the pages of a dialog to its buttons. A click leaves the area as it stands: scrolling under the pointer
    // would take the click away from what was pressed.
    void show_focused(QWidget* now) {
        if (now != nullptr && widget() != nullptr && widget()->isAncestorOf(now) &&
            QGuiApplication::mouseButtons() == Qt::NoButton) {
            ensureWidgetVisible(now);
            show_start_of(*now);
        }
    }

    // Qt centres a control wider or taller than the area, hiding both its ends; its start is shown instead, where a
    // check box has its box and a text begins.
    void show_start_of(const QWidget& control) {
        if (control.width() <= viewport()->width() && control.height() <= viewport()->height()) {
            return;
        }
        const QPoint start =
            control.mapTo(widget(), control.isRightToLeft() ? QPoint(control.width() - 1, 0) : QPoint());
        ensureVisible(start.x(), start.y(), 0, 0);
    }

    QSize bounded() const {
        QSize wanted = widget() != nullptr ? content_hint(*widget()) : QSize();
        if (room_.width() <= 0 && room_.height() <= 0) {
            return wanted;
        }
        // A scroll bar one way takes its breadth from the other.
        const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // On a screen smaller than what stands around the area, the room left for it is none, or less: the content
        // then still scrolls, within a line and a scroll bar, rather than growing the window past the screen.
        const int least = fontMetrics().lineSpacing() + scrollBar;
        const QSize room = room_.expandedTo(QSize(least, least));
        if (widget()->hasHeightForWidth()) {
            // A text that wraps is as tall as the width it gets makes it, more than its hint where that is narrower.
            const int width = std::min(wanted.width(), room.width());
            const int height = widget()->heightForWidth(width);
            wanted.setHeight(std::max(wanted.height(), height > room.height()
                                                           ? widget()->heightForWidth(width - scrollBar)
                                                           : height));
        }
        const bool wide = wanted.width() > room.width();
        const bool tall = wanted.height() > room.height();
        return {std::min(wanted.width() + (tall ? scrollBar : 0), room.width()),
                std::min(wanted.height() + (wide ? scrollBar : 0), room.height())};
    }

    // Qt tells no layout that a control not yet shown changed its size, as one given a text before the dialog
    // shows does, and keeps the size it had; the dialog would show too small and grow once shown, its parts
    // scrolling meanwhile.
    static QSize content_hint(QWidget& content) {
        if (!content.isVisible()) {
            for (QWidget* part : content.findChildren<QWidget*>()) {
                part->updateGeometry();
            }
            for (QLayout* layout : content.findChildren<QLayout*>()) {
                layout->invalidate();
            }
        }
        return content.sizeHint();
    }

    QSize room_;
};

// Moves the window it watches back within its screen when it grows past an edge while shown.
class OnScreenAsItGrows : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Resize && window != nullptr && window->isVisible() &&
            grew(static_cast<const QResizeEvent&>(*event))) {
            keep_within(*window);
        }
        return false;
    }

  private:
    static bool grew(const QResizeEvent& resize) {
        return resize.size().width() > resize.oldSize().width() || resize.size().height() > resize.oldSize().height();
    }

    static void keep_within(QWidget& window) {
        const QScreen* screen = window.screen();
        if (screen == nullptr) {
            return;
        }
        const QRect area = screen->availableGeometry();
        const QRect frame = window.frameGeometry();
        if (!area.contains(frame)) {
            window.move(qvx_qt_placedWithin(area, frame.topLeft(), frame.size()));
        }
    }
};

}  // namespace

void qvx_qt_keepOnScreenAsItGrows(QWidget& window) {
    window.installEventFilter(new OnScreenAsItGrows(&window));
}

QSize qvx_qt_roomOnScreen(const QWidget& widget) {
    const QScreen* shown_on = widget.screen();
    return shown_on != nullptr ? shown_on->availableGeometry().size() * screen_share : QSize();
}

QScrollArea* qvx_qt_scrolledWithin(QWidget* content, QSize room) {
    auto* area = new BoundedScrollArea(room);
    // Qt's scroll area gives a content its height for its width only where its layout or size policy asks for it;
    // one without a layout, such as a tab widget, answers it without asking, and the wrapped texts of its pages
    // were cut at the height of their hint.
    if (content->layout() == nullptr) {
        QSizePolicy policy = content->sizePolicy();
        policy.setHeightForWidth(true);
        content->setSizePolicy(policy);
    }
    area->setWidget(content);
    return area;
}
