/*
 * Lets a user choose, for a list of options, how much output each one gives, and turns the choices
 * into ECHO input lines and into a text to store. QVX_H_EchoTable shows one row per option; a
 * choice is the index of an entry in that option's valueTexts and valueWords. QVX_H_Echo places
 * three radio buttons with the table: the first leaves the choice to each row, the other two give
 * the same word to all rows and disable the table. Both texts follow the order of rows_, while
 * reading a stored text finds its rows by keyword.
 */
#include "qvx/h/echo_table.h"

#include "qvx/h/table_items.h"

#include <qvx/qt/blockers.h>
#include <qvx/qt/button_group.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/radio_button.h>
#include <qvx/qt/xml_string.h>

#include <QCoreApplication>
#include <QHeaderView>

namespace {

constexpr int description_id = 500;
constexpr int choice_id = 501;
// Data role under which a description cell carries its option's keyword: setVector writes it,
// rowOfKeyword compares it.
constexpr int keyword_role = 490;
// Negative on purpose of use: getDralix skips a negative index, so a row without a choice gives no
// line.
constexpr int no_choice = -99999;
constexpr int no_numeric_value = -15;

struct StandardChoice {
    const char* text;
    const char* german;
    const char* english;
};

// Indexed by the number of a DefaultOutputValue, so the order of the entries must follow that
// enum: value 2 gives "Full output" with VOLL and FULL. The texts are only marked for translation
// here; getValueString translates them when asked.
constexpr StandardChoice standard_choices[] = {
    {QT_TRANSLATE_NOOP("QVX_H_EchoTable", "No output"), "NEIN", "NO"},
    {QT_TRANSLATE_NOOP("QVX_H_EchoTable", "Normal output"), "JA", "YES"},
    {QT_TRANSLATE_NOOP("QVX_H_EchoTable", "Full output"), "VOLL", "FULL"},
    {QT_TRANSLATE_NOOP("QVX_H_EchoTable", "Extended output"), "EXTR", "EXTR"},
    {QT_TRANSLATE_NOOP("QVX_H_EchoTable", "Default output"), "", ""},
    {QT_TRANSLATE_NOOP("QVX_H_EchoTable", "Print table"), "JA", "YES"},
    {QT_TRANSLATE_NOOP("QVX_H_EchoTable", "Do not print table"), "NEIN", "NO"},
};

// Gives null for a number outside the table (below 0 or above 6), which both callers turn into an
// empty string.
const StandardChoice* standard_choice(int value) {
    return value >= 0 && value < static_cast<int>(std::size(standard_choices)) ? &standard_choices[value] : nullptr;
}

// Both arguments go into one arg call, so a percent sign and digit inside the keyword is not taken
// for the second placeholder.
QString echo_line(const QString& keyword, const QString& word) { return QString("ECHO %1 %2\n").arg(keyword, word); }

}  // namespace

QVX_H_EchoRowData::QVX_H_EchoRowData(const QString& description, const QString& keyword,
                                     const QStringList& valueTexts, const QStringList& valueWords, int defaultIndex)
    : description(description),
      keyword(keyword),
      valueTexts(valueTexts),
      valueWords(valueWords),
      defaultIndex(defaultIndex) {}

QString QVX_H_EchoRowData::getValueString(DefaultOutputValue value) {
    const StandardChoice* choice = standard_choice(value);
    return choice ? QCoreApplication::translate("QVX_H_EchoTable", choice->text) : QString();
}

// The extended and the default choice have the same word in every language.
QString QVX_H_EchoRowData::getValue(DefaultOutputValue value, int language) {
    const StandardChoice* choice = standard_choice(value);
    if (!choice) return QString();
    if (value == ExtendedOutput || value == DefaultOutput) return choice->german;
    // Language 0 selects the German word and 1 the English one; with another number these choices
    // have no word.
    if (language == 0) return choice->german;
    if (language == 1) return choice->english;
    return QString();
}

// Appends to both lists in one step, which keeps them parallel: the text at index i is what the
// user sees for the word at index i.
void QVX_H_EchoRowData::getDralixData(DefaultOutputValue value, int language, QStringList& valueTexts,
                                      QStringList& valueWords) {
    valueTexts.append(getValueString(value));
    valueWords.append(getValue(value, language));
}

/// The choice column's header: each row offers the choices of its own option.
class MyComboHeaderItem : public QVX_H_TwHeaderComboBoxItem {
  public:
    MyComboHeaderItem(const QString& text, const std::vector<QVX_H_EchoRowData>& rows)
        : QVX_H_TwHeaderComboBoxItem(choice_id, text, QString(), true, Qt::AlignLeft), rows_(rows) {}

