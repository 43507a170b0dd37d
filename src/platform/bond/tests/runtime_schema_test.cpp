/*
 * Tests schemas as data: how schema_of describes a record, and how read_by_schema and
 * write_by_schema handle bytes with such a description in place of a C++ type. A schema is a flat
 * list of structs with the root first here, and bases and nested records refer to it by index. A
 * record read this way becomes a DynamicStruct with one entry per inheritance level.
 */
#include <gtest/gtest.h>

#include "samples.h"

namespace qvx::bond_test {
namespace {

// Searches one level only, without its bases. The result refers into def, which must outlive it;
// an unknown name throws and so fails the test.
const bond::FieldDef& field_named(const bond::StructDef& def, const std::string& name) {
    for (const auto& field : def.fields) {
        if (field.metadata.name == name) {
            return field;
        }
    }
    throw std::out_of_range(name);
}

TEST(RuntimeSchema, DescribesARecordItsBasesAndTheRecordsItUses) {
    const bond::SchemaDef schema = bond::schema_of<Level3>();
    ASSERT_EQ(schema.structs.size(), 3u);
    EXPECT_EQ(schema.root.id, bond::BT_STRUCT);
    EXPECT_EQ(schema.root.struct_def, 0);
    EXPECT_EQ(schema.structs[0].metadata.qualified_name, "qvx.bond_test.Level3");
    ASSERT_TRUE(schema.structs[0].base_def.has_value());
    // The position of a base in the list is not assumed but taken from its index.
    const uint16_t level2 = schema.structs[0].base_def->struct_def;
    EXPECT_EQ(schema.structs[level2].metadata.name, "Level2");
    EXPECT_EQ(field_named(schema.structs[0], "tag").metadata.modifier, bond::Modifier::Required);
}

TEST(RuntimeSchema, GivesContainerElementsKeysAndStructIndexes) {
    const bond::SchemaDef schema = bond::schema_of<AllTypes>();
    const bond::StructDef& root = schema.structs[0];
    const auto& groups = field_named(root, "groups").type;
    EXPECT_EQ(groups.id, bond::BT_MAP);
    EXPECT_EQ(groups.key->id, bond::BT_INT32);
    // The map holds its key type in key and its value type in element, and the list inside repeats
    // the pattern.
    EXPECT_EQ(groups.element->id, bond::BT_LIST);
    EXPECT_EQ(groups.element->element->id, bond::BT_INT32);
    const auto& bytes = field_named(root, "bytes").type;
    // A blob is described as a list of int8, the same form it takes in a record.
    EXPECT_EQ(bytes.element->id, bond::BT_INT8);
    const auto& items = field_named(root, "optional_items").type;
    // A nullable has no type id of its own: it appears as a list, so the record sits one element
    // deeper.
    EXPECT_EQ(items.element->id, bond::BT_LIST);
    EXPECT_EQ(schema.structs[items.element->element->struct_def].metadata.name, "Scalars");
    EXPECT_TRUE(field_named(root, "nested").type.bonded_type);
    EXPECT_EQ(field_named(root, "far_field").id, 1000);
    // Scalars is used three times and described once.
    int scalars = 0;
    for (const auto& def : schema.structs) {
        // The comparison adds 1 for a match and 0 otherwise.
        scalars += def.metadata.name == "Scalars";
    }
    EXPECT_EQ(scalars, 1);
}

TEST(RuntimeSchema, IsItselfARecordThatTravels) {
    const bond::SchemaDef schema = bond::schema_of<AllTypes>();
    EXPECT_EQ(bond::deserialize<bond::SchemaDef>(bond::serialize(schema)), schema);
    EXPECT_EQ(bond::from_json<bond::SchemaDef>(bond::to_json(schema)), schema);
}

TEST(RuntimeSchema, ReadsARecordByItsSchemaAndWritesItBack) {
    Level3 record;
    record.a = -4;
    record.c = 70;
    record.tag = "t";
    const bond::SchemaDef schema = bond::schema_of<Level3>();
    const bond::DynamicStruct dynamic = bond::read_by_schema(bond::serialize(record), schema);
    ASSERT_EQ(dynamic.levels.size(), 3u);
    // Levels run from the outermost base to the record itself, while the schema lists the record
    // first.
    EXPECT_EQ(dynamic.levels[0].def->metadata.name, "Level1");
    EXPECT_EQ(dynamic.levels[0].find(0)->value.as_int64(), -4);
    // b kept its default and was not written, yet its level is still there, only without fields.
    EXPECT_TRUE(dynamic.levels[1].fields.empty());
    // Field ids count within a level, so tag is looked up by 1 in the last one.
    EXPECT_EQ(std::get<std::string>(dynamic.levels[2].find(1)->value.data), "t");
    for (const auto protocol : {bond::COMPACT_PROTOCOL, bond::FAST_PROTOCOL}) {
        // The protocol is a run-time value here but a template argument for deserialize, hence the
        // choice below.
        const bond::blob written = bond::write_by_schema(dynamic, schema, protocol);
        const Level3 back = protocol == bond::COMPACT_PROTOCOL ? bond::deserialize<Level3>(written)
                                                               : bond::deserialize<Level3, bond::FastBinary>(written);
        EXPECT_EQ(back, record);
    }
}

TEST(RuntimeSchema, ReadsEveryTypeAndSkipsWhatTheSchemaDoesNotHold) {
    const AllTypes record = sample_all_types();
    const bond::SchemaDef schema = bond::schema_of<AllTypes>();
    const auto dynamic = bond::read_by_schema(bond::serialize(record), schema);
    EXPECT_EQ(bond::deserialize<AllTypes>(bond::write_by_schema(dynamic, schema, bond::COMPACT_PROTOCOL)), record);

    // Read by the schema of a record that knows fewer fields, and others of other types.
    Wide wide;
    wide.number = 3;
    wide.text = "t";
    wide.items.resize(2);
    const bond::SchemaDef narrow = bond::schema_of<Narrow>();
    const auto read = bond::read_by_schema(bond::serialize(wide), narrow);
    // Only the text fits Narrow: number has another type there and items is not taken, so both are
    // skipped.
    ASSERT_EQ(read.levels[0].fields.size(), 1u);
    EXPECT_EQ(read.levels[0].fields[0].id, 5);
}

TEST(RuntimeSchema, RefusesSchemasThatNameMissingStructs) {
    bond::SchemaDef schema = bond::schema_of<Level2>();
    // Level2 and its base give two structs, so index 9 points past the list. The bytes themselves
    // are valid.
    schema.structs[0].base_def->struct_def = 9;
    EXPECT_THROW(bond::read_by_schema(bond::serialize(Level2{}), schema), bond::CoreException);
}

}  // namespace
}  // namespace qvx::bond_test
