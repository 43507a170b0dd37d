/*
 * Takes a record blob to a decoded struct in two steps: bare_record removes the marshalling
 * header, if there is one, and read_whole_record decodes the rest and checks that nothing is left
 * over. The span passed between them views the caller's bytes, so the blob must outlive both
 * calls.
 */
#include "record_bytes.h"

#include <bond/stream/input_buffer.h>

#include <algorithm>
#include <array>
#include <string>

#include "invalid_request.h"

namespace quorvex::model::db {
namespace {

constexpr std::array<std::uint8_t, 4> compact_binary_v1 = {0x43, 0x42, 0x01, 0x00};
constexpr std::array<std::uint8_t, 4> compact_binary_v2 = {0x43, 0x42, 0x02, 0x00};
constexpr std::array<std::uint8_t, 4> fast_binary_v1 = {0x4D, 0x46, 0x01, 0x00};

bool starts_with(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> header) {
    return bytes.size() >= header.size() && std::ranges::equal(bytes.first(header.size()), header);
}

}  // namespace

std::span<const std::uint8_t> bare_record(std::span<const std::uint8_t> bytes) {
    if (starts_with(bytes, compact_binary_v2)) {
        refuse_request("records marshalled with Compact Binary version 2 are not taken");
    }
    // Exactly the four bytes 43 42 01 00 count as a bare struct and are returned whole. The
    // version 2 check above has no such length condition, so a lone 43 42 02 00 is refused.
    const bool marshalled = bytes.size() > compact_binary_v1.size();
    if (marshalled && starts_with(bytes, fast_binary_v1)) {
        refuse_request("records marshalled with Fast Binary are not taken, only Compact Binary");
    }
    if (marshalled && starts_with(bytes, compact_binary_v1)) {
        return bytes.subspan(compact_binary_v1.size());
    }
    return bytes;
}

bond::DynamicStruct read_whole_record(std::span<const std::uint8_t> bare, const bond::SchemaDef& schema) {
    bond::InputBuffer input(bare);
    bond::DynamicStruct record = bond::read_by_schema_from(input, schema, bond::COMPACT_PROTOCOL);
    // The reader stops at the struct's end: if 12 bytes hold a struct of 9, 3 remain and the
    // record is refused.
    if (input.remaining() != 0) {
        refuse_request(std::to_string(input.remaining()) + " bytes follow the end of a record of " +
                       std::to_string(bare.size()));
    }
    return record;
}

}  // namespace quorvex::model::db
