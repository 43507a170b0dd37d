/*
 * Builds a dialog's row of buttons from a set of flag bits. Two tables describe the buttons;
 * create_buttons makes those whose flags are given and files them by slot, and layOut, setDefaults
 * and sizeIconButtons then work on whatever slots are filled. The cmd getters hand out the same
 * slots. Screen order is set in layOut and is independent of the order of creation.
 */
#include <qvx/qt/button_row.h>
#include <qvx/qt/check_box.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/pictures.h>
#include <qvx/qt/push_button.h>

#include <QCoreApplication>
#include <QPointer>
#include <array>
#include <initializer_list>

namespace {

constexpr int picture_size = 16;
// Side of the square picture buttons in a row that has no OK button to measure.
constexpr int height_without_ok = 26;
constexpr QSize arrow_size(13, 26);

// Indexes into ButtonSlots. The order of the entries affects neither the screen nor the Tab key,
// but slot_count must stay last because it sizes the array.
enum Slot {
    at_get_default,
    at_set_default,
    at_load,
    at_arrow,
    at_save,
    at_ok,
    at_apply,
    at_yes,
    at_no,
    at_retry,
    at_cancel,
    at_help,
    at_close,
    at_reset,
    slot_count
};

// One button of the row: its flag bits (all must be given), where it is kept, and its text or picture and
// object name.
struct ButtonKind {
    int flags;
    Slot slot;
    // Null selects the picture; otherwise the text is shown and the picture number is not used.
    const char* text;
    int picture;
    const char* name;
};

// In the order of creation, which is also the tab order; the check box comes between the two.
constexpr std::array<ButtonKind, 5> task_buttons{{
    {QVX_QT_Ok::defaults, at_get_default, nullptr, 2060, "Button Get Default"},
    {QVX_QT_Ok::defaults, at_set_default, nullptr, 2061, "Button Set Default"},
    {QVX_QT_Ok::loadSave, at_load, nullptr, 2063, "Button Load"},
    {QVX_QT_Ok::loadSave | QVX_QT_Ok::loadArrow, at_arrow, nullptr, 2064, "Button Load ARROW"},
    {QVX_QT_Ok::loadSave, at_save, nullptr, 2062, "Button Save"},
}};

// QT_TRANSLATE_NOOP only marks the texts for the translation tools. The lookup happens in
// create_buttons, when a translator can be installed, and its context string must match the one
// given here.
constexpr std::array<ButtonKind, 9> closing_buttons{{
    {QVX_QT_Ok::ok, at_ok, QT_TRANSLATE_NOOP("QVX_QT_Ok", "OK"), 0, "Button Ok"},
    {QVX_QT_Ok::apply, at_apply, QT_TRANSLATE_NOOP("QVX_QT_Ok", "Apply"), 0, "Button Apply"},
    {QVX_QT_Ok::yes, at_yes, QT_TRANSLATE_NOOP("QVX_QT_Ok", "Yes"), 0, "Button Yes"},
    {QVX_QT_Ok::no, at_no, QT_TRANSLATE_NOOP("QVX_QT_Ok", "No"), 0, "Button No"},
    {QVX_QT_Ok::retry, at_retry, QT_TRANSLATE_NOOP("QVX_QT_Ok", "Retry"), 0, "Button Retry"},
    {QVX_QT_Ok::cancel, at_cancel, QT_TRANSLATE_NOOP("QVX_QT_Ok", "Cancel"), 0, "Button Cancel"},
    {QVX_QT_Ok::help, at_help, QT_TRANSLATE_NOOP("QVX_QT_Ok", "Help"), 0, "Button Help"},
    {QVX_QT_Ok::close, at_close, QT_TRANSLATE_NOOP("QVX_QT_Ok", "Close"), 0, "Button Close"},
    {QVX_QT_Ok::reset, at_reset, QT_TRANSLATE_NOOP("QVX_QT_Ok", "Reset"), 0, "Button Reset"},
}};

// Null for a button not made, and for one the program deleted, as a dialog removes its Help button.
using ButtonSlots = std::array<QPointer<QPushButton>, slot_count>;

template <std::size_t count>
void create_buttons(const std::array<ButtonKind, count>& kinds, int flags, QWidget* row, ButtonSlots& buttons) {
    for (const ButtonKind& kind : kinds) {
        // A kind with two bits needs both: with loadSave alone, Load and Save are made but the
        // arrow is skipped, as its loadArrow bit is missing.
        if ((flags & kind.flags) != kind.flags) {
            continue;
        }
        auto* button = new QVX_QT_PushButton(row, kind.name);
        if (kind.text != nullptr) {
            button->setText(QCoreApplication::translate("QVX_QT_Ok", kind.text));
        } else {
            button->setIcon(qvx_qt_icon(kind.picture, picture_size));
        }
        // The row owns the button as its parent; the slot only watches it and turns null when the
        // button is deleted.
        buttons[kind.slot] = button;
    }
}

void make_default(QPushButton* button) {
    button->setAutoDefault(true);
    button->setDefault(true);
}

}  // namespace

