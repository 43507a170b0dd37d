#pragma once

#include <bond/bond.h>

#include <string>
#include <vector>

namespace qvx::bond_test {

/// Valid inputs of one reader: "compact_binary", "fast_binary", "simple_json" or "runtime_schema".
std::vector<bond::blob> seeds_for(const std::string& reader);

/// Whether two encodings in `Protocol` of the record read from them are the same bytes: what a reader
/// accepted, written and read again, must not change.
template <typename T, typename Protocol>
bool rewrites_stably(const T& record) {
    const bond::blob once = bond::serialize<Protocol>(record);
    const bond::blob twice = bond::serialize<Protocol>(bond::deserialize<T, Protocol>(once));
    return once == twice;
}

}  // namespace qvx::bond_test
