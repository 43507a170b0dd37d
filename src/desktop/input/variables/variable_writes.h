#pragma once
// The writes of one save of variables, kept or taken back together.

#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "qvx/q/database.h"

namespace qvx::h {

/// Holds the writes to the variables of the databases `indices` (0: the attached one) from its start: unless `keep`
/// is called, they are taken back when it ends. A save that empties a scope and then fails to write it again, as on
/// a full disk, thus leaves nothing pending that the next flush would commit. Databases open for reading only take
/// no write, and so need none taken back.
class VariableWrites {
  public:
    /// The writes held from now on; none when they cannot be held (the database cannot begin a savepoint).
    static std::optional<VariableWrites> hold(std::initializer_list<int> indices);
    void keep();

  private:
    VariableWrites() = default;

    std::vector<q::Database*> databases_;
    std::vector<std::unique_ptr<q::Database::Savepoint>> savepoints_;
};

}  // namespace qvx::h
