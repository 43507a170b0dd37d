#pragma once

#include <bond/bond.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace qvx::bond_test {

// Every proper prefix of a valid encoding is refused with the out-of-bounds text.
template <typename T, typename Protocol>
void expect_every_truncation_refused(const bond::blob& encoded) {
    const std::vector<uint8_t> bytes(encoded.begin(), encoded.end());
    const std::regex text(R"(Read out of bounds: \d+ bytes requested, offset: \d+, length: (\d+))");
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        const std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + length);
        try {
            bond::deserialize<T, Protocol>(prefix);
            ADD_FAILURE() << "no exception";
        } catch (const bond::StreamException& error) {
            std::cmatch match;
            ASSERT_TRUE(std::regex_match(error.what(), match, text)) << error.what();
            EXPECT_EQ(match[1].str(), std::to_string(length));
        }
    }
}

}  // namespace qvx::bond_test
