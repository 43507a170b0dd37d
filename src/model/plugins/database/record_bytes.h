#pragma once
// Record blobs as clients send them: a bare Compact Binary struct, or one marshalled with the header
// 43 42 01 00 (the protocol 0x4243 and version 1, little-endian) in front.

#include <bond/core/dynamic.h>

#include <cstdint>
#include <span>

namespace quorvex::model::db {

/// The bare struct of a record blob. A blob longer than four bytes that starts 43 42 01 00 is marshalled:
/// a bare struct that began so would end with those bytes (field 2, end of base, end of struct). Refuses
/// (invalid request) one that starts 43 42 02 00, marshalled with version 2, and one longer than four bytes
/// that starts 4D 46 01 00, marshalled Fast Binary, which would otherwise read as a wrong bare struct.
std::span<const std::uint8_t> bare_record(std::span<const std::uint8_t> bytes);

/// The record of the bare struct `bare`, read by the root of `schema`. Refuses (invalid request) bytes that follow
/// the record's end: a blob holding them holds no record of the table, only one of defaults where a header of no
/// Compact Binary version makes the struct end at once. Throws as bond::read_by_schema does for bytes that are no
/// record.
bond::DynamicStruct read_whole_record(std::span<const std::uint8_t> bare, const bond::SchemaDef& schema);

}  // namespace quorvex::model::db
