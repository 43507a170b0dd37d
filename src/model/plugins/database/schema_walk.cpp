/*
 * Walks a struct of a runtime schema and reports what it meets to a SchemaPass, so that laying out
 * a table and reading its rows see the same fields in the same order. A walk at depth 0 first
 * counts what the struct unfolds into and refuses too much before the pass hears of anything. The
 * visit then climbs the bases, hands over each level's fields and closes the level with end(). A
 * pass enters a nested struct by calling walk again with a deeper pass, which skips the count.
 */
#include "schema_walk.h"

#include <algorithm>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>

#include "invalid_request.h"

namespace qvx::bond_utils {
namespace {

// Sends a field to nested() or leaf(), or drops it without an error, as with a list of structs.
// DbIgnore is not looked at here: each pass has to test it itself. unfolding() repeats these
// choices, so a change to one belongs in both.
void visit_field(const bond::SchemaDef& schema, const bond::FieldDef& field, SchemaPass& pass) {
    const bond::TypeDef& type = field.type;
    if (type.id == bond::BT_STRUCT) {
        pass.nested(schema, field, struct_at(schema, type.struct_def));
    } else if (type.id == bond::BT_LIST) {
        if (type.element.has_value()) {
            if (const auto value_class = value_class_of(type.element->id)) {
                pass.leaf({field, *value_class, type.element->id, true});
            }
        }
    } else if (const auto value_class = value_class_of(type.id)) {
        pass.leaf({field, *value_class, type.id, false});
    }
}

// What a walk of a struct meets, its nested structs and bases unfolded: the columns it makes, and the fields it
// visits, among them those that make no column. Both are counted up to just beyond their bounds.
struct Unfolding {
    std::size_t columns = 0;
    std::size_t fields = 0;