// The layout and the check box are watched in the same way as the buttons, so a deleted one reads
// as null instead of dangling.
struct QVX_QT_Ok::Impl {
    ButtonSlots buttons{};
    QPointer<QVX_QT_CheckBox> calculate;
    QPointer<QVX_QT_HBoxLayout> layout;
};

QVX_QT_Ok::QVX_QT_Ok(QWidget* parent, int flags, const char*) : QWidget(parent), impl_(std::make_unique<Impl>()) {
    impl_->layout = new QVX_QT_HBoxLayout(this, nullptr);
    impl_->layout->setContentsMargins(0, 0, 0, 0);
    create_buttons(task_buttons, flags, this, impl_->buttons);
    if ((flags & calculate) != 0) {
        impl_->calculate = new QVX_QT_CheckBox(tr("Process immediately"), this, "Check Calc Immediatley");
        impl_->calculate->setToolTip(tr("DAT will always be generated"));
    }
    create_buttons(closing_buttons, flags, this, impl_->buttons);
    // All buttons must exist by now. The three steps read the slots, and the stretch below is
    // placed by counting the items that layOut has added.
    layOut();
    setDefaults();
    sizeIconButtons();
    // The dialog's own buttons and the check box stand at the left, the rest at the right.
    const int stretch_at =
        ((flags & defaults) != 0 ? 2 : 0) + ((flags & loadSave) != 0 ? 2 : 0) + ((flags & calculate) != 0 ? 1 : 0);
    // With defaults, loadSave and calculate the index is 2 + 2 + 1 = 5, just after the check box.
    // The arrow does not change that sum, because it shares a nested layout with Get Default and
    // the two count as one item.
    impl_->layout->insertStretch(stretch_at, 1);
}

QVX_QT_Ok::~QVX_QT_Ok() = default;

void QVX_QT_Ok::layOut() {
    const ButtonSlots& buttons = impl_->buttons;
    QVX_QT_HBoxLayout& layout = *impl_->layout;
    // Get Default and the arrow form one item of the row. The nested layout starts without a
    // parent and belongs to the row's layout once addLayout has taken it.
    if (buttons[at_get_default] != nullptr && buttons[at_arrow] != nullptr) {
        auto* together = new QVX_QT_HBoxLayout();
        together->addWidget(buttons[at_get_default]);
        together->addWidget(buttons[at_arrow]);
        layout.addLayout(together);
    } else if (QPushButton* alone = buttons[at_get_default] != nullptr ? buttons[at_get_default] : buttons[at_arrow]) {
        layout.addWidget(alone);
    }
    if (buttons[at_arrow] != nullptr) {
        buttons[at_arrow]->setFixedSize(arrow_size);
    }
    // Order on screen from left to right; slots without a button are passed over. Reset is created
    // last, so the Tab key reaches it last, yet it stands before OK.
    const std::initializer_list<QWidget*> in_order{
        buttons[at_set_default], buttons[at_load],  buttons[at_save], impl_->calculate, buttons[at_reset],
        buttons[at_ok],          buttons[at_apply], buttons[at_yes],  buttons[at_no],   buttons[at_retry],
        buttons[at_cancel],      buttons[at_help],  buttons[at_close]};
    for (QWidget* widget : in_order) {
        if (widget != nullptr) {
            layout.addWidget(widget);
        }
    }
}

