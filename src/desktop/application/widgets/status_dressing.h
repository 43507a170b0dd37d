#pragma once
// How status labels look, and how they keep a long text from widening the window whose status bar holds them.

#include <qvx/qt/file_names.h>
#include <qvx/qt/screen_placement.h>

#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <QVariant>
#include <algorithm>

namespace qvx::qt::widgets {

// Where a status label keeps the height it fixed for one line, to tell it from a height the program fixed later.
inline constexpr char status_line_height[] = "qvx_status_line_height";

/// The height of one line of the label's present font, with its margin, padding and border.
inline int one_status_line_height(const QLabel& label) {
    const QMargins margins = label.contentsMargins();
    return label.fontMetrics().height() + margins.top() + margins.bottom() + 2 * label.margin();
}

/// Fixes the label's height to one line of its present font, whatever lines its text has.
inline void fit_status_height(QLabel& label) {
    const int height = one_status_line_height(label);
    label.setFixedHeight(height);
    label.setProperty(status_line_height, height);
}

/// Centred plain text without frame, one line of its font high whatever text it shows later.
inline void dress_as_status_label(QLabel& label) {
    label.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label.setFrameStyle(0);
    label.setTextFormat(Qt::PlainText);
    fit_status_height(label);
}

/// Follows a new font of the label (its own, a style sheet's or the application's), or a new margin, padding or
/// border around its text, with the height of one line of it, unless the program has fixed another height since. A
/// new margin of the label's own comes with no event but the paint that shows it.
inline void refit_status_height(QLabel& label, const QEvent& event) {
    if (event.type() != QEvent::FontChange && event.type() != QEvent::ContentsRectChange &&
        event.type() != QEvent::Paint) {
        return;
    }
    const QVariant fitted = label.property(status_line_height);
    if (fitted.isValid() && label.minimumHeight() == fitted.toInt() && label.maximumHeight() == fitted.toInt() &&
        fitted.toInt() != one_status_line_height(label)) {
        fit_status_height(label);
    }
}

/// The height a status label asks for: the one line its dressing fixed, whatever lines its text has.
inline int one_line_status_height(const QLabel& label, int wanted) {
    return label.minimumHeight() > 0 ? label.minimumHeight() : wanted;
}

/// The label's text as its one line shows it: each line break a space, and each tab, as centred text draws it.
inline QString one_line_status_text(const QLabel& label) {
    QString text = label.text();
    for (QChar& c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator) {
            c = QLatin1Char(' ');
        }
    }
    return text;
}

/// The width of the label's text on one line.
inline int one_line_status_width(const QLabel& label) {
    return label.fontMetrics().size(Qt::TextSingleLine, one_line_status_text(label)).width();
}

/// The size a status label asks for: its text on one line, no wider than a third of the room the label's screen
/// leaves. A status label's text, such as a path the user opened, would otherwise make the window at least as wide
/// as the text.
inline QSize bounded_status_size(const QLabel& label, QSize wanted) {
    constexpr int labels_in_a_room = 3;
    const QMargins margins = label.contentsMargins();
    const int one_line = one_line_status_width(label) + margins.left() + margins.right() + 2 * label.margin();
    const int widest = qvx_qt_roomOnScreen(label).width() / labels_in_a_room;
    return {widest > 0 ? std::min(one_line, widest) : one_line, one_line_status_height(label, wanted.height())};
}

/// The least size of a status label: as wide as the start of a text, so that several long ones fit the window too.
inline QSize least_status_size(const QLabel& label, QSize wanted) {
    constexpr int shortest_start = 10;  // characters
    return {std::min(wanted.width(), shortest_start * label.fontMetrics().averageCharWidth()),
            one_line_status_height(label, wanted.height())};
}

/// Whether the label's text is wider than the label shows.
inline bool status_text_cut(const QLabel& label) {
    return one_line_status_width(label) > label.contentsRect().width();
}

/// Paints the text on one line, its end elided where it is wider than the label; true where it did, and the label
/// paints itself where its text is of one line and fits.
inline bool paint_cut_status_text(QLabel& label) {
    const QString one_line = one_line_status_text(label);
    const bool cut = status_text_cut(label);
    if (!cut && one_line == label.text()) {
        return false;
    }
    QPainter painter(&label);
    const QRect inside = label.contentsRect();
    const QString shown = cut ? label.fontMetrics().elidedText(one_line, Qt::ElideRight, inside.width()) : one_line;
    label.style()->drawItemText(&painter, inside, int(label.alignment()), label.palette(),
                                label.isEnabled(), shown, label.foregroundRole());
    return true;
}

/// Shows the whole of a cut text as the tip of a label that has no tip of its own; true where it did. The label shows
/// plain text, and so does its tip: a text that looks like markup, such as a file name holding "<b>", is shown as it
/// stands, where a tip would take it for rich text.
inline bool tip_cut_status_text(QLabel& label, QEvent& event) {
    if (event.type() != QEvent::ToolTip || !label.toolTip().isEmpty() || !status_text_cut(label)) {
        return false;
    }
    QToolTip::showText(static_cast<QHelpEvent&>(event).globalPos(), qvx_qt_tipText(label.text()), &label);
    return true;
}

}  // namespace qvx::qt::widgets
