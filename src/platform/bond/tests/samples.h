/*
 * Supplies the test files with filled records and small helpers. The samples build on each other:
 * sample_all_types takes its scalars from sample_scalars and its ids from sample_uuid, so a change
 * to one of these alters the others too. Values sit at the edges of their types so that a lossy
 * step in a round trip shows up.
 */
#pragma once

#include <bond/bond.h>

#include <cstdint>
#include <string>
#include <vector>

#include "all_types_types.h"

namespace qvx::bond_test {

inline std::vector<uint8_t> bytes_of(const bond::blob& data) {
    return {data.begin(), data.end()};
}

inline bond::uuid sample_uuid(uint8_t first) {
    bond::uuid id;
    for (uint8_t i = 0; i < bond::uuid::size; ++i) {
        id.bytes[i] = static_cast<uint8_t>(first + i);
    }
    return id;
}

/// Scalars with every field away from its default, the extremes of the integers among them.
inline Scalars sample_scalars() {
    Scalars scalars;
    scalars.flag = true;
    scalars.tiny = -128;
    scalars.small = -32768;
    scalars.count = 2147483647;
    // The positive number 9223372036854775808 does not fit a long long, so the minimum has to be
    // written as a difference.
    scalars.big = -9223372036854775807LL - 1;
    scalars.byte = 255;
    scalars.word = 65535;
    scalars.dword = 4294967295u;
    scalars.qword = 18446744073709551615ull;
    scalars.ratio = -1.25f;
    scalars.length = 1e-300;
    scalars.name = "Bügel Ø12";
    // The last character lies above U+FFFF and takes a surrogate pair in this string.
    scalars.label = u"Bügel \U0001F600";
    scalars.colour = Black;
    return scalars;
}

/// A record that holds a value in every field.
inline AllTypes sample_all_types() {
    AllTypes record;
    record.a = -17;
    record.scalars = sample_scalars();
    const uint8_t raw[] = {0x00, 0x7F, 0x80, 0xFF};
    record.bytes = bond::blob(raw, sizeof raw);
    record.id = sample_uuid(1);
    record.other_id = sample_uuid(100);
    record.optional_items.emplace_back(sample_scalars());
    // A null item behind a filled one: it must keep its place in the list.
    record.optional_items.emplace_back();
    // An empty list that is present, which must not come back as null.
    record.maybe_list = std::vector<int32_t>{};
    record.names = {"first", "", "third"};
    record.marks = {-3, 0, 9};
    record.weights = {{"B500", 7850.0}, {"", -0.0}};
    record.groups = {{7, {1, 2}}, {-1, {}}};
    record.grid = {{1.5, 2.5}, {}, {3.0}};
    record.pairs = {{1, 2}, {-3, 4}};
    record.batch.data = {Scalars{}, sample_scalars()};
    record.count = 0;
    record.note = std::string("set");
    record.extra = Scalars{};
    record.nested.value().a = 1;
    record.nested.value().b = 2;
    record.shade = Blue;
    record.colours = {Red, Black};
    record.attachment = bond::blob();
    record.far_field = 2.0;
    return record;
}

}  // namespace qvx::bond_test
