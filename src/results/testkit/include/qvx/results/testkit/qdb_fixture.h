#pragma once

// Test QDB files for the result transfer: a mesh with its structural elements, materials, sections, load
// cases and results, written through the core library as the analysis programs leave them.
//
// A fixture collects records by key and writes them into a new file. Structural lines carry their GUID twice,
// on their element under (39, 0) and as the last record of their geometry under (31, line), so that results
// on their beams find the line's entity. `write` also puts the element counts of the groups under (11, 0),
// after any records given there.

#include <qvx/geo/classes/points_and_vectors.h>
#include <qvx/q/testkit/record_builder.h>
#include <qvx/results/record_layouts.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qvx::results::testkit {

using Words = q::Record;

/// A record of `size` bytes, rounded up to whole words, laid out as `layout`: shorter than the layout for
/// the readers of old or damaged files, longer (with zero words after the layout) for records of another
/// length.
template <q::testkit::RecordLayout Layout>
Words words_of(const Layout& layout, std::size_t size = sizeof(Layout)) {
    Words words = q::testkit::record_of(layout);
    words.resize((size + sizeof(q::Word) - 1) / sizeof(q::Word), 0);
    return words;
}

/// `text` in a text field of a record, cut to its size and padded with `padding`.
template <std::size_t size>
void put_text(char (&field)[size], const std::string& text, char padding = ' ') {
    std::fill(field, field + size, padding);
    std::copy_n(text.begin(), std::min(text.size(), size), field);
}

/// The code word of a code of up to four characters ("Q_A", "STD"), blank-padded.
records::Word code_word(const std::string& code);

/// An action of code `code` ("Q" or "Q_A": the main code and the part code behind "_"), with the factors
/// gamma-u, gamma-f, psi0, psi1, psi2, psi1', gamma-a and, when `title` is not empty, a title of its own.
/// No class or group is given.
records::ActionRecord action_record(const std::string& code, const std::array<float, 7>& factors,
                                    const std::string& title = {});

/// A deterministic GUID text of element `number` of a kind (0 points, 1 lines, 2 areas).
std::string element_guid(int kind, int number);

/// A structural line: a straight from `from` to `to`.
struct FixtureLine {
    int number = 0;
    geo::Point3d from{};
    geo::Point3d to{};
    std::string guid{};  ///< empty: `element_guid(1, number)`
    int section = 0;     ///< the section of its beams; 0 writes no beam data
    std::string name{};
};

/// A structural area with its boundary, a closed polygon of straight sides.
struct FixtureArea {
    int number = 0;
    double thickness = 0.2;
    std::vector<geo::Point3d> boundary{};
    std::string guid{};  ///< empty: `element_guid(2, number)`
};

/// One further node of a constraint equation: its node, degree-of-freedom code and factor.
struct EquationTerm {
    int node = 0;
    int dof = 0;
    float factor = 0;
};

class QdbFixture {
  public:
    /// The system record (10, 0).
    QdbFixture& system(const records::SystemMainRecord& record);

    // The mesh.
    /// A node; `fixity` bit k - 1 fixes degree of freedom k. Its internal number is its place among the nodes.
    QdbFixture& node(int number, const geo::Point3d& position, int fixity = 0);
    /// A node record as given, for internal numbers out of order or damaged.
    QdbFixture& node(const records::NodeRecord& record);
    /// A node constraint (21, 0), or the first `size` bytes of it.
    QdbFixture& constraint(const records::ConstraintRecord& record, std::size_t size = sizeof(records::ConstraintRecord));
    /// A constraint equation of node `node` (degree-of-freedom code `dof`) in element group `group`: its pairs,
    /// then the record of the terms' factors.
    QdbFixture& equation(int group, int node, int dof, const std::vector<EquationTerm>& terms);
    /// A group record under (11, `low`): 0 the group's records, else a load case's.
    QdbFixture& group(const records::GroupRecord& record, int low = 0);
    QdbFixture& brick(const records::BrickRecord& record, std::size_t size = sizeof(records::BrickRecord));
    QdbFixture& boundary(const records::BoundaryRecord& record);
    QdbFixture& spring(const records::SpringRecord& record, std::size_t size = sizeof(records::SpringRecord));
    QdbFixture& spring_worklaw(int spring);
    /// A quad node under (211, 0): the header of node `node` in group `group` with the `count` of the node's
    /// data records still to come (this one included) and the quads there, then its data record. The first
    /// one puts the key's head record (0, 0, 1, 1) ahead.
    QdbFixture& quad_node(int node, int group, int count, const std::vector<int>& quads,
                          const records::QuadNodeDataRecord& data);
    /// A beam between two nodes on structural line `line` (0: on none), in element group `group`.
    QdbFixture& beam(int number, int node0, int node1, int line = 0, int group = 0);
    /// A beam record as given, or its first `size` bytes, in element group `group`.
    QdbFixture& beam(const records::BeamRecord& record, std::size_t size = sizeof(records::BeamRecord), int group = 0);
    /// A result station of the beam given last.
    QdbFixture& beam_station(const records::BeamStationRecord& station);
    /// A quad, or a triangle with `nodes[3]` 0, in element group `group`.
    QdbFixture& quad(int number, const std::array<int, 4>& nodes, int group = 0);
    /// A truss (`records::element_kind::truss`) or a cable (`cable`), counted in element group `group`.
    QdbFixture& bar(records::Word kind, const records::BarRecord& record, int group = 0);
    /// A quad record as given (or its first `size` bytes), counted in element group `group`.
    QdbFixture& quad(const records::QuadRecord& record, int group, std::size_t size = sizeof(records::QuadRecord));

