#pragma once
// Whether a window that must stay answerable lies on its screen, with the buttons that answer it.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QList>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace qvx::testing {

/// Fails the test unless the frame of `window` and each of `buttons` lie within the available area of its screen.
inline void expect_on_the_screen(const QWidget& window, const QList<QAbstractButton*>& buttons) {
    const QRect screen = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    EXPECT_TRUE(screen.contains(frame)) << frame.width() << " x " << frame.height() << " at " << frame.x() << ", "
                                        << frame.y();
    for (const QAbstractButton* button : buttons) {
        const QRect shown(button->mapToGlobal(QPoint()), button->size());
        EXPECT_TRUE(screen.contains(shown)) << button->text().toStdString() << " at " << shown.x() << ", "
                                            << shown.y();
    }
}

/// The same for every push button of `window`.
inline void expect_on_the_screen(const QWidget& window) {
    expect_on_the_screen(window, window.findChildren<QAbstractButton*>());
}

/// Whether the start of `widget` shows on its screen through every scroll area it lies in: its first pixels at its
/// top left, or top right where it is laid out from the right, where a check box has its box and a text begins.
inline bool in_view(const QWidget& widget) {
    constexpr int start = 8;
    const QSize corner(std::min(widget.width(), start), std::min(widget.height(), start));
    const QPoint at = widget.isRightToLeft() ? QPoint(widget.width() - corner.width(), 0) : QPoint();
    const QRect wanted(widget.mapToGlobal(at), corner);
    QRect shown = wanted;
    for (const QWidget* above = widget.parentWidget(); above != nullptr; above = above->parentWidget()) {
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(above)) {
            shown &= QRect(area->viewport()->mapToGlobal(QPoint()), area->viewport()->size());
        }
    }
    return !wanted.isEmpty() && (shown & widget.screen()->availableGeometry()) == wanted;
}

}  // namespace qvx::testing
