/*
 * Carries each call on a generic database or table object through one guard, `forwarded` or
 * `answer`, to the server object obtained in the constructor. A missing object or a thrown
 * exception becomes a fixed result there: -5001 by default, -1 or 0 for some counts and column
 * numbers, an empty text for a table name. Pointers for results are checked for null before the
 * guard and written after the server has answered, so a failure leaves the caller's variable as it
 * was. The cell reads share `read_cell`, where the caller's type picks the `take` overload. The
 * constructors stand outside the guard and let errors through.
 */
#include <qvx/project/m_com.h>
#include <qvx/project/server/interfaces.h>

#include "guarded_call.h"
#include "value_conversion.h"

#include <limits>

using namespace qvx::project::server;
using qvx::project::answer;

namespace {

// Does not answer null, so both constructors can call through the result at once. What
// create_server throws passes on unchanged.
std::shared_ptr<EntryInterface> entry_of_new_server() {
    std::shared_ptr<EntryInterface> entry = create_server();
    if (!entry) {
        throw ServerError(no_interface, QStringLiteral("The server object offers no entry."));
    }
    return entry;
}

// The server's answer, or -5001 when there is no object or anything fails.
template <typename Object, typename Call>
int forwarded(const std::shared_ptr<Object>& object, Call call, int failure = qvx_m_failed) {
    // The int `failure` fixes the result type of `answer`, so what `call` gives is converted to
    // int inside the guard.
    return answer(object, failure, call);
}

// A cell taken as the type the caller asked for; throws when it cannot be.
void take(const Cell& cell, int& value) { value = qvx::project::to_int(cell); }
// Uses the same conversion as the int overload, so a long can be read from exactly the cells an
// int can.
void take(const Cell& cell, long& value) { value = qvx::project::to_int(cell); }
void take(const Cell& cell, double& value) { value = qvx::project::to_double(cell); }
void take(const Cell& cell, QString& value) { value = qvx::project::to_text(cell); }
// The day number is read as a real, and the second member is set to true whatever the cell held.
void take(const Cell& cell, QVX_DateTime& value) { value = QVX_DateTime{qvx::project::to_double(cell), true}; }

}  // namespace

// The entry is a temporary that is let go after this line; the object keeps the database object
// alone.
QVX_C_M_ProjectCOMDB::QVX_C_M_ProjectCOMDB() : database_(entry_of_new_server()->mDatabase()) {}

int QVX_C_M_ProjectCOMDB::openDb(const QString& name, int mode) {
    return forwarded(database_, [&](MDatabaseInterface& database) { return database.openDb(name, mode); });
}

int QVX_C_M_ProjectCOMDB::createDb(const QString& name) {
    return forwarded(database_, [&](MDatabaseInterface& database) { return database.createDb(name); });
}

int QVX_C_M_ProjectCOMDB::getNumberOfTables() {
    // A failure is -1 because 0 is a real answer: a file without tables.
    return forwarded(database_, [](MDatabaseInterface& database) { return database.getNumberOfTables(); }, -1);
}

QString QVX_C_M_ProjectCOMDB::getNameOfTable(int index) {
    // Calls `answer` directly, since `forwarded` gives an int and this result is a text.
    return answer(database_, QString(), [&](MDatabaseInterface& database) { return database.getNameOfTable(index); });
}

int QVX_C_M_ProjectCOMDB::deleteTable(const QString& name) {
    return forwarded(database_, [&](MDatabaseInterface& database) { return database.deleteTable(name); });
}

QVX_C_M_TableCOMDB::QVX_C_M_TableCOMDB() : table_(entry_of_new_server()->mTable()) {}

// The last argument does not reach the server: 0 and 1 open the table in the same way.
int QVX_C_M_TableCOMDB::openTable(const QString& file, const QString& table, int) {
    return forwarded(table_, [&](MTableInterface& object) { return object.openTable(file, table); });
}

int QVX_C_M_TableCOMDB::openNew(const QString& file, const QString& table) {
    return forwarded(table_, [&](MTableInterface& object) { return object.openNew(file, table); });
}

int QVX_C_M_TableCOMDB::appendField(const QString& name, int type, int size) {
    return forwarded(table_, [&](MTableInterface& object) { return object.appendField(name, type, size); });
}

int QVX_C_M_TableCOMDB::checkField(int type, const QString& name, int size) {
    return forwarded(table_, [&](MTableInterface& object) { return object.checkField(type, name, size); });
}

int QVX_C_M_TableCOMDB::openSQL(const QString& file, const QString& statement) {
    return forwarded(table_, [&](MTableInterface& object) { return object.openSQL(file, statement); });
}

int QVX_C_M_TableCOMDB::getNumberOfRows() {
    // A failure reads as a table without rows, so a loop up to this count does not run.
    return forwarded(table_, [](MTableInterface& object) { return object.getNumberOfRows(); }, 0);
}

int QVX_C_M_TableCOMDB::getNumberOfColumns() {
    return forwarded(table_, [](MTableInterface& object) { return object.getNumberOfColumns(); }, 0);
}

