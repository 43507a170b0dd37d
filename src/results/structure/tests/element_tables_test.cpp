/*
 * Checks how element records of a database file become tables in memory, with their cubes, section
 * extents and octree entries, and which messages irregular records cause. The table tests describe
 * a file in a fixture, open it in a slot, build the system and then the element tables; where
 * cubes are needed, the node tables come in between. Results are read from the slot's system,
 * which a rebuild changes in place, so a reference taken earlier shows the new state. Messages
 * gather in `process_` in the order they are reported, so a test concerned with later ones first
 * notes how many there are.
 */
#include <gmock/gmock.h>

#include <bit>
#include <climits>

#include "qvx/d/structure/elements.h"
#include "qvx/d/structure/node_tables.h"
#include "qvx/q/catalogue.h"
#include "qvx/q/run_data.h"
#include "structure_test_support.h"

namespace qvx::d::structure::test {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;
using ::testing::Pointwise;

// Words from 4 on hold 100 plus their position, so a test can tell which word a field came from:
// word 9 holds 109. `words` shortens the record to try the optional tail; it must be at least 4,
// since the first four words are always written.
q::Record truss(int number, int from, int to, int section, std::size_t words = 13) {
    q::Record record(words, 0);
    record[0] = number;
    record[1] = from;
    record[2] = to;
    record[3] = section;
    for (std::size_t word = 4; word < words; ++word) {
        record[word] = static_cast<q::Word>(100 + word);
    }
    return record;
}

// Nodes go to words 1 to 4 and the thickness to word 11, so `words` must be at least 12. Word 5,
// the material, stays 0 unless a test sets it afterwards.
q::Record quad(int number, std::array<int, 4> nodes, float thickness, int options, std::size_t words = 37) {
    q::Record record(words, 0);
    record[0] = number;
    std::copy(nodes.begin(), nodes.end(), record.begin() + 1);
    // Bit 0x100 is set whatever the caller asks for; the conversion test expects to find it again
    // in the record written back.
    record[7] = options | 0x100;
    record[11] = real(thickness);
    // Words 18 to 26 are a 3 by 3 matrix of axes, with 18, 22 and 26 on its diagonal. They are
    // written only if all nine fit; a record of 26 words has none, and the reader has to supply
    // them.
    if (words >= 27) {
        for (std::size_t word = 18; word < 27; ++word) {
            record[word] = real(word == 18 || word == 22 || word == 26 ? 1.0f : 0.0f);
        }
    }
    return record;
}

// Nodes are numbered without gaps, so the highest number equals the count. The count does not
// oblige a test to add that many nodes.
SystemRecord system_of(int nodes) {
    SystemRecord record;
    record.code = 0;
    record.node_count = nodes;
    record.highest_node = nodes;
    record.box = {0, 0, 0, 4, 4, 4};
    return record;
}

// Optional parts are taken whole or not at all. With 12 words the group 9 to 11 is read and word
// 12 becomes 0. With 11 words, words 9 and 10 are there but 11 is not, so all three become 0.
TEST(ElementRecords, ConvertTheOptionalPartsOfShortRecords) {
    C_TRUS twelve;
    GET_TRUSDATA(twelve, truss(1, 1, 2, 3, 12));
    EXPECT_EQ(twelve.word12, 0);
    EXPECT_THAT(twelve.words9to11, ElementsAre(109, 110, 111));
    C_TRUS eleven;
    GET_TRUSDATA(eleven, truss(1, 1, 2, 3, 11));
    EXPECT_THAT(eleven.words9to11, ElementsAre(0, 0, 0));
    std::array<q::Word, 13> written{};
    PUT_TRUSDATA(twelve, written);
    // Writing fills 13 words while the source had 12, so only the first 12 are compared.
    EXPECT_EQ(q::Record(written.begin(), written.begin() + 12), truss(1, 1, 2, 3, 12));

    struct Spring {
        float word13, word14, value13, value14;
    };
    // The value 999 is read as 0 in both words, while a stored 0 in word 13 becomes 1e-12.
    // EXPECT_FLOAT_EQ compares in units of the last place, so it does tell 1e-12 from 0.
    for (const Spring& spring : {Spring{0, 999, 1e-12f, 0}, Spring{999, 5, 0, 5}, Spring{2, 999, 2, 0}}) {
        q::Record record(28, 0);
        record[4] = real(1.0f);
        record[13] = real(spring.word13);
        record[14] = real(spring.word14);
        C_SPRI element;
        GET_SPRIDATA(element, record);
        EXPECT_FLOAT_EQ(element.value13, spring.value13);
        EXPECT_FLOAT_EQ(element.value14, spring.value14);
        EXPECT_THAT(element.DIR, ElementsAre(1, 0, 0)) << "a zero direction of its own";
        // Element 3 of the group is word 22. A record of 28 words contains it, so its stored 0
        // must survive; the record of 12 words below ends before it and gets the default 1.
        EXPECT_EQ(element.words19to24[3], real(0.0f));
    }
    C_SPRI short_spring;
    GET_SPRIDATA(short_spring, q::Record(12, 0));
    EXPECT_EQ(short_spring.words19to24[3], real(1.0f)) << "defaults for a record of 12 words";

    C_QUAD axes;
    // At 26 words the record lacks the last of its nine axis words, so the unit axes are expected
    // as the default.
    GET_QUADDATA(axes, quad(1, {1, 2, 3, 4}, 0.2f, 0, 26), 1e-4f);
    EXPECT_THAT(axes.AXES, ElementsAre(1, 0, 0, 0, 1, 0, 0, 0, 1));
    std::array<q::Word, 37> quad_words{};
    PUT_QUADDATA(axes, quad_words);
    EXPECT_EQ(quad_words[7], 0x100);
}

class ElementTest : public StructureTest {
  protected:
    /// Loads the fixture's system and builds its node tables (with the node octree).
    int load(StructureFixture& fixture) {
        const int slot = open(fixture);
        // The nodes are read into the system of this slot, so the system must be set up first.
        // Element cubes need the node coordinates, so tests call the element builders after this.
        QDB_INI_SYST(-slot);
        QDB_INI_NODEX(node_option::octree);
        return slot;
    }
};

// Truss 1 spans 4 by 2, so its centre is (2, 1, 0) and half the longest side, 2, gives the cube.
// Truss 2 joins two nodes at one place and keeps only the margin of 10 * TOL, so its cube is not
// empty.
TEST_F(ElementTest, BuildsTrussesWithTheirCubesAndChecksTheirSections) {
    StructureFixture fixture;
    fixture.system(system_of(4))
        .group({.number = 1, .kind = 150, .count = 4})
        .node(1, {0, 0, 0})
        .node(2, {4, 2, 0})
        .node(3, {4, 2, 0})
        .record(9, 5, {0})
        .record(150, 0, truss(1, 1, 2, 7))
        .record(150, 0, truss(2, 2, 3, 7))
        .record(150, 0, truss(3, 1, 3, 8))
        .record(150, 0, truss(4, 1, 3, 5));
    const int slot = load(fixture);
    EXPECT_EQ(QDB_INI_TRUS(), slot);
    const C_SYSTEM& system = system_slot(slot);
    ASSERT_EQ(system.TRUS.size(), 4u);
    EXPECT_THAT(system.TRUS[0].XM, Pointwise(FloatEq(), std::array<float, 3>{2, 1, 0}));
    EXPECT_FLOAT_EQ(system.TRUS[0].R, 2 + 10 * system.TOL);
    EXPECT_FLOAT_EQ(system.TRUS[1].R, 10 * system.TOL) << "coinciding nodes";
    // Trusses 1 and 2 share the missing section 7 and cause one message together; section 8 causes
    // the other. Section 5 is stored and causes none. The first message carries the section and
    // the truss that asked first, 7 and 1.
    EXPECT_THAT(message_numbers(), ElementsAre(10450, 10450)) << "once per missing section";
    EXPECT_EQ(process_.messages()[0].text, "INI_TRUS");
    EXPECT_THAT(process_.messages()[0].integers, ElementsAre(7, 1));
}

TEST_F(ElementTest, TakesASectionOfAFileThatCannotBeReadForAMissingOne) {
    // A damaged file fails the read of the section's key: the check answers as the key inquiry does for such a
    // file, and the element table that asked goes on.
    const int slot = open(StructureFixture().system(system_of(1)).record(9, 5, {0}));
    // The hook is set after the file has been opened, so it affects only the reads that follow.
    // Section 5 is in the file, so the 0 and the message can only come from the failed read.
    q::databases().find(slot)->set_fault_hook([](q::Operation operation) { return operation == q::Operation::read; });
    EXPECT_EQ(QDB_INI_CHK_SECT("INI_BEAM", slot, 5, 3), 0);
    EXPECT_THAT(message_numbers(), ElementsAre(10450));
    EXPECT_THAT(process_.messages()[0].integers, ElementsAre(5, 3));
}

// RSECT is the largest distance of the outline from the axis: of 1, 2, 3 and 4 it is 4. The
// sections come in the order 5, 7, 5, 6, so that a result carried over from the truss before would
// show: 4 for a section without extents, or 0 for section 5 on its return.
TEST_F(ElementTest, GivesEachTrussTheExtentsOfItsOwnSection) {
    // Section 5: area 12 and a stored extent record, y from -1 to 2 and z from -3 to 4.
    const q::Record values = {0, 0, 0, real(12), 0, 0, 0, real(16), real(36), 0, 0, 0, 0, 0};
    const q::Record extents = {4, 0, 0, 0, real(-1), real(2), real(-3), real(4)};
    StructureFixture fixture;
    fixture.system(system_of(2))
        .group({.number = 1, .kind = 150, .count = 4})
        .node(1, {0, 0, 0})
        .node(2, {1, 0, 0})
        .record(9, 5, values)
        .record(9, 5, extents)
        .record(150, 0, truss(1, 1, 2, 5))
        .record(150, 0, truss(2, 1, 2, 7))
        .record(150, 0, truss(3, 1, 2, 5))
        .record(9, 6, values)
        .record(150, 0, truss(4, 1, 2, 6));
    const int slot = load(fixture);
    QDB_INI_TRUS();
    const C_SYSTEM& system = system_slot(slot);
    ASSERT_EQ(system.TRUS.size(), 4u);
    EXPECT_FLOAT_EQ(system.TRUS[0].RSECT, 4);
    EXPECT_FLOAT_EQ(system.TRUS[1].RSECT, 0) << "section 7 is missing";
    EXPECT_FLOAT_EQ(system.TRUS[2].RSECT, 4) << "section 5 again after the missing one";
    EXPECT_FLOAT_EQ(system.TRUS[3].RSECT, 0) << "section 6 has no extents to read, nor those of section 5";
}

TEST_F(ElementTest, ASlotLoadedAgainChecksItsSectionsAgain) {
    // The first file lacks section 5 of its truss; the second, loaded into the same slot, holds it with
    // extents y from -1 to 2 and z from -3 to 4, so the truss reaches 4 from its axis.
    const q::Record values = {0, 0, 0, real(12), 0, 0, 0, real(16), real(36), 0, 0, 0, 0, 0};
    const q::Record extents = {4, 0, 0, 0, real(-1), real(2), real(-3), real(4)};
    // Returns the fixture it was given, so further records can be chained to the call, as for
    // `corrected`.
    const auto with_truss = [](StructureFixture& fixture) -> StructureFixture& {
        return fixture.system(system_of(2))
            .group({.number = 1, .kind = 150, .count = 1})
            .node(1, {0, 0, 0})
            .node(2, {1, 0, 0})
            .record(150, 0, truss(1, 1, 2, 5));
    };
    StructureFixture lacking;
    with_truss(lacking);
    StructureFixture corrected;
    with_truss(corrected).record(9, 5, values).record(9, 5, extents);
    const auto corrected_file = write(corrected);
    // Slot 1 stays open: a closed slot above 1 gives its database index back.
    open(StructureFixture().system(system_of(1)));

    // Two ways for section 5 to turn up later: another file opened in the same slot, or records
    // added to the database that is still open. A remembered answer that the section is missing
    // must survive neither.
    enum class Reload { closed_and_opened, same_database };
    for (const Reload reload : {Reload::closed_and_opened, Reload::same_database}) {
        SCOPED_TRACE(static_cast<int>(reload));
        // Both passes report into the same list, so the messages of this pass are those after this
        // position.
        const std::size_t before = message_numbers().size();
        const auto numbers_since = [&] {
            const std::vector<int> all = message_numbers();
            return std::vector<int>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        };
        const int slot = load(lacking);
        QDB_INI_TRUS();
        ASSERT_FLOAT_EQ(system_slot(slot).TRUS.at(0).RSECT, 0);
        ASSERT_THAT(numbers_since(), ElementsAre(10450));
        if (reload == Reload::closed_and_opened) {
            QDB_CLOSE_SYST(slot, 1);
            ASSERT_EQ(open(corrected_file), slot) << "the corrected file takes the same slot";
        } else {
            q::Database& database = *q::databases().find(slot);
            database.append({9, 5}, values);
            database.append({9, 5}, extents);
        }
        // The system and the nodes are set up again before the trusses, as in `load`; with the
        // missing section remembered from the first build, RSECT would stay 0.
        QDB_INI_SYST(-slot);
        QDB_INI_NODEX(node_option::octree);
        QDB_INI_TRUS();
        EXPECT_FLOAT_EQ(system_slot(slot).TRUS.at(0).RSECT, 4);
        // The one message is still that of the first build of this pass, so the second build has
        // added none.
        EXPECT_THAT(numbers_since(), ElementsAre(10450)) << "nothing more is missing";
        // Gives the slot back at the end of the pass, while slot 1 stays open.
        QDB_CLOSE_SYST(slot, 1);
    }
}

// The octree stores positions in the table, not quad numbers. The first build enters positions 1
// to 3; after the rebuild the table has two quads, so a leftover 3 would point past its end and a
// leftover 1 or 2 would appear twice.
TEST_F(ElementTest, ARebuildWithTheOctreeEntersEachQuadOnce) {
    StructureFixture fixture;
    fixture.system(system_of(8)).group({.number = 1, .kind = 200, .count = 3});
    const std::array<std::array<float, 3>, 8> corners = {
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}};
    for (int node = 0; node < 8; ++node) {
        fixture.node(node + 1, corners[static_cast<std::size_t>(node)]);
    }
    fixture.record(200, 0, quad(1, {1, 2, 3, 4}, 0.2f, 0))
        .record(200, 0, quad(2, {5, 6, 7, 8}, 0.2f, 0))
        .record(200, 0, quad(3, {1, 2, 6, 5}, 0.2f, 0));
    const int slot = load(fixture);
    QDB_INI_QUAD(std::nullopt, std::nullopt, true);
    const C_SYSTEM& system = system_slot(slot);

