/*
 * Opens a savepoint and then a hold on the variables for each distinct writable database, and on
 * `keep` writes the variables of all of them before keeping any savepoint, so that one failed
 * write leaves every database to be taken back.
 */
#include "variables/variable_writes.h"

#include <algorithm>

#include "qvx/q/databases.h"

namespace qvx::h {

std::optional<VariableWrites> VariableWrites::hold(std::initializer_list<int> indices) {
    VariableWrites writes;
    for (const int index : indices) {
        const int meant = index == 0 ? q::attached_database() : index;
        q::Database* database = q::databases().find(meant);
        // Given 0 and the attached database's own index, `find` yields the same pointer twice; the
        // second is passed over, so that database gets one savepoint.
        if (!database || database->read_only() ||
            std::ranges::find(writes.databases_, database) != writes.databases_.end())
            continue;
        writes.databases_.push_back(database);
        try {
            writes.savepoints_.push_back(std::make_unique<q::Database::Savepoint>(*database));
        } catch (const q::StorageError&) {
            return std::nullopt;
        }
        writes.variables_.push_back(std::make_unique<q::HeldVariables>(meant));
    }
    return writes;
}

bool VariableWrites::keep() {
    try {
        for (const auto& variables : variables_)
            variables->write();
    } catch (const q::StorageError&) {
        return false;
    }
    for (const auto& savepoint : savepoints_)
        savepoint->keep();
    return true;
}

}  // namespace qvx::h