    // The id of an entry is its position in valueTexts. The same number is later used as an index
    // into valueWords, so both lists of an option need the same order. A row outside the options
    // gets an empty list.
    std::list<ComboList> getComboEntries(int row) const override {
        std::list<ComboList> entries;
        if (row < 0 || row >= static_cast<int>(rows_.size())) return entries;
        const QStringList& texts = rows_[row].valueTexts;
        for (int id = 0; id < texts.size(); ++id) entries.push_back(ComboList{texts[id], id, no_choice});
        return entries;
    }

    // The header keeps its own copy of the options, so it has to be given new ones whenever the
    // table's change; setVector does this.
    void setRows(const std::vector<QVX_H_EchoRowData>& rows) { rows_ = rows; }

  private:
    std::vector<QVX_H_EchoRowData> rows_;
};

QVX_H_EchoTable::QVX_H_EchoTable(QWidget* parent, const char* name, const std::vector<QVX_H_EchoRowData>& rows)
    : QVX_H_TableWidget(0, 2, parent, name), rows_(rows), choices_(new MyComboHeaderItem(tr("Value"), rows)) {
    setHorizontalHeaderItem(0, new QVX_H_TwHeaderLineEditItem(
                                   description_id, QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(no_numeric_value),
                                   tr("Description"), QString(), true, false, Qt::AlignLeft));
    // The table owns the header from here on. choices_ remains a plain pointer to it, through
    // which setVector replaces the options.
    setHorizontalHeaderItem(1, choices_);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Each row is one of the options, which the input text and the stored text take in their order: a row
    // the user added or deleted would give its choice to another option's keyword.
    setContextmenueEnabled_new_del(false);
    setVector(rows);
}

QVX_H_EchoTable::~QVX_H_EchoTable() = default;

// The rows also become the options that the input text, the stored text and the choices are made from, so
// that these never describe rows that are no longer shown.
void QVX_H_EchoTable::setVector(const std::vector<QVX_H_EchoRowData>& rows) {
    const QVX_QT_SignalBlocker quiet(this);
    rows_ = rows;
    // Done before the rows are added, so that a request for the combo entries of a new row already
    // sees the new options.
    choices_->setRows(rows);
    setRowCount(0);
    for (const QVX_H_EchoRowData& datum : rows) {
        slot_addNewRow();
        const int row = rowCount() - 1;
        if (auto* description = dynamic_cast<QVX_H_TwSimpleLineEditItem*>(item(row, 0))) {
            description->setText(datum.description);
            description->setData(keyword_role, datum.keyword);
        }
        // The row starts as a copy of the one before: a default it does not offer must not leave it the other
        // option's choice, so it is left without one.
        if (auto* choice = dynamic_cast<QVX_H_TwSimpleComboBoxItem*>(item(row, 1));
            choice && !choice->setCurrentId(datum.defaultIndex))
            choice->setCurrentId(no_choice);
    }
    resizeColumnsToContents();
}

// Gives no_choice too when the row has no combo box cell, so callers need no separate test for a
// missing cell.
int QVX_H_EchoTable::chosenId(int row) const {
    const auto* choice = dynamic_cast<const QVX_H_TwSimpleComboBoxItem*>(item(row, 1));
    return choice ? choice->getCurrentId() : no_choice;
}

// With allSame, each option gets the given word and the choices in the table are ignored.
// Otherwise the word is ignored and each row's own choice counts: index 1 in the words NEIN, JA
// gives "ECHO <keyword> JA".
QString QVX_H_EchoTable::getDralix(bool allSame, const QString& word) const {
    QString lines;
    for (int row = 0; row < static_cast<int>(rows_.size()); ++row) {
        const QVX_H_EchoRowData& datum = rows_[row];
        if (allSame) {
            lines += echo_line(datum.keyword, word);
            continue;
        }
        const int chosen = chosenId(row);
        // An option is left out if it has no choice, if its choice lies beyond its words, or if
        // the word is empty, as it is for "Default output".
        if (chosen < 0 || chosen >= datum.valueWords.size() || datum.valueWords[chosen].isEmpty()) continue;
        lines += echo_line(datum.keyword, datum.valueWords[chosen]);
    }
    return lines;
}

// Writes "keyword|index;" for each option, for example "A|1;B|-99999;" when B has no choice.
// Options without a choice are written as well, so an entry's position equals its row, which
// readXMLstring uses as the start of its search.
QString QVX_H_EchoTable::writeXMLstring() {
    QString text;
    for (int row = 0; row < static_cast<int>(rows_.size()); ++row)
        text += QString("%1|%2;").arg(rows_[row].keyword).arg(chosenId(row));
    return text;
}

// Searches from the given row to the end and then the rows before it: with 4 rows and from 2 the
// order is 2, 3, 0, 1. Starting at the entry's own position lets options that share a keyword each
// find their own row. A start beyond the last row still searches all rows; -1 means not found.
int QVX_H_EchoTable::rowOfKeyword(const QString& keyword, int from) const {
    const auto matches = [&](int row) {
        const QTableWidgetItem* description = item(row, 0);
        return description && description->data(keyword_role).toString() == keyword;
    };
    for (int row = std::max(from, 0); row < rowCount(); ++row)
        if (matches(row)) return row;
    for (int row = 0; row < std::min(from, rowCount()); ++row)
        if (matches(row)) return row;
    return -1;
}

