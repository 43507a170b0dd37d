#pragma once

// Writing and reading generated records with any protocol writer or binary reader, driven by the
// records' field lists.
//
// Writing: a record is its base's fields, the base-end mark, its own fields and the end mark. An
// optional field is left out when the writer omits defaults and the field holds its default (an
// empty container or null nullable included); a record, bonded or uuid field and a required field
// are always written; a maybe is written exactly when it holds a value.
//
// Reading: a field whose id the record does not know, or whose wire type its member cannot take, is
// skipped. A member takes its own wire type, a narrower integer of the same signedness, and a double
// takes a float. Fields the input lacks keep the value they had. Containers are emptied first.

#include <algorithm>
#include <concepts>
#include <string>
#include <type_traits>
#include <utility>

#include "bond/core/exception.h"
#include "bond/core/reflection.h"

namespace bond {

// Writing -----------------------------------------------------------------------------------------

template <typename Writer, typename T>
void write_value(Writer& writer, const T& value);

template <typename Writer, typename T>
void write_record(Writer& writer, const T& record);

namespace detail {

// Whether the writer reads the names and attributes of records and fields; one that says it does not
// gets none, which spares a look-up for every field written.
template <typename Writer>
constexpr bool takes_metadata() {
    if constexpr (requires { Writer::takes_metadata; }) {
        return Writer::takes_metadata;
    } else {
        return true;
    }
}

template <typename Field, typename Writer, typename V>
bool should_write(const Writer& writer, const V& value) {
    if constexpr (is_maybe<V>::value) {
        return !value.is_nothing();
    } else if constexpr (record<V> || is_bonded<V>::value || std::is_same_v<V, uuid>) {
        return true;
    } else {
        if (Field::modifier != Modifier::Optional || !writer.omits_defaults()) {
            return true;
        }
        if constexpr (is_nullable<V>::value) {
            return value.has_value();
        } else if constexpr (sequence<V> || is_map<V>::value || std::is_same_v<V, blob>) {
            return !value.empty();
        } else {
            using Record = typename Field::record_type;
            return !(value == default_instance<Record>().*Field::member);
        }
    }
}

template <typename Field, typename Writer, typename Record>
void write_field(Writer& writer, const Record& record) {
    const auto& value = record.*Field::member;
    using V = std::remove_cvref_t<decltype(value)>;
    if (!should_write<Field>(writer, value)) {
        return;
    }
    if constexpr (takes_metadata<Writer>()) {
        writer.field_begin(wire_type<V>(), Field::id, Field::metadata());
    } else {
        writer.field_begin(wire_type<V>(), Field::id);
    }
    if constexpr (is_maybe<V>::value) {
        write_value(writer, value.value());
    } else {
        write_value(writer, value);
    }
    writer.field_end();
}

template <typename Writer, typename Record, typename... Fields>
void write_fields(Writer& writer, const Record& record, field_list<Fields...>) {
    (write_field<Fields>(writer, record), ...);
}

template <typename Writer, typename T>
void write_levels(Writer& writer, const T& record) {
    if constexpr (has_base<T>) {
        write_levels(writer, static_cast<const typename T::Schema::base&>(record));
        writer.base_end();
    }
    write_fields(writer, record, typename T::Schema::fields{});
}

}  // namespace detail

/// Writes one value of a field type.
template <typename Writer, typename T>
void write_value(Writer& writer, const T& value) {
    if constexpr (record<T>) {
        write_record(writer, value);
    } else if constexpr (is_bonded<T>::value) {
        write_record(writer, value.value());
    } else if constexpr (std::is_enum_v<T>) {
        writer.write(static_cast<int32_t>(value));
    } else if constexpr (number<T> || text<T>) {
        writer.write(value);
    } else if constexpr (std::is_same_v<T, blob>) {
        writer.write_blob(value);
    } else if constexpr (std::is_same_v<T, uuid>) {
        writer.list_begin(BT_UINT8, uuid::size);
        for (const uint8_t byte : value.bytes) {
            writer.write(byte);
        }
        writer.list_end();
    } else if constexpr (is_nullable<T>::value) {
        using E = typename held_type<T>::type;
        writer.nullable_begin(wire_type<E>(), value.has_value());
        if (value.has_value()) {
            write_value(writer, *value);
        }
        writer.nullable_end(value.has_value());
    } else if constexpr (is_map<T>::value) {
        writer.map_begin(wire_type<typename T::key_type>(), wire_type<typename T::mapped_type>(),
                         static_cast<uint32_t>(value.size()));
        for (const auto& [key, item] : value) {
            write_value(writer, key);
            write_value(writer, item);
        }
        writer.map_end();
    } else {
        static_assert(sequence<T>, "not a type of the schema language");
        writer.list_begin(wire_type<typename T::value_type>(), static_cast<uint32_t>(value.size()));
        for (const auto& item : value) {
            write_value(writer, item);
        }
        writer.list_end();
    }
}

/// Writes a whole record.
template <typename Writer, typename T>
void write_record(Writer& writer, const T& record) {
    if constexpr (detail::takes_metadata<Writer>()) {
        writer.struct_begin(T::Schema::metadata());
    }
    detail::write_levels(writer, record);
    writer.struct_end();
}

// Reading -----------------------------------------------------------------------------------------

template <typename Reader, typename T>
void read_record(Reader& reader, T& record);

template <typename Reader, typename T>
void read_value(Reader& reader, BondDataType wire, T& value);

/// Whether a member of type T takes a value written with wire type `wire` (see the head of this file).
template <typename T>
constexpr bool accepts(BondDataType wire) {
    if constexpr (is_maybe<T>::value) {
        return accepts<typename held_type<T>::type>(wire);
    } else if constexpr (std::is_enum_v<T> || (number<T> && !std::is_same_v<T, bool>)) {
        return accepts_number(wire_type<T>(), wire);
    } else {
        return wire == wire_type<T>();
    }
}

namespace detail {

// A record or text can take a single byte on the wire and far more in memory. For those, room is
// reserved for at most as many items as would fill this many times the bytes still to be read (at
// least a modest count), and the rest grows with what is really read. A message of empty records
// takes far more than that once read, so the reservation never lets a sender ask for more memory
// than it could already make us spend.
inline constexpr size_t reserved_bytes_per_input_byte = 8;
inline constexpr uint32_t least_reserved_items = 1024;

template <typename E>
uint32_t items_to_reserve(uint32_t count, size_t remaining_input) {
    if constexpr (number<E>) {
        return count;  // the reader has checked that the input holds every item
    } else {
        const size_t affordable = remaining_input * reserved_bytes_per_input_byte / sizeof(E);
        return static_cast<uint32_t>(std::min<size_t>(count, std::max<size_t>(affordable, least_reserved_items)));
    }
}

// A list whose items can be read where they will stay (not a vector<bool>, whose items are bits).
template <typename T>
concept grows_in_place = is_list<T>::value && requires(T& container) {
    { container.emplace_back() } -> std::same_as<typename T::value_type&>;
};

template <typename Reader, typename T>
void read_items(Reader& reader, T& container, uint32_t count, BondDataType element) {
    using E = typename T::value_type;
    if constexpr (is_list<T>::value && requires { container.reserve(count); }) {
        container.reserve(items_to_reserve<E>(count, reader.input().remaining()));
    }
    for (uint32_t i = 0; i < count; ++i) {
        if constexpr (grows_in_place<T>) {
            // Read in place: a large record is not copied once more into the container.
            E& item = container.emplace_back();
            try {
                read_value(reader, element, item);
            } catch (...) {
                container.pop_back();
                throw;
            }
        } else {
            E item{};
            read_value(reader, element, item);
            if constexpr (is_set<T>::value) {
                container.insert(std::move(item));
            } else {
                container.push_back(std::move(item));
            }
        }
    }
}

template <typename Reader>
void skip_items(Reader& reader, BondDataType element, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        reader.skip(element);
    }
}

template <typename Reader>
uuid read_uuid(Reader& reader, uint32_t count) {
    if (count != uuid::size) {
        throw CoreException("A UUID has to be exactly 16 bytes.");
    }
    uuid value;
    reader.input().read(value.bytes.data(), uuid::size);
    return value;
}

// Whether a list, set, nullable, blob or uuid takes items written with wire type `element`.
template <typename T>
constexpr bool accepts_items(BondDataType element) {
    if constexpr (std::is_same_v<T, blob>) {
        return element == BT_INT8;
    } else if constexpr (std::is_same_v<T, uuid>) {
        return element == BT_UINT8;
    } else if constexpr (is_nullable<T>::value) {
        return accepts<typename held_type<T>::type>(element);
    } else {
        return accepts<typename T::value_type>(element);
    }
}

template <typename Reader, typename T>
void read_map(Reader& reader, T& value) {
    using K = typename T::key_type;
    using V = typename T::mapped_type;
    typename Reader::Nesting nesting(reader);
    const auto head = reader.read_map_head();
    if (!accepts<K>(head.key) || !accepts<V>(head.value)) {
        for (uint32_t i = 0; i < head.count; ++i) {
            reader.skip(head.key);
            reader.skip(head.value);
        }
        return;
    }
    value.clear();
    for (uint32_t i = 0; i < head.count; ++i) {
        K key{};
        read_value(reader, head.key, key);
        read_value(reader, head.value, value[std::move(key)]);
    }
}

template <typename Reader, typename T>
void read_list(Reader& reader, T& value) {
    typename Reader::Nesting nesting(reader);
    const auto head = reader.read_list_head();
    if (!accepts_items<T>(head.element)) {
        return skip_items(reader, head.element, head.count);
    }
    if constexpr (std::is_same_v<T, blob>) {
        value = reader.read_bytes(head.count);
    } else if constexpr (std::is_same_v<T, uuid>) {
        value = read_uuid(reader, head.count);
    } else if constexpr (is_nullable<T>::value) {
        value.reset();
        if (head.count > 0) {
            read_value(reader, head.element, value.set());
            skip_items(reader, head.element, head.count - 1);
        }
    } else {
        value.clear();
        read_items(reader, value, head.count, head.element);
    }
}

template <typename Reader, typename Record, typename... Fields>
bool read_known_field(Reader& reader, Record& record, typename Reader::FieldHead head, field_list<Fields...>) {
    [[maybe_unused]] const auto read_one = [&]<typename Field>(Field) {  // unused for a record without fields
        if (Field::id != head.id) {
            return false;
        }
        auto& member = record.*Field::member;
        using V = std::remove_cvref_t<decltype(member)>;
        if (!accepts<V>(head.type)) {
            reader.skip(head.type);
        } else if constexpr (is_maybe<V>::value) {
            read_value(reader, head.type, member.set_value());
        } else {
            read_value(reader, head.type, member);
        }
        return true;
    };
    return (read_one(Fields{}) || ...);
}

// Reads the levels of T (its bases' first) and returns true when the record's final end mark was
// read, false when the input holds more levels than T (the record was written as a derived type).
template <typename Reader, typename T>
bool read_levels(Reader& reader, T& record) {
    if constexpr (has_base<T>) {
        if (read_levels(reader, static_cast<typename T::Schema::base&>(record))) {
            return true;
        }
    }
    for (;;) {
        const auto head = reader.read_field_head();
        if (head.type == BT_STOP) {
            return true;
        }
        if (head.type == BT_STOP_BASE) {
            return false;
        }
        if (!read_known_field(reader, record, head, typename T::Schema::fields{})) {
            reader.skip(head.type);
        }
    }
}

}  // namespace detail