    // The structural elements.
    QdbFixture& point(int number, const geo::Point3d& position, std::string guid = {});
    QdbFixture& line(FixtureLine line);
    QdbFixture& area(FixtureArea area);
    /// The structural areas that element group `group` may belong to, in order.
    QdbFixture& group_areas(int group, const std::vector<int>& candidates);

    /// One record of structural element `number` (points 30, lines 31, areas 32, volumes 33, secondary groups
    /// 37, axes 3), appended to its key in the order given.
    template <q::testkit::RecordLayout Layout>
    QdbFixture& structural_record(std::int32_t high, int number, const Layout& record) {
        return this->record(high, number, words_of(record));
    }

    // Properties.
    QdbFixture& material(int number, const std::string& name, const records::MaterialDataRecord& data);
    QdbFixture& section(int number, const std::string& name, const records::SectionValuesRecord& values);
    /// One record of section `number`, appended to its records under (9, number) in the order given.
    template <q::testkit::RecordLayout Layout>
    QdbFixture& section_block(int number, const Layout& block) {
        return record(records::key_high::cross_section, number, words_of(block));
    }

    // Load cases and results.
    QdbFixture& loadcase(int number, const std::string& title, records::Word kind = 0);
    /// A load case's control record, added under (12, number): give it first, ahead of the load case's loads.
    QdbFixture& loadcase(int number, const records::LoadcaseRecord& control);

    /// The project's design record under (10, 1), `words` long (older writers wrote 14 or 15 words): give it
    /// ahead of the action list.
    QdbFixture& design_record(const records::DesignCodeRecord& record,
                              std::size_t words = sizeof(records::DesignCodeRecord) / sizeof(records::Word));

    // Actions. The action list follows the design record under (10, 1): give that first.
    /// An action of the project's action list.
    QdbFixture& listed_action(const records::ActionRecord& action);
    /// The action list's standard entry "STD " with its options: with it, actions the project does not store
    /// take the factors of the built-in action table; options above 0 let action -k name table entry k, and
    /// option bit 2 clears psi1' of the table's actions.
    QdbFixture& standard_entry(records::Word options = 0);
    /// An action's own record under (14, the code word of `full_code`, such as "Q_A").
    QdbFixture& action(const std::string& full_code, const records::ActionRecord& action);
    /// A node result; without support values the record ends before them.
    QdbFixture& node_result(int loadcase, const records::NodeResultRecord& result, bool with_support = false);
    /// A beam result of `words` words; those beyond the layout's 23 are 0.
    QdbFixture& beam_result(int loadcase, const records::BeamResultRecord& result,
                            std::size_t words = records::beam_result_largest_words);
    QdbFixture& reinforcement(int designcase, const records::ReinforcementRecord& result);
    QdbFixture& access_info(const records::AccessInfoRecord& info);
    QdbFixture& access_title(int info_id, const std::string& head);

    /// Any record, appended under (high, low) as given.
    QdbFixture& record(std::int32_t high, std::int32_t low, Words words);

    /// The records collected under a key, in order; lines' geometry is made only by `write`.
    const std::vector<Words>& records(std::int32_t high, std::int32_t low) const;

    /// Writes a new QDB file at `path` (an existing file is replaced). Throws std::runtime_error when the
    /// file cannot be written.
    void write(const std::filesystem::path& path) const;

  private:
    using Key = std::pair<std::int32_t, std::int32_t>;
    std::map<Key, std::vector<Words>> records_;
    std::vector<FixtureLine> lines_;
    std::map<std::pair<int, records::Word>, int> group_counts_;  ///< (group, element kind) to count
};

/// A cantilever along x, fixed at x = 0: `beams` beams of equal length between nodes 1 to `beams` + 1, on
/// structural lines of `beams_per_line` beams each (numbered from 1; 0 puts every beam on line 1), with
/// concrete material 1, section 1 and a structural point at each end. In load case k (1 to `loadcases`) every
/// beam has results at its start and, with two stations a beam, at its end: normal force 5 k and bending
/// moment my = -10 k (length - x); the nodes have results (uz = -0.001 k x; the fixed node 1 also its
/// support values), and load case 1 gives the reinforcement of design case 1 at the same stations.
struct CantileverOptions {
    int beams = 4;
    double length = 4.0;
    int loadcases = 1;
    int beams_per_line = 0;
    int stations_per_beam = 2;  ///< 1 or 2
    bool node_results = true;
    /// One more beam, on no line, beside the cantilever from node 1 to a node of its own, with its results.
    bool beam_on_no_line = false;
};

QdbFixture cantilever(const CantileverOptions& options = {});

}  // namespace qvx::results::testkit
