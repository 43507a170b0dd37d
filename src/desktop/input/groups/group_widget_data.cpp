/*
 * Builds the group table and the "Elements" panel from a map of groups and reads the user's ticks
 * back into such a map. initKnownTypes and addAdditionalTypes give each kind a column in
 * kindTable; fillTable then makes the rows and check cells, and createElementsPanel turns the
 * entry -1 into check boxes. getCurrentData reads the cells and boxes, so the member data does not
 * follow the user's ticks. createTable has to run before the filling steps, which use its table
 * and layout.
 */
#include "group_widget_data.h"

#include <qvx/q/c_api.h>
#include <qvx/qt/blockers.h>
#include <qvx/qt/button_group.h>
#include <qvx/qt/check_box.h>
#include <qvx/qt/group_box.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/table_widget_item.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <algorithm>
#include <array>

namespace {

// Has to equal the context in the QT_TRANSLATE_NOOP marks below; otherwise translate finds no
// entry and returns the source text.
constexpr const char* kind_context = "QVX_H_GroupWidgetData";
constexpr int element_entry = -1;
constexpr int title_columns = 2;
/// From this number on a group's ID shows the four characters of its number's word.
constexpr int four_character_ids_from = 10000;

struct BuiltInKind {
    int kind;
    int column;
    const char* shortName;
    const char* longName;
    const char* disambiguation;
};

// The columns run from 2 to 13 without a gap. fillTable makes 2 + 12 = 14 columns from the number
// of kinds, so a gap would push the last kind past the end.
constexpr std::array<BuiltInKind, 12> built_in_kinds{{
    {100, 2, QT_TRANSLATE_NOOP("QVX_H_GroupWidgetData", "Beam"), QT_TRANSLATE_NOOP("QVX_H_GroupWidgetData", "Beam"),
     nullptr},
    {200, 3, QT_TRANSLATE_NOOP("QVX_H_GroupWidgetData", "Quad"), QT_TRANSLATE_NOOP("QVX_H_GroupWidgetData", "Quad"),
     nullptr},
    {150, 4, QT_TRANSLATE_NOOP("QVX_H_GroupWidgetData", "Trus"),
     QT_TRANSLATE_NOOP("QVX_H_GroupWidgetData", "Trussing"), nullptr},
    {160, 5, QT_TRANSLATE_NOOP("QVX_H_GroupWidgetData", "Cabl"), QT_TRANSLATE_NOOP("QVX_H_GroupWidgetData", "Cable"),
     nullptr},
    {170, 6, QT_TRANSLATE_NOOP("QVX_H_GroupWidgetData", "Spri"), QT_TRANSLATE_NOOP("QVX_H_GroupWidgetData", "Spring"),
     nullptr},
    {180, 7, QT_TRANSLATE_NOOP("QVX_H_GroupWidgetData", "Boun"),
     QT_TRANSLATE_NOOP("QVX_H_GroupWidgetData", "Boundary"), nullptr},
    {21, 8, QT_TRANSLATE_NOOP("QVX_H_GroupWidgetData", "Cons"),
     QT_TRANSLATE_NOOP("QVX_H_GroupWidgetData", "Constraint"), nullptr},
    {300, 9, QT_TRANSLATE_NOOP("QVX_H_GroupWidgetData", "Bric"),
     QT_TRANSLATE_NOOP("QVX_H_GroupWidgetData", "Volume elements"), nullptr},
    {140, 10, QT_TRANSLATE_NOOP("QVX_H_GroupWidgetData", "EXB"),
     QT_TRANSLATE_NOOP("QVX_H_GroupWidgetData", "External beam"), nullptr},
    {20, 11, QT_TRANSLATE_NOOP("QVX_H_GroupWidgetData", "Node"), QT_TRANSLATE_NOOP("QVX_H_GroupWidgetData", "Node"),
     nullptr},
    {172, 12, QT_TRANSLATE_NOOP("QVX_H_GroupWidgetData", "Mass"),
     QT_TRANSLATE_NOOP("QVX_H_GroupWidgetData", "Masses"), nullptr},
    {190, 13, QT_TRANSLATE_NOOP("QVX_H_GroupWidgetData", "Pipe"),
     QT_TRANSLATE_NOOP("QVX_H_GroupWidgetData", "Pipe elements"), "Rohrelemente"},
}};

/// The order in which the kinds' numbers are known.
constexpr std::array<int, 12> known_kind_order{20, 21, 100, 140, 150, 160, 170, 180, 200, 300, 172, 190};

QString translated(const char* text, const char* disambiguation = nullptr) {
    return QCoreApplication::translate(kind_context, text, disambiguation);
}

QTableWidgetItem* header_item(const QString& text, const QString& toolTip, Qt::Alignment alignment) {
    auto* header = new QTableWidgetItem(text);
    header->setToolTip(toolTip);
    header->setTextAlignment(static_cast<int>(alignment));
    return header;
}

QString id_text(int number) {
    if (number < four_character_ids_from) return QString::number(number);
    char characters[4];
    qvx_q_word_to_text(&number, characters, 4);
    // The array need not hold a closing zero, so the length is searched for: a zero in the third
    // place gives 2, none gives 4.
    const auto length = std::find(characters, characters + 4, '\0') - characters;
    return QString::fromLatin1(characters, static_cast<int>(length));
}

}  // namespace

