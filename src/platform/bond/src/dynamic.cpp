/*
 * Reads and writes records whose shape is known only from a SchemaDef at run time. The entry
 * points check the protocol, choose a reader or writer type for it, and start SchemaReader or
 * SchemaWriter at the schema's root struct. Both walk the TypeDef tree recursively and split a
 * struct into levels, the outermost base first, as on the wire. Reading skips fields the schema
 * does not know or whose wire type does not suit, while writing throws on a value that does not
 * fit. The levels of a record that was read point into the schema, so the schema must outlive
 * their use.
 */
#include "bond/core/dynamic.h"

#include <algorithm>
#include <string>

#include "bond/core/exception.h"
#include "bond/core/reflection.h"
#include "bond/protocol/binary_reader.h"
#include "bond/protocol/binary_writer.h"
#include "bond/stream/output_buffer.h"

namespace bond {

// A linear search in stored order: if the wire repeated a field id, read_level kept both and the
// first one is returned. A null result means the field was absent, unknown or of an unsuitable
// type.
const DynamicField* DynamicLevel::find(uint16_t id) const {
    for (const auto& field : fields) {
        if (field.id == id) {
            return &field;
        }
    }
    return nullptr;
}

// An unsigned or bool value goes through as_uint64 and is then cast, so a uint64_t of 2^64 - 1
// comes back as -1.
int64_t DynamicValue::as_int64() const {
    if (const auto* value = std::get_if<int64_t>(&data)) {
        return *value;
    }
    return static_cast<int64_t>(as_uint64());
}

// A negative int64_t wraps modulo 2^64, so -1 becomes 18446744073709551615, and as_int64 turns it
// back. Doubles, strings, structs and containers throw instead of being converted.
uint64_t DynamicValue::as_uint64() const {
    if (const auto* value = std::get_if<uint64_t>(&data)) {
        return *value;
    }
    if (const auto* value = std::get_if<int64_t>(&data)) {
        return static_cast<uint64_t>(*value);
    }
    if (const auto* value = std::get_if<bool>(&data)) {
        return *value ? 1 : 0;
    }
    throw CoreException("A runtime value of wire type " + std::to_string(static_cast<int>(type)) + " is no integer");
}

namespace {

// Indexes come from the schema itself and may be out of range, so struct lookups go through this
// check; an empty schema refuses even index 0.
const StructDef& struct_at(const SchemaDef& schema, uint16_t index) {
    if (index >= schema.structs.size()) {
        throw CoreException("The runtime schema names struct " + std::to_string(index) + " but holds " +
                            std::to_string(schema.structs.size()));
    }
    return schema.structs[index];
}

// The struct and its bases, the outermost base first. A base chain that loops is refused.
std::vector<const StructDef*> level_chain(const SchemaDef& schema, uint16_t index) {
    // Collected from the derived struct towards its bases, then reversed on return, so back() of
    // the result is the struct asked for.
    std::vector<const StructDef*> chain{&struct_at(schema, index)};
    while (chain.back()->base_def.has_value()) {
        const TypeDef& base = *chain.back()->base_def;
        // A chain without a loop has at most as many entries as the schema has structs. With one
        // struct that names itself as base, the chain grows to 2 entries, and 2 > 1 throws on the
        // next turn.
        if (base.id != BT_STRUCT || chain.size() > schema.structs.size()) {
            throw CoreException("The runtime schema has a base that is no struct, or a loop of bases");
        }
        chain.push_back(&struct_at(schema, base.struct_def));
    }
    return {chain.rbegin(), chain.rend()};
}

// Null for an id this level does not declare: the reader then skips the field, the writer throws.
const FieldDef* field_of(const StructDef& def, uint16_t id) {
    for (const auto& field : def.fields) {
        if (field.id == id) {
            return &field;
        }
    }
    return nullptr;
}

// An item can take a single byte on the wire and far more in memory: reserve for a modest count only,
// and let the rest grow with what is really read.
size_t reservation(uint32_t count) {
    // A claimed count of 1,000,000 reserves 1024 places; a count of 10 reserves 10.
    constexpr uint32_t max_reserved = 1024;
    return std::min(count, max_reserved);
}

// Rests on the enumerators of each signedness standing next to each other in BondDataType, in
// order of width.
bool is_integer_type(BondDataType type) {
    return (type >= BT_UINT8 && type <= BT_UINT64) || (type >= BT_INT8 && type <= BT_INT64);
}

// Integers and doubles leave the decision to accepts_number, which may allow another wire type.
// The rest, BT_FLOAT included, need the very same type, so a set on the wire does not fill a list
// field. For containers this compares the outer type only; read_list and read_map check the items.
bool accepts_type(const TypeDef& type, BondDataType wire) {
    if (is_integer_type(type.id) || type.id == BT_DOUBLE) {
        return accepts_number(type.id, wire);
    }
    return type.id == wire;
}

// Reading ---------------------------------------------------------------------------------------

template <typename Reader>
class SchemaReader {
  public:
    SchemaReader(Reader& reader, const SchemaDef& schema) : reader_(reader), schema_(schema) {}

