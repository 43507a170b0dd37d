#pragma once

// Records whose type is known only at run time, read and written by a runtime schema (SchemaDef).
//
// Reading matches the input's fields by id against the schema's struct and its bases, level by level;
// a field the schema does not know, or whose wire type its schema type cannot take, is skipped, as for
// generated records. Only the fields present in the input are kept: the caller applies the schema's
// defaults. Writing writes every field the value holds, level by level, converted to its schema type.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "bond/core/blob.h"
#include "bond/core/bond_types.h"
#include "bond/stream/input_buffer.h"

namespace bond {

struct DynamicField;
struct DynamicMapEntry;

/// The fields of one level of a record: the struct itself or one of its bases.
struct DynamicLevel {
    const StructDef* def = nullptr;
    std::vector<DynamicField> fields;  // in the order they were read or added

    const DynamicField* find(uint16_t id) const;
};

/// A record: its levels, the outermost base first and the struct itself last.
struct DynamicStruct {
    std::vector<DynamicLevel> levels;
};

/// One value: a number (unsigned or signed integers widened to 64 bits, a float to a double), a text,
/// the items of a list or set, the entries of a map, or a record. `type` is the schema's wire type.
struct DynamicValue {
    using List = std::vector<DynamicValue>;
    using Map = std::vector<DynamicMapEntry>;

    BondDataType type = BT_UNAVAILABLE;
    std::variant<std::monostate, bool, uint64_t, int64_t, double, std::string, std::u16string, List, Map, DynamicStruct>
        data;

    /// The value of an integer or bool as a signed or unsigned number; CoreException for any other.
    int64_t as_int64() const;
    uint64_t as_uint64() const;
};

struct DynamicField {
    uint16_t id = 0;
    DynamicValue value;
};

struct DynamicMapEntry {
    DynamicValue key;
    DynamicValue value;
};

/// Reads the record at the root of `schema` from a bare struct in `protocol` (Compact or Fast
/// Binary). The result points into `schema`, which must outlive it. Throws as the binary readers do,
/// and CoreException when the schema names a struct it does not hold.
DynamicStruct read_by_schema(InputBuffer input, const SchemaDef& schema, ProtocolType protocol = COMPACT_PROTOCOL);

/// As read_by_schema, reading from `input`, which is left just after the record's end: what follows there is no
/// part of the record.
DynamicStruct read_by_schema_from(InputBuffer& input, const SchemaDef& schema,
                                  ProtocolType protocol = COMPACT_PROTOCOL);

/// Writes `record`, described by the root of `schema`, as a bare struct in `protocol` (Compact or
/// Fast Binary). Throws CoreException for a field the schema does not have or a value of another kind.
blob write_by_schema(const DynamicStruct& record, const SchemaDef& schema, ProtocolType protocol = FAST_PROTOCOL);

}  // namespace bond
