#pragma once
// The generic database and table objects over the project database server. Each object makes a server
// object of its own; copies share it. Every operation passes its arguments to the server's method of the
// same name and answers the server's result, or the fixed failure result of the interface.

#include <qvx/project/m_interfaces.h>

#include <memory>

namespace qvx::project::server {
class MDatabaseInterface;
class MTableInterface;
}  // namespace qvx::project::server

class QVX_C_M_ProjectCOMDB : public Qvx_M_Database_Interface {
  public:
    /// Throws ServerError when no server object can be made or it offers no entry. An entry that answers
    /// without a database object leaves this object without one: every operation then fails.
    QVX_C_M_ProjectCOMDB();

    int openDb(const QString& name, int mode) override;
    int createDb(const QString& name) override;
    int getNumberOfTables() override;
    QString getNameOfTable(int index) override;
    int deleteTable(const QString& name) override;

  private:
    std::shared_ptr<qvx::project::server::MDatabaseInterface> database_;
};

class QVX_C_M_TableCOMDB : public Qvx_M_DbTable_Interface {
  public:
    /// Throws like QVX_C_M_ProjectCOMDB's constructor.
    QVX_C_M_TableCOMDB();

    int openTable(const QString& file, const QString& table, int unused) override;
    int openNew(const QString& file, const QString& table) override;
    int appendField(const QString& name, int type, int size) override;
    int checkField(int type, const QString& name, int size) override;
    int openSQL(const QString& file, const QString& statement) override;
    int getNumberOfRows() override;
    int getNumberOfColumns() override;
    int getRowWithValue(int value, int column, int start_row) override;
    int getRowWithValue(const QString& value, int column, int start_row) override;
    int getColumnWithName(const QString& name) override;
    int getName(int column, QString* name) override;
    int getType(int column, int* type) override;
    int getValue(int row, int column, QVX_DateTime* value) override;
    int getValue(int row, int column, QString* value) override;
    int getValue(int row, int column, double* value) override;
    int getValue(int row, int column, long* value) override;
    int getValue(int row, int column, int* value) override;
    int setValue(int row, int column, QVX_DateTime value) override;
    int setValue(int row, int column, const QString& value) override;
    int setValue(int row, int column, double value) override;
    int setValue(int row, int column, long value) override;
    int setValue(int row, int column, int value) override;
    int appendRow() override;
    int deleteRow(int row) override;
    int deleteAllRows() override;

  private:
    template <typename Target>
    int read_cell(int row, int column, Target* value);

    std::shared_ptr<qvx::project::server::MTableInterface> table_;
};
