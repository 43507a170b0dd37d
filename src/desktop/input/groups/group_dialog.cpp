/*
 * Lets the user edit group number ranges and stores them in the database. The dialog reads the
 * group records into a table, where rows are kept ascending by group number and each range ends
 * one below the next base. If the caller passes a divisor, two radio buttons choose between
 * automatic ranges, described by that divisor alone, and the manual table. The enabled state of
 * the table's box is the record of that choice: OK reads it to decide what to write. OK replaces
 * the whole key, so it refuses to write after an incomplete read.
 */
#include "qvx/h/group_dialog.h"

#include "group_delegate.h"
#include "qdb/qdb_keys.h"
#include "qvx/h/line_edit.h"

#include <qvx/dbo/presence.h>
#include <qvx/q/c_api.h>
#include <qvx/q/qt_text.h>
#include <qvx/qt/button_row.h>
#include <qvx/qt/check_box.h>
#include <qvx/qt/group_box.h>
#include <qvx/qt/label.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/line_edit.h>
#include <qvx/qt/message_box.h>
#include <qvx/qt/push_button.h>
#include <qvx/qt/radio_button.h>
#include <qvx/qt/table_widget.h>
#include <qvx/qt/table_widget_item.h>

#include <QButtonGroup>
#include <QHeaderView>
#include <QIntValidator>
#include <QPushButton>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

using namespace qvx::h::groups;

namespace {

constexpr int automatic_mode = 0;
constexpr int manual_mode = 1;
constexpr int presence_unknown = -4;  ///< the presence status of a database that could not be asked
// Spacing of the proposed bases: group 3 starts at 30000 and has room up to 39999 before group 4.
constexpr int numbers_per_group = 10000;
constexpr int highest_group_number = 9999999;
constexpr int title_characters = 32;
constexpr int table_minimum_height = 150;
constexpr int table_stretch = 10;
constexpr int table_width_extra = 5;
constexpr int button_width = 75;
constexpr int ok_cancel_help = QVX_QT_Ok::ok | QVX_QT_Ok::cancel | QVX_QT_Ok::help;

QTableWidgetItem* fixed_item(const QString& text) {
    auto* cell = new QVX_QT_TableWidgetItem(text);
    cell->setFlags(Qt::NoItemFlags);
    return cell;
}

// The group ranges: whole numbers, with no point to write as the decimal point, and names, which paste back only
// as the text they show ("3. OG").
class RangeTable : public QVX_QT_TableWidget {
  public:
    using QVX_QT_TableWidget::QVX_QT_TableWidget;
    bool copiesPointAsDecimal(const QTableWidgetItem&) const override { return false; }
};

// Copies the record byte for byte into database words. The size of GroupRecord has to be a
// multiple of the word size, because the division would otherwise drop the remainder that memcpy
// still copies.
qvx::q::Record words_of(const GroupRecord& record) {
    qvx::q::Record words(sizeof(record) / sizeof(qvx::q::Word));
    std::memcpy(words.data(), &record, sizeof(record));
    return words;
}

}  // namespace

