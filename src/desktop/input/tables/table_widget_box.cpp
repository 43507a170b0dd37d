/*
 * Puts a table next to a column of buttons that add, delete and insert its rows. TableButtonColumn
 * does the work on a host widget, and two classes forward to it: QVX_H_TableWidgetBox is a group
 * box and its own host, while QVX_H_TableWidgetManager is a plain object that works on a widget
 * given by the caller. createDefaultLayout has to run before buttons or widgets are added, as
 * those calls do nothing without the button column. The stretch below the buttons comes last.
 */
#include "qvx/h/table_widget_box.h"

#include "qvx/h/table_widget.h"

#include <qvx/qt/layouts.h>
#include <qvx/qt/push_button.h>

#include <QCoreApplication>

namespace qvx::h {

namespace {

// Label, object name and table slot of one button. The slot is a member pointer, so makeButton can
// connect each kind of button with the same line.
struct ButtonRow {
    const char* text;
    const char* name;
    void (QVX_H_TableWidget::*slot)();
};

// Indexed by the value of Buttons, so the order has to be that of BtnNew, BtnDelete and BtnInsert.
constexpr ButtonRow button_rows[] = {
    {QT_TRANSLATE_NOOP("QVX_H_TableWidgetBox", "New"), "btnNew", &QVX_H_TableWidget::slot_addNewRow},
    {QT_TRANSLATE_NOOP("QVX_H_TableWidgetBox", "Delete"), "btnDel", &QVX_H_TableWidget::slot_deleteSelectedRows},
    {QT_TRANSLATE_NOOP("QVX_H_TableWidgetBox", "Insert"), "btnInsert", &QVX_H_TableWidget::slot_insertRow},
};

// Guards the accesses to button_rows and buttons_ against a number that stands for no button.
bool is_button(int button) { return button >= 0 && button < static_cast<int>(std::size(button_rows)); }

}  // namespace

TableButtonColumn::TableButtonColumn(QVX_H_TableWidget* table, QWidget* host) : table_(table), host_(host) {}

// Without a host nothing is created, and both layouts stay null. The row is installed as the
// host's layout, with the table first and the button column after it.
void TableButtonColumn::createDefaultLayout(bool withButtons, bool connectButtons) {
    if (!host_) return;
    mainRow_ = new QVX_QT_HBoxLayout(host_, nullptr);
    mainRow_->addWidget(table_);
    buttonColumn_ = new QVX_QT_VBoxLayout();
    mainRow_->addLayout(buttonColumn_);
    if (withButtons) addDefaultButtonsIntoLayout(connectButtons);
}

void TableButtonColumn::addDefaultButtonsIntoLayout(bool connect) {
    if (!buttonColumn_) return;
    for (const Buttons button : {BtnNew, BtnDelete, BtnInsert}) addButton(button, connect);
}

// Remembers the button under its kind, so getButton returns the latest one if a kind is made
// twice. The connection is made only if a table is set at this moment. The parent may be null when
// a layout takes the button right afterwards.
QPushButton* TableButtonColumn::makeButton(Buttons button, bool connect, QWidget* parent) {
    if (!is_button(button)) return nullptr;
    const ButtonRow& row = button_rows[button];
    auto* made =
        new QVX_QT_PushButton(QCoreApplication::translate("QVX_H_TableWidgetBox", row.text), parent, row.name);
    buttons_[button] = made;
    // A table that is read only takes no row commands from its buttons, as after setReadOnly.
    made->setDisabled(isReadOnly());
    if (connect && table_) QObject::connect(made, &QPushButton::clicked, table_, row.slot);
    return made;
}

// Makes a button as a child of the host but puts it in no layout; the caller places it. Unlike
// addButton, it works before createDefaultLayout.
QPushButton* TableButtonColumn::createButton(Buttons button, bool connect) {
    return host_ ? makeButton(button, connect, host_) : nullptr;
}

void TableButtonColumn::addButton(Buttons button, bool connect) {
    if (!buttonColumn_) return;
    // Made without a parent: the layout gives the button to the widget it is installed on, which
    // makes it a direct child of the host, where setReadOnly can find it.
    if (QPushButton* made = makeButton(button, connect, nullptr)) buttonColumn_->addWidget(made, 0, Qt::AlignTop);
}

void TableButtonColumn::addWidget(QWidget* widget) {
    if (buttonColumn_) buttonColumn_->addWidget(widget, 0, Qt::AlignTop);
}

QPushButton* TableButtonColumn::getButton(Buttons button) const {
    return is_button(button) ? buttons_[button] : nullptr;
}

// Affects later calls only: buttons connected before keep their connection to the former table,
// and the layout is not changed.
void TableButtonColumn::setTable(QVX_H_TableWidget* table) { table_ = table; }

// Counts as not read only while no table is set, so buttons made then start enabled.
bool TableButtonColumn::isReadOnly() const { return table_ && table_->isReadOnly(); }

// Switches all push buttons that are direct children of the given widget, including those the
// caller added, but none nested deeper, such as in the table itself. With a null parent only the
// table's flag changes.
void TableButtonColumn::setReadOnly(bool readOnly, QWidget* parent) {
    if (parent)
        for (QPushButton* button : parent->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly))
            button->setDisabled(readOnly);
    if (table_) table_->setReadOnly(readOnly);
}

