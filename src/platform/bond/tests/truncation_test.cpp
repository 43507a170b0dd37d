/*
 * Checks how bond refuses input that ends too early: sample records in two protocols go through a
 * shared helper, and one fixed input must give the exact error text.
 */
#include "truncation.h"

#include <gtest/gtest.h>

#include "samples.h"

namespace qvx::bond_test {
namespace {

TEST(Truncation, EveryPrefixOfTheSampleRecordsIsOutOfBounds) {
    const AllTypes record = sample_all_types();
    expect_every_truncation_refused<AllTypes, bond::CompactBinary>(bond::serialize(record));
    expect_every_truncation_refused<AllTypes, bond::FastBinary>(bond::serialize<bond::FastBinary>(record));
    expect_every_truncation_refused<AllTypes, bond::CompactBinary>(bond::serialize(AllTypes{}));
}

TEST(Truncation, TheExactTextGivesSizeOffsetAndLength) {
    // A string of three bytes of which one is there.
    const std::vector<uint8_t> bytes = {0x09 | (5 << 5), 0x03, 0x61};
    try {
        bond::deserialize<Narrow>(bytes);
        FAIL() << "no exception";
    } catch (const bond::StreamException& error) {
        // The first two bytes are read, so the offset is 2; the closing 3 is the size of the whole
        // input, not what is left.
        EXPECT_STREQ(error.what(), "Read out of bounds: 3 bytes requested, offset: 2, length: 3");
    }
}

}  // namespace
}  // namespace qvx::bond_test
