#pragma once

#include <bond/bond.h>

#include <cstdint>
#include <cstdlib>
#include <span>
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

/// One input of a binary reader's fuzz target: the reader of `Protocol` may refuse the bytes, but only with
/// the library's own errors, and a record that it accepts must write and read back unchanged, else the run
/// aborts.
template <typename T, typename Protocol>
void check_binary_reader(std::span<const std::uint8_t> input) {
    T record;
    try {
        bond::deserialize<Protocol>(input, record);
    } catch (const bond::Exception&) {
        return;
    }
    if (!rewrites_stably<T, Protocol>(record)) {
        std::abort();
    }
}

}  // namespace qvx::bond_test
