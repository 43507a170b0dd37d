// Requests as a call marshals them: the long lists of records among their fields, encoded in pieces on several
// threads, have the bytes that one thread gives for them.

#include "qvx/rpc3/request_encoding.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "cad_services_services.h"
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

TEST(RequestEncoding, SplitsOnlyListsWorthTheThreads) {
    EXPECT_EQ(qvx::rpc3::pieces_for(0), 1U);
    EXPECT_EQ(qvx::rpc3::pieces_for(2 * piece - 1), 1U);
    EXPECT_LE(qvx::rpc3::pieces_for(1'000'000), qvx::rpc3::most_pieces);
}

}  // namespace
