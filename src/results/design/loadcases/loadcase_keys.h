#pragma once

// The keys a load case leaves records under besides its control record (12, load case): its loads, and the
// results analyses compute for it.

#include <qvx/q/key.h>

#include <vector>

namespace qvx::d {

/// The keys of the loads of load case `loadcase`, ending with (18, load case + 1000) where an int holds that.
std::vector<q::Key> load_keys(int loadcase);
/// The keys of its results.
std::vector<q::Key> result_keys(int loadcase);
/// The keys of its further results: main keys 240 to 299 and 340 to 399.
std::vector<q::Key> further_result_keys(int loadcase);

/// Removes the key's records from database `index`; harmless when it holds none or no database is open there.
/// False when the file refused the removal: the key is then as it was.
bool delete_key(int index, q::Key key);
/// Removes the records of every key of `keys` from database `index`, in order, going on past a key the file
/// refuses; false when it refused any.
bool delete_keys(int index, const std::vector<q::Key>& keys);

}  // namespace qvx::d