/// Reads one value written with wire type `wire`, which the caller checked T accepts.
template <typename Reader, typename T>
void read_value(Reader& reader, BondDataType wire, T& value) {
    if constexpr (record<T>) {
        read_record(reader, value);
    } else if constexpr (is_bonded<T>::value) {
        read_record(reader, value.value());
    } else if constexpr (std::is_same_v<T, bool>) {
        value = reader.read_bool();
    } else if constexpr (std::is_enum_v<T>) {
        value = static_cast<T>(reader.template read_integer<int32_t>(wire));
    } else if constexpr (std::is_same_v<T, float>) {
        value = reader.read_float();
    } else if constexpr (std::is_same_v<T, double>) {
        value = reader.read_double(wire);
    } else if constexpr (number<T>) {
        value = reader.template read_integer<T>(wire);
    } else if constexpr (std::is_same_v<T, std::string>) {
        value = reader.read_string();
    } else if constexpr (std::is_same_v<T, std::u16string>) {
        value = reader.read_wstring();
    } else if constexpr (is_map<T>::value) {
        detail::read_map(reader, value);
    } else {
        detail::read_list(reader, value);
    }
}

/// Reads a whole record (the input's struct, without any marshalling header).
template <typename Reader, typename T>
void read_record(Reader& reader, T& record) {
    typename Reader::Nesting nesting(reader);
    if (!detail::read_levels(reader, record)) {
        reader.skip_rest_of_struct();
    }
}

}  // namespace bond
