#include "qvx/editors/button_delegates.h"

#include <qvx/qt/held_keys.h>

#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <boost/any.hpp>
#include <utility>

#include "qvx/editors/toolbar.h"
#include "support/assertion.h"

namespace qvx::qt {
namespace {

constexpr const char* kButtonSource = "qt/delegates/button";

// Marks a cell pressed for the life of one edit, whatever way the edit ends, and shows it pressed at once.
// At the end the view is asked to paint the raised button, which an edit that changes nothing would not do.
class PressedCell {
  public:
    PressedCell(std::set<QModelIndex>& pressed, const QModelIndex& index, QWidget* view)
        : pressed_(pressed), index_(index), view_(view) {
        pressed_.insert(index_);
        if (view_) {
            view_->repaint();
        }
    }
    ~PressedCell() {
        pressed_.erase(index_);
        if (view_) {
            view_->update();
        }
    }
    PressedCell(const PressedCell&) = delete;
    PressedCell& operator=(const PressedCell&) = delete;

  private:
    std::set<QModelIndex>& pressed_;
    QModelIndex index_;
    QPointer<QWidget> view_;
};

}  // namespace

ButtonItemDelegate::ButtonItemDelegate(EditFunction edit, QObject* parent)
    : QItemDelegate(parent), m_editFn(std::move(edit)) {
    if (!m_editFn) {
        QVX_EDITORS_ASSERT("m_editFn", kButtonSource, 36).debug("ButtonItemDelegate: no editing function specified!");
    }
}

void ButtonItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionButton button;
    button.rect = option.rect;
    button.text = index.data(Qt::DisplayRole).toString();
    button.state =
        (option.state & QStyle::State_Enabled) | (m_pressed.count(index) ? QStyle::State_Sunken : QStyle::State_Raised);
    const bool selected_and_enabled = (option.state & QStyle::State_Selected) && (option.state & QStyle::State_Enabled);
    button.features = selected_and_enabled ? QStyleOptionButton::None : QStyleOptionButton::Flat;
    auto* widget = qobject_cast<QWidget*>(parent());
    QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter, widget);
    QApplication::style()->drawControl(QStyle::CE_PushButtonLabel, &button, painter, widget);
}

QWidget* ButtonItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex& index) const {
    const PressedCell pressed(m_pressed, index, parent);
    if (m_editFn) {
        Toolbar::runCommand(parent, [&] { m_editFn(const_cast<QAbstractItemModel*>(index.model()), index); });
    }
    return nullptr;
}

void ButtonItemDelegate::setEditorData(QWidget*, const QModelIndex&) const {}

void ButtonItemDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const {}

void ButtonItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                              const QModelIndex&) const {
    editor->setGeometry(option.rect);
}

CheckboxItemDelegate::CheckboxItemDelegate(QObject* parent) : QItemDelegate(parent) {}

bool CheckboxItemDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
    return qvx_qt_isRepeatedToggleKey(event) || QItemDelegate::editorEvent(event, model, option, index);
}

void CheckboxItemDelegate::drawFocus(QPainter*, const QStyleOptionViewItem&, const QRect&) const {}

}  // namespace qvx::qt
