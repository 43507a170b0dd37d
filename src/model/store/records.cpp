#include "qvx/store/records.h"

namespace qvx::store {

std::int32_t largest_id(sqlite3* database, const std::string& table) {
    Statement select(database, "select max(id) from " + table);
    select.step();
    return static_cast<std::int32_t>(select.integer(0));
}

}  // namespace qvx::store
