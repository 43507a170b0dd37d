#pragma once
// The walk over a struct of a runtime schema that lays out, fills and reads a table.
//
// A struct's base is walked first, then its own fields in the order the description gives them. Numbers
// (int16, int32, int64, double) and strings get a column each, alone or as the first item of a list (a
// nullable is a list of at most one item); struct fields are walked as nested structs; every other field
// (bool, unsigned, float, int8, wstring, set, map, blobs, lists of other items) is passed over.

#include <bond/core/bond_types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qvx::bond_utils {

/// How a column keeps a field's value.
enum class ValueClass { integer, floating_point, text };

/// A field that has a column.
struct LeafField {
    const bond::FieldDef& field;
    ValueClass value_class;
    bond::BondDataType value_type;  // BT_INT16, BT_INT32, BT_INT64, BT_DOUBLE or BT_STRING
    bool is_list;                   // a list or nullable whose first item is the value
};

/// What a walk does with the fields it meets. A pass for a nested struct is made with depth() + 1.
class SchemaPass {
  public:
    virtual ~SchemaPass() = default;

    virtual void leaf(const LeafField& field) = 0;
    virtual void nested(const bond::SchemaDef& schema, const bond::FieldDef& field, const bond::StructDef& nested) = 0;
    /// After the fields of `record`, for the base structs as for the struct itself.
    virtual void end(const bond::StructDef& record) = 0;

    int depth() const { return depth_; }

  protected:
    explicit SchemaPass(int depth) : depth_(depth) {}

  private:
    int depth_;
};

/// The deepest nesting of structs and bases that a walk takes from a client's description.
constexpr int max_struct_depth = 64;

/// The most columns that a walk unfolds a description into: SQLite's own limit for a table. Structs that
/// each hold two fields of the next one unfold into twice as many columns for every level, so the depth
/// alone does not bound the work.
constexpr std::size_t max_columns = 2000;

/// The most fields that a walk visits, a struct's fields once for each time the walk enters it, also those that
/// make no column. Structs that each hold two fields of the next, down to one whose fields make no column, make a
/// table of few columns that a walk of 40 levels would take hours over; no sensible description comes near.
constexpr std::size_t max_unfolded_fields = 100000;

/// The class of a column for values of `type`; none for a type that gets no column.
std::optional<ValueClass> value_class_of(bond::BondDataType type);

/// Whether `value` lies in the range of an integer field of `type`: BT_INT16 and BT_INT32 hold less than a
/// column does, every other type all of it.
bool fits_integer_field(std::int64_t value, bond::BondDataType type);

/// The struct at `index` of the description; std::out_of_range when there is none.
const bond::StructDef& struct_at(const bond::SchemaDef& schema, std::uint16_t index);

/// The struct at the description's root; std::out_of_range when there is none.
const bond::StructDef& root_struct(const bond::SchemaDef& schema);

/// Walks `record`, its bases first. Refuses (invalid request) nesting deeper than max_struct_depth, and,
/// before anything is visited, a struct that unfolds into more than max_columns columns or max_unfolded_fields
/// fields.
void walk(const bond::SchemaDef& schema, const bond::StructDef& record, SchemaPass& pass);

/// The value of the attribute `name` in `metadata`, or nullptr.
const std::string* attribute(const bond::Metadata& metadata, std::string_view name);

/// Whether the field is marked "DbIgnore": it has no column and no value.
bool is_ignored(const bond::FieldDef& field);

/// The column-name prefix of the fields of a nested struct field: its own name and "_".
std::string nested_prefix(const bond::FieldDef& field);

}  // namespace qvx::bond_utils
