#include "variables/variable_writes.h"

#include <algorithm>

#include "qvx/q/database_variables.h"
#include "qvx/q/databases.h"

namespace qvx::h {

std::optional<VariableWrites> VariableWrites::hold(std::initializer_list<int> indices) {
    VariableWrites writes;
    for (const int index : indices) {
        q::Database* database = q::databases().find(index == 0 ? q::attached_database() : index);
        if (!database || database->read_only() ||
            std::ranges::find(writes.databases_, database) != writes.databases_.end())
            continue;
        writes.databases_.push_back(database);
        try {
            writes.savepoints_.push_back(std::make_unique<q::Database::Savepoint>(*database));
        } catch (const q::StorageError&) {
            return std::nullopt;
        }
    }
    return writes;
}

void VariableWrites::keep() {
    for (const auto& savepoint : savepoints_)
        savepoint->keep();
}

}  // namespace qvx::h
