/*
 * Lets the user choose whether a date line is printed and which date it shows, and keeps that
 * choice in a QVX_QT_PageLayout. The radios and the group's check mark feed one slot that writes
 * the layout's date flag; the edit writes the date text once editing ends. setPageLayout goes the
 * other way and fills the widgets from the layout. Without a layout the slots store nothing.
 */
#include <qvx/qt/blockers.h>
#include <qvx/qt/date_notification.h>
#include <qvx/qt/group_box.h>
#include <qvx/qt/line_edit.h>
#include <qvx/qt/page_layout.h>
#include <qvx/qt/radio_button.h>

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Whole flag values, written as they are while the group is checked; the bits stored before are
// replaced.
constexpr int calculation_date_flag = 3;
constexpr int todays_date_flag = 5;
constexpr int user_date_flag = 9;

const QString edit_width_text = "__88.88.8888__";

}  // namespace

struct QVX_QT_DateNotification::Impl {
    // Borrowed: nothing here deletes it, so it has to outlive its use by the slots or be reset
    // with null.
    QVX_QT_PageLayout* layout = nullptr;
    QVX_QT_GroupBox* group = nullptr;
    QVX_QT_RadioButton* calculation = nullptr;
    QVX_QT_RadioButton* today = nullptr;
    QVX_QT_RadioButton* user = nullptr;
    QVX_QT_LineEdit* user_date = nullptr;
};

QVX_QT_DateNotification::QVX_QT_DateNotification(QWidget* parent, const char* name)
    : QWidget(parent), impl_(std::make_unique<Impl>()) {
    setObjectName(name);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    impl_->group = new QVX_QT_GroupBox(tr("Date Notification"), this, "box_datenotification");
    impl_->group->setCheckable(true);
    impl_->group->setEnabled(false);
    outer->addWidget(impl_->group);
    auto* column = new QVBoxLayout(impl_->group);
    impl_->calculation = new QVX_QT_RadioButton(tr("Date of calculation"), impl_->group, "radio_calc");
    impl_->today = new QVX_QT_RadioButton(tr("Date of today"), impl_->group, "radio_today");
    impl_->today->setChecked(true);
    impl_->user = new QVX_QT_RadioButton(impl_->group, "radio_user");
    impl_->user_date = new QVX_QT_LineEdit(impl_->group, "edit_user");
    impl_->user_date->setFixedWidth(impl_->user_date->fontMetrics().horizontalAdvance(edit_width_text));
    column->addWidget(impl_->calculation);
    column->addWidget(impl_->today);
    auto* row = new QHBoxLayout;
    row->addWidget(impl_->user);
    row->addWidget(impl_->user_date);
    row->addStretch();
    column->addLayout(row);

    connect(impl_->group, &QGroupBox::toggled, this, &QVX_QT_DateNotification::slotDateNotificationToggled);
    for (QVX_QT_RadioButton* radio : {impl_->calculation, impl_->today, impl_->user}) {
        connect(radio, &QRadioButton::toggled, this, &QVX_QT_DateNotification::slotDateNotificationToggled);
    }
    connect(impl_->user_date, &QLineEdit::editingFinished, this, &QVX_QT_DateNotification::slotDateNotificationChanged);
    // Entering the edit chooses the user's date.
    connect(impl_->user_date, &QVX_QT_LineEdit::editingActivated, impl_->user, [this] {
        if (!impl_->user->isChecked()) {
            impl_->user->toggle();
        }
    });
}

QVX_QT_DateNotification::~QVX_QT_DateNotification() = default;

void QVX_QT_DateNotification::setPageLayout(QVX_QT_PageLayout* layout) {
    impl_->layout = layout;
    if (layout == nullptr) {
        return;
    }
    const QVX_QT_SignalBlocker quiet(layout);
    // Read once, before the widgets change: each check mark that changes runs the toggle slot,
    // which writes to the layout. With today chosen and the group going from off to on, the slot
    // stores 5, yet a calculation date in this copy still selects its radio, which then stores 3.
    const int flag = layout->getDateFlag();
    impl_->group->setChecked((flag & QVX_QT_PageLayout::PrintDateLine) != 0);
    // The calculation bit is tested first; a flag with neither bit selects the user's date.
    if ((flag & QVX_QT_PageLayout::CalculationDate) != 0) {
        impl_->calculation->setChecked(true);
    } else if ((flag & QVX_QT_PageLayout::TodaysDate) != 0) {
        impl_->today->setChecked(true);
    } else {
        impl_->user->setChecked(true);
    }
    impl_->user_date->setText(layout->getDateText());
}

void QVX_QT_DateNotification::setEnabled(bool enabled) {
    impl_->group->setEnabled(enabled);
}

void QVX_QT_DateNotification::slotDateNotificationToggled(bool) {
    if (impl_->layout == nullptr) {
        return;
    }
    // Switching the group off clears just the print bit, so the stored kind of date survives. The
    // argument is ignored because a switch between radios calls this twice, once for each radio.
    int flag = impl_->layout->getDateFlag() & ~QVX_QT_PageLayout::PrintDateLine;
    if (impl_->group->isChecked()) {
        flag = impl_->calculation->isChecked() ? calculation_date_flag
               : impl_->today->isChecked()     ? todays_date_flag
                                               : user_date_flag;
    }
    impl_->layout->setDateFlag(flag);
}

void QVX_QT_DateNotification::slotDateNotificationChanged() {
    if (impl_->layout != nullptr) {
        impl_->layout->setDateText(impl_->user_date->text());
    }
}
