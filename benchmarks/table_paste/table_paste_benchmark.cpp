// Pasting 10,000 lines of five numbers at one cell of a one-row table, whose row handler appends the rows,
// beside appending the same rows and writing the same numbers with setData. What the paste adds (splitting,
// the column validators, the value lists) must stay within three times the writing itself.

#include <qvx/bench/side_by_side.h>
#include <qvx/editors/item_data.h>
#include <qvx/editors/numeric_validators.h>
#include <qvx/editors/table_view_base.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLocale>
#include <QStandardItemModel>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int lines = 10'000;
constexpr int columns = 5;
constexpr int rounds = 5;

using Values = std::deque<boost::optional<boost::any>>;

// Multiples of 0.25 are exact in binary and fit three decimals, so the pasted text and the values
// written directly stand for the same numbers: the last line starts at 9999 * 0.25 = 2499.75.
double number(int line, int column) {
    return line * 0.25 + column;
}

QString pasted_text() {
    QString text;
    for (int line = 0; line < lines; ++line) {
        for (int column = 0; column < columns; ++column) {
            text += QString::number(number(line, column), 'f', 3);
            text += QLatin1Char(column + 1 < columns ? '\t' : '\n');
        }
    }
    return text;
}

std::shared_ptr<qvx::qt::IValidator> column_validator(int) {
    return std::make_shared<qvx::qt::DoubleEditValidator>(3, -1e9, 1e9, true);
}

// The row is inserted first because setData needs a valid index. An empty optional leaves its cell
// unset.
void append_row(QStandardItemModel& model, const Values& values) {
    const int row = model.rowCount();
    model.insertRow(row);
    for (std::size_t column = 0; column < values.size(); ++column) {
        if (values[column]) {
            model.setData(model.index(row, static_cast<int>(column)), qvx::qt::edit_data(*values[column]),
                          qvx::qt::EditRole);
        }
    }
}

// A one-row table and its view, as both sides start.
struct Table {
    // Declared before the view, which holds its address, so the model is destroyed after it.
    QStandardItemModel model{1, columns};
    qvx::qt::detail::CppDbTableViewBase view{&model, &column_validator, nullptr};
    Table() { view.setModel(&model); }
};

void paste() {
    Table table;
    table.view.setCreateNewRowHandler([&table](int, const Values& values) { append_row(table.model, values); });
    table.view.selectionModel()->select(table.model.index(0, 0), QItemSelectionModel::ClearAndSelect);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    // sendEvent returns only once the key press is handled, so the event can live on the stack and
    // the row count can be checked right after.
    QApplication::sendEvent(&table.view, &press);
    // The row already there takes the first line and the handler appends the other 9,999.
    if (table.model.rowCount() != lines) {
        qvx::bench::fail("table paste: " + std::to_string(table.model.rowCount()) + " rows pasted");
    }
}

// Needs at least one line, with every value of the first set, since those are dereferenced
// unchecked.
void write(const std::vector<Values>& parsed) {
    Table table;
    for (int column = 0; column < columns; ++column) {
        table.model.setData(table.model.index(0, column), qvx::qt::edit_data(*parsed[0][column]), qvx::qt::EditRole);
    }
    for (std::size_t line = 1; line < parsed.size(); ++line) {
        append_row(table.model, parsed[line]);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform while the application is constructed, so this has to come before.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    QLocale::setDefault(QLocale::c());
    QApplication::clipboard()->setText(pasted_text());
    // Built before the comparison, so that making the values doesn't count towards the writing
    // time.
    std::vector<Values> parsed(lines, Values(columns));
    for (int line = 0; line < lines; ++line) {
        for (int column = 0; column < columns; ++column) {
            parsed[line][column] = boost::any(number(line, column));
        }
    }
    const auto comparison = qvx::bench::compare(
        "table paste of 10,000 x 5 at one cell vs the same rows written with setData", paste,
        [&parsed] { write(parsed); }, rounds);
    return qvx::bench::report(comparison, {3.0}) ? 0 : 1;
}
