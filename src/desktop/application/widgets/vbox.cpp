#include <qvx/qt/layouts.h>
#include <qvx/qt/vbox.h>

QVX_QT_VBox::QVX_QT_VBox(QWidget* parent, const char* name) : QWidget(parent) {
    setObjectName(QString::fromUtf8(name));
    auto* layout = new QVX_QT_VBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    setLayout(layout);
}

void QVX_QT_VBox::addWidget(QWidget* widget) {
    layout()->addWidget(widget);
}