    // The file changes to two thicker quads; the table is built anew, the octree asked for again.
    q::Database& database = *q::databases().find(slot);
    const q::Record thicker[] = {quad(1, {1, 2, 3, 4}, 0.4f, 0), quad(2, {5, 6, 7, 8}, 0.4f, 0)};
    // Replaces all records under the key, which is how quad 3 disappears from the file.
    database.replace({200, 0}, thicker);
    QDB_INI_QUAD(std::nullopt, std::nullopt, true);
    ASSERT_EQ(system.QUAD.size(), 2u);

    // The cube reaches 100 from the origin, far beyond the unit cube of the nodes, so it finds
    // every entry of kind 4, the quads. The positions are sorted because the test does not depend
    // on the order of the walk.
    std::vector<int> positions = octree_positions(system, {100, {0, 0, 0}}, 4);
    std::sort(positions.begin(), positions.end());
    EXPECT_THAT(positions, ElementsAre(1, 2)) << "each quad of the new table once, none past its end";
}

// Both kinds keep their number of elements, so the positions entered by the first build still fit
// the new tables. The second build does not ask for the octree, and must neither enter the
// elements again nor drop them.
TEST_F(ElementTest, ARebuildWithoutTheOctreeLeavesItAsTheFirstBuildMadeIt) {
    StructureFixture fixture;
    fixture.system(system_of(8))
        .group({.number = 1, .kind = 200, .count = 2})
        .group({.number = 2, .kind = 300, .count = 1});
    const std::array<std::array<float, 3>, 8> corners = {
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}};
    for (int node = 0; node < 8; ++node) {
        fixture.node(node + 1, corners[static_cast<std::size_t>(node)]);
    }
    fixture.record(200, 0, quad(1, {1, 2, 3, 4}, 0.2f, 0))
        .record(200, 0, quad(2, {5, 6, 7, 8}, 0.2f, 0))
        .record(300, 0, {1, 1, 2, 3, 4, 5, 6, 7, 8, 0});
    const int slot = load(fixture);
    QDB_INI_QUAD(std::nullopt, std::nullopt, true);
    QDB_INI_BRIC(std::nullopt, std::nullopt, true);
    const C_SYSTEM& system = system_slot(slot);
    // Bit 1 stands for the nodes, entered by `load`, 4 for the quads and 8 for the bricks. The
    // same values select the kind in the octree walk below.
    ASSERT_EQ(system.IOCT, 1 | 4 | 8);

    // The file changes: the quads are thicker and the brick is written again, so both tables are built anew.
    q::Database& database = *q::databases().find(slot);
    const q::Record thicker[] = {quad(1, {1, 2, 3, 4}, 0.4f, 0), quad(2, {5, 6, 7, 8}, 0.4f, 0)};
    database.replace({200, 0}, thicker);
    const q::Record brick[] = {{1, 1, 2, 3, 4, 5, 6, 7, 8, 0}};
    database.replace({300, 0}, brick);
    QDB_INI_QUAD();
    QDB_INI_BRIC();
    ASSERT_FLOAT_EQ(system.QUAD.at(0).R, 0.5f + 100 * system.TOL) << "built from the changed records";

    // Walks the octree of the system for one kind and collects the second number of the item, the
    // position in the table. The walk ends when OCT_ITERATE returns false.
    const auto items = [&](int kind) {
        geo::OctIterator iterator;
        geo::OCT_ITERATE_INIT(system.OCT, iterator, geo::OctCube{100, {0, 0, 0}}, kind);
        std::array<std::int32_t, 2> item{};
        std::vector<int> positions;
        while (geo::OCT_ITERATE(iterator, item)) {
            positions.push_back(item[1]);
        }
        std::sort(positions.begin(), positions.end());
        return positions;
    };
    EXPECT_THAT(items(4), ElementsAre(1, 2)) << "each quad once";
    EXPECT_THAT(items(8), ElementsAre(1)) << "the brick once";
    EXPECT_EQ(system.IOCT, 1 | 4 | 8);
}

