/*
 * Holds sample records against fixed byte vectors in both directions, so a changed wire format
 * shows even when writer and reader still agree with each other. The marshalled empty record is
 * checked the same way, and the last test cuts the two long vectors short.
 */
#include <bond/bond.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "truncation.h"
#include "wire_examples_types.h"

namespace {

using qvx::bond_test::Empty;
using qvx::bond_test::Example;
using qvx::bond_test::RequestHeaders;

std::vector<uint8_t> bytes_of(const bond::blob& data) {
    return {data.begin(), data.end()};
}

// Takes its first vector by value, so calls can nest. It writes no length: the bytes before the
// text must already end with it.
std::vector<uint8_t> with_text(std::vector<uint8_t> bytes, const std::string& text, std::vector<uint8_t> after) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.insert(bytes.end(), after.begin(), after.end());
    return bytes;
}

Example example_record() {
    Example record;
    record.note = std::string("no");
    record.number = -3;
    record.ratio = 1.0;
    record.counts = {{"a", 150}};
    return record;
}

// Has to stay in step with example_record(): a value changed there needs its bytes changed here,
// or both directions fail.
const std::vector<uint8_t> example_bytes = {0x0B, 0x09, 0x01, 0x02, 0x6E, 0x6F, 0x01, 0x10, 0x05, 0xC8,
                                            0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F, 0xED,
                                            0x2C, 0x01, 0x09, 0x10, 0x01, 0x01, 0x61, 0xAC, 0x02, 0x00};

RequestHeaders stop_headers() {
    RequestHeaders headers;
    headers.conversation_id = 1;
    headers.message_type = 1;
    headers.service_name = "quorvex.model.ModelServer";
    headers.method_name = "stop";
    return headers;
}

// The inner call builds the front part. The byte before each text is its length, 0x19 for the 25
// characters of the service name, so a renamed service or method needs a new one.
const std::vector<uint8_t> stop_header_bytes = with_text(
    with_text({0x06, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x01, 0x00, 0x01, 0, 0, 0, 0x09, 0x02, 0x00, 0x19},
              "quorvex.model.ModelServer", {0x09, 0x03, 0x00, 0x04}),
    "stop", {0x00});

TEST(WireExamples, CompactBinaryRecordWithBaseMatchesThePublishedBytes) {
    EXPECT_EQ(bytes_of(bond::serialize(example_record())), example_bytes);
    EXPECT_EQ(bond::deserialize<Example>(example_bytes), example_record());
}

TEST(WireExamples, FastBinaryRequestHeadersMatchThePublishedBytes) {
    EXPECT_EQ(bytes_of(bond::serialize<bond::FastBinary>(stop_headers())), stop_header_bytes);
    // The outer parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((bond::deserialize<RequestHeaders, bond::FastBinary>(stop_header_bytes)), stop_headers());
}

TEST(WireExamples, EmptyPayloadIsMarshalledWithItsHeader) {
    EXPECT_THAT(bytes_of(bond::marshal(Empty{})), testing::ElementsAre(0x43, 0x42, 0x01, 0x00, 0x00));
    EXPECT_THAT(bytes_of(bond::marshal<bond::FastBinary>(Empty{})),
                testing::ElementsAre(0x4D, 0x46, 0x01, 0x00, 0x00));
    // unmarshal is given no protocol, so it has to tell it from the leading bytes: FastBinary
    // here, the default one in the next line.
    EXPECT_EQ(bond::unmarshal<Empty>(std::vector<uint8_t>{0x4D, 0x46, 0x01, 0x00, 0x00}), Empty{});
    EXPECT_EQ(bond::unmarshal<Empty>(bond::marshal(Empty{})), Empty{});
    EXPECT_EQ(bond::from_json<Empty>("{}"), Empty{});
}

TEST(WireExamples, EveryTruncationOfTheExamplesIsOutOfBounds) {
    qvx::bond_test::expect_every_truncation_refused<Example, bond::CompactBinary>(bond::blob(example_bytes));
    qvx::bond_test::expect_every_truncation_refused<RequestHeaders, bond::FastBinary>(bond::blob(stop_header_bytes));
}

}  // namespace