QVX_H_GroupWidgetData::QVX_H_GroupWidgetData(QVX_H_GroupWidget* owner, int qdb, bool withSecondaryGroups,
                                             bool editable)
    : QObject(owner), owner(owner), qdb(qdb), editable(editable), secondaryGroups(withSecondaryGroups) {}

void QVX_H_GroupWidgetData::createTable() {
    table = new GroupWdgTable(owner, "TABLE_GROUPS", 0, title_columns);
    // Has to be set before the cells are made: fillRow copies checkFlags into them and isCheckCell
    // compares with it, so ticks that cannot be clicked are still read back.
    if (!editable) table->checkFlags &= ~Qt::ItemIsUserCheckable;
    setTitleHeaders();
    outerLayout = new QVX_QT_HBoxLayout(owner, 0, -1, nullptr);
    outerLayout->addWidget(table);
    connect(table, &GroupWdgTable::signal_dataChanged, this, &QVX_H_GroupWidgetData::signal_dataChanged);
}

void QVX_H_GroupWidgetData::setTitleHeaders() {
    table->setHorizontalHeaderItem(0, header_item(tr("ID"), QString(), Qt::AlignLeft));
    table->setHorizontalHeaderItem(1, header_item(tr("Title"), QString(), Qt::AlignLeft));
}

// Added kinds are gone until addAdditionalTypes runs again. A number in knownKinds must also stand
// in kindTable, because fillRow and createElementsPanel look it up with [], which would insert an
// empty entry.
void QVX_H_GroupWidgetData::initKnownTypes() {
    kindTable.clear();
    knownKinds.clear();
    for (const BuiltInKind& kind : built_in_kinds)
        kindTable[kind.kind] = Kind(kind.column, translated(kind.shortName),
                                    translated(kind.longName, kind.disambiguation));
    for (const int kind : known_kind_order) knownKinds.append(QString::number(kind));
}

void QVX_H_GroupWidgetData::addAdditionalTypes() {
    int column = 1;
    for (const auto& [kind, entry] : kindTable) column = std::max(column, entry.type);
    for (const Kind& added : additionalKinds) {
        const QString number = QString::number(added.type);
        if (knownKinds.contains(number)) continue;
        // The type of an added kind is its number, but the type of an entry in kindTable is its
        // column. After the built-in kinds the first new one gets column 14; a number already
        // known uses up no column.
        kindTable[added.type] = Kind(++column, added.shortName, added.longName);
        knownKinds.append(number);
    }
}

void QVX_H_GroupWidgetData::fillTable() {
    const QVX_QT_UpdateBlocker still(table);
    // Each new cell would otherwise raise itemChanged, and slot_itemChanged would clear the
    // selection and report check cells as changed by the user.
    const QVX_QT_SignalBlocker quiet(table);
    table->clear();
    table->setRowCount(static_cast<int>(data.size()));
    table->setColumnCount(title_columns + static_cast<int>(kindTable.size()));
    setTitleHeaders();
    for (const auto& [kind, entry] : kindTable)
        if (entry.type < table->columnCount())
            table->setHorizontalHeaderItem(entry.type,
                                           header_item(entry.shortName, entry.longName, Qt::AlignCenter));
    // A refill shows a kind column only while the data holds the kind.
    usedColumns.clear();
    int row = -1;
    for (const auto& [number, group] : data) {
        if (number == element_entry) {
            // This entry was counted in data.size() but gets no row: entries -1, 1 and 2 give
            // three rows, then two. row stays put, so no gap arises.
            table->setRowCount(table->rowCount() - 1);
            continue;
        }
        fillRow(number, group, ++row);
    }
    showColumns();
    table->resizeColumnsToContents();
}

void QVX_H_GroupWidgetData::showColumns() {
    for (int column = 0; column < table->columnCount(); ++column)
        table->setColumnHidden(column, column >= title_columns && !(showKindColumns && usedColumns.contains(column)));
}