// The order of the steps matters: the delegate needs the table, the initial mode needs both boxes,
// and the width is measured once the rows are in. A null divisor leaves out the mode buttons, so
// the table stays enabled and the dialog works in manual mode only.
QVX_C_GroupDlg::QVX_C_GroupDlg(int qdb, QWidget* parent, int* divisor)
    : QVX_QT_Dialog(parent, nullptr), qdb_(qdb), divisor_(divisor) {
    setCaption(tr("Groups"));
    modeButtons_ = new QButtonGroup(this);
    auto* layout = new QVX_QT_VBoxLayout(this, nullptr);
    if (divisor_) addAutomaticMode(layout);
    addTable(layout);
    // The view does not take ownership of a column delegate, so the dialog is made its parent.
    delegate_ = new GroupDelegate(table_, this);
    table_->setItemDelegateForColumn(columns::base, delegate_);
    table_->setItemDelegateForColumn(columns::name, delegate_);
    auto* increment = new QVX_QT_CheckBox(tr("Increment group numbers automatically"), this, nullptr, true);
    incrementBox_ = increment;
    layout->addWidget(increment);
    auto* buttons = new QVX_QT_Ok(this, ok_cancel_help, nullptr);
    layout->addWidget(buttons);
    connect(buttons->cmdOk(), &QPushButton::clicked, this, &QVX_C_GroupDlg::slotOk);
    connect(buttons->cmdCancel(), &QPushButton::clicked, this, &QDialog::reject);
    if (divisor_) {
        // addAutomaticMode has already replaced the caller's value by its absolute value, so 0 is
        // what selects manual mode here, while -500 appears as 500 in automatic mode.
        const bool manual = *divisor_ < 1;
        modeButtons_->button(manual ? manual_mode : automatic_mode)->setChecked(true);
        // setChecked does not emit idClicked, so the boxes have to be switched by hand for the
        // initial mode.
        onModeChanged(manual ? manual_mode : automatic_mode);
    }
    groupsRead_ = readGroupRecords();
    fillFromRecords();
    table_->setMinimumWidth(table_->horizontalHeader()->length() + table_->verticalHeader()->sizeHint().width() +
                            table_width_extra);
    // Said before the user edits rows that OK will refuse to write.
    if (!groupsRead_)
        QVX_QT_MessageBox::warning(this, tr("Warning"),
                                   tr("The groups could not all be read from the database; only those read before "
                                      "the failure are shown, and OK will not write them."),
                                   QMessageBox::Ok);
}

QVX_C_GroupDlg::~QVX_C_GroupDlg() = default;

// Called only with a divisor, and before the table is added, so that the manual button ends up
// directly above the table it governs. The button ids are the mode constants, which idClicked
// passes straight to onModeChanged.
void QVX_C_GroupDlg::addAutomaticMode(QVBoxLayout* layout) {
    connect(modeButtons_, &QButtonGroup::idClicked, this, &QVX_C_GroupDlg::onModeChanged);
    auto* automatic = new QVX_QT_RadioButton(tr("Automatic Group Ranges"), this, nullptr);
    modeButtons_->addButton(automatic, automatic_mode);
    layout->addWidget(automatic);
    auto* box = new QVX_QT_GroupBox(this, nullptr);
    automaticBox_ = box;
    auto* row = new QVX_QT_HBoxLayout(box, nullptr);
    auto* label = new QVX_QT_Label(tr("Group base factor"), box, "BasenumberModulo", Qt::WindowFlags());
    label->setToolTip(tr("The base values of all groups will be muliples of this value"));
    row->addWidget(label);
    *divisor_ = std::abs(*divisor_);
    divisorInput_ = new QVX_QT_LineEdit(QString::number(*divisor_), box, "AutoModeGdiv");
    divisorInput_->setValidator(new QIntValidator(0, INT_MAX, divisorInput_));
    row->addWidget(divisorInput_);
    row->addStretch();
    layout->addWidget(box);
    auto* manual = new QVX_QT_RadioButton(tr("Manual Group Ranges"), this, nullptr);
    modeButtons_->addButton(manual, manual_mode);
    layout->addWidget(manual);
}

// Builds the table empty; rows come later from fillFromRecords or slotNew. The columns are
// therefore sized by their header labels, and the name column takes the remaining width.
void QVX_C_GroupDlg::addTable(QVBoxLayout* layout) {
    auto* box = new QVX_QT_GroupBox(this, nullptr);
    tableBox_ = box;
    auto* row = new QVX_QT_HBoxLayout(box, nullptr);
    auto* table = new RangeTable(0, 4, box, "group table");
    table_ = table;
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setMinimumHeight(table_minimum_height);
    table->setHorizontalHeaderLabels({tr("Groupnumber"), tr("Basenumber"), tr("Highest number"), tr("Name")});
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    row->addWidget(table, table_stretch);
    auto* buttons = new QVX_QT_VBoxLayout();
    auto* add = new QVX_QT_PushButton(tr("New group"), box, nullptr);
    auto* remove = new QVX_QT_PushButton(tr("Delete"), box, nullptr);
    deleteButton_ = remove;
    for (QPushButton* button : {static_cast<QPushButton*>(add), static_cast<QPushButton*>(remove)}) {
        // Wide enough for its text where the font needs more.
        button->setFixedWidth(std::max(button_width, button->sizeHint().width()));
        buttons->addWidget(button, 0, Qt::AlignLeft | Qt::AlignTop);
    }
    buttons->addStretch();
    row->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, &QVX_C_GroupDlg::slotNew);
    connect(remove, &QPushButton::clicked, this, &QVX_C_GroupDlg::slotDelete);
    layout->addWidget(box, 1);
}