// Seven trusses for a count of two: the first two are stored and the other five are reported one
// by one. Quad 11 names a node that does not exist; it keeps its place in the table, with R = 0
// and its centre at the origin, but gets no octree entry.
TEST_F(ElementTest, StoresNoSurplusElementAndNoCubeForAnUnknownNode) {
    StructureFixture fixture;
    fixture.system(system_of(4))
        .group({.number = 1, .kind = 150, .count = 2})
        .group({.number = 2, .kind = 200, .count = 2})
        .record(1, 3, {1})
        .record(9, 1, {0})
        .node(1, {0, 0, 0})
        .node(2, {1, 0, 0})
        .node(3, {1, 1, 0})
        .node(4, {0, 1, 0})
        .record(200, 0, quad(10, {1, 2, 3, 4}, 0.2f, 0))
        .record(200, 0, quad(11, {1, 2, 999999, 4}, 0.2f, 0));
    for (int number = 1; number <= 7; ++number) {
        fixture.record(150, 0, truss(number, 1, 2, 1));
    }
    const int slot = load(fixture);
    QDB_INI_TRUS();
    QDB_INI_QUAD(std::nullopt, std::nullopt, true);
    const C_SYSTEM& system = system_slot(slot);
    EXPECT_EQ(system.TRUS.size(), 2u);
    EXPECT_EQ(system.block(ElementKind::truss).count, 2);
    const std::vector<int> numbers = message_numbers();
    // Counted by number, so other messages in the list do not affect the result.
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), -100), 5);
    ASSERT_EQ(system.QUAD.size(), 2u);
    EXPECT_GT(system.QUAD[0].R, 0);
    EXPECT_EQ(system.QUAD[1].R, 0);
    EXPECT_THAT(system.QUAD[1].XM, ElementsAre(0, 0, 0));
    // The quad bit is set although one of the two quads was left out: it tells that the octree was
    // built for the kind, not that it holds all its elements.
    EXPECT_EQ(system.IOCT, 1 | 4);
    geo::OctIterator iterator;
    geo::OCT_ITERATE_INIT(system.OCT, iterator, geo::OctCube{100, {0, 0, 0}}, 4);
    std::array<std::int32_t, 2> item{};
    std::vector<int> quads;
    while (geo::OCT_ITERATE(iterator, item)) {
        quads.push_back(item[1]);
    }
    EXPECT_THAT(quads, ElementsAre(1)) << "the quad with an unknown node stays out of the octree";
}

