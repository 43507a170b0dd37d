// The FEA and data-flow records as peers and stored project files have them: bytes worked out by hand from
// the field ids, wire types and defaults of the schemas, the names of generic instances, and the one
// spelling of entity guids.

#include <bond/bond.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <quorvex/model/normalize_guid.h>

#include "dataflow_types.h"
#include "fea_types.h"
#include "wire_case.h"

namespace {

namespace fea = quorvex::model::fea;
namespace dataflow = quorvex::dataflow;

using qvx::schema_test::Bytes;
using qvx::schema_test::wire_case;
using qvx::schema_test::WireCase;
using qvx::schema_test::with;

// Puts 16 zero bytes, the content of an all-zero uuid, between head and tail. The length byte 0x10
// is not added here; callers end head with it.
Bytes with_uuid(Bytes head, Bytes tail) {
    head.insert(head.end(), 16, 0x00);
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Both wire tests run over this one list, so a new row is checked for its exact bytes and for its
// cut-off copies. Several rows set a field to zero on purpose: a default Material takes 4 bytes,
// while one whose mue is set to 0.0 takes 14, because a set zero is written and an unset value is
// not.
std::vector<WireCase> wire_cases() {
    // The eight bytes that the FENode row expects for position.x = 1.0. They are listed there one
    // by one because a braced list of bytes cannot take in an array.
    constexpr uint8_t one[] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F};
    return {
        wire_case("default Material", fea::Material{}, {0xCA, 0x0C, 0x00, 0x00}),
        wire_case("Material with id 0", with<fea::Material>([](auto& r) { r.id = 0; }),
                  {0x10, 0x00, 0xCA, 0x0C, 0x00, 0x00}),
        wire_case("Material with mue 0", with<fea::Material>([](auto& r) { r.mue.set_value() = 0.0; }),
                  {0xC8, 0x08, 0, 0, 0, 0, 0, 0, 0, 0, 0xCA, 0x0C, 0x00, 0x00}),
        wire_case("CountReply of 0", fea::CountReply{}, {0x01, 0x00}),
        wire_case("MaterialRef naming nothing", fea::MaterialRef{}, {0x01, 0x00}),
        wire_case("FENode 1 at (1, 0, 0)", with<fea::FENode>([](auto& r) {
                      // Only number and x are assigned; y and z keep their defaults.
                      r.number = 1;
                      r.position.x = 1.0;
                  }),
                  {0x10, 0x02, 0x2A, 0x08, one[0], one[1], one[2], one[3], one[4], one[5], one[6], one[7], 0x00, 0x00}),
        wire_case("default ClearProjectRequest", fea::ClearProjectRequest{}, {0x00}),
        wire_case("ExportDralixRequest without structure",
                  with<fea::ExportDralixRequest>([](auto& r) { r.with_structure = false; }), {0x02, 0x00, 0x00}),
        wire_case("GET_ALL_ENTITIES of type 0", with<fea::GET_ALL_ENTITIES>([](auto& r) { r.type.set_value() = 0; }),
                  {0x10, 0x00, 0x00}),
        wire_case("ExtrusionData of no member kind",
                  with<fea::ExtrusionData>([](auto& r) { r.type = fea::MemberKind::none; }), {0x50, 0x01, 0x00}),
        wire_case("StructuralPoint with an empty support list",
                  with<fea::StructuralPoint>([](auto& r) { r.supports.set(); }),
                  {0x0A, 0x00, 0x2B, 0x0B, 0x01, 0x0A, 0x00, 0x4A, 0x0A, 0x00, 0x2A, 0x00, 0x4A, 0x00, 0x00, 0x00}),
        wire_case("zero GetFlow", dataflow::GetFlow{}, with_uuid({0x0B, 0x03, 0x10}, {0x00})),
        wire_case("empty Flow", dataflow::Flow{}, {0x0A, 0x00, 0x2A, 0x00, 0x00}),
        wire_case("GraphStorage with one empty node", with<dataflow::GraphStorage>([](auto& r) { r.nodes.resize(1); }),
                  {0x0B, 0x0B, 0x01, 0x0A, 0x00, 0x00}),
        wire_case("PutFlowResult with a zero id", with<dataflow::PutFlowResult>([](auto& r) { r.id = bond::uuid{}; }),
                  with_uuid({0x0B, 0x0B, 0x01, 0x03, 0x10}, {0x00})),
    };
}

TEST(FeaRecords, WriteTheBytesDerivedByHand) {
    qvx::schema_test::expect_hand_derived_bytes(wire_cases());
}

// Takes the same rows as the test above, so each cut starts from bytes that are known to be right.
TEST(FeaRecords, EveryCutOffCopyFailsAsOutOfBounds) {
    qvx::schema_test::expect_every_cut_out_of_bounds(wire_cases());
}

TEST(FeaRecords, AUuidOfAnotherLengthFailsTheWholeMessage) {
    // One byte too few and one too many around the only accepted length, 16.
    for (const uint8_t length : {15, 17}) {
        // The same start as the "zero GetFlow" row, but with another length byte. As many bytes
        // follow as it announces, so the input does not run out and the length itself is what gets
        // refused.
        Bytes bytes = {0x0B, 0x03, length};
        bytes.insert(bytes.end(), length, 0x00);
        // Closes the record with the same final byte as in the "zero GetFlow" row.
        bytes.push_back(0x00);
        EXPECT_THAT([&] { bond::deserialize<dataflow::GetFlow>(bytes); },
                    testing::ThrowsMessage<std::runtime_error>(testing::StrEq("A UUID has to be exactly 16 bytes.")));
    }
}

TEST(FeaRecords, DefaultsAreThoseOfTheSchema) {
    EXPECT_EQ(fea::StructuralArea{}.thickness, 0.2);
    EXPECT_EQ(fea::Camera{}.kind, fea::kPerspective);
    const fea::Support support;
    EXPECT_EQ(support.id, fea::kSupport_X);
    EXPECT_EQ(support.kind, fea::kSupport_Fixed);
    EXPECT_EQ(support.ref_cs, fea::kSupport_Local);
    EXPECT_EQ(fea::View{}.id, -1);
    // Unset, not zero: the wire row with mue 0 depends on this difference.
    EXPECT_TRUE(fea::Material{}.mue.is_nothing());
    EXPECT_TRUE(fea::ClearProjectRequest{}.reset_schema);
    EXPECT_EQ(fea::ExtrusionData{}.type, fea::MemberKind::beam);
    // Not a default but the number behind the enumerator, pinned here so that a renumbering of the
    // schema is noticed.
    EXPECT_EQ(static_cast<int>(fea::MemberKind::section_variable), 4096);
}

TEST(FeaRecords, GenericInstancesAreNamedByTheirArguments) {
    // The short name drops the namespace of PutObject itself but keeps the full name of its
    // argument; the qualified name has both.
    const auto put = fea::PutObject<fea::CrossSectionGeometry>::Schema::metadata();
    EXPECT_EQ(put.name, "PutObject<quorvex.model.fea.CrossSectionGeometry>");
    EXPECT_EQ(put.qualified_name, "quorvex.model.fea.PutObject<quorvex.model.fea.CrossSectionGeometry>");
    EXPECT_EQ(quorvex::Batch<fea::Material>::Schema::metadata().qualified_name,
              "quorvex.Batch<quorvex.model.fea.Material>");
    EXPECT_EQ(dataflow::Flow::Schema::metadata().qualified_name, "quorvex.dataflow.Flow");
}

TEST(NormalizeGuid, DropsTheMarkerInFrontAndTrailingBlanks) {
    // Pairs of input and expected result. In "guid:128:AbC-1  " the marker takes 9 characters and
    // the last non-blank is at 13, so 5 characters from position 9 remain. A tab ends the backward
    // search for blanks, a leading blank stays, and a marker that is not in front counts as
    // ordinary text.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"guid:128:", ""},
        {"guid:128:   ", ""},
        {"   ", ""},
        {"guid:128:AbC-1  ", "AbC-1"},
        {"AbC-1", "AbC-1"},
        {" AbC-1\t ", " AbC-1\t"},
        {"x-guid:128:", "x-guid:128:"},
    };
    for (const auto& [guid, normal] : cases) {
        // The quotes around the guid make leading and trailing blanks visible in a failure
        // message.
        EXPECT_EQ(quorvex::model::normalize_guid(guid), normal) << '"' << guid << '"';
    }
}

}  // namespace