// A failure answers -5001: rows count from 0, so the failure cannot share its answer with the first row, nor with
// the -1 of a value that no row holds.
int QVX_C_M_TableCOMDB::getRowWithValue(int value, int column, int start_row) {
    return forwarded(
        table_, [&](MTableInterface& object) { return object.getRowWithValue(value, column, start_row); });
}

int QVX_C_M_TableCOMDB::getRowWithValue(const QString& value, int column, int start_row) {
    return forwarded(
        table_, [&](MTableInterface& object) { return object.getRowWithValue(value, column, start_row); });
}

int QVX_C_M_TableCOMDB::getColumnWithName(const QString& name) {
    // Columns count from 0, so a failure of 0 would name the first column; -1 names none.
    return forwarded(table_, [&](MTableInterface& object) { return object.getColumnWithName(name); }, -1);
}

int QVX_C_M_TableCOMDB::getName(int column, QString* name) {
    // This check cannot be left to the guard: writing through a null pointer throws no C++
    // exception that it could catch.
    if (!name) {
        return qvx_m_failed;
    }
    return forwarded(table_, [&](MTableInterface& object) {
        // The server fills a local text, so an exception leaves *name alone. When the server
        // answers without setting the name, *name becomes empty, whatever it held before.
        QString found;
        const int result = object.getName(column, found);
        *name = found;
        return result;
    });
}

int QVX_C_M_TableCOMDB::getType(int column, int* type) {
    if (!type) {
        return qvx_m_failed;
    }
    return forwarded(table_, [&](MTableInterface& object) {
        // Starts from the caller's value, unlike getName: a server that answers without setting
        // the type leaves *type as it was.
        int found = *type;
        const int result = object.getType(column, found);
        *type = found;
        return result;
    });
}

// Fetches the cell in the server's own kind and converts it here, so one server method serves all
// five getValue overloads. A cell of 2.5 gives 2.5 as a double, "2.5" as a text and 2 as an int,
// each with the server's result number. The text "row 1" asked for as an int makes `take` throw,
// and the answer is -5001.
template <typename Target>
int QVX_C_M_TableCOMDB::read_cell(int row, int column, Target* value) {
    if (!value) {
        return qvx_m_failed;
    }
    return forwarded(table_, [&](MTableInterface& object) {
        Cell cell;
        const int result = object.getValue(row, column, cell);
        // Converting into a local first keeps *value untouched when `take` throws: a caller's 7.5
        // is still 7.5 after a failed read.
        Target converted{};
        take(cell, converted);
        *value = converted;
        return result;
    });
}

int QVX_C_M_TableCOMDB::getValue(int row, int column, QVX_DateTime* value) { return read_cell(row, column, value); }
int QVX_C_M_TableCOMDB::getValue(int row, int column, QString* value) { return read_cell(row, column, value); }
int QVX_C_M_TableCOMDB::getValue(int row, int column, double* value) { return read_cell(row, column, value); }
int QVX_C_M_TableCOMDB::getValue(int row, int column, long* value) { return read_cell(row, column, value); }
int QVX_C_M_TableCOMDB::getValue(int row, int column, int* value) { return read_cell(row, column, value); }

int QVX_C_M_TableCOMDB::setValue(int row, int column, QVX_DateTime value) {
    // The Date wrapper marks the cell as a date, where the bare number would arrive as a real. The
    // other member of `value` is not passed on.
    return forwarded(table_, [&](MTableInterface& object) { return object.setValue(row, column, Date{value.days}); });
}

int QVX_C_M_TableCOMDB::setValue(int row, int column, const QString& value) {
    return forwarded(table_, [&](MTableInterface& object) { return object.setValue(row, column, value); });
}

int QVX_C_M_TableCOMDB::setValue(int row, int column, double value) {
    return forwarded(table_, [&](MTableInterface& object) { return object.setValue(row, column, value); });
}

// Where long has 64 bits, 3000000000 is answered with -5001 before the server is asked, since the
// cast would turn it into another number.
int QVX_C_M_TableCOMDB::setValue(int row, int column, long value) {
    // Cells hold 32-bit integers.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return qvx_m_failed;
    }
    // The cast selects the int overload; with the long itself this method would call itself
    // without end.
    return setValue(row, column, static_cast<int>(value));
}

// The long overload ends here too, so integers of both types reach the server as the same kind of
// cell.
int QVX_C_M_TableCOMDB::setValue(int row, int column, int value) {
    return forwarded(table_, [&](MTableInterface& object) { return object.setValue(row, column, Cell(value)); });
}

int QVX_C_M_TableCOMDB::appendRow() {
    return forwarded(table_, [](MTableInterface& object) { return object.appendRow(); });
}

// The rows after the deleted one move up: with 10, 11 and 12 in rows 0 to 2, deleting row 0 leaves
// 11 in row 0. A caller that deletes while counting upwards must allow for this.
int QVX_C_M_TableCOMDB::deleteRow(int row) {
    return forwarded(table_, [&](MTableInterface& object) { return object.deleteRow(row); });
}

int QVX_C_M_TableCOMDB::deleteAllRows() {
    return forwarded(table_, [](MTableInterface& object) { return object.deleteAllRows(); });
}
