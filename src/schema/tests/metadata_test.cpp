// What programs read of the records at run time: names, storage attributes and defaults, through the
// records' runtime schemas.

#include <bond/bond.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "cad_types.h"
#include "common_types.h"
#include "geometry_types.h"
#include "project_manager_types.h"
#include "table_types.h"
#include "units_format_types.h"

namespace {

namespace cad = quorvex::model::cad;
namespace geometry = quorvex::model::geometry;
namespace table = quorvex::model::table;
namespace units = qvx::units;

// Reads names, storage attributes, defaults, field ids and enum names from the records' generated
// metadata and compares them with literal tables. Small helpers find the root struct or one of its
// fields in a runtime schema, and others build the expected default values. The lookups return
// references into the schema they are given, so that schema must outlive their use. Further tests
// check default-constructed records directly, since the metadata and the constructors state the
// defaults separately. The tests share no mutable state and can run in any order.
const bond::StructDef& root_of(const bond::SchemaDef& schema) {
    return schema.structs.at(schema.root.struct_def);
}

// Searches the root struct's own fields only; fields inherited from a base are not among them. An
// unknown name throws, so a misspelt row in a table fails with the name in the message instead of
// passing quietly.
const bond::FieldDef& field_of(const bond::SchemaDef& schema, const std::string& name) {
    for (const bond::FieldDef& field : root_of(schema).fields) {
        if (field.metadata.name == name) {
            return field;
        }
    }
    throw std::out_of_range("no field " + name);
}

/// (holder, attribute, value): the holder is a struct's qualified name, or that and "." and a field.
using Attribute = std::tuple<std::string, std::string, std::string>;

template <typename... Records>
std::set<Attribute> attributes_of_all() {
    // A struct reached from several roots is collected again each time, and the set keeps its
    // attributes once. It also makes the comparison independent of the order of the roots.
    std::set<Attribute> found;
    const auto collect = [&found](const bond::SchemaDef& schema) {
        // The list holds the root and the structs it refers to, so a record need not be a root to
        // be checked. Rebar, for example, comes in through the rebars of CreateRebars.
        for (const bond::StructDef& def : schema.structs) {
            for (const auto& [key, value] : def.metadata.attributes) {
                found.emplace(def.metadata.qualified_name, key, value);
            }
            for (const bond::FieldDef& field : def.fields) {
                for (const auto& [key, value] : field.metadata.attributes) {
                    // The field's name is joined to its struct's, as in
                    // "quorvex.model.cad.Sheet.uid", so equal field names in different structs
                    // stay apart.
                    found.emplace(def.metadata.qualified_name + "." + field.metadata.name, key, value);
                }
            }
        }
    };
    (collect(bond::schema_of<Records>()), ...);
    return found;
}

// The sets must be equal, so the test fails both when an expected attribute disappears and when
// one turns up on any other record that the roots reach. A new storage attribute therefore needs a
// row in the expected set.
TEST(RecordMetadata, OnlyTheStoredCadRecordsCarryStorageAttributes) {
    // The roots reach every record of the common, geometry, table, project-manager and CAD schemas.
    const auto found = attributes_of_all<
        cad::ProjectData, cad::Material, cad::Sheet, cad::Revisions, cad::Rebars, cad::Fabrics, cad::BarSpacer,
        cad::CreateRebars, cad::UpdateProject, cad::GetProject, cad::MaterialRef, cad::SheetRef, cad::RevisionRef,
        cad::FabricTypeRef, cad::ListFabricType, cad::ListMaterials, cad::ListSheets, cad::ListRevisions,
        cad::FabricInfo, cad::GenerateBendingSchedule, cad::TableFilter, cad::ClearProjectRequest, cad::ProjectCleared,
        cad::FabricRef, cad::MountingParts, cad::MountingPartRef, cad::CreateImageOptions, table::GET_TABLE,
        table::TABLE, table::VectorTable, table::ColumnInt32Data, table::ColumnStringData, quorvex::model::ProjectList,
        quorvex::model::OpenProjectRequest, quorvex::model::OpenProjectResponse, quorvex::model::ListProjectRequest,
        quorvex::RGBA_Color, geometry::Mesh, geometry::Loop, geometry::PolyCurve, geometry::Polygon,
        geometry::CoordinateSystem, geometry::Vector2, geometry::Point2, geometry::Surface>();
    const std::set<Attribute> expected = {
        {"quorvex.model.cad.Material", "DbStoreAsBlob", "raw"},
        {"quorvex.model.cad.Rebar", "DbStoreRaw", "raw"},
        {"quorvex.model.cad.MountingPart", "DbStoreRaw", "raw"},
        {"quorvex.model.cad.Sheet", "DbStoreAsBlob", "raw"},
        {"quorvex.model.cad.Sheet", "DbPrimaryKey", "id"},
        {"quorvex.model.cad.Rebar.id", "DbPrimaryKey", "AUTOINCREMENT"},
        {"quorvex.model.cad.MountingPart.id", "DbPrimaryKey", "AUTOINCREMENT"},
        {"quorvex.model.cad.Sheet.uid", "DbOption", "unique"},
        {"quorvex.model.cad.Sheet.name", "DbOption", "ignore"},
        {"quorvex.model.cad.Sheet.comment", "DbOption", "ignore"},
        {"quorvex.model.cad.Sheet.properties", "DbOption", "ignore"},
    };
    EXPECT_EQ(found, expected);
}

// A Variant has a separate member for each kind of value, and equality compares them all. So
// integer(1) and unsigned_integer(1) differ, and a row must use the helper that fits the field's
// type.
bond::Variant integer(int64_t value) {
    bond::Variant variant;
    variant.int_value = value;
    return variant;
}

// Serves bool fields as well as unsigned ones: a default of true is expected as 1, and false as 0.
bond::Variant unsigned_integer(uint64_t value) {
    bond::Variant variant;
    variant.uint_value = value;
    return variant;
}

bond::Variant floating(double value) {
    bond::Variant variant;
    variant.double_value = value;
    return variant;
}

// An empty text equals a Variant that nobody has touched, because string_value starts out empty.
bond::Variant text(std::string value) {
    bond::Variant variant;
    variant.string_value = std::move(value);
    return variant;
}

// Marks a field whose default is the absence of a value. This differs from 0 or an empty string,
// which are values a caller can set.
bond::Variant nothing() {
    bond::Variant variant;
    variant.nothing = true;
    return variant;
}

// Owns its schema, so the references that root_of and field_of return stay valid for as long as
// the row does.
struct DefaultCase {
    bond::SchemaDef schema;
    std::string field;
    bond::Variant expected;
};

TEST(RecordMetadata, FieldDefaultsAreReadableAtRunTime) {
    const std::vector<DefaultCase> cases = {
        {bond::schema_of<cad::Rebar>(), "rev_id", integer(-1)},
        {bond::schema_of<cad::Rebar>(), "sheet_id", integer(-1)},
        {bond::schema_of<cad::Rebar>(), "standard_bend_diameter", floating(0.0)},
        {bond::schema_of<cad::Material>(), "id", integer(-1)},
        {bond::schema_of<cad::Sheet>(), "id", integer(-1)},
        {bond::schema_of<cad::Fabric>(), "multiplier", integer(1)},
        {bond::schema_of<cad::EndTreatment>(), "type_description", text("")},
        {bond::schema_of<cad::ClearProjectRequest>(), "reset_schema", unsigned_integer(1)},
        {bond::schema_of<cad::CreateImageOptions>(), "width", floating(0.04)},
        {bond::schema_of<cad::CreateImageOptions>(), "dpi", floating(300.0)},
        {bond::schema_of<cad::CreateImageOptions>(), "noshape_autogenerate_angle_dimensions_at_kink",
         unsigned_integer(1)},
        {bond::schema_of<cad::CreateImageOptions>(), "show_coordinate_system", unsigned_integer(0)},
        {bond::schema_of<cad::MaterialRef>(), "id", nothing()},
        {bond::schema_of<cad::SheetRef>(), "uid", nothing()},
        {bond::schema_of<quorvex::OptionalValue<cad::Sheet>>(), "item", nothing()},
        {bond::schema_of<quorvex::RGBA_Color>(), "a", floating(1.0)},
        {bond::schema_of<table::ColumnSpec>(), "data_type", integer(quorvex::kDouble)},
        {bond::schema_of<geometry::NurbsCurve>(), "degree", unsigned_integer(0)},
        {bond::schema_of<units::FormatOptions>(), "symbol_hint", nothing()},
    };
    for (const DefaultCase& row : cases) {
        // Names the failing row by record and field, such as "Rebar.rev_id", since the comparison
        // below is the same line for each row.
        SCOPED_TRACE(root_of(row.schema).metadata.name + "." + row.field);
        EXPECT_EQ(field_of(row.schema, row.field).metadata.default_value, row.expected);
    }
}

// The constructors must give the values that the schemas declare: a reader fills in a field
// missing from the payload by leaving the constructed value as it is.
TEST(RecordMetadata, DefaultConstructedRecordsHoldTheirDefaults) {
    const cad::Rebar rebar;
    // The bar's own id starts at 0, unlike its revision, which starts at -1.
    EXPECT_EQ(rebar.id, 0);
    EXPECT_EQ(rebar.rev_id, -1);
    EXPECT_FALSE(rebar.material_id.has_value());
    const cad::CreateImageOptions options;
    EXPECT_EQ(options.width, 0.04);
    EXPECT_EQ(options.dpi, 300.0);
    EXPECT_EQ(options.dim_text_style, cad::UseText);
    EXPECT_TRUE(options.noshape_autogenerate_angle_dimensions_at_kink);
    EXPECT_EQ(geometry::Arc{}.kind, geometry::kLine);
    // Defaults hold at depth too: a default Fabric contains a fabric type, that contains a
    // material, and the material's id is -1 and not 0.
    EXPECT_EQ(cad::Fabric{}.fabric_type.material.id, -1);
    // Reading the id before it is set throws instead of yielding some number. The read sits in a
    // lambda because the matcher has to make the call itself to catch the exception.
    EXPECT_THAT([] { return cad::RevisionRef{}.id.value(); },
                testing::ThrowsMessage<bond::CoreException>(testing::StrEq("Field value is 'nothing'")));
}

struct NameCase {
    bond::Metadata metadata;
    std::string name;
    std::string qualified_name;
};

// For a generic record, the type arguments are part of both names. A record argument appears with
// its full namespace even in the short name, as in "Batch<quorvex.model.cad.Sheet>", while a basic
// type appears under its schema name, int32 and not int32_t.
TEST(RecordMetadata, RecordsAndGenericInstancesAreNamedByTheirSchema) {
    const std::vector<NameCase> cases = {
        {cad::Rebar::Schema::metadata(), "Rebar", "quorvex.model.cad.Rebar"},
        {table::GET_TABLE::Schema::metadata(), "GET_TABLE", "quorvex.model.table.GET_TABLE"},
        {quorvex::model::OpenProjectRequest::Schema::metadata(), "OpenProjectRequest",
         "quorvex.model.OpenProjectRequest"},
        {units::FormatOptions::Schema::metadata(), "FormatOptions", "qvx.units.FormatOptions"},
        {quorvex::Batch<cad::Sheet>::Schema::metadata(), "Batch<quorvex.model.cad.Sheet>",
         "quorvex.Batch<quorvex.model.cad.Sheet>"},
        {quorvex::OptionalValue<cad::Material>::Schema::metadata(), "OptionalValue<quorvex.model.cad.Material>",
         "quorvex.OptionalValue<quorvex.model.cad.Material>"},
        {geometry::Pair<int32_t, int32_t>::Schema::metadata(), "Pair<int32, int32>",
         "quorvex.model.geometry.Pair<int32, int32>"},
    };
    for (const NameCase& row : cases) {
        SCOPED_TRACE(row.qualified_name);
        EXPECT_EQ(row.metadata.name, row.name);
        EXPECT_EQ(row.metadata.qualified_name, row.qualified_name);
    }
}

// Keeps the order in which the schema lists the fields, and the matchers below compare order and
// number as well as the ids.
std::vector<uint16_t> field_ids(const bond::SchemaDef& schema) {
    std::vector<uint16_t> ids;
    for (const bond::FieldDef& field : root_of(schema).fields) {
        ids.push_back(field.id);
    }
    return ids;
}

// The binary protocols identify a field by its id and not by its name, so closing a gap would make
// existing data land in the wrong fields. Rebar has no 18, 19 or 30, Fabric no 5 or 21,
// RebarGeometry no 1, and EndTreatment starts at 1.
TEST(RecordMetadata, FieldIdsKeepTheirGaps) {
    EXPECT_THAT(field_ids(bond::schema_of<cad::Rebar>()),
                testing::ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20, 21, 22, 23, 24,
                                     25, 26, 27, 28, 29, 31));
    EXPECT_THAT(field_ids(bond::schema_of<cad::Fabric>()),
                testing::ElementsAre(0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22));
    EXPECT_THAT(field_ids(bond::schema_of<cad::EndTreatment>()), testing::ElementsAre(1, 2, 3, 4, 5, 6));
    EXPECT_THAT(field_ids(bond::schema_of<cad::RebarGeometry>()), testing::ElementsAre(0, 2));
}

