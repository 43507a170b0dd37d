#pragma once
// The columns of a record kind, laid out from the record's field list: the same list makes the table's
// column definitions, the insert and update texts, the check of a record that arrives, its binding and
// the reading of a row back into a record.

#include <qvx/project/record_fields.h>
#include <qvx/project/server/interfaces.h>
#include <qvx/store/statement.h>

#include <string>
#include <vector>

namespace qvx::project::server {

class RecordColumns {
  public:
    explicit RecordColumns(std::vector<FieldSpec> fields);

    /// The fields, in record order.
    const std::vector<FieldSpec>& fields() const { return fields_; }
    std::size_t size() const { return fields_.size(); }
    /// The position of the field `name` in the record.
    std::size_t index_of(const char* name) const;

    /// `"Number" TEXT NOT NULL DEFAULT '', ...` for a table definition.
    std::string definitions() const;
    /// `"Number","Description",...`, each prefixed by `table` and "." when it is given.
    std::string names(const std::string& table = {}) const;
    /// `?,?,...`, one for each field.
    const std::string& placeholders() const { return placeholders_; }
    /// `"Number"=?,...` for an update.
    const std::string& assignments() const { return assignments_; }

    /// Throws ServerError (invalid_argument) unless `record` holds one value of the field's kind for each
    /// field; a real number may come as an integer.
    void check(const Record& record) const;
    /// Binds the values of a checked record to the placeholders from `first` on.
    void bind(store::Statement& statement, int first, const Record& record) const;
    /// The record held by the columns from `first` on of the statement's current row.
    Record read(const store::Statement& statement, int first) const;

  private:
    std::string joined(const std::string& table) const;

    std::vector<FieldSpec> fields_;
    std::string names_;
    std::string placeholders_;
    std::string assignments_;
};

/// The columns of `Record`, made once.
template <typename ProjectRecord>
const RecordColumns& columns_of() {
    static const RecordColumns columns(field_specs<ProjectRecord>());
    return columns;
}

}  // namespace qvx::project::server