    // Makes a level for each struct in the chain before reading, so the record has the schema's
    // full number of levels even if the wire holds fewer. Those the wire did not reach stay
    // without fields.
    DynamicStruct read_struct(uint16_t index) {
        // The guard lives until this call returns. As structs, lists and maps recurse through
        // read_value, there is one guard for each of them that is still open.
        typename Reader::Nesting nesting(reader_);
        DynamicStruct record;
        for (const StructDef* def : level_chain(schema_, index)) {
            record.levels.push_back(DynamicLevel{def, {}});
        }
        for (size_t level = 0; level < record.levels.size(); ++level) {
            // BT_STOP ends the whole struct, BT_STOP_BASE just one base level. With a schema of
            // two levels, a wire struct that stops in the first returns here and leaves levels[1]
            // empty.
            if (read_level(record.levels[level]) == BT_STOP) {
                return record;
            }
            if (level + 1 == record.levels.size()) {  // written with more levels than the schema has
                reader_.skip_rest_of_struct();
            }
        }
        return record;
    }

  private:
    // Reads fields up to the end of one level and returns the marker that ended it, from which
    // read_struct tells whether another level follows.
    BondDataType read_level(DynamicLevel& level) {
        for (;;) {
            const auto head = reader_.read_field_head();
            if (head.type == BT_STOP || head.type == BT_STOP_BASE) {
                return head.type;
            }
            const FieldDef* def = field_of(*level.def, head.id);
            // The value of a refused field must still be consumed, or the next field head would be
            // read from the middle of it.
            if (def == nullptr || !accepts_type(def->type, head.type)) {
                reader_.skip(head.type);
                continue;
            }
            DynamicValue value;
            // A container with unsuitable items has been read past by now, so leaving it out of
            // the level does not disturb the position.
            if (read_value(def->type, head.type, value)) {
                level.fields.push_back(DynamicField{head.id, std::move(value)});
            }
        }
    }

    // Reads one value; false when a container's items are of a type the schema's element cannot take:
    // they are skipped and the value is an empty container (a field of it counts as absent).
    bool read_value(const TypeDef& type, BondDataType wire, DynamicValue& value) {
        // The type recorded is the schema's, not the wire's. The caller must have passed this pair
        // through accepts_type, since the cases below read without checking it again.
        value.type = type.id;
        switch (type.id) {
            case BT_BOOL:
                value.data = reader_.read_bool();
                return true;
            case BT_FLOAT:
                // Floats are held as double, which represents each float exactly; write_value
                // narrows them back.
                value.data = static_cast<double>(reader_.read_float());
                return true;
            case BT_DOUBLE:
                value.data = reader_.read_double(wire);
                return true;
            case BT_STRING:
                value.data = reader_.read_string();
                return true;
            case BT_WSTRING:
                value.data = reader_.read_wstring();
                return true;
            case BT_STRUCT:
                value.data = read_struct(type.struct_def);
                return true;
            case BT_LIST:
            case BT_SET:
                return read_list(type, value);
            case BT_MAP:
                return read_map(type, value);
            default:
                // The integer types arrive here. Signed ones are stored as int64_t and unsigned
                // ones as uint64_t whatever their width, while wire tells the reader which form to
                // decode.
                if (type.id >= BT_INT8 && type.id <= BT_INT64) {
                    value.data = reader_.template read_integer<int64_t>(wire);
                } else {
                    value.data = reader_.template read_integer<uint64_t>(wire);
                }
                return true;
        }
    }

