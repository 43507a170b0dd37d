/*
 * A one-line status label that bounds its width, elides text that does not fit and reports left
 * clicks. The constructors fix the height through the dressing helpers; size hints, events and
 * painting then go through the same helpers, with QLabel handling what they leave.
 */
#include <qvx/qt/status_label.h>

#include <QMouseEvent>

#include "widgets/status_dressing.h"

QVX_QT_StatusLabel::QVX_QT_StatusLabel(const QString& text, QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QLabel(text, parent, flags) {
    setObjectName(QString::fromUtf8(name));
    qvx::qt::widgets::dress_as_status_label(*this);
}

QVX_QT_StatusLabel::QVX_QT_StatusLabel(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QLabel(parent, flags) {
    setObjectName(QString::fromUtf8(name));
    qvx::qt::widgets::dress_as_status_label(*this);
}

QSize QVX_QT_StatusLabel::sizeHint() const {
    return qvx::qt::widgets::bounded_status_size(*this, QLabel::sizeHint());
}

QSize QVX_QT_StatusLabel::minimumSizeHint() const {
    return qvx::qt::widgets::least_status_size(*this, QLabel::minimumSizeHint());
}

bool QVX_QT_StatusLabel::event(QEvent* event) {
    // Refitting comes first because a handled tool tip ends the next line before QLabel sees the
    // event.
    qvx::qt::widgets::refit_status_height(*this, *event);
    return qvx::qt::widgets::tip_cut_status_text(*this, *event) || QLabel::event(event);
}

void QVX_QT_StatusLabel::paintEvent(QPaintEvent* event) {
    if (!qvx::qt::widgets::paint_cut_status_text(*this)) {
        QLabel::paintEvent(event);
    }
}

void QVX_QT_StatusLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The click is emitted on release, wherever the pointer is by then.
        emit clicked();
        event->accept();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}