// Returns whether the table can be trusted to show every group. A database without group records
// is a success with no rows; one that could not be asked is a failure. When reading breaks off
// midway, the records taken so far remain in records_ and are still shown.
bool QVX_C_GroupDlg::readGroupRecords() {
    int presence = 0;
    if (!qvx_dbo_hasRecord(qdb_, group_key_high, 0, &presence)) return presence != presence_unknown;
    records_.clear();
    return read_group_records(qdb_, [this](const GroupRecord& record) {
        // Records of another kind under this key are not shown as rows.
        if (record.kind == 0) records_.push_back(record);
    });
}

// Each row is inserted first because insertGroupRow creates the cells that are then filled. The
// closing update recomputes all highest numbers but the last from the following base, so a stored
// value that disagrees is not displayed.
void QVX_C_GroupDlg::fillFromRecords() {
    for (const GroupRecord& record : records_) {
        const int row = table_->rowCount();
        insertGroupRow(row);
        table_->item(row, columns::number)->setText(QString::number(record.number));
        table_->item(row, columns::base)->setText(QString::number(record.base_number));
        table_->item(row, columns::highest)->setText(QString::number(record.highest_number));
        QString title;
        // The length is passed in units of four bytes, not in characters.
        qvx_lib_ps2qs(record.title, &title, sizeof(record.title) / 4);
        table_->item(row, columns::name)->setText(title);
    }
    // Deleting stays off while groups read from the database are shown, for the dialog's whole life.
    if (!records_.empty()) deleteButton_->setEnabled(false);
    updateHighestNumbers();
}

// Creates all four cells, which setGroupRow and fillFromRecords then use without a null check.
// Number and highest number cannot be edited, since they follow from the group and from the next
// row. The name given here is a placeholder that both callers overwrite.
void QVX_C_GroupDlg::insertGroupRow(int row) {
    table_->insertRow(row);
    table_->setItem(row, columns::number, fixed_item(QString()));
    table_->setItem(row, columns::base, new QVX_QT_TableWidgetItem(QString()));
    table_->setItem(row, columns::highest, fixed_item("-"));
    table_->setItem(row, columns::name, new QVX_QT_TableWidgetItem(tr("Group %1").arg(row)));
}

void QVX_C_GroupDlg::setGroupRow(int row, int number) {
    table_->item(row, columns::number)->setText(QString::number(number));
    table_->item(row, columns::base)->setText(QString::number(number * numbers_per_group));
    table_->item(row, columns::highest)->setText("-");
    table_->item(row, columns::name)->setText(tr("Group %1").arg(number));
}

// Bases 10000 and 20000 give the first row 19999. The last row has no successor and keeps its
// text, "-" for a new group. Needed after each insertion or removal.
void QVX_C_GroupDlg::updateHighestNumbers() {
    for (int row = 0; row + 1 < table_->rowCount(); ++row)
        if (QTableWidgetItem* highest = table_->item(row, columns::highest))
            highest->setText(QString::number(cell_number(*table_, row + 1, columns::base) - 1));
}