    bool read_list(const TypeDef& type, DynamicValue& value) {
        typename Reader::Nesting nesting(reader_);
        const auto head = reader_.read_list_head();
        // Set before the check, so that a refused list still leaves an empty List in the value
        // instead of whatever it held before.
        value.data = DynamicValue::List{};
        if (!type.element.has_value() || !accepts_type(*type.element, head.element)) {
            skip_items(head.element, head.count);
            return false;
        }
        DynamicValue::List items;
        items.reserve(reservation(head.count));
        for (uint32_t i = 0; i < head.count; ++i) {
            // The result is ignored on purpose: a nested container with unsuitable items stays in
            // the list as an empty one, so the item count is kept. The reference from emplace_back
            // stays valid because the nested read fills vectors of its own.
            read_value(*type.element, head.element, items.emplace_back());
        }
        value.data = std::move(items);
        return true;
    }

    bool read_map(const TypeDef& type, DynamicValue& value) {
        typename Reader::Nesting nesting(reader_);
        const auto head = reader_.read_map_head();
        value.data = DynamicValue::Map{};
        // One unsuitable side is enough to drop the whole map. Its entries are then skipped key by
        // value, in wire order, to reach the end of the container.
        if (!type.key.has_value() || !type.element.has_value() || !accepts_type(*type.key, head.key) ||
            !accepts_type(*type.element, head.value)) {
            for (uint32_t i = 0; i < head.count; ++i) {
                reader_.skip(head.key);
                reader_.skip(head.value);
            }
            return false;
        }
        DynamicValue::Map entries;
        entries.reserve(reservation(head.count));
        for (uint32_t i = 0; i < head.count; ++i) {
            // Entries are appended without looking at the keys, so duplicate keys are all kept in
            // wire order.
            auto& entry = entries.emplace_back();
            read_value(*type.key, head.key, entry.key);
            read_value(*type.element, head.value, entry.value);
        }
        value.data = std::move(entries);
        return true;
    }

    void skip_items(BondDataType element, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) {
            reader_.skip(element);
        }
    }

    Reader& reader_;
    const SchemaDef& schema_;
};

// Writing ---------------------------------------------------------------------------------------

[[noreturn]] void kind_mismatch(const TypeDef& type) {
    throw CoreException("A runtime value does not suit its schema type " + std::to_string(static_cast<int>(type.id)));
}

// Strict access for kinds that are not converted: an int64_t in a BT_BOOL field throws. Integer
// fields use as_int64 and as_uint64 instead, so a bool in a BT_UINT8 field is written as 0 or 1.
template <typename T>
const T& held(const DynamicValue& value, const TypeDef& type) {
    const auto* held_value = std::get_if<T>(&value.data);
    if (held_value == nullptr) {
        kind_mismatch(type);
    }
    return *held_value;
}

template <typename Writer>
class SchemaWriter {
  public:
    SchemaWriter(Writer& writer, const SchemaDef& schema) : writer_(writer), schema_(schema) {}

    void write_struct(uint16_t index, const DynamicStruct& record) {
        // The levels come from the schema and are matched with the record's by position; the def
        // pointers in the record are not consulted.
        const auto chain = level_chain(schema_, index);
        writer_.struct_begin(chain.back()->metadata);
        for (size_t level = 0; level < chain.size(); ++level) {
            if (level < record.levels.size()) {
                write_level(*chain[level], record.levels[level]);
            }
            // The end of a base is written even when the record has no such level, because a
            // reader counts levels by these marks. A chain of three gives two base_end calls and
            // then struct_end.
            if (level + 1 < chain.size()) {
                writer_.base_end();
            }
        }
        writer_.struct_end();
    }

  private:
    void write_level(const StructDef& def, const DynamicLevel& level) {
        for (const auto& field : level.fields) {
            const FieldDef* field_def = field_of(def, field.id);
            // Without a FieldDef there is no type to write the value by, so an unknown id cannot
            // be passed over silently as it is in reading.
            if (field_def == nullptr) {
                throw CoreException("The runtime schema of " + def.metadata.qualified_name + " has no field " +
                                    std::to_string(field.id));
            }
            writer_.field_begin(field_def->type.id, field.id, field_def->metadata);
            write_value(field_def->type, field.value);
            writer_.field_end();
        }
    }

