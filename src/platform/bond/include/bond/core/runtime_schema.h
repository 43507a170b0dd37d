/*
 * Turns a record's compile-time field lists into a SchemaDef. struct_index handles records and
 * type_of handles field types; they call each other until each record reached has a slot in
 * schema.structs, which struct_def numbers point into. Both rely on indices_, so a record met
 * again yields its earlier number.
 */
#pragma once

// The runtime schema of a generated record: a SchemaDef whose first struct is the record, followed by
// every record its fields and bases use, each once.

#include <map>
#include <type_traits>

#include "bond/core/bond_types.h"
#include "bond/core/reflection.h"

namespace bond {

namespace detail {

class SchemaBuilder {
  public:
    template <typename T>
    TypeDef type_of();

    template <typename T>
    uint16_t struct_index();

    SchemaDef schema;

  private:
    template <typename Record, typename... Fields>
    void add_fields(StructDef& def, field_list<Fields...>) {
        (def.fields.push_back(
             FieldDef{Fields::metadata(), Fields::id,
                      type_of<std::remove_cvref_t<decltype(std::declval<Record&>().*Fields::member)>>()}),
         ...);
    }

    // Keyed by address, so a record's metadata() has to return the same object on each call.
    std::map<const Metadata*, uint16_t> indices_;
};

template <typename T>
uint16_t SchemaBuilder::struct_index() {
    const Metadata* key = &T::Schema::metadata();
    if (const auto found = indices_.find(key); found != indices_.end()) {
        return found->second;
    }
    const auto index = static_cast<uint16_t>(schema.structs.size());
    // Number and slot are taken before base and fields are walked, or a record that holds itself
    // would recurse without end. For a record A with a nullable<A> field, A gets 0 and the field
    // becomes a BT_LIST whose element has struct_def 0.
    indices_.emplace(key, index);
    schema.structs.emplace_back();
    // Built apart and stored by index, because nested calls append to schema.structs and can move
    // its elements.
    StructDef def;
    def.metadata = *key;
    if constexpr (has_base<T>) {
        def.base_def = type_of<typename T::Schema::base>();
    }
    add_fields<T>(def, typename T::Schema::fields{});
    schema.structs[index] = std::move(def);
    return index;
}

template <typename T>
TypeDef SchemaBuilder::type_of() {
    TypeDef type;
    if constexpr (is_maybe<T>::value) {
        // A maybe leaves no mark: the schema shows just the held type.
        return type_of<typename held_type<T>::type>();
    } else if constexpr (record<T>) {
        type.id = BT_STRUCT;
        type.struct_def = struct_index<T>();
    } else if constexpr (is_bonded<T>::value) {
        type = type_of<typename held_type<T>::type>();
        type.bonded_type = true;
    } else if constexpr (std::is_same_v<T, blob>) {
        type.id = BT_LIST;
        type.element = TypeDef{BT_INT8};
    } else if constexpr (std::is_same_v<T, uuid>) {
        type.id = BT_LIST;
        type.element = TypeDef{BT_UINT8};
    } else if constexpr (is_nullable<T>::value) {
        type.id = BT_LIST;
        type.element = type_of<typename held_type<T>::type>();
    } else if constexpr (is_map<T>::value) {
        type.id = BT_MAP;
        type.key = type_of<typename T::key_type>();
        type.element = type_of<typename T::mapped_type>();
    } else if constexpr (sequence<T>) {
        type.id = wire_type<T>();
        type.element = type_of<typename T::value_type>();
    } else {
        // Enums end here too, as BT_INT32.
        type.id = wire_type<T>();
    }
    return type;
}

}  // namespace detail

/// The runtime schema of record T; its root is T (struct 0).
template <typename T>
SchemaDef schema_of() {
    detail::SchemaBuilder builder;
    // Has to run first on the empty builder, so that T gets number 0.
    builder.struct_index<T>();
    builder.schema.root.id = BT_STRUCT;
    builder.schema.root.struct_def = 0;
    return std::move(builder.schema);
}

}  // namespace bond