void QVX_C_GroupDlg::slotNew() {
    // Finds the first gap in the ascending numbers, counting from 0: rows 0, 1, 3 propose 2, rows
    // 1, 2 propose 0, and an empty table proposes 0. This works only while the rows are sorted by
    // number.
    int proposal = 0;
    while (proposal < table_->rowCount() && cell_number(*table_, proposal, columns::number) <= proposal) ++proposal;
    int number = proposal;
    if (!incrementBox_->isChecked() && !askGroupNumber(proposal, number)) return;
    const int row = rowForNumber(number);
    // Checked before anything is inserted, so a refusal leaves the table as it was. With group 1
    // at 10000 and group 3 moved to 15000, a new group 2 would start at 20000 and is refused.
    if (!baseFitsBefore(row, number * numbers_per_group)) {
        QVX_QT_MessageBox::critical(this, windowTitle(),
                                    tr("The base number %1 of group %2 does not lie between the base numbers of the "
                                       "groups beside it. Change their base numbers first.")
                                        .arg(number * numbers_per_group)
                                        .arg(number),
                                    QString(), QString(), QString(), 0, -1);
        return;
    }
    insertGroupRow(row);
    setGroupRow(row, number);
    updateHighestNumbers();
}

// Here row is the insertion position, so the later neighbour is the row that stands there now and
// would move down. Both comparisons are strict, as two groups with the same base would leave one
// of them an empty range.
bool QVX_C_GroupDlg::baseFitsBefore(int row, int base) const {
    const bool above_before = row == 0 || cell_number(*table_, row - 1, columns::base) < base;
    const bool below_after = row == table_->rowCount() || base < cell_number(*table_, row, columns::base);
    return above_before && below_after;
}

// Asks until the number is free or the user cancels, starting each time from the same proposal.
// After a cancel, number may hold a rejected entry, so use it only when the result is true.
bool QVX_C_GroupDlg::askGroupNumber(int proposal, int& number) {
    for (;;) {
        QVX_C_GroupNbDlg ask(this);
        ask.input()->setText(QString::number(proposal));
        if (ask.exec() != QDialog::Accepted) return false;
        number = ask.input()->text().toInt();
        if (isGroupNumberFree(number)) return true;
        QVX_QT_MessageBox::critical(this, windowTitle(), tr("Groupnumber %1 already in use").arg(number), QString(),
                                    QString(), QString(), 0, -1);
    }
}

bool QVX_C_GroupDlg::isGroupNumberFree(int number) const {
    // Text that is no number reads as 0 and is turned down here as well.
    if (number < 1 || number > highest_group_number) return false;
    for (int row = 0; row < table_->rowCount(); ++row)
        if (table_->item(row, columns::number) && cell_number(*table_, row, columns::number) == number) return false;
    return true;
}

// Gives the position that keeps the rows ascending: with groups 1, 2, 5 the number 3 goes to row
// 2, and 7 goes to the end.
int QVX_C_GroupDlg::rowForNumber(int number) const {
    int row = 0;
    while (row < table_->rowCount() && cell_number(*table_, row, columns::number) < number) ++row;
    return row;
}

void QVX_C_GroupDlg::slotDelete() {
    const int row = table_->currentRow();
    // The current row is -1 when no cell is current.
    if (row < 0) return;
    table_->removeRow(row);
    // The group above takes over the freed range: with bases 10000, 20000 and 30000, deleting the
    // middle row raises the first highest number from 19999 to 29999.
    updateHighestNumbers();
}

// The enabled state set here is read back by slotOk and writeGroups as the chosen mode, so
// disabling the table box for another reason would change what OK writes.
void QVX_C_GroupDlg::onModeChanged(int mode) {
    if (tableBox_) tableBox_->setEnabled(mode == manual_mode);
    if (automaticBox_) automaticBox_->setEnabled(mode == automatic_mode);
}

// The dialog closes only after a successful write. On failure it stays open with the user's
// entries.
void QVX_C_GroupDlg::slotOk() {
    const bool manual = tableBox_->isEnabled();
    if (!manual && !(divisorInput_ && divisor_)) {
        accept();
        return;
    }
    // Writing replaces the whole key, so groups that were never read would be lost. This holds for
    // automatic mode too, which empties the key.
    if (!groupsRead_) {
        QVX_QT_MessageBox::critical(
            this, windowTitle(),
            tr("The groups could not be read from the database, so they are not written. Its groups are unchanged."),
            QString(), QString(), QString(), 0, -1);
        return;
    }
    if (!writeGroups()) {
        QVX_QT_MessageBox::critical(this, windowTitle(),
                                    tr("The groups could not be written to the database. Its groups are unchanged."),
                                    QString(), QString(), QString(), 0, -1);
        return;
    }
    // Set after the write so that a failed write does not report a new mode to the caller. 0
    // stands for manual ranges, matching the test in the constructor.
    if (divisor_) *divisor_ = manual ? 0 : divisorInput_->text().toInt();
    accept();
}

