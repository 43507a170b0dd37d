/*
 * Keeps each page under the caller's id as well as in the stack, so that setCurrentID can find it;
 * an unknown id changes nothing.
 */
#include <qvx/qt/stacked_widget.h>

QVX_QT_StackedWidget::QVX_QT_StackedWidget(QWidget* parent, const char* name) : QStackedWidget(parent) {
    setObjectName(QString::fromUtf8(name));
}

int QVX_QT_StackedWidget::addWidget(QWidget* widget, int id) {
    pages_[id] = widget;
    return insertWidget(id, widget);
}

void QVX_QT_StackedWidget::setCurrentID(int id) {
    if (QWidget* page = pages_.value(id)) {
        setCurrentWidget(page);
    }
}

void QVX_QT_StackedWidget::change() {
    setCurrentID((currentIndex() + 1) % 2);
}
