#include "qvx/editors/layouters.h"

#include <qvx/qt/layouts.h>

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QWidget>

#include "support/assertion.h"

namespace qvx::qt {
namespace {

constexpr int kBoxMargin = 4;
constexpr int kGridMargin = 7;
constexpr int kGridSpacing = 5;
constexpr int kValueColumn = 1;
constexpr int kColumns = 2;

/// True when the layouter has its layout; else reports that it was used before `onCreate`.
bool created(const void* layout, int line) {
    if (!layout) {
        QVX_EDITORS_ASSERT("layout", detail::kControlsSource, line).debug("layouter used before onCreate");
    }
    return layout != nullptr;
}

template <class Box>
Box* make_box(QWidget* parent) {
    auto* box = new Box(parent);
    box->setContentsMargins(kBoxMargin, kBoxMargin, kBoxMargin, kBoxMargin);
    box->setSpacing(0);
    return box;
}

bool grows_without_bound(const QWidget& widget);

/// Whether a widget in `layout`, or in a layout within it, grows in height without bound, shown now or not: the
/// layout's own answer counts only the widgets shown.
bool holds_growing(const QLayout& layout) {
    for (int index = 0; index < layout.count(); ++index) {
        QLayoutItem* item = layout.itemAt(index);
        if ((item->widget() && grows_without_bound(*item->widget())) ||
            (item->layout() && holds_growing(*item->layout()))) {
            return true;
        }
    }
    return false;
}

/// Whether `widget` grows in height without bound (a list, a text field, a panel of such), shown now or not: one
/// that stops at a largest height would leave the rest of the height to be spread over every row.
bool grows_without_bound(const QWidget& widget) {
    const QSizePolicy policy = widget.sizePolicy();
    const QLayout* inner = widget.layout();
    const bool expanding =
        (policy.expandingDirections() & Qt::Vertical) ||
        ((static_cast<int>(policy.verticalPolicy()) & QSizePolicy::GrowFlag) && inner && holds_growing(*inner));
    // The inner layout's largest size counts only the widgets shown; a widget within it bounds itself.
    const bool bounded =
        widget.maximumHeight() < QWIDGETSIZE_MAX || (inner && (inner->sizeConstraint() == QLayout::SetFixedSize ||
                                                               inner->sizeConstraint() == QLayout::SetMaximumSize));
    return expanding && !bounded;
}

/// Whether a widget of `row` grows in height without bound.
bool grows_vertically(QGridLayout& grid, int row) {
    for (int column = 0; column < grid.columnCount(); ++column) {
        QLayoutItem* item = grid.itemAtPosition(row, column);
        if (item && item->widget() && grows_without_bound(*item->widget())) {
            return true;
        }
    }
    return false;
}

}  // namespace

ILayouter::~ILayouter() = default;

void ILayouter::onFinish() {}

void HBoxLayouter::onCreate(QWidget* parent) {
    boxLayout = make_box<QHBoxLayout>(parent);
}

void HBoxLayouter::onAdd(QWidget* widget) {
    if (created(boxLayout, __LINE__)) {
        boxLayout->addWidget(widget);
    }
}

void HBoxLayouter::onFinish() {
    if (created(boxLayout, __LINE__)) {
        boxLayout->addStretch(1);
    }
}

void VBoxLayouter::onCreate(QWidget* parent) {
    boxLayout = make_box<QVBoxLayout>(parent);
}

void VBoxLayouter::onAdd(QWidget* widget) {
    if (created(boxLayout, __LINE__)) {
        boxLayout->addWidget(widget);
    }
}

void VBoxLayouter::onFinish() {
    if (created(boxLayout, __LINE__)) {
        boxLayout->addStretch(1);
    }
}

GridLayouter::GridLayouter(ExpandDirection direction) : direction(direction) {}

void GridLayouter::onCreate(QWidget* parent) {
    gridLayout = new QGridLayout(parent);
    gridLayout->setContentsMargins(kGridMargin, kGridMargin, kGridMargin, kGridMargin);
    gridLayout->setSpacing(kGridSpacing);
}

void GridLayouter::onAdd(QWidget* widget) {
    if (!created(gridLayout, __LINE__)) {
        return;
    }
    gridLayout->addWidget(widget, row, column);
    if (direction == Vertical) {
        row += cellSkip + 1;
    } else {
        column += cellSkip + 1;
    }
}

void GridLayouter::setPosition(int newRow, int newColumn) {
    row = newRow;
    column = newColumn;
}

void GridLayouter::setCellSkip(int skip) {
    cellSkip = skip;
}

void PropertyGridLayouter::onCreate(QWidget* parent) {
    labelParent = parent;
    gridLayout = new QVX_QT_GridLayout(parent, nullptr);
}

void PropertyGridLayouter::_add(QWidget* widget) {
    gridLayout->addWidget(widget, row, column);
    if (++column >= kColumns) {
        ++row;
        column = 0;
    }
}

void PropertyGridLayouter::onAdd(QWidget* widget, const QString& label) {
    if (!created(gridLayout, __LINE__)) {
        return;
    }
    _add(new QLabel(label, labelParent));
    _add(widget);
}

void PropertyGridLayouter::onAdd(QWidget* widget) {
    if (!created(gridLayout, __LINE__)) {
        return;
    }
    column = kValueColumn;  // the label column stays empty, and the row is full after the widget
    _add(widget);
}

void PropertyGridLayouter::onFinish() {
    if (!created(gridLayout, __LINE__) || gridLayout->count() == 0) {
        return;
    }
    // A last row that can grow without bound (a list, a text field) takes the extra height, also one hidden until
    // later. One of fixed or bounded heights cannot, and Qt would spread the rest over every row, setting them
    // apart; the space below it takes the height then.
    const int last = gridLayout->rowCount() - 1;
    gridLayout->setRowStretch(grows_vertically(*gridLayout, last) ? last : last + 1, 1);
    gridLayout->setColumnStretch(gridLayout->columnCount() - 1, 1);
}

}  // namespace qvx::qt
