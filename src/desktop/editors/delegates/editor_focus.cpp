#include "qvx/editors/editor_focus.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "qvx/editors/simple_enum_box.h"
#include "qvx/editors/toolbar.h"

namespace qvx::qt {
namespace {

using To = EditorEventRoute::To;

// On each watched part of an editor: the editor.
constexpr const char* kEditorOfPart = "qvx_editor_of_part";
// On the parts other than the focus widget: only the focus leaving them may be the editor's.
constexpr const char* kFocusOutOnly = "qvx_editor_part_focus_out_only";
// On the lists of the editor's combo boxes: the editor.
constexpr const char* kEditorOfList = "qvx_editor_of_list";
// On the editor, for one turn of the event loop: the key and time stamp of a press its open list was offered.
constexpr const char* kKeyOfferedToList = "qvx_editor_key_offered_to_list";
// On an editor that deletes itself: its value is settled and is to be written.
constexpr const char* kFinished = "qvx_editor_finished";
// On an enum box, for one turn of the event loop: a mouse button was released within it.
constexpr const char* kClicked = "qvx_editor_clicked";
// On an editor and the widgets around it while a callback of the editor runs, which may open a dialog of its own.
constexpr const char* kHeld = "qvx_editor_held";
// On an editor that has asked for its own deletion: what it holds is settled, by its finished mark or by none.
constexpr const char* kEnding = "qvx_editor_ending";

void set_for_this_turn(QObject& object, const char* name, const QVariant& value) {
    object.setProperty(name, value);
    QTimer::singleShot(0, &object, [&object, name] { object.setProperty(name, QVariant()); });
}

QWidget& focus_proxy_end(QWidget& widget) {
    QWidget* end = &widget;
    while (end->focusProxy()) {
        end = end->focusProxy();
    }
    return *end;
}

void mark_part(QWidget& part, QWidget& editor, QObject& filter, bool focus_out_only) {
    part.installEventFilter(&filter);
    part.setProperty(kEditorOfPart, QVariant::fromValue(&editor));
    if (focus_out_only) {
        part.setProperty(kFocusOutOnly, true);
    }
}

SimpleEnumBox* enclosing_enum_box(QObject* object) {
    for (; object; object = object->parent()) {
        if (auto* box = qobject_cast<SimpleEnumBox*>(object)) {
            return box;
        }
    }
    return nullptr;
}

QVariant key_and_time(const QKeyEvent& key) {
    return QVariantList{key.key(), qulonglong(key.timestamp())};
}

// A list is offered each key press first, as a possible shortcut; the press follows in the same turn, with the
// same time stamp, which tells it from a later press of the same key.
void note_key_offered_to_list(QWidget& editor, const QEvent& event) {
    if (event.type() == QEvent::ShortcutOverride) {
        set_for_this_turn(editor, kKeyOfferedToList, key_and_time(static_cast<const QKeyEvent&>(event)));
    }
}

// Whether `event` is the press of a key that the editor's open list took and closed on; once only.
bool list_took_key(QWidget& editor, const QEvent& event) {
    if (event.type() != QEvent::KeyPress || QApplication::activePopupWidget()) {
        return false;
    }
    if (editor.property(kKeyOfferedToList) != key_and_time(static_cast<const QKeyEvent&>(event))) {
        return false;
    }
    editor.setProperty(kKeyOfferedToList, QVariant());
    return true;
}

// Whether the window with the keyboard focus is one of the editor's own, such as its open list. The window system
// can activate the list after it has closed, when it opened and closed before the program read the activation;
// the focus then returns to the editor with the editor's own window.
bool focus_window_is_within(const QWidget& editor) {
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

// Turns the deletion of an editor's part into the editor's own, the part's finished mark with it; the part goes
// with the editor, so its value is still there to be written.
class PartEnding : public QObject {
  public:
    PartEnding(QWidget& editor, QWidget& part) : QObject(&editor), editor_(editor), part_(part) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &part_ || event->type() != QEvent::DeferredDelete) {
            return false;
        }
        if (part_.property(kFinished).toBool()) {
            markEditorFinished(editor_);
        }
        if (part_.property(kEnding).toBool()) {
            editor_.setProperty(kEnding, true);
        }
        editor_.deleteLater();
        return true;
    }

