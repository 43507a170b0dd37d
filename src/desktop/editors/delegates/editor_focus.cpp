#include "qvx/editors/editor_focus.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace qvx::qt {
namespace {

constexpr const char* kListOfEditor = "qvx_editor_list_of";
constexpr const char* kKeyTakenByList = "qvx_editor_key_taken_by_list";

}  // namespace

bool focusWindowIsPartOf(const QWidget& editor) {
    const QWidget* window = QApplication::activeWindow();
    if (!window || window == editor.window()) {
        return false;
    }
    for (const QWidget* at = window->parentWidget(); at; at = at->parentWidget()) {
        if (at == &editor) {
            return true;
        }
    }
    return false;
}

void watchListsOf(QWidget& editor, QObject& filter) {
    for (QComboBox* box : editor.findChildren<QComboBox*>()) {
        QAbstractItemView* list = box->view();
        list->setProperty(kListOfEditor, QVariant::fromValue(&editor));  // the list goes with the editor
        list->installEventFilter(&filter);
    }
}

bool noteListKey(const QObject* watched, const QEvent* event) {
    const QVariant of = watched->property(kListOfEditor);
    if (!of.isValid()) {
        return false;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // The list is offered each key press first, as a possible shortcut; that press follows in the same turn,
        // with the same time stamp, which tells it from a later press of the same key.
        const auto* key = static_cast<const QKeyEvent*>(event);
        auto* editor = of.value<QWidget*>();
        editor->setProperty(kKeyTakenByList, QVariantList{key->key(), qulonglong(key->timestamp())});
        QTimer::singleShot(0, editor, [editor] { editor->setProperty(kKeyTakenByList, QVariant()); });
    }
    return true;
}

bool listTookKey(QWidget& editor, const QEvent* event) {
    if (event->type() != QEvent::KeyPress || QApplication::activePopupWidget()) {
        return false;
    }
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (editor.property(kKeyTakenByList) != QVariantList{key->key(), qulonglong(key->timestamp())}) {
        return false;
    }
    editor.setProperty(kKeyTakenByList, QVariant());
    return true;
}

}  // namespace qvx::qt
