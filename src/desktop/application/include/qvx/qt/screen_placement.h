#pragma once
// Keeping windows on the screen: the small ones that controls open beside themselves (popups, hints), and the
// contents of dialogs that could grow past it.

#include <QPoint>
#include <QRect>
#include <QScrollArea>  // whole, so that the area handed back can be laid out as a widget
#include <QSize>

class QTextDocument;
class QWidget;

/// `at` moved as little as it takes for a window of `size` placed there to lie within `area`. A window wider
/// or taller than the area keeps the area's left or top edge.
QPoint qvx_qt_placedWithin(const QRect& area, QPoint at, QSize size);

/// Lays `document` out for a tip shown within `area`: on one line where that fits the area's width, else wrapped
/// at it. Answers the size the tip then takes, no larger than the area; a text taller than the area is cut at its
/// foot. An invalid area leaves the text on one line.
QSize qvx_qt_tipSizeWithin(QTextDocument& document, const QRect& area);

/// Shows the tip window `tip` with `document` laid out for the screen of the widget `over` (the primary screen
/// where it has none): sized by qvx_qt_tipSizeWithin, its top left at `at` (global coordinates) moved back onto
/// the screen where the tip would reach past an edge. Answers the tip's size.
QSize qvx_qt_showTipWithin(QWidget& tip, QTextDocument& document, const QWidget* over, QPoint at);

/// Keeps the shown window `window` on its screen as it grows: where a new size would reach past an edge of the
/// screen's available area, the window is moved back as little as it takes (a window larger than the area keeps
/// its left or top edge). A window that shrinks stays where it is.
void qvx_qt_keepOnScreenAsItGrows(QWidget& window);

/// The room a dialog shown as `widget` is may take: nine tenths of the available area of its screen, leaving room
/// for the window's frame. Empty where it has no screen, which bounds nothing.
QSize qvx_qt_roomOnScreen(const QWidget& widget);

/// Puts `content` into a frameless scroll area as large as the content wants, as far as `room` allows; beyond it
/// the content scrolls, every part still whole. The area follows the content as its parts show or hide. A `room`
/// with no positive side (no screen) bounds nothing; one with a side of nothing or less, as a screen smaller than
/// what stands around the area leaves, bounds the content to a line and a scroll bar that way.
QScrollArea* qvx_qt_scrolledWithin(QWidget* content, QSize room);
