#pragma once

// Rows of a table of records and the bytes they must give in Compact Binary, and the checks that every
// row of such a table passes: the record writes exactly those bytes, reads them back equal, and every
// cut-off copy of them fails with the reader's out-of-bounds error.

#include <bond/bond.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace qvx::schema_test {

using Bytes = std::vector<uint8_t>;

inline Bytes bytes_of(const bond::blob& data) {
    return {data.begin(), data.end()};
}

/// One record, the bytes it must give, and how to read those bytes back as its type.
struct WireCase {
    std::string name;
    Bytes expected;
    std::function<Bytes()> write;
    std::function<bool(const Bytes&)> reads_back_equal;
    std::function<void(const Bytes&)> read;
};

template <typename Record>
WireCase wire_case(std::string name, Record record, Bytes expected) {
    return {std::move(name), std::move(expected), [record] { return bytes_of(bond::serialize(record)); },
            [record](const Bytes& bytes) { return bond::deserialize<Record>(bytes) == record; },
            [](const Bytes& bytes) { bond::deserialize<Record>(bytes); }};
}

template <typename Record>
Record with(std::function<void(Record&)> fill) {
    Record record;
    fill(record);
    return record;
}

inline void expect_hand_derived_bytes(const std::vector<WireCase>& cases) {
    for (const WireCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.write(), row.expected);
        EXPECT_TRUE(row.reads_back_equal(row.expected));
    }
}

inline void expect_every_cut_out_of_bounds(const std::vector<WireCase>& cases) {
    for (const WireCase& row : cases) {
        for (size_t length = 0; length < row.expected.size(); ++length) {
            SCOPED_TRACE(row.name + ", first " + std::to_string(length) + " bytes");
            const Bytes cut(row.expected.begin(), row.expected.begin() + static_cast<std::ptrdiff_t>(length));
            EXPECT_THAT([&] { row.read(cut); },
                        testing::ThrowsMessage<bond::StreamException>(testing::StartsWith("Read out of bounds: ")));
        }
    }
}

}  // namespace qvx::schema_test
