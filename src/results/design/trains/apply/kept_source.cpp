// The database and update stamp a kept reading of a key was made from.

#include "kept_source.h"

#include <qvx/q/databases.h>

#include "../../loadcases/qdb_calls.h"

namespace qvx::d::apply {

std::optional<KeySource> key_source(q::Key key) {
    const q::Database* database = q::databases().find(qdb::current());
    if (database == nullptr) {
        return std::nullopt;
    }
    return KeySource{database->identity(), key, database->stamp(key)};
}

}  // namespace qvx::d::apply
