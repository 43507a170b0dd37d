#pragma once
// How status labels look, and how they keep a long text from widening the window whose status bar holds them.

#include <qvx/qt/screen_placement.h>

#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

namespace qvx::qt::widgets {

/// Centred plain text without frame, one line of its font high whatever text it shows later.
inline void dress_as_status_label(QLabel& label) {
    label.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label.setFrameStyle(0);
    label.setTextFormat(Qt::PlainText);
    label.setFixedHeight(label.sizeHint().height());
}

/// The size a status label asks for: no wider than a third of the room the label's screen leaves. A status label's text,
/// such as a path the user opened, would otherwise make the window at least as wide as the text.
inline QSize bounded_status_size(const QLabel& label, QSize wanted) {
    constexpr int labels_in_a_room = 3;
    const int widest = qvx_qt_roomOnScreen(label).width() / labels_in_a_room;
    return {widest > 0 ? std::min(wanted.width(), widest) : wanted.width(), wanted.height()};
}

/// The least size of a status label: as wide as the start of a text, so that several long ones fit the window too.
inline QSize least_status_size(const QLabel& label, QSize wanted) {
    constexpr int shortest_start = 10;  // characters
    return {std::min(wanted.width(), shortest_start * label.fontMetrics().averageCharWidth()), wanted.height()};
}

/// Whether the label's text is wider than the label shows.
inline bool status_text_cut(const QLabel& label) {
    return label.fontMetrics().horizontalAdvance(label.text()) > label.contentsRect().width();
}

/// Paints a text wider than the label with its end elided; true where it did, and the label paints itself otherwise.
inline bool paint_cut_status_text(QLabel& label) {
    if (!status_text_cut(label)) {
        return false;
    }
    QPainter painter(&label);
    const QRect inside = label.contentsRect();
    const QString shown = label.fontMetrics().elidedText(label.text(), Qt::ElideRight, inside.width());
    label.style()->drawItemText(&painter, inside, int(label.alignment()), label.palette(), label.isEnabled(), shown,
                                label.foregroundRole());
    return true;
}

/// Shows the whole of a cut text as the tip of a label that has no tip of its own; true where it did.
inline bool tip_cut_status_text(QLabel& label, QEvent& event) {
    if (event.type() != QEvent::ToolTip || !label.toolTip().isEmpty() || !status_text_cut(label)) {
        return false;
    }
    QToolTip::showText(static_cast<QHelpEvent&>(event).globalPos(), label.text(), &label);
    return true;
}

}  // namespace qvx::qt::widgets
