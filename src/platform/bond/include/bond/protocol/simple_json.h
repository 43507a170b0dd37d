#pragma once

// Simple JSON: a record is an object keyed by field name, its base's fields inline and first. Enums
// are numbers, a blob an array of signed bytes, a map one flat array of key, value, key, value, a
// nullable `null` or `[value]` (`[]` also reads as null), a uuid an array of its 16 bytes. Numbers are
// written as RapidJSON writes them. Every field is written, except a maybe that holds nothing; with
// `all_fields` off, optional fields that hold their default are left out as in the binary formats.
//
// Reading takes members in any order and ignores members the record does not have; a value of the
// wrong JSON kind throws CoreException naming the field.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bond/core/blob.h"
#include "bond/core/bond_types.h"
#include "bond/core/exception.h"
#include "bond/core/reflection.h"
#include "bond/protocol/binary_format.h"

namespace bond {

struct JsonOptions {
    bool pretty = false;
    /// Spaces per level of pretty output.
    int indent = 4;
    bool all_fields = true;
};

/// Writes Simple JSON text; the serialiser calls it as it calls the binary writers.
class SimpleJsonWriter {
  public:
    explicit SimpleJsonWriter(JsonOptions options = {});
    ~SimpleJsonWriter();
    SimpleJsonWriter(const SimpleJsonWriter&) = delete;
    SimpleJsonWriter& operator=(const SimpleJsonWriter&) = delete;

    bool omits_defaults() const { return !options_.all_fields; }

    void struct_begin(const Metadata&);
    void base_end() {}
    void struct_end();
    void field_begin(BondDataType type, uint16_t id, const Metadata& metadata);
    void field_end() {}
    void list_begin(BondDataType element, uint32_t count);
    void list_end();
    void map_begin(BondDataType key, BondDataType value, uint32_t count);
    void map_end();
    void nullable_begin(BondDataType element, bool has_value);
    void nullable_end(bool has_value);
    void write_blob(const blob& bytes);

    void write(bool value);
    void write(int8_t value) { write_int(value); }
    void write(int16_t value) { write_int(value); }
    void write(int32_t value) { write_int(value); }
    void write(int64_t value) { write_int(value); }
    void write(uint8_t value) { write_uint(value); }
    void write(uint16_t value) { write_uint(value); }
    void write(uint32_t value) { write_uint(value); }
    void write(uint64_t value) { write_uint(value); }
    void write(float value) { write(static_cast<double>(value)); }
    void write(double value);
    void write(const std::string& value);
    void write(const std::u16string& value);

    /// The text written so far.
    std::string text() const;

  private:
    void write_int(int64_t value);
    void write_uint(uint64_t value);

    struct Impl;
    JsonOptions options_;
    std::unique_ptr<Impl> impl_;
};

/// A view of one value of a parsed JSON document; valid while the document lives.
class JsonNode {
  public:
    enum class Kind { null, boolean, number, string, array, object };

    explicit JsonNode(const void* value) : value_(value) {}

    Kind kind() const;
    bool as_bool() const;
    /// The number as a signed or unsigned integer; false when it is none or does not fit.
    bool get_int64(int64_t& value) const;
    bool get_uint64(uint64_t& value) const;
    double as_double() const;
    std::string as_string() const;

    /// Items of an array.
    uint32_t size() const;
    JsonNode item(uint32_t index) const;

    /// Members of an object.
    uint32_t member_count() const;
    std::string_view member_name(uint32_t index) const;
    JsonNode member_value(uint32_t index) const;

