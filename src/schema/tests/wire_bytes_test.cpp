// The bytes of records whose encoding stored project files and peers rely on, worked out by hand from
// the field ids, wire types and defaults of the schemas, and the errors that every cut-off copy of them
// raises.

#include <bond/bond.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cad_types.h"
#include "common_types.h"
#include "geometry_types.h"
#include "project_manager_types.h"
#include "table_types.h"
#include "units_format_types.h"
#include "wire_case.h"

namespace {

namespace cad = quorvex::model::cad;
namespace geometry = quorvex::model::geometry;
namespace table = quorvex::model::table;
namespace units = qvx::units;

using qvx::schema_test::Bytes;
using qvx::schema_test::wire_case;
using qvx::schema_test::WireCase;
using qvx::schema_test::with;

// Pairs records with the exact compact binary bytes expected for them and hands the same table to
// two tests: one compares the bytes and reads them back, the other reads cut-off copies. A third
// test pins the full text of one out-of-bounds error. Most rows are small variations on a default
// record, so comparing neighbouring rows shows what a single field adds. A change to a field's id,
// type or default shows up here as different bytes, which means that existing data would be read
// differently.
std::vector<WireCase> wire_cases() {
    // Fields equal to their default are left out, except for nested records, which are written
    // even when empty; that is why a default Rebar is not a single 00. A set value of 0 is still
    // written where the default is something else: Rebar with rev_id 0 is the default Rebar with
    // 30 00 in front. A nullable field is written as a list of no or one element, so a
    // GenericReply with an empty error differs from one without an error.
    return {
        wire_case("default Rebar", cad::Rebar{}, {0xCA, 0x0D, 0x00, 0xCA, 0x0E, 0x00, 0xCA, 0x0F, 0x00, 0x00}),
        wire_case("MaterialRef with id 0", with<cad::MaterialRef>([](auto& r) { r.id = 0; }), {0x01, 0x10, 0x00, 0x00}),
        wire_case("Variant holding int32 0", with<quorvex::Variant>([](auto& r) { r.value_int32 = 0; }),
                  {0x0B, 0x10, 0x01, 0x00, 0x00}),
        wire_case("empty TABLE", table::TABLE{}, {0x01, 0x0A, 0x01, 0x00, 0x00}),
        wire_case("Sheet with id 1 and uid a", with<cad::Sheet>([](auto& r) {
                      // Signed integers are zigzag encoded, which doubles a value that is not
                      // negative: id 1 is written as 02, and the multiplier 2 of the Fabric below
                      // as 04.
                      r.id = 1;
                      r.uid = "a";
                  }),
                  {0x10, 0x02, 0x29, 0x01, 0x61, 0x00}),
        wire_case("GenericReply without error", quorvex::GenericReply{}, {0x00}),
        wire_case("GenericReply with an empty error", with<quorvex::GenericReply>([](auto& r) { r.error = ""; }),
                  {0x0B, 0x09, 0x01, 0x00, 0x00}),
        wire_case("Rebar with rev_id 0", with<cad::Rebar>([](auto& r) { r.rev_id = 0; }),
                  {0x30, 0x00, 0xCA, 0x0D, 0x00, 0xCA, 0x0E, 0x00, 0xCA, 0x0F, 0x00, 0x00}),
        wire_case("Rebar with material_id 0", with<cad::Rebar>([](auto& r) { r.material_id = 0; }),
                  {0xCB, 0x06, 0x10, 0x01, 0x00, 0xCA, 0x0D, 0x00, 0xCA, 0x0E, 0x00, 0xCA, 0x0F, 0x00, 0x00}),
        wire_case(
            "default Fabric", cad::Fabric{},
            {0xCA, 0x0A, 0x00, 0xCA, 0x0B, 0x00, 0xCA, 0x16, 0xCA, 0x06, 0x4A, 0x00, 0x6A, 0x00, 0x00, 0x00, 0x00}),
        wire_case("Fabric with multiplier 2", with<cad::Fabric>([](auto& r) { r.multiplier = 2; }),
                  {0xCA, 0x0A, 0x00, 0xCA, 0x0B, 0x00, 0xD0, 0x11, 0x04, 0xCA,
                   0x16, 0xCA, 0x06, 0x4A, 0x00, 0x6A, 0x00, 0x00, 0x00, 0x00}),
        wire_case("ClearProjectRequest keeping the schema",
                  with<cad::ClearProjectRequest>([](auto& r) { r.reset_schema = false; }), {0x02, 0x00, 0x00}),
        wire_case("CreateImageOptions with formatted values",
                  with<cad::CreateImageOptions>([](auto& r) { r.dim_text_style = cad::UseFormattedValue; }),
                  {0x50, 0x02, 0x00}),
        wire_case("EndTreatment, whose ids start at 1", with<cad::EndTreatment>([](auto& r) { r.type = "a"; }),
                  {0x29, 0x01, 0x61, 0x00}),
        wire_case("OptionalValue holding a default Material",
                  with<quorvex::OptionalValue<cad::Material>>([](auto& r) { r.item = cad::Material{}; }),
                  {0x0A, 0x4A, 0x00, 0x6A, 0x00, 0x00, 0x00}),
        wire_case("empty Batch", quorvex::Batch<cad::Rebar>{}, {0x00}),
        wire_case("OpenProjectResponse with an error and no id",
                  with<quorvex::model::OpenProjectResponse>([](auto& r) { r.error = "x"; }),
                  {0x0B, 0x09, 0x01, 0x01, 0x78, 0x01, 0x00}),
        wire_case("ColumnSpec of int32 cells", with<table::ColumnSpec>([](auto& r) { r.data_type = quorvex::kInt32; }),
                  {0x30, 0x00, 0x00}),
        wire_case("Line at the origin", geometry::Line{}, {0x01, 0x0A, 0x00, 0x2A, 0x00, 0x00}),
        wire_case("AnyCurve holding an arc", with<geometry::AnyCurve>([](auto& r) { r.arc = geometry::Arc{}; }),
                  {0x2B, 0x0A, 0x01, 0x01, 0x0A, 0x00, 0x2A, 0x00, 0x4A, 0x00, 0x00, 0x00}),
        wire_case("NurbsCurve of degree 3", with<geometry::NurbsCurve>([](auto& r) { r.degree = 3; }),
                  {0x01, 0x63, 0x03, 0x00}),
        wire_case("Mesh mapping node 7 to vertices 1 and 2", with<geometry::Mesh>([](auto& r) {
                      // A map with one entry whose value is a list. With zigzag encoding, key 7 is
                      // written as 0E and vertices 1 and 2 as 02 and 04. A second node would make
                      // the bytes depend on the map's order as well.
                      r.node_to_vertices = {{7, {1, 2}}};
                  }),
                  {0xCD, 0x06, 0x10, 0x0B, 0x01, 0x0E, 0x10, 0x02, 0x02, 0x04, 0x00}),
        wire_case("FormatOptions with an empty symbol", with<units::FormatOptions>([](auto& r) { r.symbol_hint = ""; }),
                  {0x69, 0x00, 0x00}),
        wire_case("FormatOptionsCollection with one default entry",
                  with<units::FormatOptionsCollection>([](auto& r) { r.formats[units::GEO_LENGTH] = {}; }),
                  {0x0D, 0x10, 0x0A, 0x01, 0xD2, 0x0F, 0x00, 0x00}),
    };
}

// Covers both directions, because a writer and a reader that changed in the same way would still
// agree with each other in a plain round trip.
TEST(WireBytes, RecordsWriteTheirHandDerivedBytesAndReadThemBack) {
    qvx::schema_test::expect_hand_derived_bytes(wire_cases());
}

// Uses the same rows, so each new case also has its shortened copies tried.
TEST(WireBytes, EveryCutOffCopyIsReadOutOfBounds) {
    qvx::schema_test::expect_every_cut_out_of_bounds(wire_cases());
}

TEST(WireBytes, OutOfBoundsErrorNamesTheRequestAndThePlace) {
    // The first two bytes of a default Rebar: the header of its first nested record, without that
    // record's content.
    const Bytes cut = {0xCA, 0x0D};
    // Both bytes are used up by the header, so the reader stands at offset 2 of 2 when it asks for
    // one more byte. The whole message is compared, so a change in its wording fails here too.
    EXPECT_THAT([&] { bond::deserialize<cad::Rebar>(cut); },
                testing::ThrowsMessage<bond::StreamException>(
                    testing::StrEq("Read out of bounds: 1 bytes requested, offset: 2, length: 2")));
}

}  // namespace