TEST_F(ElementTest, GivesQuadsTheirThicknessAndBricksTheirCube) {
    StructureFixture fixture;
    fixture.system(system_of(8))
        .group({.number = 1, .kind = 200, .count = 3})
        .group({.number = 2, .kind = 300, .count = 2})
        .record(1, 1, {1});
    const std::array<std::array<float, 3>, 8> corners = {
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}};
    for (int node = 0; node < 8; ++node) {
        const auto& point = corners[static_cast<std::size_t>(node)];
        // Shrinks x and y to a tenth, so half an edge is 0.05 and the thickness decides the size
        // of the quads' cubes. On edges of length 1 the half edge of 0.5 would hide both 0.1 and
        // 0.2.
        fixture.node(node + 1, {point[0] * 0.1f, point[1] * 0.1f, point[2]});
    }
    fixture.record(200, 0, quad(1, {1, 2, 3, 4}, 0.2f, 0))
        .record(200, 0, quad(2, {1, 2, 3, 4}, 0.2f, 0x40))
        .record(200, 0, quad(3, {1, 2, 3, 3}, 0.2f, 0))
        .record(300, 0, {1, 1, 2, 3, 4, 5, 6, 7, 8, 2})
        .record(300, 0, {2, 1, 2, 3, 0, 5, 0, 0, 0, 0});
    const int slot = load(fixture);
    QDB_INI_QUAD();
    QDB_INI_BRIC();
    const C_SYSTEM& system = system_slot(slot);
    EXPECT_FLOAT_EQ(system.QUAD[0].R, 0.1f + 100 * system.TOL) << "half the thickness on each side";
    EXPECT_FLOAT_EQ(system.QUAD[1].R, 0.2f + 100 * system.TOL) << "the whole thickness on each side";
    EXPECT_FLOAT_EQ(system.QUAD[2].XM[0], 0.2f / 3) << "a triangle's three corners";
    EXPECT_THAT(system.BRIC[0].XM, Pointwise(FloatEq(), std::array<float, 3>{0.05f, 0.05f, 0.5f}));
    EXPECT_FLOAT_EQ(system.BRIC[0].R, 0.5f + 50 * system.TOL);
    EXPECT_FLOAT_EQ(system.BRIC[1].XM[2], 0.25f) << "a tetrahedron's fourth node from word 5";
    EXPECT_THAT(message_numbers(), ElementsAre(10416)) << "material 2 beyond the highest, 1";
    EXPECT_EQ(process_.messages()[0].text, "INI_BRIC");
    EXPECT_EQ(system.IOCT, 1) << "no element octree unless asked";
}