void QVX_QT_Ok::setDefaults() {
    const ButtonSlots& buttons = impl_->buttons;
    for (QPushButton* focused : {buttons[at_ok], buttons[at_apply], buttons[at_yes]}) {
        if (focused != nullptr) {
            focused->setFocusPolicy(Qt::StrongFocus);
        }
    }
    // Only one button becomes the default, the one that Enter presses in a dialog: OK if present,
    // otherwise Apply. Yes gets the focus policy above but is not made the default.
    if (buttons[at_ok] != nullptr) {
        make_default(buttons[at_ok]);
    } else if (buttons[at_apply] != nullptr) {
        make_default(buttons[at_apply]);
    }
}

void QVX_QT_Ok::sizeIconButtons() {
    const ButtonSlots& buttons = impl_->buttons;
    // Taking OK's preferred height lines the picture buttons up with the text buttons: a hint 24
    // high makes them 24 by 24. The arrow is not in the list below, since layOut has already given
    // it its own size.
    const int side = buttons[at_ok] != nullptr ? buttons[at_ok]->sizeHint().height() : height_without_ok;
    for (QPushButton* square : {buttons[at_get_default], buttons[at_set_default], buttons[at_load], buttons[at_save]}) {
        if (square != nullptr) {
            square->setFixedSize(side, side);
        }
    }
}

// As with the other cmd getters, the result is null when the flag was not given or the button has
// since been deleted, so callers must check it. The row keeps ownership.
QPushButton* QVX_QT_Ok::cmdOk() const {
    return impl_->buttons[at_ok];
}

QPushButton* QVX_QT_Ok::cmdCancel() const {
    return impl_->buttons[at_cancel];
}

QPushButton* QVX_QT_Ok::cmdApply() const {
    return impl_->buttons[at_apply];
}

QPushButton* QVX_QT_Ok::cmdHelp() const {
    return impl_->buttons[at_help];
}

QPushButton* QVX_QT_Ok::cmdYes() const {
    return impl_->buttons[at_yes];
}

QPushButton* QVX_QT_Ok::cmdNo() const {
    return impl_->buttons[at_no];
}

QPushButton* QVX_QT_Ok::cmdRetry() const {
    return impl_->buttons[at_retry];
}

QPushButton* QVX_QT_Ok::cmdClose() const {
    return impl_->buttons[at_close];
}

QPushButton* QVX_QT_Ok::cmdReset() const {
    return impl_->buttons[at_reset];
}

QPushButton* QVX_QT_Ok::cmdLoad() const {
    return impl_->buttons[at_load];
}

QPushButton* QVX_QT_Ok::cmdSave() const {
    return impl_->buttons[at_save];
}

QPushButton* QVX_QT_Ok::cmdGetDef() const {
    return impl_->buttons[at_get_default];
}

QPushButton* QVX_QT_Ok::cmdSetDef() const {
    return impl_->buttons[at_set_default];
}

QPushButton* QVX_QT_Ok::cmdArrow() const {
    return impl_->buttons[at_arrow];
}

QVX_QT_CheckBox* QVX_QT_Ok::cmdCalc() const {
    return impl_->calculate;
}

// Widgets appended through this layout land at the right, after the stretch. An index passed to it
// must count the stretch as an item.
QVX_QT_HBoxLayout* QVX_QT_Ok::getLayout() const {
    return impl_->layout;
}
