// Loading a structural system of about 200,000 nodes and 200,000 quads, both entered into the octree, beside
// reading the same records through the core library into vectors.

#include <array>
#include <bit>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "qvx/bench/opened_qdb.h"
#include "qvx/bench/scratch_folder.h"
#include "qvx/bench/side_by_side.h"
#include "qvx/d/structure/elements.h"
#include "qvx/d/structure/node_tables.h"
#include "qvx/d/structure/system_table.h"
#include "qvx/q/databases.h"
#include "qvx/results/testkit/structure_fixture.h"

namespace {

namespace structure = qvx::d::structure;
using qvx::q::Word;

constexpr int columns = 500;  // quads along x
constexpr int rows = 400;     // quads along y: 200,000 quads on 200,901 nodes
// A row of quads needs one node more than it has quads, so the grid is 501 by 401 nodes, which
// gives the 200,901.
constexpr int node_columns = columns + 1;
constexpr int rounds = 3;
// Length of the quad records written here, and the most words that read_records keeps of each one.
constexpr int quad_words = 37;

// Numbers the grid row by row from 1 without gaps: (0, 0) is node 1, (0, 1) is node 502, and the
// last, (500, 400), is 1 + 500 + 400 * 501 = 200,901.
int node_number(int column, int row) {
    return 1 + column + row * node_columns;
}

// Stores a float in a record word by its bit pattern, which read_records turns back with the
// opposite cast. Plain assignment would convert the value instead and cut 0.2 down to 0.
Word real(float value) {
    return std::bit_cast<Word>(value);
}

// Builds a flat grid with nodes one unit apart, so that the counts in the system and group records
// agree with the node and quad records added below.
qvx::results::testkit::StructureFixture system_fixture() {
    const int nodes = node_columns * (rows + 1);
    qvx::results::testkit::SystemRecord system;
    // Node numbers have no gaps, so the count is also the highest number.
    system.node_count = system.highest_node = nodes;
    system.box = {0, 0, 0, static_cast<float>(columns), static_cast<float>(rows), 0};
    qvx::results::testkit::StructureFixture fixture;
    fixture.system(system).group({.number = 1, .kind = 200, .count = columns * rows}).record(1, 1, {1});
    // Both loops take in the far edge, since the last row and column of quads need nodes there.
    for (int row = 0; row <= rows; ++row) {
        for (int column = 0; column < node_columns; ++column) {
            fixture.node(node_number(column, row), {static_cast<float>(column), static_cast<float>(row), 0});
        }
    }
    int number = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            std::vector<Word> quad(quad_words, 0);
            quad[0] = ++number;
            // The corners run around the quad, not row by row: quad 1 has nodes 1, 2, 503 and 502.
            // Swapping the last two would make its edges cross.
            quad[1] = node_number(column, row);
            quad[2] = node_number(column + 1, row);
            quad[3] = node_number(column + 1, row + 1);
            quad[4] = node_number(column, row + 1);
            quad[5] = 1;
            quad[11] = real(0.2f);
            quad[18] = quad[22] = quad[26] = real(1.0f);
            fixture.record(200, 0, quad);
        }
    }
    return fixture;
}

/// Loads the system afresh and builds its node and quad tables with the octree.
void load_system(int index) {
    structure::QDB_INI_SYST(-index);
    structure::QDB_INI_NODEX(structure::node_option::octree);
    structure::QDB_INI_QUAD(std::nullopt, std::nullopt, true);
    const structure::C_SYSTEM& system = structure::system_slot(index);
    constexpr int nodes_and_quads_in_the_octree = 1 | 4;
    // A load that skipped quads or the octree would look fast, so it ends the program instead. The
    // bits must equal 5 exactly; an additional bit fails as well.
    if (system.QUAD.size() != static_cast<std::size_t>(columns * rows) ||
        system.IOCT != nodes_and_quads_in_the_octree) {
        qvx::bench::fail("structure loading: " + std::to_string(system.QUAD.size()) +
                         " quads loaded and the octree bits " + std::to_string(system.IOCT) + ", where " +
                         std::to_string(columns * rows) + " quads and the bits of nodes and quads (" +
                         std::to_string(nodes_and_quads_in_the_octree) + ") were due");
    }
}

struct NodeRow {
    int number;
    std::array<float, 3> position;
};

/// Reads the system, group, node and quad records into vectors of their values.
void read_records(qvx::q::Database& database) {
    const auto system = database.records({10, 0});
    const auto groups = database.records({11, 0});
    std::vector<NodeRow> nodes;
    for (const auto& record : database.records({20, 0})) {
        // Words 4 to 6 hold the coordinates as float bit patterns.
        nodes.push_back(
            {record[0],
             {std::bit_cast<float>(record[4]), std::bit_cast<float>(record[5]), std::bit_cast<float>(record[6])}});
    }
    std::vector<std::array<Word, quad_words>> quads;
    for (const auto& record : database.records({200, 0})) {
        auto& quad = quads.emplace_back();
        // The new array starts zeroed, so a record shorter than 37 words leaves zeros at its end,
        // and a longer one is cut.
        std::copy_n(record.begin(), std::min<std::size_t>(record.size(), quad_words), quad.begin());
    }
    // Holds the plain side to the full amount of work too, so that the ratio never rests on a
    // partial read.
    if (system.empty() || groups.empty() || quads.size() != static_cast<std::size_t>(columns * rows) ||
        nodes.size() != static_cast<std::size_t>(node_columns * (rows + 1))) {
        qvx::bench::fail("structure loading: the plain read found " + std::to_string(system.size()) + " system, " +
                         std::to_string(groups.size()) + " group, " + std::to_string(nodes.size()) + " node and " +
                         std::to_string(quads.size()) + " quad records, where 1, 1, " +
                         std::to_string(node_columns * (rows + 1)) + " and " + std::to_string(columns * rows) +
                         " were due");
    }
}

}  // namespace

int main() {
    const qvx::bench::ScratchFolder scratch("qvx-structure-bench");
    if (!scratch.made()) {
        qvx::bench::fail("structure loading: no temporary folder for the benchmark database");
    }
    const std::filesystem::path& folder = scratch.path();
    const auto file = folder / "system.qdb";
    // The fixture is a temporary that is gone after this statement, so both sides work from the
    // written file alone.
    system_fixture().write(file);
    const int index = qvx::bench::opened_qdb(file, qvx::q::Access::read_only, "structure loading");
    // Both sides use the same open database, load_system by its index and read_records through
    // this reference, so it stays open until the comparison is done.
    qvx::q::Database& database = *qvx::q::databases().find(index);
    const auto comparison = qvx::bench::compare(
        "a system of 200,901 nodes and 200,000 quads loaded with its octree", [&] { load_system(index); },
        [&] { read_records(database); }, rounds, 0);
    // Closed before the scratch folder goes out of scope at the end of main.
    qvx::q::databases().close(index);
    // The exit code is 0 only if the report accepts the comparison under the limit of 2.
    return qvx::bench::report(comparison, {.at_most = 2}) ? 0 : 1;
}
