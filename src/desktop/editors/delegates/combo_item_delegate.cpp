#include "qvx/editors/combo_item_delegate.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <utility>

#include "qvx/editors/editor_focus.h"
#include "qvx/editors/item_data.h"
#include "qvx/editors/multi_edit_enum_box.h"
#include "support/assertion.h"

namespace qvx::qt {
namespace {

constexpr const char* kEnumBoxSource = "qt/delegates/enumbox";
constexpr const char* kEditorWidget = "qvx_property_delegate_editor_widget";
constexpr const char* kFilterFocusOut = "qvx_property_delegate_filter_focus_out";
constexpr const char* kCommitOnActivate = "qvx_property_delegate_combobox_commit_on_activate";

SimpleEnumBox* enclosing_enum_box(QObject* object) {
    for (; object; object = object->parent()) {
        if (auto* box = qobject_cast<SimpleEnumBox*>(object)) {
            return box;
        }
    }
    return nullptr;
}

// Marks the enum box for the rest of this event-loop turn: the activation that the same click causes commits.
void mark_click(SimpleEnumBox& box) {
    box.setProperty(kCommitOnActivate, true);
    QTimer::singleShot(0, Qt::PreciseTimer, [guarded = QPointer<SimpleEnumBox>(&box)] {
        if (guarded) {
            guarded->setProperty(kCommitOnActivate, QVariant());
        }
    });
}

QWidget* focus_proxy_end(QWidget* widget) {
    while (widget->focusProxy()) {
        widget = widget->focusProxy();
    }
    return widget;
}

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
    if (event->type() == QEvent::MouseButtonRelease) {
        if (SimpleEnumBox* box = enclosing_enum_box(watched)) {
            mark_click(*box);
        }
    }
    if (noteListKey(watched, event)) {
        return false;
    }
    const QVariant editor = watched->property(kEditorWidget);
    if (!editor.isValid()) {
        return QItemDelegate::eventFilter(watched, event);
    }
    // Of the editor's other parts only focus leaving counts, as focus leaving the editor. Their keys are their
    // own: Escape in the open list closes the list, where the editor's keys would swallow it.
    if (watched->property(kFilterFocusOut).toBool() && event->type() != QEvent::FocusOut) {
        return false;
    }
    auto* editor_widget = editor.value<QWidget*>();
    if (listTookKey(*editor_widget, event)) {
        return true;
    }
    if (event->type() == QEvent::FocusOut && focusWindowIsPartOf(*editor_widget)) {
        return false;
    }
    return QItemDelegate::eventFilter(editor_widget, event);
}

void ComboItemDelegate::markAsEditorPart(QWidget& widget, QWidget& editor, bool filterFocusOutOnly) const {
    widget.installEventFilter(const_cast<ComboItemDelegate*>(this));
    widget.setProperty(kEditorWidget, QVariant::fromValue(&editor));
    if (filterFocusOutOnly) {
        widget.setProperty(kFilterFocusOut, true);
    }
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
    editor->installEventFilter(self);
    QWidget* focus = focus_proxy_end(editor);
    markAsEditorPart(*focus, *editor, false);
    for (QWidget* part : editor->findChildren<QWidget*>()) {
        if (part != focus) {  // the focus widget's keys close the editor itself, as on a one-widget editor
            markAsEditorPart(*part, *editor, true);
        }
    }
    watchListsOf(*editor, *self);
    connect(editor, &SimpleEnumBox::activated, editor, [self, editor](int) {
        if (editor->property(kCommitOnActivate).isValid()) {
            emit self->commitData(editor);
            emit self->closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
        }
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
    report_refused(model->setData(index, display, ToolTipRole), 207,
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
