#pragma once
// The generic database and table objects: work on any table of a database file.
//
// Every operation answers an integer; 0 is success. A failure that the objects cannot pass on as the
// server's own answer gives -5001 (qvx_m_failed), or the fixed result that the operation names.

#include <QString>

/// The value -5001 by which the generic objects report a failure.
inline constexpr int qvx_m_failed = -5001;

/// A date as days since 1899-12-30 (the fraction is the time of day), with a flag that says whether it
/// holds a date at all.
struct QVX_DateTime {
    double days = 0.0;
    bool valid = true;
};

/// A database file: opened or created, its tables listed and deleted.
class Qvx_M_Database_Interface {
  public:
    virtual ~Qvx_M_Database_Interface() = default;

    /// Opens the existing file `name`; `mode` 1 opens it read-only, any other value for reading and writing.
    virtual int openDb(const QString& name, int mode) = 0;
    /// Creates the file `name`, which must not exist yet, and opens it.
    virtual int createDb(const QString& name) = 0;
    /// The number of tables of the open file; -1 on failure.
    virtual int getNumberOfTables() = 0;
    /// The name of table `index` (from 0, in the order of their names); empty on failure.
    virtual QString getNameOfTable(int index) = 0;
    virtual int deleteTable(const QString& name) = 0;
};

/// One table of a database file, or the rows of one query, by row and column from 0.
class Qvx_M_DbTable_Interface {
  public:
    virtual ~Qvx_M_DbTable_Interface() = default;

    /// Opens table `table` of the file `file`. The third argument is not used.
    virtual int openTable(const QString& file, const QString& table, int unused) = 0;
    /// Opens the file `file` for a new table `table`, which the first appendField creates.
    virtual int openNew(const QString& file, const QString& table) = 0;
    /// Adds a column of kind `type` (0 text, 1 integer, 2 real, 3 date); `size` is not used.
    virtual int appendField(const QString& name, int type, int size) = 0;
    /// Makes sure the table has the column `name`, adding it of kind `type` when it is missing.
    virtual int checkField(int type, const QString& name, int size) = 0;
    /// Opens the rows of `statement`, a single read-only statement, on the file `file`. Its rows cannot
    /// be changed.
    virtual int openSQL(const QString& file, const QString& statement) = 0;

    /// 0 on failure.
    virtual int getNumberOfRows() = 0;
    /// 0 on failure.
    virtual int getNumberOfColumns() = 0;
    /// The first row from `start_row` whose cell in `column` holds `value`, -1 when none does; -5001 on failure.
    virtual int getRowWithValue(int value, int column, int start_row) = 0;
    virtual int getRowWithValue(const QString& value, int column, int start_row) = 0;
    /// The column's index, -1 when there is none or on failure.
    virtual int getColumnWithName(const QString& name) = 0;
    /// The column's name into `*name`; -5001 for a null `name`.
    virtual int getName(int column, QString* name) = 0;
    /// The column's kind as appendField takes it into `*type`; -5001 for a null `type`.
    virtual int getType(int column, int* type) = 0;

    // The cell at (row, column). A cell of another kind than asked for is converted where it can be
    // (an integer from a real rounds half to even, a number from text must be a number in full);
    // otherwise, and on every failure, the result is -5001 and the out-argument keeps its value.
    virtual int getValue(int row, int column, QVX_DateTime* value) = 0;
    virtual int getValue(int row, int column, QString* value) = 0;
    virtual int getValue(int row, int column, double* value) = 0;
    virtual int getValue(int row, int column, long* value) = 0;
    virtual int getValue(int row, int column, int* value) = 0;
    virtual int setValue(int row, int column, QVX_DateTime value) = 0;
    virtual int setValue(int row, int column, const QString& value) = 0;
    virtual int setValue(int row, int column, double value) = 0;
    virtual int setValue(int row, int column, long value) = 0;
    virtual int setValue(int row, int column, int value) = 0;

    /// Adds an empty row at the end.
    virtual int appendRow() = 0;
    virtual int deleteRow(int row) = 0;
    virtual int deleteAllRows() = 0;
};
