// Loading every structural line of a QDB into a slot: 100,000 lines beside ten loads of 10,000, from two
// files of the same lines. Each line has its head, header, three segments and a list record naming one of
// its origins (seven lines to an origin), and every tenth refers to an axis with its own segments. A reader
// whose work per line grows with the lines already loaded (a rescan, a sorted insertion) shows as a ratio
// near 10; reading each key once stays near 1.
//
// Then the chains of the origins, queried 100,000 times in each slot once its subdivision map is built: a
// query that walks the lines again grows with them tenfold, a lookup in the map stays near 1.

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "qvx/bench/opened_qdb.h"
#include "qvx/bench/scratch_folder.h"
#include "qvx/bench/side_by_side.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/geo/storage/line_subdivision.h"
#include "qvx/geo/storage/record_layouts.h"
#include "qvx/q/databases.h"

namespace {

using namespace qvx::geo;
using qvx::q::Record;

constexpr int small_count = 10'000;
constexpr int large_count = 100'000;
constexpr int axis_every = 10;
constexpr int lines_per_origin = 7;
constexpr int chain_queries = 100'000;

Record double_segment(double start, double length) {
    LineSegment segment;
    segment.type = 1 + records::line_record::double_segment_offset;
    segment.s0 = start;
    segment.s1 = start + length;
    segment.du = length;
    segment.p0 = {start, 0, 0};
    segment.p1 = {start + length, 0, 0};
    segment.t0 = segment.t1 = {1, 0, 0};
    Record record(records::double_segment_words);
    std::memcpy(record.data(), &segment, sizeof segment);
    return record;
}

std::vector<Record> line_records(int number) {
    records::LineHead head{};
    head.attributes[0] = number;
    head.attributes[1] = number + 1;
    records::LineHeader header{};
    header.kind = records::line_record::header;
    header.normal[2] = 1;
    Record list{records::line_record::list, (number - 1) / lines_per_origin + 1};
    if (number % axis_every == 0) {
        return {records::record_of(head),
                records::record_of(records::LineReference{-(number + axis_number_base), 0, 0, 0}), list};
    }
    std::vector<Record> result{records::record_of(head), records::record_of(header)};
    for (int segment = 0; segment < 3; ++segment) {
        result.push_back(double_segment(segment * 2.0, 2.0));
    }
    result.push_back(list);
    return result;
}

/// A QDB file of `count` structural lines, opened; answers its index.
int make_file(const std::filesystem::path& path, int count) {
    const int index = qvx::bench::opened_qdb(path, qvx::q::Access::read_write, "line loading");
    qvx::q::Database& database = *qvx::q::databases().find(index);
    for (int number = 1; number <= count; ++number) {
        database.replace({line_kind::structural, number}, line_records(number));
        if (number % axis_every == 0) {
            database.replace({line_kind::axis, number + axis_number_base},
                             std::vector<Record>{double_segment(0, 4), double_segment(4, 4)});
        }
    }
    database.flush();
    return index;
}

/// Empties the slot and loads every structural line of its database; answers how many are kept.
int load(int slot) {
    QDB_GEO_DATA_FREE(slot);
    QDB_GEO_GET_GLN(slot, line_kind::structural);
    return geometry_store().slot(slot)->lines.size();
}

/// Ends the run unless the slot loads all `count` lines of its file.
void require_whole_load(int slot, int count) {
    if (const int loaded = load(slot); loaded != count) {
        qvx::bench::fail("line loading: " + std::to_string(loaded) + " of the " + std::to_string(count) +
                         " lines of a file loaded into its slot");
    }
}

/// Queries the chains of the slot's origins `chain_queries` times, in turn; answers the pieces found.
long long query_chains(int slot, int count) {
    const int origins = count / lines_per_origin;
    std::array<int, 8> lines{};
    std::array<int, 9> points{};
    long long pieces = 0;
    for (int done = 0; done < chain_queries; ++done) {
        pieces += QDB_GEO_SLN_SUBDIV(slot, done % origins + 1, {lines, points, std::nullopt});
    }
    return pieces;
}

}  // namespace

int main() {
    // A static, so that the files are removed also when fail() ends the program.
    static const qvx::bench::ScratchFolder scratch("qvx-line-bench");
    if (!scratch.made()) {
        qvx::bench::fail("line loading: no temporary folder for the benchmark databases");
    }
    const std::filesystem::path& folder = scratch.path();
    const int small_slot = make_file(folder / "small.qdb", small_count);
    const int large_slot = make_file(folder / "large.qdb", large_count);
    require_whole_load(small_slot, small_count);
    require_whole_load(large_slot, large_count);

    volatile int sink = 0;
    const auto comparison = qvx::bench::compare(
        "loading 100,000 lines, against ten loads of 10,000", [&] { sink = sink + load(large_slot); },
        [&] {
            for (int run = 0; run < large_count / small_count; ++run) {
                sink = sink + load(small_slot);
            }
        },
        5);
    const bool in_time = qvx::bench::report(comparison, {.at_most = 2});

    const auto queried = qvx::bench::compare(
        "a chain of an origin among 100,000 lines, against one among 10,000",
        [&] { sink = sink + static_cast<int>(query_chains(large_slot, large_count)); },
        [&] { sink = sink + static_cast<int>(query_chains(small_slot, small_count)); });
    const bool queries_in_time = qvx::bench::report(queried, {.at_most = 2});
    // Every origin heads a chain of its lines.
    constexpr long long pieces = static_cast<long long>(chain_queries) * lines_per_origin;
    bool chained = qvx::bench::report_produced("chains among 100,000 lines: pieces found",
                                               query_chains(large_slot, large_count), pieces);
    chained = qvx::bench::report_produced("chains among 10,000 lines: pieces found",
                                          query_chains(small_slot, small_count), pieces) &&
              chained;
    QDB_GEO_DATA_FREE();
    qvx::q::databases().reset();
    return in_time && queries_in_time && chained ? 0 : 1;
}
