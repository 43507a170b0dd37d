#pragma once
// Keeping the small windows that controls open beside themselves (popups, hints) on the screen.

#include <QPoint>
#include <QRect>
#include <QSize>

/// `at` moved as little as it takes for a window of `size` placed there to lie within `area`. A window wider
/// or taller than the area keeps the area's left or top edge.
QPoint qvx_qt_placedWithin(const QRect& area, QPoint at, QSize size);
