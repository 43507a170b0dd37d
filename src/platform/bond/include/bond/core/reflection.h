#pragma once

// What generated records declare about themselves, and the compile-time facts about field types that
// the serialisers and the runtime schema are made from.
//
// A generated record `R` has a nested `R::Schema` with
//   using base = <the base record, or void>;
//   static const bond::Metadata& metadata();            // name, qualified name, attributes
//   using fields = bond::field_list<bond::field<...>...>; // its own fields in declaration order

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "bond/core/blob.h"
#include "bond/core/bond_const_types.h"
#include "bond/core/bonded.h"
#include "bond/core/maybe.h"
#include "bond/core/nullable.h"
#include "bond/core/uuid.h"

namespace bond {

struct Metadata;

namespace detail {
template <typename T>
struct member_pointer;
template <typename Record, typename Value>
struct member_pointer<Value Record::*> {
    using record_type = Record;
    using value_type = Value;
};
}  // namespace detail

/// One field of a record: its id, the member that holds it, its metadata and its modifier.
template <uint16_t Id, auto Member, const Metadata& (*MetadataOf)(), Modifier Mod>
struct field {
    static constexpr uint16_t id = Id;
    static constexpr auto member = Member;
    static constexpr Modifier modifier = Mod;
    using record_type = typename detail::member_pointer<decltype(Member)>::record_type;
    using value_type = typename detail::member_pointer<decltype(Member)>::value_type;
    static const Metadata& metadata() { return MetadataOf(); }
};

template <typename... Fields>
struct field_list {};

// Kinds of field types ------------------------------------------------------------------------------

template <typename T>
concept record = requires {
    typename T::Schema::fields;
};

template <typename T>
concept has_base = record<T> && !std::is_void_v<typename T::Schema::base>;

template <typename T>
struct is_maybe : std::false_type {};
template <typename T>
struct is_maybe<maybe<T>> : std::true_type {};

template <typename T>
struct is_nullable : std::false_type {};
template <typename T>
struct is_nullable<nullable<T>> : std::true_type {};

template <typename T>
struct is_bonded : std::false_type {};
template <typename T>
struct is_bonded<bonded<T>> : std::true_type {};

template <typename T>
struct is_map : std::false_type {};
template <typename K, typename V, typename C, typename A>
struct is_map<std::map<K, V, C, A>> : std::true_type {};

template <typename T>
struct is_set : std::false_type {};
template <typename T, typename C, typename A>
struct is_set<std::set<T, C, A>> : std::true_type {};

template <typename T>
struct is_list : std::false_type {};
template <typename T, typename A>
struct is_list<std::vector<T, A>> : std::true_type {};
template <typename T, typename A>
struct is_list<std::list<T, A>> : std::true_type {};

/// A vector, list or set: a container of single items.
template <typename T>
concept sequence = is_list<T>::value || is_set<T>::value;

template <typename T>
concept text = std::is_same_v<T, std::string> || std::is_same_v<T, std::u16string>;

template <typename T>
concept number = std::is_arithmetic_v<T> && !std::is_same_v<T, char>;

/// The type a nullable, maybe or bonded holds.
template <typename T>
struct held_type;
template <typename T>
struct held_type<nullable<T>> {
    using type = T;
};
template <typename T>
struct held_type<maybe<T>> {
    using type = T;
};
template <typename T>
struct held_type<bonded<T>> {
    using type = T;
};

// Wire types ------------------------------------------------------------------------------------

/// The wire type of a field type (an enum travels as int32, a nullable, blob and uuid as a list).
template <typename T>
constexpr BondDataType wire_type() {
    if constexpr (is_maybe<T>::value) {
        return wire_type<typename held_type<T>::type>();
    } else if constexpr (std::is_same_v<T, bool>) {
        return BT_BOOL;
    } else if constexpr (std::is_same_v<T, uint8_t>) {
        return BT_UINT8;
    } else if constexpr (std::is_same_v<T, uint16_t>) {
        return BT_UINT16;
    } else if constexpr (std::is_same_v<T, uint32_t>) {
        return BT_UINT32;
    } else if constexpr (std::is_same_v<T, uint64_t>) {
        return BT_UINT64;
    } else if constexpr (std::is_same_v<T, int8_t>) {
        return BT_INT8;
    } else if constexpr (std::is_same_v<T, int16_t>) {
        return BT_INT16;
    } else if constexpr (std::is_same_v<T, int32_t> || std::is_enum_v<T>) {
        return BT_INT32;
    } else if constexpr (std::is_same_v<T, int64_t>) {
        return BT_INT64;
    } else if constexpr (std::is_same_v<T, float>) {
        return BT_FLOAT;
    } else if constexpr (std::is_same_v<T, double>) {
        return BT_DOUBLE;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return BT_STRING;
    } else if constexpr (std::is_same_v<T, std::u16string>) {
        return BT_WSTRING;
    } else if constexpr (record<T> || is_bonded<T>::value) {
        return BT_STRUCT;
    } else if constexpr (is_set<T>::value) {
        return BT_SET;
    } else if constexpr (is_map<T>::value) {
        return BT_MAP;
    } else if constexpr (is_list<T>::value || is_nullable<T>::value || std::is_same_v<T, blob> ||
                         std::is_same_v<T, uuid>) {
        return BT_LIST;
    } else {
        static_assert(!sizeof(T), "not a type of the schema language");
    }
}

/// Whether a number written with wire type `wire` is taken by a field of wire type `field`: the same
/// type, an integer of the same signedness and no more bits, or a float for a double. Enums are int32.
constexpr bool accepts_number(BondDataType field, BondDataType wire) {
    constexpr auto rank = [](BondDataType t) {
        switch (t) {
            case BT_UINT8:
            case BT_INT8:
                return 1;
            case BT_UINT16:
            case BT_INT16:
                return 2;
            case BT_UINT32:
            case BT_INT32:
                return 3;
            case BT_UINT64:
            case BT_INT64:
                return 4;
            default:
                return 0;
        }
    };
    constexpr auto is_unsigned = [](BondDataType t) { return t >= BT_UINT8 && t <= BT_UINT64; };
    constexpr auto is_signed = [](BondDataType t) { return t >= BT_INT8 && t <= BT_INT64; };
    if (field == wire) {
        return true;
    }
    if (field == BT_DOUBLE) {
        return wire == BT_FLOAT;
    }
    if ((is_unsigned(field) && is_unsigned(wire)) || (is_signed(field) && is_signed(wire))) {
        return rank(wire) <= rank(field);
    }
    return false;
}

// Names -----------------------------------------------------------------------------------------

/// "bool", "int32", "string"... for the wire type of a scalar, text, blob or uuid.
const char* scalar_type_name(BondDataType type, bool is_blob = false, bool is_uuid = false);

/// The schema name of a type, as generic instance names spell their arguments: "int32",
/// "quorvex.model.cad.Rebar", "vector<string>", "map<string, double>".
template <typename T>
std::string type_name() {
    if constexpr (record<T>) {
        return T::Schema::metadata().qualified_name;
    } else if constexpr (std::is_enum_v<T>) {
        return bond_enum_name(T{});
    } else if constexpr (is_bonded<T>::value) {
        return "bonded<" + type_name<typename held_type<T>::type>() + ">";
    } else if constexpr (is_nullable<T>::value) {
        return "nullable<" + type_name<typename held_type<T>::type>() + ">";
    } else if constexpr (is_map<T>::value) {
        return "map<" + type_name<typename T::key_type>() + ", " + type_name<typename T::mapped_type>() + ">";
    } else if constexpr (is_set<T>::value) {
        return "set<" + type_name<typename T::value_type>() + ">";
    } else if constexpr (is_list<T>::value) {
        constexpr bool is_vector = std::is_same_v<T, std::vector<typename T::value_type>>;
        return std::string(is_vector ? "vector<" : "list<") + type_name<typename T::value_type>() + ">";
    } else {
        return std::string(scalar_type_name(wire_type<T>(), std::is_same_v<T, blob>, std::is_same_v<T, uuid>));
    }
}

/// Every field of a record, its bases' fields first: calls `visitor(field_descriptor, value)` with a
/// `bond::field<...>` object and a reference to the member (const when the record is const).
template <typename Record, typename Visitor>
void visit_fields(Record&& record, Visitor&& visitor);

namespace detail {
template <typename R, typename Record, typename Visitor, typename... Fields>
void visit_own_fields(Record& record, Visitor& visitor, field_list<Fields...>) {
    (visitor(Fields{}, record.*Fields::member), ...);
}
}  // namespace detail

template <typename Record, typename Visitor>
void visit_fields(Record&& record, Visitor&& visitor) {
    using R = std::remove_cvref_t<Record>;
    if constexpr (has_base<R>) {
        using Base = typename R::Schema::base;
        using BaseRef = std::conditional_t<std::is_const_v<std::remove_reference_t<Record>>, const Base&, Base&>;
        visit_fields(static_cast<BaseRef>(record), visitor);
    }
    detail::visit_own_fields<R>(record, visitor, typename R::Schema::fields{});
}

/// A default-constructed record, against which writers compare a field.
template <typename T>
const T& default_instance() {
    static const T instance{};
    return instance;
}

}  // namespace bond