    // The cap keeps sums from overflowing where counts double at every level, and still shows that
    // a bound was passed: 1500 + 1500 columns become 2001, which is more than 2000.
    Unfolding& operator+=(const Unfolding& other) {
        columns = std::min(columns + other.columns, max_columns + 1);
        fields = std::min(fields + other.fields, max_unfolded_fields + 1);
        return *this;
    }
};

// What a walk of `record` meets. `counted` keeps what each struct already met unfolds into, so that every struct
// of the description is counted once.
Unfolding unfolding(const bond::SchemaDef& schema, const bond::StructDef& record, int levels,
                    std::map<const bond::StructDef*, Unfolding>& counted) {
    // Also ends the recursion for a struct that contains itself: it enters the map only when its
    // count is finished, so it is entered again and again until level 65 is refused.
    if (levels > max_struct_depth) {
        quorvex::model::db::refuse_request("the schema nests structs deeper than " + std::to_string(max_struct_depth) +
                                           " levels");
    }
    // Without this, structs that each hold two fields of the next would be counted twice as often
    // at every level. The levels below a known struct are not checked again here; walk_levels
    // checks them on its way.
    if (const auto known = counted.find(&record); known != counted.end())
        return known->second;
    Unfolding met;
    if (record.base_def.has_value() && record.base_def->id == bond::BT_STRUCT)
        met += unfolding(schema, struct_at(schema, record.base_def->struct_def), levels + 1, counted);
    for (const bond::FieldDef& field : record.fields) {
        // Every field costs a visit, ignored or not, because walk_levels hands each one to
        // visit_field.
        met += Unfolding{0, 1};
        // The passes turn back at such a field, so neither a column nor the struct behind it
        // counts.
        if (is_ignored(field))
            continue;
        const bond::TypeDef& type = field.type;
        if (type.id == bond::BT_STRUCT)
            met += unfolding(schema, struct_at(schema, type.struct_def), levels + 1, counted);
        else if (type.id == bond::BT_LIST ? type.element.has_value() && value_class_of(type.element->id)
                                          : value_class_of(type.id).has_value())
            met += Unfolding{1, 0};
    }
    counted[&record] = met;
    return met;
}

void walk_levels(const bond::SchemaDef& schema, const bond::StructDef& record, SchemaPass& pass, int levels) {
    // The pass's depth counts the struct fields entered, levels the bases climbed within this
    // walk: depth 3 and the second base up make 5.
    if (pass.depth() + levels > max_struct_depth) {
        quorvex::model::db::refuse_request("the schema nests structs deeper than " + std::to_string(max_struct_depth) +
                                           " levels");
    }
    if (record.base_def.has_value() && record.base_def->id == bond::BT_STRUCT) {
        walk_levels(schema, struct_at(schema, record.base_def->struct_def), pass, levels + 1);
    }
    for (const bond::FieldDef& field : record.fields) {
        visit_field(schema, field, pass);
    }
    // For a struct B with the base A, the pass gets A's fields, end(A), B's fields, end(B).
    pass.end(record);
}

}  // namespace

// The answer decides which fields have a column, in the count, the layout and the reading alike. A
// type added here changes the tables that are made and, if it is narrower than 64 bits, needs its
// range in fits_integer_field.
std::optional<ValueClass> value_class_of(bond::BondDataType type) {
    switch (type) {
        case bond::BT_INT16:
        case bond::BT_INT32:
        case bond::BT_INT64:
            return ValueClass::integer;
        case bond::BT_DOUBLE:
            return ValueClass::floating_point;
        case bond::BT_STRING:
            return ValueClass::text;
        default:
            return std::nullopt;
    }
}

// The bounds themselves fit: 32767 passes for BT_INT16 and 32768 does not.
bool fits_integer_field(std::int64_t value, bond::BondDataType type) {
    switch (type) {
        case bond::BT_INT16:
            return value >= std::numeric_limits<std::int16_t>::min() &&
                   value <= std::numeric_limits<std::int16_t>::max();
        case bond::BT_INT32:
            return value >= std::numeric_limits<std::int32_t>::min() &&
                   value <= std::numeric_limits<std::int32_t>::max();
        default:
            return true;
    }
}

// Indexes come from the description, so at() checks them. The reference points into the schema and
// lives no longer than it.
const bond::StructDef& struct_at(const bond::SchemaDef& schema, std::uint16_t index) {
    return schema.structs.at(index);
}

const bond::StructDef& root_struct(const bond::SchemaDef& schema) {
    return struct_at(schema, schema.root.struct_def);
}

void walk(const bond::SchemaDef& schema, const bond::StructDef& record, SchemaPass& pass) {
    // The count from the root covers everything below, so deeper passes don't repeat it.
    if (pass.depth() == 0) {
        std::map<const bond::StructDef*, Unfolding> counted;
        const Unfolding met = unfolding(schema, record, 0, counted);
        // Exactly 2000 columns pass; the capped 2001 stands for any larger number.
        if (met.columns > max_columns)
            quorvex::model::db::refuse_request("the schema makes more than " + std::to_string(max_columns) +
                                               " columns");
        if (met.fields > max_unfolded_fields)
            quorvex::model::db::refuse_request("the schema unfolds into more than " +
                                               std::to_string(max_unfolded_fields) + " fields");
    }
    walk_levels(schema, record, pass, 0);
}

const std::string* attribute(const bond::Metadata& metadata, std::string_view name) {
    const auto found = metadata.attributes.find(std::string(name));
    return found == metadata.attributes.end() ? nullptr : &found->second;
}

// The attribute's presence is enough; its value is not read.
bool is_ignored(const bond::FieldDef& field) {
    return attribute(field.metadata, "DbIgnore") != nullptr;
}

// A field Pos gives "Pos_", so its leaf X has the column Pos_X. Layout and row reading both take
// the prefix from here, or columns would not be found again.
std::string nested_prefix(const bond::FieldDef& field) {
    return field.metadata.name + "_";
}

}  // namespace qvx::bond_utils
