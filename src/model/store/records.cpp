#include "qvx/store/records.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

namespace qvx::store {

std::string new_uid() {
    // A generator of its own for each identifier, seeded from the system's random source.
    return boost::uuids::to_string(boost::uuids::random_generator()());
}

std::int32_t largest_id(sqlite3* database, const std::string& table) {
    Statement select(database, "select max(id) from " + table);
    select.step();
    return static_cast<std::int32_t>(select.integer(0));
}

}  // namespace qvx::store