    void write_value(const TypeDef& type, const DynamicValue& value) {
        switch (type.id) {
            case BT_BOOL:
                return writer_.write(held<bool>(value, type));
            case BT_UINT8:
                // Integers are held in 64 bits, so the cast restores the width the schema declares
                // before the writer sees the value.
                return writer_.write(static_cast<uint8_t>(value.as_uint64()));
            case BT_UINT16:
                return writer_.write(static_cast<uint16_t>(value.as_uint64()));
            case BT_UINT32:
                return writer_.write(static_cast<uint32_t>(value.as_uint64()));
            case BT_UINT64:
                return writer_.write(value.as_uint64());
            case BT_INT8:
                return writer_.write(static_cast<int8_t>(value.as_int64()));
            case BT_INT16:
                return writer_.write(static_cast<int16_t>(value.as_int64()));
            case BT_INT32:
                return writer_.write(static_cast<int32_t>(value.as_int64()));
            case BT_INT64:
                return writer_.write(value.as_int64());
            case BT_FLOAT:
                return writer_.write(static_cast<float>(held<double>(value, type)));
            case BT_DOUBLE:
                return writer_.write(held<double>(value, type));
            case BT_STRING:
                return writer_.write(held<std::string>(value, type));
            case BT_WSTRING:
                return writer_.write(held<std::u16string>(value, type));
            case BT_STRUCT:
                return write_struct(type.struct_def, held<DynamicStruct>(value, type));
            case BT_LIST:
            case BT_SET:
                return write_list(type, held<DynamicValue::List>(value, type));
            case BT_MAP:
                return write_map(type, held<DynamicValue::Map>(value, type));
            default:
                kind_mismatch(type);
        }
    }

    void write_list(const TypeDef& type, const DynamicValue::List& items) {
        // Checked before list_begin, because the header needs the element type.
        if (!type.element.has_value()) {
            kind_mismatch(type);
        }
        writer_.list_begin(type.element->id, static_cast<uint32_t>(items.size()));
        for (const auto& item : items) {
            write_value(*type.element, item);
        }
        writer_.list_end();
    }

    void write_map(const TypeDef& type, const DynamicValue::Map& entries) {
        if (!type.key.has_value() || !type.element.has_value()) {
            kind_mismatch(type);
        }
        // The count goes out ahead of the entries, and each entry must then supply exactly one key
        // and one value, in that order.
        writer_.map_begin(type.key->id, type.element->id, static_cast<uint32_t>(entries.size()));
        for (const auto& entry : entries) {
            write_value(*type.key, entry.key);
            write_value(*type.element, entry.value);
        }
        writer_.map_end();
    }

    Writer& writer_;
    const SchemaDef& schema_;
};

void check_root(const SchemaDef& schema) {
    if (schema.root.id != BT_STRUCT) {
        throw CoreException("The root of a runtime schema must be a struct");
    }
}

template <typename Reader>
DynamicStruct read_with(InputBuffer& input, const SchemaDef& schema) {
    check_root(schema);
    Reader reader(input);
    return SchemaReader<Reader>(reader, schema).read_struct(schema.root.struct_def);
}

template <typename Writer>
blob write_with(const DynamicStruct& record, const SchemaDef& schema) {
    check_root(schema);
    // The output is local, so an exception thrown halfway discards the bytes written so far and no
    // partial record reaches the caller.
    OutputBuffer output;
    Writer writer(output);
    SchemaWriter<Writer>(writer, schema).write_struct(schema.root.struct_def, record);
    return output.take_blob();
}

void check_protocol(ProtocolType protocol) {
    if (protocol != COMPACT_PROTOCOL && protocol != FAST_PROTOCOL) {
        throw CoreException("Runtime schemas read and write Compact and Fast Binary only");
    }
}

}  // namespace

// Works on its own InputBuffer object, so the caller's read position stays where it was;
// read_by_schema_from uses the caller's buffer directly.
DynamicStruct read_by_schema(InputBuffer input, const SchemaDef& schema, ProtocolType protocol) {
    return read_by_schema_from(input, schema, protocol);
}

DynamicStruct read_by_schema_from(InputBuffer& input, const SchemaDef& schema, ProtocolType protocol) {
    check_protocol(protocol);
    // check_protocol has let just two protocols through, so whatever is not Compact here is Fast.
    return protocol == COMPACT_PROTOCOL ? read_with<CompactBinaryReader>(input, schema)
                                        : read_with<FastBinaryReader>(input, schema);
}

blob write_by_schema(const DynamicStruct& record, const SchemaDef& schema, ProtocolType protocol) {
    check_protocol(protocol);
    return protocol == COMPACT_PROTOCOL ? write_with<CompactBinaryWriter>(record, schema)
                                        : write_with<FastBinaryWriter>(record, schema);
}

}  // namespace bond
