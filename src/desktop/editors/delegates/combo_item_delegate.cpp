#include "qvx/editors/combo_item_delegate.h"

#include <qvx/qt/file_names.h>

#include <utility>

#include "qvx/editors/editor_focus.h"
#include "qvx/editors/item_data.h"
#include "qvx/editors/multi_edit_enum_box.h"
#include "support/assertion.h"

namespace qvx::qt {
namespace {

constexpr const char* kEnumBoxSource = "qt/delegates/enumbox";

void report_refused(bool ok, int line, const char* call) {
    if (!ok) {
        QVX_EDITORS_ASSERT("ok", kEnumBoxSource, line).debug(call);
    }
}

}  // namespace

ComboItemDelegate::ComboItemDelegate(QObject* parent, InitEditorFunction initEditor, AnyEqualFn equal,
                                     IValidator::pointer validator)
    : QItemDelegate(parent), m_initEditorFn(std::move(initEditor)), m_anyEq(equal), m_validator(std::move(validator)) {}

bool ComboItemDelegate::eventFilter(QObject* watched, QEvent* event) {
    const EditorEventRoute route = routeEditorEvent(watched, event);
    switch (route.to) {
        case EditorEventRoute::To::watched:
            return QItemDelegate::eventFilter(watched, event);
        case EditorEventRoute::To::editor:
            return QItemDelegate::eventFilter(route.editor, event);
        case EditorEventRoute::To::part:
            return false;
        case EditorEventRoute::To::nowhere:
            return true;
        case EditorEventRoute::To::finished:
            emit commitData(route.editor);
            emit closeEditor(route.editor);
            return false;
    }
    return false;
}

QWidget* ComboItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    MultiEditEnumBox* editor = MultiEditEnumBox::create(parent, QString(), m_anyEq);
    if (!editor) {
        return nullptr;
    }
    if (m_validator) {
        editor->setEditable(true, m_validator);
    }
    if (m_initEditorFn) {
        m_initEditorFn(*editor, index);
    }
    auto* self = const_cast<ComboItemDelegate*>(this);
    watchEditorParts(*editor, *self);
    commitOnClickedEntry(*editor, [self, editor] {
        emit self->commitData(editor);
        emit self->closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
    });
    return editor;
}

void ComboItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const boost::any value = edit_value(index).value_or(boost::any());
    if (value.empty()) {
        QVX_EDITORS_ASSERT("!value.empty()", kEnumBoxSource, 172);
        return;
    }
    if (auto* box = qobject_cast<MultiEditEnumBox*>(editor)) {
        box->readValue(value);
    }
}

void ComboItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* box = qobject_cast<MultiEditEnumBox*>(editor);
    if (!box || box->dataVaries()) {
        return;
    }
    const boost::any chosen = box->getSelectedValue();
    if (chosen.empty()) {
        return;
    }
    const QString display = box->getNameForValue(chosen);
    report_refused(model->setData(index, display, DisplayRole), 206,
                   "model->setData( index, display, qt::DisplayRole )");
    report_refused(model->setData(index, qvx_qt_tipText(display), ToolTipRole), 207,
                   "model->setData( index, display, qt::ToolTipRole )");
    report_refused(model->setData(index, edit_data(chosen), EditRole), 208,
                   "model->setData( index, QVariant::fromValue<any>(editData), qt::EditRole )");
}

bool ComboItemDelegate::editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex&) {
    return false;
}

void ComboItemDelegate::emitCommitData() {
    auto* editor = qobject_cast<MultiEditEnumBox*>(sender());
    if (!editor) {
        return;
    }
    const bool chosen = !editor->getSelectedValue().empty();
    if (!chosen) {
        QVX_EDITORS_ASSERT("!editor->getSelectedValue().empty()", kEnumBoxSource, 28);
    }
    if (chosen && !editor->dataVaries()) {
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
    }
}

}  // namespace qvx::qt
