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

void QVX_QT_StatusLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit clicked();
        event->accept();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}
