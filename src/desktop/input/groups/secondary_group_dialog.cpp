/*
 * Lists the secondary groups of a database as rows with a check box and gives back the numbers of
 * those ticked. The table's constructor walks the database keys, reads a record for each group
 * that is not excluded and adds a row through addGroup; getChecked later reads the check cells.
 * The dialog puts this table above its buttons and passes getChecked on. The list is read once, at
 * construction, so later changes in the database do not show.
 */
#include "qvx/h/secondary_group_dialog.h"

#include "qvx/h/group_records.h"
#include "qvx/h/qdb_doc.h"
#include "qvx/h/table_items.h"

#include <qvx/q/c_api.h>
#include <qvx/q/qt_text.h>
#include <qvx/qt/blockers.h>
#include <qvx/qt/button_row.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/message_box.h>

#include <QHeaderView>
#include <QPushButton>
#include <algorithm>

using namespace qvx::h::groups;

namespace {

constexpr int number_role = Qt::UserRole + 15;
constexpr int ok_and_cancel = 3;
/// The size of a first opening, before a size was stored.
constexpr int default_width = 360;
constexpr int default_height = 320;
constexpr int first_key = -3;
constexpr int next_key = 1;
constexpr int read_failed_above = 1;
constexpr int read_failed = 4;      // read answers from this one on are failures, not a key without records
constexpr int no_further_key = 4;   // a step past the last key; other answers but 0 are failures
/// From this number on a group number holds four characters, which are its name.
constexpr std::uint32_t four_characters_above = 0x2020201F;
constexpr int name_words = sizeof(SecondaryGroupRecord::name) / 4;

bool contains(const std::vector<int>& numbers, int number) {
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

QString id_text(int number) {
    // A negative number turned unsigned lies above the limit (-1 becomes 0xFFFFFFFF), so it needs
    // its own test to be shown as digits.
    if (static_cast<std::uint32_t>(number) <= four_characters_above || number < 0) return QString::number(number);
    QString text;
    qvx_lib_ps2qs(&number, &text, 1);
    return text.trimmed();
}

}  // namespace

QVX_H_SecondaryGroupTable::QVX_H_SecondaryGroupTable(QVX_H_QDBDoc* document, const std::vector<int>& checked,
                                                     const std::vector<int>& excluded, QWidget* parent)
    : QVX_H_TableWidget(0, 3, parent, "table sek group") {
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The user only ticks groups: an id or name typed in would stand beside a group it does not name, and new or
    // deleted rows would offer a group twice or not at all.
    setReadOnly(true);
    setHorizontalHeaderItem(0, new QVX_H_TwHeaderCheckItem(0, QString(), QString(), true, Qt::AlignLeft));
    setHorizontalHeaderItem(1, new QVX_H_TwHeaderItem(1, tr("ID"), QString(), true, Qt::AlignLeft));
    setHorizontalHeaderItem(2, new QVX_H_TwHeaderItem(2, tr("Name"), QString(), true, Qt::AlignLeft));
    const QVX_QT_SignalBlocker quiet(this);
    const int index = document ? document->index() : 0;
    // Without a document, or with index 0, the table stays empty and no warning is shown.
    if (index == 0) return;
    bool whole = true;
    int high = secondary_group_key_high, low = 0;
    int step = qvx_qdb_kenq_ex(index, &high, &low, first_key);
    // Each step writes the next key into high and low. A change of high ends the walk without a
    // failure, as the keys of the secondary groups are then passed.
    for (; step == 0 && high == secondary_group_key_high; step = qvx_qdb_kenq_ex(index, &high, &low, next_key)) {
        const int number = low;
        // Exclusion goes before the tick: a number in both lists gets no row, so getChecked does
        // not return it.
        if (contains(excluded, number)) continue;
        SecondaryGroupRecord record{};
        int length = sizeof(record);
        const int answer = qvx_qdb_get(index, high, number, &record, &length, 0);
        qvx_qdb_free_ex(index, high, number);
        // Answers up to 1 give a row, 2 and 3 are passed over in silence, and from 4 on the group
        // is left out and the warning is due. The walk goes on after a failed read, so one
        // unreadable record does not hide the groups behind it.
        whole = whole && answer < read_failed;
        if (answer > read_failed_above) continue;
        QString name;
        qvx_lib_ps2qs(record.name, &name, name_words);
        addGroup(number, name, contains(checked, number));
    }
    if (!whole || (step != 0 && step != no_further_key))
        QVX_QT_MessageBox::warning(this, tr("Warning"),
                                   tr("The secondary groups could not all be read from the database; only those "
                                      "read before the failure are listed."),
                                   QMessageBox::Ok);
}

QVX_H_SecondaryGroupTable::~QVX_H_SecondaryGroupTable() = default;

void QVX_H_SecondaryGroupTable::addGroup(int number, const QString& name, bool ticked) {
    addNewRow(true);
    const int row = rowCount() - 1;
    createEmptyItems(row);
    QTableWidgetItem* check = item(row, 0);
    if (ticked) check->setCheckState(Qt::Checked);
    // getChecked takes the number from here, because the text in the ID column may be characters
    // instead of digits.
    check->setData(number_role, number);
    item(row, 1)->setText(id_text(number));
    item(row, 2)->setText(name);
}

bool QVX_H_SecondaryGroupTable::copiesPointAsDecimal(const QTableWidgetItem&) const { return false; }

// The numbers come in row order. One that was given as checked but has no record in the database
// got no row and is not among them.
void QVX_H_SecondaryGroupTable::getChecked(std::vector<int>& checked) const {
    checked.clear();
    for (int row = 0; row < rowCount(); ++row)
        if (const QTableWidgetItem* check = item(row, 0); check && check->checkState() == Qt::Checked)
            checked.push_back(check->data(number_role).toInt());
}

QVX_H_SecondaryGroupDialog::QVX_H_SecondaryGroupDialog(QVX_H_QDBDoc* document, const std::vector<int>& checked,
                                                       const std::vector<int>& excluded, QWidget* parent)
    : QVX_QT_Dialog(parent, "Dialog sek group") {
    setWindowTitle(tr("Secondary group selection"));
    restoreGeometry(default_width, default_height);
    auto* layout = new QVX_QT_VBoxLayout(this, nullptr);
    table_ = new QVX_H_SecondaryGroupTable(document, checked, excluded, this);
    layout->addWidget(table_);
    auto* buttons = new QVX_QT_Ok(this, ok_and_cancel, nullptr);
    layout->addWidget(buttons);
    connect(buttons->cmdOk(), &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons->cmdCancel(), &QPushButton::clicked, this, &QDialog::reject);
}

QVX_H_SecondaryGroupDialog::~QVX_H_SecondaryGroupDialog() = default;

// Gives the ticks whichever button closed the dialog, so the caller has to look at the dialog's
// result as well.
void QVX_H_SecondaryGroupDialog::getChecked(std::vector<int>& checked) const { table_->getChecked(checked); }
