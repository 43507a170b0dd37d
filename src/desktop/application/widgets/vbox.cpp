/*
 * A widget that stacks its children vertically without outer margins; addWidget relies on the
 * layout installed by the constructor.
 */
#include <qvx/qt/layouts.h>
#include <qvx/qt/vbox.h>

#include "widgets/box_layout.h"

QVX_QT_VBox::QVX_QT_VBox(QWidget* parent, const char* name) : QWidget(parent) {
    setObjectName(QString::fromUtf8(name));
    auto* layout = new QVX_QT_VBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    setLayout(layout);
}

void QVX_QT_VBox::addWidget(QWidget* widget) {
    qvx::qt::widgets::add_to_box(*this, widget);
}
