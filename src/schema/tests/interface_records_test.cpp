// The records that only the service interfaces carry: their hand-worked bytes, and round trips with every
// field set.

#include <bond/bond.h>
#include <gtest/gtest.h>

#include "bvbs_types.h"
#include "database_types.h"
#include "filled_record.h"
#include "model_server_types.h"
#include "schedule_types.h"
#include "wire_case.h"

namespace {

namespace cad = quorvex::model::cad;
namespace db = quorvex::model::db;

using qvx::schema_test::wire_case;
using qvx::schema_test::WireCase;
using qvx::schema_test::with;

// Feeds one table of records, each paired with the exact bytes expected for it, to two byte tests,
// and sends a filled record of each listed type through the binary protocols and JSON. The table
// is built anew by each call, so the tests share no state. A case added to it is taken up by both
// the exact-bytes test and the cut-off test. A type added to Records gets the round trip alone.
std::vector<WireCase> wire_cases() {
    return {
        // Only the two record fields are written: every other field holds its default.
        wire_case("default CreateSchedule", cad::CreateSchedule{}, {0xCA, 0x06, 0x00, 0xCA, 0x08, 0x00, 0x00}),
        wire_case("CreateSchedule for revision 0", with<cad::CreateSchedule>([](auto& r) { r.rev_id = 0; }),
                  {0x4B, 0x10, 0x01, 0x00, 0xCA, 0x06, 0x00, 0xCA, 0x08, 0x00, 0x00}),
        wire_case("Image without a media type", with<cad::Image>([](auto& r) { r.mime_type = ""; }),
                  {0x29, 0x00, 0x00}),
        wire_case("default Images", cad::Images{}, {0x00}),
        wire_case("default CreateImages", cad::CreateImages{}, {0x8A, 0x00, 0xAA, 0x00, 0x00}),
        wire_case("default CreateBvbs", cad::CreateBvbs{}, {0x00}),
        wire_case("CreateBvbs for revision 0 of all revisions", with<cad::CreateBvbs>([](auto& r) {
                      // Revision 0 is a set value and not a missing one, so it is written, while
                      // the default CreateBvbs above comes out as the single byte 00.
                      r.rev_id = 0;
                      r.all_revisions = true;
                  }),
                  {0x4B, 0x10, 0x01, 0x00, 0x82, 0x01, 0x00}),
        wire_case("StopModelServer", quorvex::model::StopModelServer{}, {0x00}),
        wire_case("Insert of nothing", db::Insert{}, {0x0A, 0x00, 0x00}),
        wire_case("Insert of one empty blob", with<db::Insert>([](auto& r) { r.records = {bond::blob()}; }),
                  {0x0A, 0x00, 0x2B, 0x0B, 0x01, 0x0E, 0x00, 0x00}),
    };
}

TEST(InterfaceRecords, WriteTheirHandDerivedBytesAndReadThemBack) {
    qvx::schema_test::expect_hand_derived_bytes(wire_cases());
}

TEST(InterfaceRecords, EveryCutOffCopyIsReadOutOfBounds) {
    qvx::schema_test::expect_every_cut_out_of_bounds(wire_cases());
}

// Holds no state: it only gives the typed suite a fixture to instantiate once for each type in
// Records.
template <typename Record>
class InterfaceRoundTrip : public testing::Test {};

using Records = testing::Types<cad::CreateSchedule, cad::Image, cad::Images, cad::CreateImages, cad::CreateBvbs,
                               quorvex::model::StopModelServer, db::Open, db::DatabaseRef, db::CreateTable,
                               db::TableRef, db::Insert, db::Query, db::QueryResult, db::BondTableSchema>;
TYPED_TEST_SUITE(InterfaceRoundTrip, Records);

TYPED_TEST(InterfaceRoundTrip, FilledRecordComesBackEqual) {
    // A field lost on the way would come back at its default, so the comparisons need a record
    // whose fields are set to something else.
    const auto record = qvx::schema_test::filled<TypeParam>();
    EXPECT_EQ(bond::unmarshal<TypeParam>(bond::marshal(record)), record);
    // The marshalled bytes begin with the identity of their protocol, so unmarshal takes no
    // protocol argument, even for FastBinary.
    EXPECT_EQ(bond::unmarshal<TypeParam>(bond::marshal<bond::FastBinary>(record)), record);
    EXPECT_EQ(bond::from_json<TypeParam>(bond::to_json(record)), record);
}

}  // namespace