// Passes either all table rows or an empty list to a single replacement of the key. The result is
// kept in a variable because the call after it runs on failure as well.
bool QVX_C_GroupDlg::writeGroups() {
    qvx::q::Database* database = qvx::h::qdb::openDatabase(qdb_);
    if (!database) return false;
    std::vector<qvx::q::Record> records;
    if (tableBox_->isEnabled())
        for (const GroupRecord& record : tableRecords()) records.push_back(words_of(record));
    // Automatic ranges keep no records: the key is emptied.
    const bool written = qvx::h::qdb::replaceKey(*database, {group_key_high, 0}, records);
    qvx_qdb_free_ex(qdb_, group_key_high, 0);
    return written;
}

std::vector<GroupRecord> QVX_C_GroupDlg::tableRecords() const {
    std::vector<GroupRecord> records;
    for (int row = 0; row < table_->rowCount(); ++row) {
        // Zeroing the record sets its kind to 0, the value readGroupRecords filters for.
        GroupRecord record{};
        record.number = cell_number(*table_, row, columns::number);
        record.base_number = cell_number(*table_, row, columns::base);
        // The last group is open-ended and stored with 0, whatever its cell shows, which may be
        // "-" or an earlier number.
        record.highest_number = row + 1 < table_->rowCount() ? cell_number(*table_, row, columns::highest) : 0;
        const QTableWidgetItem* name = table_->item(row, columns::name);
        qvx_lib_qs2ps(name ? name->text() : QString(), record.title, title_characters / 4);
        records.push_back(record);
    }
    return records;
}

QVX_C_GroupNbDlg::QVX_C_GroupNbDlg(QWidget* parent) : QVX_QT_Dialog(parent, nullptr) {
    setWindowTitle(tr("New groupnumber"));
    auto* layout = new QVX_QT_VBoxLayout(this, nullptr);
    auto* row = new QVX_QT_HBoxLayout();
    row->addWidget(new QVX_QT_Label(tr("Number of new Group: "), this, "LB", Qt::WindowFlags()));
    StructLineEdit description;
    description.kind = 0;
    description.minVal = 1;
    // The largest number gives a base of 99990000, which still fits in an int.
    description.maxVal = 9999;
    description.val = 1;
    description.bitctrl = 0x20000;
    input_ = new QVX_H_LineEdit(this, &description, "LE", QString(), QString(), true);
    row->addWidget(input_);
    layout->addLayout(row);
    auto* buttons = new QVX_QT_Ok(this, QVX_QT_Ok::ok | QVX_QT_Ok::cancel, nullptr);
    layout->addWidget(buttons);
    connect(buttons->cmdOk(), &QPushButton::clicked, this, &QVX_C_GroupNbDlg::slotOk);
    connect(buttons->cmdCancel(), &QPushButton::clicked, this, &QDialog::reject);
}

QVX_C_GroupNbDlg::~QVX_C_GroupNbDlg() = default;

// Accepts without checking whether the number is taken; askGroupNumber does that, since it can see
// the table.
void QVX_C_GroupNbDlg::slotOk() { accept(); }

int qvx_h_group(int qdb, QWidget* parent) { return qvx_h_group(qdb, parent, nullptr); }

// Runs the dialog modally and returns 1 for OK and 0 for cancel. With a divisor, OK stores the
// entered factor in it, or 0 for manual ranges.
int qvx_h_group(int qdb, QWidget* parent, int* divisor) {
    QVX_C_GroupDlg dialog(qdb, parent, divisor);
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}