// Unit ids are stored as numbers, so these must stay fixed. The lines also reach the enumerators
// in three ways: through the enum's name, through the generated inner namespace and directly in
// units.
TEST(UnitIdentifiers, FeetInchesAndKindsHaveTheLibraryIds) {
    EXPECT_EQ(units::UnitId::FOOT, 213);
    EXPECT_EQ(units::_bond_enumerators::UnitId::INCH, 214);
    EXPECT_EQ(units::NO_UNIT, 0);
    EXPECT_EQ(units::KN_PER_M2, 72);
    EXPECT_EQ(units::GEO_DISTANCE, 1000);
    EXPECT_EQ(units::TIME_FREQU, 1291);
    // Two names for one value, which the next test relies on.
    EXPECT_EQ(units::Standard, units::Decimal);
}

// Four names share three values, so the two maps differ in size. Decimal and Standard both give 0,
// and the way back from 0 gives Standard alone.
TEST(UnitIdentifiers, NotationNamesReadBackAsTheLastNameOfEachValue) {
    // The argument's value does not matter: its type selects the overload for the enum.
    const auto& values = name_to_value(units::Notation{});
    EXPECT_EQ(values.size(), 4u);
    EXPECT_EQ(values.at("Decimal"), 0);
    EXPECT_EQ(values.at("Standard"), 0);
    EXPECT_THAT(value_to_name(units::Notation{}),
                testing::ElementsAre(testing::Pair(0, "Standard"), testing::Pair(1, "Scientific"),
                                     testing::Pair(2, "Fractional")));
    EXPECT_EQ(value_to_name(units::UnitId{}).at(units::UnitId::FOOT), "FOOT");
    // Every concrete unit and every unit kind of the units library, each with a name of its own.
    EXPECT_EQ(value_to_name(units::UnitId{}).size(), 397u + 132u);
}

}  // namespace
