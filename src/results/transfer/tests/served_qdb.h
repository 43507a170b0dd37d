#pragma once
// QDBs held in memory (the access layer's test engine), served to the agent under a path in place of a
// file, and filled with records of words or of record layouts.

#include <map_qdb.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace agent_test {

using qvx::qdb::test::MapQdb;
using Words = std::vector<std::int32_t>;

/// Appends a record of `words` to (kwh, kwl).
void add(MapQdb& qdb, int kwh, int kwl, const Words& words);

/// Appends the first `size` bytes of a layout (all of it by default), rounded up to whole words.
template <class Layout>
void add_layout(MapQdb& qdb, int kwh, int kwl, const Layout& layout, std::size_t size = sizeof(Layout)) {
    Words words((std::min(size, sizeof(Layout)) + 3) / 4);
    std::memcpy(words.data(), &layout, words.size() * sizeof(std::int32_t));
    add(qdb, kwh, kwl, words);
}

/// Serves the records of `qdb` to QdbManager for the file type under `path`, in a new object for each
/// opening; a path that serves nothing gives no database, as a file that cannot be opened.
void serve(const std::string& path, std::shared_ptr<MapQdb> qdb);

}  // namespace agent_test
