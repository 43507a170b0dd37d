// Every record, with every field set to a value other than its default, and every record at its
// defaults, comes back equal through each protocol.

#include <bond/bond.h>
#include <gtest/gtest.h>

#include "cad_types.h"
#include "common_types.h"
#include "filled_record.h"
#include "geometry_types.h"
#include "project_manager_types.h"
#include "table_types.h"
#include "units_format_types.h"

namespace {

namespace cad = quorvex::model::cad;
namespace geometry = quorvex::model::geometry;
namespace table = quorvex::model::table;
namespace model = quorvex::model;
namespace units = qvx::units;

using qvx::schema_test::filled;

// Sends records of each listed type through compact binary, fast binary, marshalled bytes and
// JSON, and expects an equal record back. One typed test uses records filled with values other
// than the defaults, so that a field lost on the way shows as a difference. The other uses default
// records, where the reader has to restore what the writer may leave out. A last plain test checks
// samples of the filler's work, because the first test proves little if the filler leaves fields
// at their defaults. A new record type joins both typed tests by being added to the list.
template <typename Record>
class RoundTrip : public testing::Test {};

using Records = testing::Types<
    // common
    quorvex::GenericReply, quorvex::Variant, quorvex::RGBA_Color, quorvex::Batch<cad::Sheet>,
    quorvex::OptionalValue<cad::FabricType>,
    // geometry
    geometry::Vector3, geometry::Point3d, geometry::Vector2, geometry::Point2, geometry::CoordinateSystem,
    geometry::Mesh, geometry::Curve, geometry::Line, geometry::Arc, geometry::NurbsCurve, geometry::Polygon,
    geometry::AnyCurve, geometry::PolyCurve, geometry::Loop, geometry::Surface, geometry::Pair<int32_t, int32_t>,
    // table and project manager
    table::ColumnSpec, table::Row, table::ColumnDataBase, table::ColumnInt32Data, table::ColumnStringData,
    table::TableBase, table::VariantCellTable, table::VectorTable, table::GET_TABLE, table::TABLE,
    model::ListProjectRequest, model::ProjectInfo, model::ProjectList, model::OpenProjectRequest,
    model::OpenProjectResponse,
    // CAD
    cad::RebarParams, cad::ProjectData, cad::Material_Physical, cad::Material_Identity, cad::Material, cad::Sheet,
    cad::Revision, cad::Revisions, cad::GeometryLabel, cad::GeometryObject, cad::RebarGeometry, cad::Hook,
    cad::EndTreatment, cad::Rebar, cad::FabricType, cad::Fabric, cad::BarSpacer, cad::CreateRebars, cad::UpdateProject,
    cad::GetProject, cad::MaterialRef, cad::SheetRef, cad::RevisionRef, cad::FabricTypeRef, cad::ListFabricType,
    cad::ListMaterials, cad::ListSheets, cad::ListRevisions, cad::FabricInfo, cad::Filter, cad::GenerateBendingSchedule,
    cad::TableFilter, cad::ClearProjectRequest, cad::ProjectCleared, cad::FabricRef, cad::Fabrics, cad::Rebars,
    cad::MountingPart, cad::MountingParts, cad::MountingPartRef, cad::CreateImageOptions,
    // units
    units::FormatOptions, units::FormatOptionsCollection>;

// Instantiates both typed tests below for each type in the list.
TYPED_TEST_SUITE(RoundTrip, Records);

TYPED_TEST(RoundTrip, FilledRecordComesBackEqualThroughEveryProtocol) {
    const auto record = filled<TypeParam>();
    EXPECT_EQ(bond::deserialize<TypeParam>(bond::serialize(record)), record);
    // FastBinary has to be named on both sides, since serialize writes no mark of the protocol
    // into its output. The extra parentheses keep the comma between the template arguments from
    // splitting the macro's arguments.
    EXPECT_EQ((bond::deserialize<TypeParam, bond::FastBinary>(bond::serialize<bond::FastBinary>(record))), record);
    // Here the bytes themselves say which protocol wrote them.
    EXPECT_EQ(bond::unmarshal<TypeParam>(bond::marshal(record)), record);
    EXPECT_EQ(bond::from_json<TypeParam>(bond::to_json(record)), record);
    // The added white space must not change what is read back.
    EXPECT_EQ(bond::from_json<TypeParam>(bond::to_json(record, {.pretty = true})), record);
}

TYPED_TEST(RoundTrip, DefaultRecordComesBackWithItsDefaults) {
    // Value-initialised, so that the comparison starts from the record's declared defaults.
    const TypeParam record{};
    EXPECT_EQ(bond::deserialize<TypeParam>(bond::serialize(record)), record);
    EXPECT_EQ(bond::from_json<TypeParam>(bond::to_json(record)), record);
}

TEST(RoundTripFill, FillsEveryFieldAwayFromItsDefault) {
    // The filler itself is checked once, on a record with defaults of every kind.
    const auto rebar = filled<cad::Rebar>();
    // The default is -1.
    EXPECT_EQ(rebar.rev_id, 7);
    EXPECT_EQ(rebar.standard_bend_diameter, 2.5);
    // Stops the test here if the hook is missing, because the next line dereferences it.
    ASSERT_TRUE(rebar.start_hook.has_value());
    EXPECT_EQ(rebar.start_hook->direction, cad::kRight);
    // The default is true, so a filler that simply set each bool to true would leave this field at
    // its default.
    EXPECT_EQ(filled<cad::ClearProjectRequest>().reset_schema, false);
    // The default is kDouble, so the filler has to pick another enumerator.
    EXPECT_EQ(filled<table::ColumnSpec>().data_type, quorvex::kInt32);
    // These last two fields have no value by default, and value() would throw if the filler had
    // skipped them.
    EXPECT_EQ(filled<cad::MaterialRef>().id.value(), 7);
    EXPECT_EQ(filled<units::FormatOptions>().symbol_hint.value(), "text");
}

}  // namespace