  private:
    QWidget& editor_;
    QWidget& part_;
};

// Holds the deferred deletions of an editor and the widgets around it while it lives, and asks for them again as it
// ends.
class DeletionHeld : public QObject {
  public:
    explicit DeletionHeld(QWidget& editor) {
        for (QWidget* widget = &editor; widget; widget = widget->parentWidget()) {
            watched_.emplace_back(widget);
            widget->installEventFilter(this);
            widget->setProperty(kHeld, true);
        }
    }
    ~DeletionHeld() override {
        for (const QPointer<QObject>& widget : watched_) {
            if (widget) {
                widget->removeEventFilter(this);
                widget->setProperty(kHeld, QVariant());
            }
        }
        for (const QPointer<QObject>& widget : asked_) {
            if (widget) {
                widget->deleteLater();
            }
        }
    }
    DeletionHeld(const DeletionHeld&) = delete;
    DeletionHeld& operator=(const DeletionHeld&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::DeferredDelete) {
            return false;
        }
        asked_.emplace_back(watched);
        return true;
    }

  private:
    std::vector<QPointer<QObject>> watched_;
    std::vector<QPointer<QObject>> asked_;
};

}  // namespace

bool whileEditorHeld(QWidget& editor, const std::function<void()>& call) {
    const QPointer<QWidget> alive(&editor);
    const DeletionHeld held(editor);
    call();
    return !alive.isNull();
}

bool runEditorCommand(QWidget& editor, const std::function<void()>& command) {
    bool ran = false;
    const bool alive = whileEditorHeld(editor, [&] { ran = Toolbar::runCommand(&editor, command); });
    return alive && ran;
}

void markEditorFinished(QWidget& editor) {
    editor.setProperty(kFinished, true);
}

void endEditorItself(QWidget& editor) {
    editor.setProperty(kEnding, true);
    editor.deleteLater();
}

void endWithEditorPart(QWidget& editor, QWidget& part) {
    auto* ending = new PartEnding(editor, part);
    part.installEventFilter(ending);
}

void watchEditorParts(QWidget& editor, QObject& filter) {
    QWidget& focus = focus_proxy_end(editor);
    mark_part(focus, editor, filter, false);
    for (QWidget* part : editor.findChildren<QWidget*>()) {
        if (part != &focus) {
            mark_part(*part, editor, filter, true);
        }
    }
    for (QComboBox* box : editor.findChildren<QComboBox*>()) {
        QAbstractItemView* list = box->view();
        list->setProperty(kEditorOfList, QVariant::fromValue(&editor));
        list->installEventFilter(&filter);
    }
}

EditorEventRoute routeEditorEvent(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (SimpleEnumBox* box = enclosing_enum_box(watched)) {
            set_for_this_turn(*box, kClicked, true);
        }
    }
    if (auto* editor = watched->property(kEditorOfList).value<QWidget*>()) {
        note_key_offered_to_list(*editor, *event);
        return {To::part};
    }
    auto* editor = watched->property(kEditorOfPart).value<QWidget*>();
    // A view that closes an editor hides it first; one not hidden itself is deleting itself with its edit unwritten,
    // also while the view around it is hidden. A part of another editor that does so ends that editor
    // (`endWithEditorPart`), which is then written.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::DeferredDelete && widget && (!editor || editor == widget) &&
        widget->property(kFinished).toBool() && !widget->isHidden()) {
        return {To::finished, widget};
    }
    if (!editor) {
        return {To::watched};
    }
    if (watched->property(kFocusOutOnly).toBool() && event->type() != QEvent::FocusOut) {
        return {To::part};
    }
    if (list_took_key(*editor, *event)) {
        return {To::nowhere};
    }
    // A dialog that a callback of the editor runs takes the focus without ending the edit, whatever its parent
    // (a file or colour dialog is often given none): what the dialog accepts is still to be written.
    if (event->type() == QEvent::FocusOut &&
        (focus_window_is_within(*editor) || editor->property(kHeld).toBool() || editor->property(kEnding).toBool())) {
        return {To::part};
    }
    return {To::editor, editor};
}

void commitOnClickedEntry(SimpleEnumBox& box, std::function<void()> commit) {
    QObject::connect(&box, &SimpleEnumBox::activated, &box, [&box, commit = std::move(commit)](int) {
        if (box.property(kClicked).isValid()) {
            commit();
        }
    });
}

}  // namespace qvx::qt
