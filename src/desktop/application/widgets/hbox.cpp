#include <qvx/assert/smart_assert.h>
#include <qvx/qt/hbox.h>
#include <qvx/qt/layouts.h>

QVX_QT_HBox::QVX_QT_HBox(QWidget* parent, const char* name) : QWidget(parent) {
    setObjectName(QString::fromUtf8(name));
    auto* layout = new QVX_QT_HBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    setLayout(layout);
}

void QVX_QT_HBox::addWidget(QWidget* widget) {
    if (layout() == nullptr) {
        qvx::smartassert::SmartAssert("lay").setFileContext("lib/qt/src/box", 21);
        return;
    }
    layout()->addWidget(widget);
}
