/*
 * Takes a search text and hands it on; the searching itself is left to whoever listens. Each edit
 * of the line updates the kept text, and the two buttons emit that text and then trigger the
 * matching action, if getAction has made one. The option boxes exist only after showOptions, and
 * getSearchOptions reads their state back. The window's place is restored from the program
 * settings on show and stored on hide.
 */
#include <qvx/qt/action.h>
#include <qvx/qt/application.h>
#include <qvx/qt/check_box.h>
#include <qvx/qt/group_box.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/line_edit.h>
#include <qvx/qt/push_button.h>
#include <qvx/qt/search_dialog.h>
#include <qvx/qt/settings.h>

#include <QCompleter>
#include <QHideEvent>
#include <QKeySequence>
#include <array>

namespace {

// One key serves every instance, so all search dialogs share the place stored last.
const QString geometry_key = QStringLiteral("Geometry/QVX_QT_SearchDialog");
constexpr QPoint first_position(300, 300);

// The text is only marked for translation here and is translated when showOptions builds the box;
// the name becomes the box's object name.
struct OptionBox {
    const char* text;
    const char* name;
};

// The check boxes of the options, by option.
constexpr std::array<OptionBox, 3> option_boxes = {{
    {QT_TRANSLATE_NOOP("QVX_QT_SearchDialog", "Match case"), "chkMatchCase"},
    {QT_TRANSLATE_NOOP("QVX_QT_SearchDialog", "Match whole text"), "chkMatchWholeText"},
    {QT_TRANSLATE_NOOP("QVX_QT_SearchDialog", "Use wild cards"), "chkUseWildCards"},
}};

// The shortcuts of the actions, by kind.
constexpr std::array<const char*, 3> action_shortcuts = {"Ctrl+F", "F3", "Shift+F3"};

// Null when the application object is missing or of another class; showing and hiding then leave
// the geometry alone.
QVX_QT_Settings* program_settings() {
    auto* app = dynamic_cast<QVX_QT_Application*>(QCoreApplication::instance());
    return app != nullptr ? app->getAppSettings() : nullptr;
}

}  // namespace

struct QVX_QT_SearchDialog::Impl {
    QString search_text;
    QVX_QT_LineEdit* edit = nullptr;
    QVX_QT_PushButton* next = nullptr;
    QVX_QT_PushButton* previous = nullptr;
    // Filled by getAction on first request. A null entry means that nobody asked for that kind,
    // and its button then only emits the signal.
    std::array<QVX_QT_Action*, action_shortcuts.size()> actions{};
    // Null for an option that was not offered, and for all of them before showOptions.
    std::array<QVX_QT_CheckBox*, option_boxes.size()> option_checks{};
    QVX_QT_VBoxLayout* layout = nullptr;
};

