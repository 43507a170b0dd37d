/*
 * Cuts an encoded record at each possible length and expects every read to end in a
 * StreamException whose text fits the cut.
 */
#pragma once

#include <bond/bond.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvx::bond_test {

// Every proper prefix of a valid encoding is refused with the out-of-bounds text.
template <typename T, typename Protocol>
void expect_every_truncation_refused(const bond::blob& encoded) {
    const std::vector<uint8_t> bytes(encoded.begin(), encoded.end());
    // Length 0 is included, so empty input must be refused too; the full length is left out
    // because it is valid.
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        // A vector of exactly this size makes the reader see the cut as the end of its input.
        const std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + length);
        try {
            bond::deserialize<T, Protocol>(prefix);
            ADD_FAILURE() << "no exception";
        } catch (const bond::StreamException& error) {
            const std::string text = error.what();
            EXPECT_EQ(text.rfind("Read out of bounds: ", 0), 0u) << text;
            EXPECT_NE(text.find(" bytes requested, offset: "), std::string::npos) << text;
            // The reported length must be that of the prefix, not of the whole encoding.
            const std::string end = ", length: " + std::to_string(length);
            EXPECT_TRUE(text.ends_with(end)) << text;
        }
    }
}

}  // namespace qvx::bond_test