QHBoxLayout* TableButtonColumn::mainRow() const { return mainRow_; }

QVBoxLayout* TableButtonColumn::buttonColumn() const { return buttonColumn_; }

void TableButtonColumn::addStretch() {
    if (buttonColumn_) buttonColumn_->addStretch(0);
}

}  // namespace qvx::h

// The box passes itself as host, so the layout made later is its own and the buttons become its
// children.
QVX_H_TableWidgetBox::QVX_H_TableWidgetBox(QVX_H_TableWidget* table, const QString& title, QWidget* parent,
                                           const char* name)
    : QVX_QT_GroupBox(title, parent, name), column_(table, this) {}

QVX_H_TableWidgetBox::QVX_H_TableWidgetBox(QVX_H_TableWidget* table, QWidget* parent, const char* name)
    : QVX_QT_GroupBox(parent, name), column_(table, this) {}

QVX_H_TableWidgetBox::~QVX_H_TableWidgetBox() = default;

void QVX_H_TableWidgetBox::createDefaultLayout(bool withButtons, bool connectButtons) {
    column_.createDefaultLayout(withButtons, connectButtons);
}

void QVX_H_TableWidgetBox::addDefaultButtonsIntoLayout(bool connect) { column_.addDefaultButtonsIntoLayout(connect); }

QPushButton* QVX_H_TableWidgetBox::createButton(Buttons button, bool connect) {
    return column_.createButton(button, connect);
}

void QVX_H_TableWidgetBox::addButton(Buttons button, bool connect) { column_.addButton(button, connect); }

void QVX_H_TableWidgetBox::addWidget(QWidget* widget) { column_.addWidget(widget); }

QPushButton* QVX_H_TableWidgetBox::getButton(Buttons button) const { return column_.getButton(button); }

void QVX_H_TableWidgetBox::setTable(QVX_H_TableWidget* table) { column_.setTable(table); }

bool QVX_H_TableWidgetBox::isReadOnly() const { return column_.isReadOnly(); }

// Passes the box itself, as its buttons are its direct children.
void QVX_H_TableWidgetBox::setReadOnly(bool readOnly) { column_.setReadOnly(readOnly, this); }

QHBoxLayout* QVX_H_TableWidgetBox::getLayoutMain() const { return column_.mainRow(); }

// The stretch is added when the box is shown, so that it comes after the buttons added until then
// and takes the free space below them.
void QVX_H_TableWidgetBox::showEvent(QShowEvent* event) {
    column_.addStretch();
    QWidget::showEvent(event);
}

// The host carries the layout, while the parent only owns this object; they can be different.
QVX_H_TableWidgetManager::QVX_H_TableWidgetManager(QVX_H_TableWidget* table, QWidget* host, const char* name,
                                                   QObject* parent)
    : QObject(parent), column_(table, host) {
    setObjectName(name);
}

QVX_H_TableWidgetManager::~QVX_H_TableWidgetManager() = default;

void QVX_H_TableWidgetManager::createDefaultLayout(bool withButtons, bool connectButtons) {
    column_.createDefaultLayout(withButtons, connectButtons);
}

void QVX_H_TableWidgetManager::addDefaultButtonsIntoLayout(bool connect) {
    column_.addDefaultButtonsIntoLayout(connect);
}

QPushButton* QVX_H_TableWidgetManager::createButton(Buttons button, bool connect) {
    return column_.createButton(button, connect);
}

void QVX_H_TableWidgetManager::addButton(Buttons button, bool connect) { column_.addButton(button, connect); }

void QVX_H_TableWidgetManager::addWidget(QWidget* widget) { column_.addWidget(widget); }

QPushButton* QVX_H_TableWidgetManager::getButton(Buttons button) const { return column_.getButton(button); }

void QVX_H_TableWidgetManager::setTable(QVX_H_TableWidget* table) { column_.setTable(table); }

bool QVX_H_TableWidgetManager::isReadOnly() const { return column_.isReadOnly(); }

// The caller names the widget whose buttons are switched, because the host is not used for this;
// null leaves the buttons as they are.
void QVX_H_TableWidgetManager::setReadOnly(bool readOnly, QWidget* widget) { column_.setReadOnly(readOnly, widget); }

// Null until createDefaultLayout has run with a host, and so is layout().
QVBoxLayout* QVX_H_TableWidgetManager::getLayoutOnButtons() const { return column_.buttonColumn(); }

QHBoxLayout* QVX_H_TableWidgetManager::layout() const { return column_.mainRow(); }

// This class is no widget and gets no show event, so the caller adds the stretch with this call,
// after the last button; a button added later would end up below the free space.
void QVX_H_TableWidgetManager::finalize() { column_.addStretch(); }
