#include "qvx/store/records.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <limits>
#include <stdexcept>

namespace qvx::store {

std::string new_uid() {
    // A generator of its own for each identifier, seeded from the system's random source.
    return boost::uuids::to_string(boost::uuids::random_generator()());
}

std::int32_t largest_id(sqlite3* database, const std::string& table) {
    Statement select(database, "select max(id) from " + table);
    select.step();
    const std::int64_t id = select.integer(0);
    // AUTOINCREMENT goes on past the top, after rows that another program entered there.
    if (id > std::numeric_limits<std::int32_t>::max()) {
        throw std::out_of_range("the id " + std::to_string(id) + " of the new row of " + table + " is beyond " +
                                std::to_string(std::numeric_limits<std::int32_t>::max()));
    }
    return static_cast<std::int32_t>(id);
}

}  // namespace qvx::store