  private:
    const void* value_;
};

/// A parsed JSON text. Throws CoreException with the parser's message and offset when the text is no
/// JSON, or when its arrays and objects nest deeper than `max_nesting_depth` levels.
class JsonDocument {
  public:
    explicit JsonDocument(std::string_view text);
    ~JsonDocument();
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    JsonNode root() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

std::u16string utf8_to_utf16(std::string_view text);
std::string utf16_to_utf8(std::u16string_view text);

// Reading records -----------------------------------------------------------------------------------

namespace detail {
[[noreturn]] void json_kind_error(std::string_view expected, const std::string& where);
}  // namespace detail

template <typename T>
void read_json_record(JsonNode node, T& record);

/// Reads one value of a field type; `where` names the field for the error text.
template <typename T>
void read_json_value(JsonNode node, T& value, const std::string& where);

namespace detail {

/// Reads a bool, a number, an enum or a text.
template <typename T>
void read_json_scalar(JsonNode node, T& value, const std::string& where) {
    using Kind = JsonNode::Kind;
    if constexpr (std::is_same_v<T, bool>) {
        if (node.kind() != Kind::boolean) {
            json_kind_error("true or false", where);
        }
        value = node.as_bool();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (node.kind() != Kind::number) {
            json_kind_error("a number", where);
        }
        value = static_cast<T>(node.as_double());
    } else if constexpr (std::is_enum_v<T>) {
        int32_t number = 0;
        read_json_scalar(node, number, where);
        value = static_cast<T>(number);
    } else if constexpr (std::is_unsigned_v<T>) {
        uint64_t number = 0;
        if (!node.get_uint64(number) || number > std::numeric_limits<T>::max()) {
            json_kind_error("a whole number from 0 to " + std::to_string(std::numeric_limits<T>::max()), where);
        }
        value = static_cast<T>(number);
    } else if constexpr (number<T>) {
        int64_t number = 0;
        if (!node.get_int64(number) || number < std::numeric_limits<T>::min() ||
            number > std::numeric_limits<T>::max()) {
            json_kind_error("a whole number that fits " + type_name<T>(), where);
        }
        value = static_cast<T>(number);
    } else {
        if (node.kind() != Kind::string) {
            json_kind_error("a text", where);
        }
        if constexpr (std::is_same_v<T, std::string>) {
            value = node.as_string();
        } else {
            value = utf8_to_utf16(node.as_string());
        }
    }
}

/// Reads what JSON holds as an array: a blob (signed bytes), a uuid (16 bytes), a map (keys and values in
/// turn), a list or a set.
template <typename T>
void read_json_array(JsonNode node, T& value, const std::string& where) {
    if (node.kind() != JsonNode::Kind::array) {
        json_kind_error("an array", where);
    }
    const uint32_t count = node.size();
    if constexpr (std::is_same_v<T, blob>) {
        std::vector<uint8_t> bytes(count);
        for (uint32_t i = 0; i < count; ++i) {
            int8_t byte = 0;
            read_json_scalar(node.item(i), byte, where);
            bytes[i] = static_cast<uint8_t>(byte);
        }
        value = blob(std::move(bytes));
    } else if constexpr (std::is_same_v<T, uuid>) {
        if (count != uuid::size) {
            throw CoreException("A UUID has to be exactly 16 bytes.");
        }
        for (uint32_t i = 0; i < count; ++i) {
            read_json_scalar(node.item(i), value.bytes[i], where);
        }
    } else if constexpr (is_map<T>::value) {
        if (count % 2 != 0) {
            json_kind_error("an array of keys and values", where);
        }
        value.clear();
        for (uint32_t i = 0; i < count; i += 2) {
            typename T::key_type key{};
            read_json_value(node.item(i), key, where);
            read_json_value(node.item(i + 1), value[std::move(key)], where);
        }
    } else {
        value.clear();
        for (uint32_t i = 0; i < count; ++i) {
            typename T::value_type item{};
            read_json_value(node.item(i), item, where);
            if constexpr (is_set<T>::value) {
                value.insert(std::move(item));
            } else {
                value.push_back(std::move(item));
            }
        }
    }
}

}  // namespace detail

template <typename T>
void read_json_value(JsonNode node, T& value, const std::string& where) {
    using Kind = JsonNode::Kind;
    if constexpr (record<T>) {
        read_json_record(node, value);
    } else if constexpr (is_bonded<T>::value) {
        read_json_record(node, value.value());
    } else if constexpr (is_maybe<T>::value) {
        read_json_value(node, value.set_value(), where);
    } else if constexpr (is_nullable<T>::value) {
        if (node.kind() == Kind::null || (node.kind() == Kind::array && node.size() == 0)) {
            value.reset();
        } else if (node.kind() == Kind::array && node.size() == 1) {
            read_json_value(node.item(0), value.set(), where);
        } else {
            detail::json_kind_error("null or an array of one item", where);
        }
    } else if constexpr (std::is_same_v<T, bool> || std::is_enum_v<T> || number<T> || text<T>) {
        detail::read_json_scalar(node, value, where);
    } else {
        detail::read_json_array(node, value, where);
    }
}

namespace detail {

template <typename Record, typename... Fields>
bool read_json_own_field(std::string_view name, JsonNode node, Record& record, field_list<Fields...>) {
    [[maybe_unused]] const auto read_one = [&]<typename Field>(Field) {  // unused for a record without fields
        const Metadata& metadata = Field::metadata();
        if (metadata.name != name) {
            return false;
        }
        read_json_value(node, record.*Field::member, metadata.name);
        return true;
    };
    return (read_one(Fields{}) || ...);
}

template <typename T>
bool read_json_field(std::string_view name, JsonNode node, T& record) {
    if constexpr (has_base<T>) {
        if (read_json_field(name, node, static_cast<typename T::Schema::base&>(record))) {
            return true;
        }
    }
    return read_json_own_field(name, node, record, typename T::Schema::fields{});
}

}  // namespace detail

/// Reads a record from a JSON object; members it does not have are ignored.
template <typename T>
void read_json_record(JsonNode node, T& record) {
    if (node.kind() != JsonNode::Kind::object) {
        detail::json_kind_error("an object", T::Schema::metadata().qualified_name);
    }
    for (uint32_t i = 0; i < node.member_count(); ++i) {
        detail::read_json_field(node.member_name(i), node.member_value(i), record);
    }
}

}  // namespace bond