QVX_QT_SearchDialog::QVX_QT_SearchDialog(const QString& text, QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QVX_QT_Dialog(parent, name, flags), impl_(std::make_unique<Impl>()) {
    setCaption(tr("Search"));
    impl_->search_text = text;
    impl_->layout = new QVX_QT_VBoxLayout(this, nullptr);
    impl_->edit = new QVX_QT_LineEdit(text, this, "search_lineedit");
    impl_->layout->addWidget(impl_->edit);

    auto* buttons = new QVX_QT_HBoxLayout();
    impl_->previous = new QVX_QT_PushButton(tr("Previous"), this, "previous_button");
    impl_->next = new QVX_QT_PushButton(tr("Next"), this, "next_button");
    buttons->addWidget(impl_->previous);
    buttons->addWidget(impl_->next);
    impl_->layout->addLayout(buttons);

    connect(impl_->edit, SIGNAL(textChanged(const QString&)), this, SLOT(slotSearchTextChanged(const QString&)));
    connect(impl_->next, SIGNAL(clicked()), this, SLOT(slotNext()));
    connect(impl_->previous, SIGNAL(clicked()), this, SLOT(slotPrevious()));
    // QDialog clicks the default button on Enter, so Enter in the line searches forward.
    impl_->next->setDefault(true);
    impl_->edit->setFocus();
    impl_->edit->selectAll();
}

QVX_QT_SearchDialog::~QVX_QT_SearchDialog() = default;

// Makes the action on the first call and returns the same one afterwards, with the dialog as its
// parent. A kind outside the table of shortcuts gives null, so callers have to check the result.
QVX_QT_Action* QVX_QT_SearchDialog::getAction(int kind) {
    if (kind < 0 || kind >= static_cast<int>(impl_->actions.size()))
        return nullptr;
    QVX_QT_Action*& action = impl_->actions[static_cast<std::size_t>(kind)];
    if (action == nullptr) {
        action = new QVX_QT_Action(this, nullptr);
        action->setShortcut(QKeySequence(QString::fromLatin1(action_shortcuts[static_cast<std::size_t>(kind)]),
                                         QKeySequence::PortableText));
        // The shortcut answers only while a widget that the action was added to has the focus, so
        // the same key can serve several tables in one window.
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    return action;
}

void QVX_QT_SearchDialog::setSearchText(const QString& text) {
    // Set directly as well, because QLineEdit emits textChanged only when the text differs.
    impl_->search_text = text;
    impl_->edit->setText(text);
    impl_->edit->selectAll();
}

QString QVX_QT_SearchDialog::getSearchText() const {
    return impl_->search_text;
}

// An empty list leaves an earlier completer in place.
void QVX_QT_SearchDialog::setCompleterText(const QStringList& texts) {
    if (texts.isEmpty())
        return;
    // As a child of the edit, the completer is deleted by QLineEdit once another one replaces it.
    auto* completer = new QCompleter(texts, impl_->edit);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    impl_->edit->setCompleter(completer);
}

void QVX_QT_SearchDialog::showOptions(const QVX_QT_SearchOptions* options) {
    if (options == nullptr)
        return;
    auto* group = new QVX_QT_GroupBox(tr("Search options"), this, "grpSearchOptions");
    auto* column = new QVX_QT_VBoxLayout(group, nullptr);
    impl_->layout->addWidget(group);
    for (std::size_t option = 0; option < option_boxes.size(); ++option) {
        QVX_QT_CheckBox*& check = impl_->option_checks[option];
        // Cleared before the test, so that an option not offered reads as such in
        // getSearchOptions.
        check = nullptr;
        if (options->offered[option] == 0)
            continue;
        check = new QVX_QT_CheckBox(tr(option_boxes[option].text), group, option_boxes[option].name,
                                    options->value[option] != 0);
        column->addWidget(check);
    }
}

// With only "Match case" offered and ticked, offered[0] and value[0] become 1, while the other
// entries keep the defaults of QVX_QT_SearchOptions.
QVX_QT_SearchOptions QVX_QT_SearchDialog::getSearchOptions() const {
    QVX_QT_SearchOptions options;
    options.filled = 1;
    for (std::size_t option = 0; option < option_boxes.size(); ++option) {
        if (const QVX_QT_CheckBox* check = impl_->option_checks[option]) {
            options.offered[option] = 1;
            options.value[option] = check->isChecked() ? 1 : 0;
        }
    }
    return options;
}

// The signal goes out before the action is triggered, so code connected to both hears of one click
// twice.
void QVX_QT_SearchDialog::slotNext() {
    emit signalNext(impl_->search_text);
    if (QVX_QT_Action* action = impl_->actions[actionNext])
        action->trigger();
}

void QVX_QT_SearchDialog::slotPrevious() {
    emit signalPrevious(impl_->search_text);
    if (QVX_QT_Action* action = impl_->actions[actionPrevious])
        action->trigger();
}

void QVX_QT_SearchDialog::slotSearchTextChanged(const QString& text) {
    impl_->search_text = text;
}

void QVX_QT_SearchDialog::showEvent(QShowEvent* event) {
    if (QVX_QT_Settings* settings = program_settings()) {
        // A kept place that does not restore, damaged by another program or a broken write, counts as none.
        const QByteArray stored = settings->value(geometry_key).toByteArray();
        // The empty test comes first, so a first start goes straight to the fixed position.
        if (stored.isEmpty() || !QWidget::restoreGeometry(stored))
            move(first_position);
        // This replaces the restored size, so only the place carries over. Qt keeps the result
        // from falling below the window's minimum size.
        resize(50, 50);
    }
    QVX_QT_Dialog::showEvent(event);
}

void QVX_QT_SearchDialog::hideEvent(QHideEvent* event) {
    // A hide the window system makes, as with a minimised owner, is no closing.
    if (QVX_QT_Settings* settings = program_settings(); settings != nullptr && !event->spontaneous())
        settings->setValue(geometry_key, saveGeometry());
    QVX_QT_Dialog::hideEvent(event);
}
