#pragma once
// The record forms the table store takes and answers.

#include <bond/bond.h>

#include <cstdint>
#include <vector>

/// A record as a client sends it: bare Compact Binary.
template <typename Record>
bond::blob bare(const Record& record) {
    return bond::serialize(record);
}

/// A record as a client following the marshalled form sends it.
template <typename Record>
bond::blob marshalled(const Record& record) {
    return bond::marshal<bond::CompactBinary>(record);
}

/// A record that the store answered: bare Fast Binary.
template <typename Record>
Record from_fast(const bond::blob& bytes) {
    bond::InputBuffer input(bytes);
    bond::FastBinaryReader reader(input);
    Record record;
    bond::read_record(reader, record);
    return record;
}

inline std::vector<std::uint8_t> bytes_of(const bond::blob& blob) {
    return {blob.begin(), blob.end()};
}
