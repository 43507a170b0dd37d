// Requests as a call marshals them: the long lists of records among their fields, encoded in pieces on several
// threads, have the bytes that one thread gives for them.

#include "qvx/rpc3/request_encoding.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "cad_services_services.h"
#include "fea_types.h"
#include "filled_record.h"

namespace {

namespace cad = quorvex::model::cad;
using quorvex::Batch;

constexpr std::size_t piece = qvx::rpc3::least_records_a_piece;

// Bars of every field filled, each of its own mark and length, so that a piece put out of place shows.
std::vector<cad::Rebar> bars(std::size_t count) {
    std::vector<cad::Rebar> bars;
    const cad::Rebar filled = qvx::schema_test::filled<cad::Rebar>();
    for (std::size_t index = 0; index < count; ++index) {
        cad::Rebar& bar = bars.emplace_back(filled);
        bar.mark = std::to_string(index);
        bar.total_length = static_cast<double>(index) / 7;
    }
    return bars;
}

std::vector<std::uint8_t> bytes_of(const bond::blob& blob) {
    return {blob.data(), blob.data() + blob.size()};
}

TEST(RequestEncoding, GivesTheBytesOfOneThreadForListsOfAnyLength) {
    std::shared_ptr<std::vector<std::uint8_t>> room;
    // Longest first, so that the shorter requests are written over the bytes a longer one left in the memory.
    for (const std::size_t count : {4 * piece + 5, 2 * piece + 1, 2 * piece - 1, std::size_t{1}, std::size_t{0}}) {
        SCOPED_TRACE(count);
        Batch<cad::Rebar> batch;
        batch.data = bars(count);
        EXPECT_EQ(bytes_of(qvx::rpc3::marshal_request(room, batch)), bytes_of(bond::marshal(batch)));
        cad::CreateRebars create;
        create.sheet_id = 3;
        create.rev_id = -7;
        create.rebars = std::move(batch.data);
        EXPECT_EQ(bytes_of(qvx::rpc3::marshal_request(room, create)), bytes_of(bond::marshal(create)));
    }
}

// A mesh's elements: three lists, each long, short or empty, the long ones encoded in pieces one after the other.
TEST(RequestEncoding, GivesTheBytesOfOneThreadForRequestsOfSeveralLists) {
    namespace fea = quorvex::model::fea;
    std::shared_ptr<std::vector<std::uint8_t>> room;
    const std::size_t lengths[][3] = {{3 * piece, 2 * piece + 3, 2 * piece}, {2 * piece, 0, 5}, {0, 7, 4 * piece + 1}};
    for (const auto& length : lengths) {
        SCOPED_TRACE(testing::Message() << length[0] << " " << length[1] << " " << length[2]);
        fea::AddFiniteElements elements;
        for (std::size_t index = 0; index < length[0]; ++index) {
            fea::FENode& node = elements.nodes.emplace_back();
            node.number = static_cast<std::int32_t>(index);
            node.position.x = static_cast<double>(index) / 3;
        }
        for (std::size_t index = 0; index < length[1]; ++index) {
            fea::FEQuad& quad = elements.quads.emplace_back();
            quad.number = static_cast<std::int32_t>(index);
            quad.node2 = static_cast<std::int32_t>(index % 11);
        }
        for (std::size_t index = 0; index < length[2]; ++index)
            elements.beams.emplace_back().node1 = static_cast<std::int32_t>(index + 1);
        EXPECT_EQ(bytes_of(qvx::rpc3::marshal_request(room, elements)), bytes_of(bond::marshal(elements)));
    }
}

TEST(RequestEncoding, SplitsOnlyListsWorthTheThreads) {
    EXPECT_EQ(qvx::rpc3::pieces_for(0), 1U);
    EXPECT_EQ(qvx::rpc3::pieces_for(2 * piece - 1), 1U);
    EXPECT_LE(qvx::rpc3::pieces_for(1'000'000), qvx::rpc3::most_pieces);
}

}  // namespace
