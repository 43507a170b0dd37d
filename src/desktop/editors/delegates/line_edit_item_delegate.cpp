#include "qvx/editors/line_edit_item_delegate.h"

#include <qvx/qt/file_names.h>
#include <qvx/qt/line_edit.h>

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <string>
#include <utility>

#include "qvx/editors/item_data.h"
#include "qvx/editors/line_edit_impl.h"
#include "support/assertion.h"

namespace qvx::qt {
namespace {

constexpr const char* kLineEditSource = "qt/delegates/lineedit";
constexpr unsigned int frameless = 1;

// Without a validator a cell's text is its value, kept as a std::wstring.
QString plain_text(const boost::any& value) {
    if (const auto* text = boost::any_cast<std::wstring>(&value)) {
        return QString::fromStdWString(*text);
    }
    return QString();
}

// Without a validator only a text, or no value yet, can be edited: any other value would show as an empty
// text and be replaced by it as soon as the editor closed.
bool editable_as_text(const boost::any& value) {
    return value.empty() || boost::any_cast<std::wstring>(&value);
}

}  // namespace

LineEditItemDelegate::LineEditItemDelegate(QObject* parent) : QItemDelegate(parent) {}

LineEditItemDelegate::LineEditItemDelegate(IValidator::pointer validator, QObject* parent)
    : QItemDelegate(parent), m_validator(std::move(validator)) {}

LineEditItemDelegate::LineEditItemDelegate(IValidator::pointer validator, ButtonFunction button, QObject* parent)
    : QItemDelegate(parent), m_validator(std::move(validator)), m_buttonFn(std::move(button)) {}

void LineEditItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    if (edit_value(index)) {
        QItemDelegate::paint(painter, option, index);
    } else {
        painter->fillRect(option.rect.adjusted(1, 1, -2, -2), QBrush(Qt::white, Qt::SolidPattern));
    }
}

QWidget* LineEditItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                            const QModelIndex& index) const {
    const std::optional<boost::any> value = edit_value(index);
    if (!value || (!m_validator && !editable_as_text(*value))) {
        return nullptr;
    }
    auto* editor = new detail::LineEditImpl(parent, frameless, nullptr, nullptr);
    if (m_buttonFn) {
        editor->addButton(m_buttonFn, QPixmap());
    }
    editor->installEventFilter(const_cast<LineEditItemDelegate*>(this));
    connect(editor, &QLineEdit::editingFinished, this, &LineEditItemDelegate::commitAndCloseEditor);
    return editor;
}

void LineEditItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* edit = qobject_cast<detail::LineEditImpl*>(editor);
    if (!edit) {
        QVX_EDITORS_ASSERT("edit", kLineEditSource, 154);
        return;
    }
    const boost::any value = edit_value(index).value_or(boost::any());
    const QString text = m_validator ? m_validator->reformat(value, ValidationFlags()) : plain_text(value);
    // A cell's text may be longer than a line edit takes by default: the editor then lifts the limit and shows it
    // whole, so that an untouched editor gives back what the cell held and an edit at its end keeps the rest.
    lift_maximum_for(*edit, text);
    edit->setText(text);
    edit->selectAll();
}

void LineEditItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* edit = qobject_cast<detail::LineEditImpl*>(editor);
    if (!edit) {
        QVX_EDITORS_ASSERT("edit", kLineEditSource, 173);
        return;
    }
    boost::any value;
    QString display;
    if (m_validator) {
        if (showsTheCellUntouched(*edit, index)) {
            return;  // the cell keeps the value behind the rounded text its editor showed
        }
        if (!m_validator->validateWhenFinished(edit->text(), value, ValidationFlags()) || value.empty()) {
            return;
        }
        display = m_validator->reformatForDisplay(value, ValidationFlags());
    } else {
        value = edit->text().toStdWString();
        display = edit->text();
    }
    model->setItemData(index,
                       {{DisplayRole, display}, {ToolTipRole, qvx_qt_tipText(display)}, {EditRole, edit_data(value)}});
}

bool LineEditItemDelegate::showsTheCellUntouched(const QLineEdit& edit, const QModelIndex& index) const {
    const std::optional<boost::any> value = edit_value(index);
    return value && !edit.isModified() && edit.text() == m_validator->reformat(*value, ValidationFlags());
}

void LineEditItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                const QModelIndex&) const {
    editor->setGeometry(option.rect);
}

void LineEditItemDelegate::commitAndCloseEditor() {
    auto* editor = qobject_cast<QWidget*>(sender());
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void LineEditItemDelegate::commitOnly() {
    auto* editor = qobject_cast<QWidget*>(sender());
    emit commitData(editor);
    QCoreApplication::sendPostedEvents(editor, 0);
}

}  // namespace qvx::qt