// The quads are numbered after their materials. Material 3 equals the highest stored number and
// passes; material 4 is beyond it and causes the only message.
TEST_F(ElementTest, AcceptsEveryStoredMaterialNumber) {
    StructureFixture fixture;
    fixture.system(system_of(4)).group({.number = 1, .kind = 200, .count = 3});
    fixture.record(1, 1, {1}).record(1, 2, {2}).record(1, 3, {3});
    for (int node = 1; node <= 4; ++node) {
        // Integer arithmetic places nodes 1 to 4 at (1, 0), (0, 0), (1, 1) and (0, 1).
        fixture.node(node, {static_cast<float>(node % 2), static_cast<float>(node / 3), 0});
    }
    for (const int material : {1, 3, 4}) {
        q::Record record = quad(material, {1, 2, 3, 4}, 0.2f, 0);
        record[5] = material;
        fixture.record(200, 0, record);
    }
    const int slot = load(fixture);
    QDB_INI_QUAD();
    EXPECT_EQ(system_slot(slot).KEY1_INFO, 3) << "the highest material number";
    EXPECT_THAT(message_numbers(), ElementsAre(10416));
    EXPECT_THAT(process_.messages()[0].integers, ElementsAre(4, 4)) << "material 4 of quad 4";
}

// The value 77 is in no record, so finding it after the second call shows that the table was not
// read again. Count 0 empties a filled table, and for the cables, which were never built here, it
// leaves an empty one.
TEST_F(ElementTest, KeepsAnUpToDateTableAndReleasesOnCountZero) {
    StructureFixture fixture;
    fixture.system(system_of(2)).group({.number = 1, .kind = 170, .count = 1}).record(170, 0, q::Record(29, 1));
    const int slot = open(fixture);
    QDB_INI_SYST(-slot);
    QDB_INI_SPRI();
    C_SYSTEM& system = system_slot(slot);
    ASSERT_EQ(system.SPRI.size(), 1u);
    system.SPRI[0].word3 = 77;
    QDB_INI_SPRI();
    EXPECT_EQ(system.SPRI[0].word3, 77) << "not read again";
    QDB_INI_SPRI(0);
    EXPECT_TRUE(system.SPRI.empty());
    QDB_INI_CABL(0);
    EXPECT_TRUE(system.CABL.empty());
}