void QVX_H_GroupWidgetData::fillRow(int number, const QVX_H_GroupData& group, int row) {
    // Without a header item Qt would show the row's number here, beside the group's ID.
    table->setVerticalHeaderItem(row, new QTableWidgetItem());
    const QString title = group.title.isEmpty() ? tr("Group") : group.title;
    auto* id = new QVX_QT_TableWidgetItem(id_text(number));
    id->setData(group_number_role, number);
    // Keeps an empty title empty for getCurrentData, although the title cell shows "Group" in its
    // place.
    id->setData(group_title_role, group.title);
    table->setItem(row, 0, id);
    table->setItem(row, 1, new QVX_QT_TableWidgetItem(title));
    // A kind that is off still gets a cell, unchecked; a kind the group lacks gets none. A kind
    // that is not known is passed over and so is absent from getCurrentData too.
    for (const auto& [kind, on] : group.types) {
        if (!knownKinds.contains(QString::number(kind))) continue;
        const int column = kindTable[kind].type;
        if (row < table->rowCount() && column < table->columnCount()) {
            auto* check = new QVX_QT_TableWidgetItem(QString());
            check->setFlags(static_cast<Qt::ItemFlags>(table->checkFlags));
            check->setCheckState(on ? Qt::Checked : Qt::Unchecked);
            table->setItem(row, column, check);
        }
        usedColumns.insert(column);
    }
}

void QVX_H_GroupWidgetData::createElementsPanel() {
    // The check boxes are children of the box and go with it. The pointers are cleared because the
    // method may return before new objects are made.
    delete elementBox;
    delete elementGroup;
    elementBox = nullptr;
    elementGroup = nullptr;
    elementLayout = nullptr;
    // This adds an empty entry when the data has none; a later fillTable counts it too and takes
    // its row away again.
    const QVX_H_GroupData& entry = data[element_entry];
    if (entry.types.empty()) return;
    elementBox = new QVX_QT_GroupBox(tr("Elements"), owner, nullptr);
    elementGroup = new QVX_QT4_ButtonGroup(owner, "ELEMENTS");
    connect(elementGroup, &QButtonGroup::idClicked, this, &QVX_H_GroupWidgetData::signal_dataChanged);
    elementLayout = new QVX_QT_VBoxLayout(elementBox, nullptr);
    outerLayout->addWidget(elementBox);
    int id = 0;
    for (const auto& [kind, on] : entry.types) {
        const QString number = QString::number(kind);
        if (!knownKinds.contains(number)) continue;
        const Kind& names = kindTable[kind];
        // The kind travels in the object name, from which collectPanel reads it; the button id is
        // just a running number.
        auto* box = new QVX_QT_CheckBox(names.shortName, elementBox, number.toLatin1().constData(), on);
        box->setToolTip(names.longName);
        elementLayout->addWidget(box);
        elementGroup->addButton(box, id++);
    }
    elementLayout->addStretch();
    elementGroup->setEnabled(editable);
}

void QVX_H_GroupWidgetData::getCurrentData(QVX_H_GroupDataInformation& out) const {
    out.clear();
    if (table->columnCount() > title_columns) {
        for (int row = 0; row < table->rowCount(); ++row) {
            const QTableWidgetItem* id = table->item(row, 0);
            const int number = id ? id->data(group_number_role).toInt() : -1;
            // Makes the entry even when no check cell follows, so a group without known kinds is
            // kept.
            QVX_H_GroupData& group = out[number];
            group.title = id ? id->data(group_title_role).toString() : QString();
            for (int column = title_columns; column < table->columnCount(); ++column)
                if (const QTableWidgetItem* check = table->item(row, column); table->isCheckCell(check))
                    group.addType(getTypeOfCol(column), check->checkState() != Qt::Unchecked);
        }
    }
    collectPanel(out);
}

void QVX_H_GroupWidgetData::collectPanel(QVX_H_GroupDataInformation& out) const {
    const auto entry = data.find(element_entry);
    if (entry == data.end() || entry->second.types.empty() || elementGroup == nullptr) return;
    QVX_H_GroupData& panel = out[element_entry];
    for (QAbstractButton* box : elementGroup->buttons()) panel.addType(box->objectName().toInt(), box->isChecked());
}

// Kind 200 gives 3; an unknown kind gives 0, which is the ID column and so belongs to no kind.
int QVX_H_GroupWidgetData::getColNumForType(int kind) const {
    const auto found = kindTable.find(kind);
    return found == kindTable.end() ? 0 : found->second.type;
}

// The search backwards is clear because no two kinds share a column; the ID and title columns give
// -1.
int QVX_H_GroupWidgetData::getTypeOfCol(int column) const {
    for (const auto& [kind, entry] : kindTable)
        if (entry.type == column) return kind;
    return -1;
}
