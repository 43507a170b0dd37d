#pragma once

// Records whose every field holds a value other than its default, made from the records' field lists,
// so that a round trip checks every field of every record without naming one. A record is filled
// from its default-constructed state, so a scalar's current value is its default.

#include <bond/bond.h>

#include <string>
#include <type_traits>

namespace qvx::schema_test {

/// Nested records and containers are filled this many levels deep; below, they keep their defaults.
/// Records that contain themselves (the runtime schema's type descriptions) end there.
inline constexpr int fill_depth = 4;

template <typename T>
void fill(T& value, int depth);
template <typename Container>
void fill_container(Container& container, int depth);

template <typename Record>
void fill_record(Record& record, int depth) {
    bond::visit_fields(record, [depth](auto, auto& member) { fill(member, depth); });
}

template <typename T>
void fill(T& value, int depth) {
    if constexpr (bond::record<T>) {
        if (depth > 0) {
            fill_record(value, depth - 1);
        }
    } else if constexpr (bond::is_maybe<T>::value) {
        fill(value.set_value(), depth);
    } else if constexpr (bond::is_nullable<T>::value || bond::sequence<T> || bond::is_map<T>::value) {
        if (depth > 0) {
            fill_container(value, depth - 1);
        }
    } else if constexpr (bond::is_bonded<T>::value) {
        fill(value.value(), depth);
    } else if constexpr (std::is_same_v<T, bool>) {
        value = !value;
    } else if constexpr (std::is_enum_v<T>) {
        // Every enumeration has the values 0 and 1; take the one that is not the default.
        value = static_cast<T>(value == static_cast<T>(1) ? 0 : 1);
    } else if constexpr (std::is_floating_point_v<T>) {
        value = T(2.5);
    } else if constexpr (std::is_integral_v<T>) {
        value = T(7);
    } else if constexpr (std::is_same_v<T, std::string>) {
        value = "text";
    } else if constexpr (std::is_same_v<T, std::u16string>) {
        value = u"text";
    } else if constexpr (std::is_same_v<T, bond::blob>) {
        value = bond::blob(std::vector<uint8_t>{0x00, 0x80, 0xFF});
    } else if constexpr (std::is_same_v<T, bond::uuid>) {
        value.bytes.fill(0x5A);
    } else {
        static_assert(!sizeof(T), "a field type the filler does not know");
    }
}

template <typename Container>
void fill_container(Container& container, int depth) {
    if constexpr (bond::is_nullable<Container>::value) {
        typename bond::held_type<Container>::type item{};
        fill(item, depth);
        container = std::move(item);
    } else if constexpr (bond::is_map<Container>::value) {
        typename Container::key_type key{};
        fill(key, depth);
        fill(container[key], depth);
    } else if constexpr (bond::is_set<Container>::value) {
        typename Container::value_type item{};
        fill(item, depth);
        container.insert(std::move(item));
    } else {
        fill(container.emplace_back(), depth);
    }
}

/// A record with every field filled.
template <typename Record>
Record filled() {
    Record record{};
    fill_record(record, fill_depth);
    return record;
}

}  // namespace qvx::schema_test
