#pragma once
// What the horizontal and the vertical box share.

#include <qvx/assert/smart_assert.h>

#include <QLayout>
#include <QWidget>

namespace qvx::qt::widgets {

/// Appends the widget to the box's layout. A box whose layout was deleted reports "lay" and adds nothing.
inline void add_to_box(QWidget& box, QWidget* widget) {
    if (box.layout() == nullptr) {
        qvx::smartassert::SmartAssert("lay").setFileContext("lib/qt/src/box", 21);
        return;
    }
    box.layout()->addWidget(widget);
}

}  // namespace qvx::qt::widgets
