// The key lists of a load case.

#include "loadcase_keys.h"

#include <qvx/q/databases.h>

#include <initializer_list>
#include <limits>
#include <utility>

namespace qvx::d {
namespace {

using Range = std::pair<int, int>;  // first and last main key

std::vector<q::Key> keys_of(std::initializer_list<Range> ranges, int loadcase) {
    std::vector<q::Key> keys;
    for (const auto& [first, last] : ranges) {
        for (int high = first; high <= last; ++high) {
            keys.push_back({high, loadcase});
        }
    }
    return keys;
}

}  // namespace

std::vector<q::Key> load_keys(int loadcase) {
    constexpr int element_loads_offset = 1000;
    auto keys = keys_of({{23, 23}, {101, 101}, {151, 151}, {161, 161}, {202, 202}, {302, 302}, {183, 183}, {203, 203}},
                        loadcase);
    // A load case within the offset of the largest integer has no sub key for them: none is another's.
    if (loadcase <= std::numeric_limits<int>::max() - element_loads_offset) {
        keys.push_back({18, loadcase + element_loads_offset});
    }
    return keys;
}

std::vector<q::Key> result_keys(int loadcase) {
    return keys_of({{22, 22},   {24, 29},   {102, 109}, {112, 119}, {122, 129}, {132, 139}, {152, 159},
                    {162, 169}, {111, 111}, {170, 170}, {180, 181}, {187, 188}, {210, 239}, {310, 339}},
                   loadcase);
}

std::vector<q::Key> further_result_keys(int loadcase) {
    return keys_of({{240, 299}, {340, 399}}, loadcase);
}

bool delete_key(int index, q::Key key) {
    q::Database* database = q::databases().find(index);
    if (!database) {
        return true;
    }
    try {
        database->erase(key);
        return true;
    } catch (const q::StorageError&) {
        // The key stays as it was; the callers remove what can be removed and then report.
        return false;
    }
}

bool delete_keys(int index, const std::vector<q::Key>& keys) {
    bool all = true;
    for (const q::Key& key : keys) {
        all = delete_key(index, key) && all;
    }
    return all;
}

}  // namespace qvx::d
