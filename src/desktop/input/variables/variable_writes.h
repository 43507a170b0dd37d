#pragma once
// The writes of one save of variables, kept or taken back together.

#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "qvx/q/database.h"
#include "qvx/q/database_variables.h"

namespace qvx::h {

/// Holds the writes to the variables of the databases `indices` (0: the attached one) from its start: unless `keep`
/// is called, they are taken back when it ends. A save that empties a scope and then fails to write it again, as on
/// a full disk, thus leaves nothing pending that the next flush would commit. Databases open for reading only take
/// no write, and so need none taken back. The variables record of each database held is written once, by `keep`,
/// not at each variable written.
class VariableWrites {
  public:
    /// The writes held from now on; none when they cannot be held (the database cannot begin a savepoint).
    static std::optional<VariableWrites> hold(std::initializer_list<int> indices);
    /// Writes the variables of the databases held and keeps every write; false, and every write is taken back when
    /// this ends, where a database could not be written.
    [[nodiscard]] bool keep();

  private:
    VariableWrites() = default;

    std::vector<q::Database*> databases_;
    std::vector<std::unique_ptr<q::Database::Savepoint>> savepoints_;
    // Ended before the savepoints, which take back what a failed write of the variables left.
    std::vector<std::unique_ptr<q::HeldVariables>> variables_;
};

}  // namespace qvx::h
