/*
 * A widget that puts the widgets added to it in a row, without outer margins.
 */
#include <qvx/qt/hbox.h>
#include <qvx/qt/layouts.h>

#include "widgets/box_layout.h"

QVX_QT_HBox::QVX_QT_HBox(QWidget* parent, const char* name) : QWidget(parent) {
    setObjectName(QString::fromUtf8(name));
    auto* layout = new QVX_QT_HBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    // The box owns the layout from here on.
    setLayout(layout);
}

void QVX_QT_HBox::addWidget(QWidget* widget) {
    qvx::qt::widgets::add_to_box(*this, widget);
}