// A count from a damaged group record asks for no more room than the file holds records of the kind: the
// records there are read, and the count becomes theirs. A beam count below 0 asks for as many beams as its
// absolute value: 2^31 for the lowest integer.
TEST_F(ElementTest, ACountBeyondTheRecordsOfItsKindTakesTheRecordsThereAndNoMoreRoom) {
    struct Case {
        int kind;
        int count;
        // Default arguments are not part of a function's type, so a call through this pointer has
        // to pass both arguments itself.
        int (*build)(std::optional<int>, std::optional<int>);
        std::size_t trusses;
    };
    const Case cases[] = {
        {150, 2000000000, QDB_INI_TRUS, 1},
        {150, INT_MAX, QDB_INI_TRUS, 1},
        {100, INT_MIN, QDB_INI_BEAM, 0},
    };
    for (const Case& given : cases) {
        SCOPED_TRACE(given.count);
        StructureFixture fixture;
        fixture.system(system_of(2))
            .group({.number = 1, .kind = given.kind, .count = given.count})
            .record(150, 0, truss(1, 1, 2, 0));
        const int slot = open(fixture);
        // The cases share one message list; only the messages from here on belong to this case.
        const std::size_t reported = process_.messages().size();
        QDB_INI_SYST(-slot);
        given.build(std::nullopt, std::nullopt);
        C_SYSTEM& system = system_slot(slot);
        std::vector<int> numbers;
        for (std::size_t m = reported; m < process_.messages().size(); ++m) {
            numbers.push_back(process_.messages()[m].number);
        }
        // The truss read names its section, which the file lacks; no memory is found wanting.
        EXPECT_EQ(numbers, given.trusses == 1 ? std::vector<int>{10450} : std::vector<int>{});
        ASSERT_EQ(system.TRUS.size(), given.trusses);
        // The size alone would not show room reserved for two thousand million trusses; the
        // capacity does.
        EXPECT_LE(system.TRUS.capacity(), 1U);
        EXPECT_TRUE(system.BEAM.empty());
        EXPECT_EQ(system.BEAM.capacity(), 0U);
        if (given.trusses == 1) {
            EXPECT_EQ(system.TRUS[0].NR, 1);
        }
        q::databases().close(slot);
    }
}

TEST_F(StructureTest, CatalogueHoldsTheElementTableMessagesInBothLanguages) {
    q::set_run_data_folder(QVX_SOURCE_DATA_DIR);
    // Follows the change of folder, so that texts are looked up in the new folder and not taken
    // from a catalogue loaded earlier. The checks below ask only whether a text exists, not how it
    // reads.
    q::forget_catalogue();
    for (const int selector : {1, 11}) {
        for (const char* code : {"10416", "10450", "10998"}) {
            EXPECT_TRUE(q::catalogue_text(selector, code)) << selector << " " << code;
        }
    }
}

}  // namespace
}  // namespace qvx::d::structure::test