// Each entry is searched from its own position on and then from the first row, so that a removed option
// does not take the choices after it along.
void QVX_H_EchoTable::readXMLstring(const QString& text) {
    if (text.isEmpty()) return;
    const QVX_QT_SignalBlocker quiet(this);
    const QStringList entries = text.split(';', Qt::SkipEmptyParts);
    for (int i = 0; i < entries.size(); ++i) {
        const QStringList pieces = entries[i].split('|');
        // An entry that is not exactly a keyword and a choice ends the reading; the choices set by
        // the entries before it stay.
        if (pieces.size() != 2) return;
        const int row = rowOfKeyword(pieces[0], i);
        // A keyword the table no longer has is passed over, and the entries after it are still
        // read.
        if (row < 0) continue;
        bool isNumber = false;
        const int id = pieces[1].toInt(&isNumber);
        // A damaged choice leaves the row's choice as it was.
        if (auto* choice = dynamic_cast<QVX_H_TwSimpleComboBoxItem*>(item(row, 1)); choice && isNumber)
            choice->setCurrentId(id);
    }
}

// The position of a button in types becomes its id, and getOutputType casts that id to OutputType,
// so the order here must match the enum. Without a layout from the caller, a new one is set up on
// the parent.
QVX_H_Echo::QVX_H_Echo(QWidget* parent, const std::vector<QVX_H_EchoRowData>& rows, QVX_QT_VBoxLayout* layout)
    : QObject(parent), buttons_(new QVX_QT4_ButtonGroup(parent, "buttonGroup")) {
    const struct {
        const char* text;
        const char* name;
    } types[] = {{QT_TR_NOOP("Manually controlled"), "rbManually"},
                 {QT_TR_NOOP("No text output"), "rbNo"},
                 {QT_TR_NOOP("Full text output"), "rbFull"}};
    auto* row = new QVX_QT_HBoxLayout();
    for (int id = 0; id < 3; ++id) {
        auto* button = new QVX_QT_RadioButton(tr(types[id].text), parent, types[id].name);
        buttons_->addButton(button, id);
        row->addWidget(button);
    }
    row->addStretch(0);
    connect(buttons_, &QButtonGroup::idClicked, this, &QVX_H_Echo::slot_radioButtonClicked);
    table_ = new QVX_H_EchoTable(parent, "TableOutput", rows);
    if (!layout) layout = new QVX_QT_VBoxLayout(parent, nullptr);
    layout->addLayout(row);
    layout->addWidget(table_);
    // Has to follow the creation of table_, because it also switches the table on or off.
    setEchoType(Manually);
}

QVX_H_Echo::~QVX_H_Echo() = default;

// Language 0 gives the German word, any other number the English one. Only the first type reads
// the rows' choices; they are kept while another type is selected and count again after switching
// back.
QString QVX_H_Echo::getDralix(int language) const {
    const bool german = language == 0;
    switch (getOutputType()) {
    case Manually:
        return table_->getDralix(false, QString(""));
    case NoOutput:
        return table_->getDralix(true, german ? "NEIN" : "NO");
    case FullOutput:
        return table_->getDralix(true, german ? "VOLL" : "FULL");
    }
    return QString();
}

QVX_H_EchoTable* QVX_H_Echo::getEchoTable() const { return table_; }

// A button group reports -1 when no button is checked; getDralix then matches no case and returns
// an empty string.
QVX_H_Echo::OutputType QVX_H_Echo::getOutputType() const { return static_cast<OutputType>(buttons_->checkedId()); }

// Calls the slot itself, because idClicked is sent for a click by the user and not for a button
// checked by the program.
void QVX_H_Echo::setEchoType(OutputType type) {
    buttons_->setChecked(type);
    slot_radioButtonClicked(type);
}

void QVX_H_Echo::slot_radioButtonClicked(int id) { table_->setEnabled(id == Manually); }

// The table's choices are stored whatever the selected type is, so they are not lost when the type
// is one that ignores them.
QString QVX_H_Echo::writeXMLstring() const {
    return qvx_qt_writeXMLpart(table_->writeXMLstring(), "table_data") +
           qvx_qt_writeXMLpart(QString::number(buttons_->checkedId()), "radio_id");
}

void QVX_H_Echo::readXMLstring(const QString& text) {
    table_->readXMLstring(qvx_qt_readXMLpart(text, 0, "table_data"));
    bool isNumber = false;
    const int id = qvx_qt_readXMLpart(text, 0, "radio_id").toInt(&isNumber);
    // A missing, damaged or unknown id, such as 7, keeps the present type; the choices read above
    // remain set.
    if (!isNumber || !buttons_->button(id)) return;
    buttons_->setChecked(id);
    table_->setEnabled(id == Manually);
}
