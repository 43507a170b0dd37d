/*
 * Builds small section databases block by block and walks them with the section iterator, checking
 * each answer against numbers worked out from the blocks. A test fills a fixture, `read` opens it,
 * loads the chosen information bits and binds the shared iterator to the reader; the iterator then
 * stands on nothing until `begin` or `setIter` places it. Selectors for stage, material reference
 * and element kind are set before `begin`, which answers the kind of the first match or a negative
 * code. Other tests remove or reread the data under a placed iterator, or make a read fail, and
 * check that undefined values come back instead of stale ones.
 */
#include <gmock/gmock.h>
#include <qvx/dbo/elem_node.h>
#include <qvx/q/testkit/faults.h>

#include <climits>
#include <cstring>
#include <limits>

#include "elements/elem_data.h"
#include "section_test_support.h"

namespace qvx::dbo::test {
namespace {

using Elem = QVX_DBO_ElemCros;

// Each field gets a different number, so a getter that answered from a neighbouring field would
// fail its expectation. The integers 1, 5 and 17 are exact in a float.
records::SectionMoreValuesRecord more_values() {
    records::SectionMoreValuesRecord more{};
    more.ayyy = 1;
    more.awy = 5;
    more.w_min = 0.0075F;
    more.w_max = 0.0125F;
    more.ipsc = 17;
    return more;
}

// The fixing passed here is what `getElemFixL` later turns into a word: 1 reads back as "fix" and
// -1 as "free". The temperature feeds the lowest and highest values of the stage whose values
// block precedes the point.
records::SectionStressPointRecord stress_point(float y, float temperature, float fixing = 0) {
    auto point = section_element<records::SectionStressPointRecord>(3, 0, y, 0);
    point.name = text_word("S1");
    point.fixing = fixing;
    point.temperature = temperature;
    return point;
}

// The diameter is the same for each bar, so a test recognises a bar by reading 0.02 back through
// `getElemRfDiameter`.
records::SectionBarRecord bar(float y, float area) {
    auto b = section_element<records::SectionBarRecord>(4, 2, y, 0);
    b.area = area;
    b.diameter = 0.02F;
    return b;
}

/// A section with the stages (1, 3) and (4, 6): a stage table, two stage titles, and a stage part each.
QdbFixture staged_section(int number) {
    QdbFixture fixture;
    records::SectionStageTableRecord table{};
    // The leading (0, 0) keeps entry 0 for the general part, so that (1, 3) becomes position 1 and
    // (4, 6) position 2. Stage lookups by position count on this: stage 5 lies in 4 to 6 and has
    // the internal number 2.
    const int pairs[] = {0, 0, 1, 3, 4, 6};
    std::copy(std::begin(pairs), std::end(pairs), table.pairs);
    fixture.section_block(number, table);
    for (const auto& [from, to, title] : {std::tuple{1, 3, "Erection"}, std::tuple{4, 6, "Service"}}) {
        records::SectionStageRecord stage{};
        stage.from = from;
        stage.to = to;
        q::pack_text(title, 68, stage.title);
        fixture.section_block(number, stage);
    }
    // Block order carries meaning from here on: elements belong to the values block before them.
    // The general part gets the polygon and the point at 20 degrees, stage (1, 3) the points at 15
    // and 30, stage (4, 6) the point at 5 and the bar. Moving a line would shift an element into
    // another stage and change the temperatures and kinds the tests expect.
    add_rectangle(fixture, number);
    fixture.section_block(number, stress_point(0.1F, 20));
    auto first = rectangle_values(0.3F, 0.4F);
    fixture.section_block(number, first)
        .section_block(number, stress_point(0.1F, 15))
        .section_block(number, stress_point(0.2F, 30));
    auto second = rectangle_values(0.3F, 0.6F);
    second.values.kind = -1;
    fixture.section_block(number, second)
        .section_block(number, stress_point(0.1F, 5))
        .section_block(number, bar(0.05F, 3e-4F));
    return fixture;
}

// Holds one iterator that `read` binds anew for each database. The tests share this member, so
// selectors set on it stay in force until they are set again, also across several calls of `begin`
// in one test.
class SectionWalk : public MeshTest {
  protected:
    // Reads the detail unless told otherwise, since without it `begin` finds no section. The
    // success check is an EXPECT because a gtest ASSERT may only stand in a function returning
    // void. The returned reader belongs to the open handle and must not be used after that handle
    // is reset.
    QVX_DBO_ElemCros& read(const QdbFixture& fixture, int bits = Elem::detail_bit) {
        QVX_DBO_ElemCros& cros = *handle(fixture).getElemCros();
        EXPECT_TRUE(cros.initInformation(bits));
        cros.initIterator(&iterator, 0);
        return cros;
    }
    QVX_DBO_IterCros iterator;
};

// The rectangle is 0.3 wide and 0.5 high: A = 0.15, Iy = 0.3 × 0.5³ / 12 = 0.003125 and Iz = 0.5 ×
// 0.3³ / 12 = 0.001125. The weight is 25 × 0.15 = 3.75.
TEST_F(SectionWalk, TheRectangleAnswersItsStageValues) {
    QdbFixture fixture;
    add_rectangle(fixture, 5).section_block(5, more_values());
    const QVX_DBO_ElemCros& cros = read(fixture);
    EXPECT_EQ(iterator.begin(5), 101);
    EXPECT_EQ(iterator.getNr(), 5);
    EXPECT_FLOAT_EQ(iterator.getA(), 0.15F);
    EXPECT_FLOAT_EQ(iterator.getIy(), 0.003125F);
    EXPECT_FLOAT_EQ(iterator.getIz(), 0.001125F);
    EXPECT_FLOAT_EQ(iterator.getA_eff(), 0.15F) << "the effective values start as the gross ones";
    EXPECT_FLOAT_EQ(iterator.getGamm(), 25 * 0.15F);
    EXPECT_FLOAT_EQ(iterator.getAyyy(), 1);
    EXPECT_FLOAT_EQ(iterator.getAwy(), 5);
    EXPECT_FLOAT_EQ(iterator.getWmin(), 0.0075F);
    EXPECT_FLOAT_EQ(iterator.getWmax(), 0.0125F);
    EXPECT_FLOAT_EQ(iterator.getIpsc(), 17);
    EXPECT_EQ(iterator.getMno(), 3);
    EXPECT_EQ(iterator.getMrf(), 4);
    const QVX_Point3d centroid = iterator.getPointCG();
    EXPECT_FLOAT_EQ(centroid.y, 0.15F);
    EXPECT_FLOAT_EQ(centroid.z, 0.25F);
    float low = 0, high = 0;
    EXPECT_EQ(iterator.getCoorZ(&low, &high), 0);
    EXPECT_FLOAT_EQ(low, 0);
    EXPECT_FLOAT_EQ(high, 0.5F);
    EXPECT_EQ(iterator.getCS(), 0);
    EXPECT_EQ(iterator.getMat(), 3);
    EXPECT_EQ(iterator.getMatRef(), 0x7000000);
    EXPECT_EQ(iterator.getPointPoly(), 0);
    EXPECT_EQ(iterator.getPointInr(), 0);
    int number = 5;
    // With a single section in the database, the sum for section 5 and the sum for a null number,
    // which names no section, must agree.
    EXPECT_EQ(iterator.getSumMrf(), cros.getSumMrf(&number));
    EXPECT_EQ(cros.getSumMrf(nullptr), cros.getSumMrf(&number));
    // `begin` stands on point 0, so three steps reach points 1 to 3 of the four corners. The
    // fourth step leaves the polygon and answers 49, not a wrap back to point 0.
    for (int k = 1; k < 4; ++k) {
        EXPECT_EQ(iterator.nextPoint(), 0);
        EXPECT_EQ(iterator.getPointPoly(), k);
    }
    EXPECT_EQ(iterator.nextPoint(), 49);
    EXPECT_EQ(iterator.next(), -1) << "one polygon only";
}

// The asserts before the reset prove that the iterator was placed and answering, so the undefined
// values afterwards come from the loss of the reader and not from a `begin` that never worked.
TEST_F(SectionWalk, AnIteratorWhoseReaderWentAnswersNoStageValues) {
    QdbFixture fixture;
    add_rectangle(fixture, 5).section_block(5, more_values());
    read(fixture);
    ASSERT_EQ(iterator.begin(5), 101);
    ASSERT_FLOAT_EQ(iterator.getA(), 0.15F);
    db.reset();  // the handle goes with its section reader and the stage the iterator stood on
    for (const float value : {iterator.getA(), iterator.getIy(), iterator.getA_eff(), iterator.getWmin()}) {
        EXPECT_FLOAT_EQ(value, -99999.0F);
    }
    EXPECT_EQ(iterator.getNr(), -99999);
}

// The iterator keeps its binding but loses its place when the sections are read anew. Each query
// has its own answer for that: -99999 for values, -1 for material and point, -3 for the sum, 42
// for a point step. Without this the iterator would go on giving 0.15 from the old section.
TEST_F(SectionWalk, AnIteratorOnSectionsReadAgainStandsOnNothingUntilItBeginsAgain) {
    QdbFixture fixture;
    add_rectangle(fixture, 5).section_block(5, more_values());
    QVX_DBO_ElemCros& cros = read(fixture);
    ASSERT_EQ(iterator.begin(5), 101);
    ASSERT_FLOAT_EQ(iterator.getA(), 0.15F);
    // The three points are corners of the square and span a triangle of 0.02. The area of 0.04
    // expected later is therefore the one stored in the values block, not one computed from the
    // polygon.
    QVX_DBO_Qdb& db = *cros.getQdbPt();
    // Another program writes the section anew as a square of 0.2; the reader reads it again.
    database(db.getIndex())
        .replace({records::key_high::cross_section, 5},
                 std::vector<Record>{results::testkit::words_of(rectangle_values(0.2F, 0.2F)),
                                     results::testkit::words_of(polygon_point(1, 0, 0)),
                                     results::testkit::words_of(polygon_point(1, 0.2F, 0)),
                                     results::testkit::words_of(polygon_point(1, 0.2F, 0.2F))});
    // The change has to pass through `update` and then a new `initInformation` before the iterator
    // is asked; the expectations below describe the state after both.
    db.update();
    ASSERT_TRUE(cros.initInformation(Elem::detail_bit));
    EXPECT_FLOAT_EQ(iterator.getA(), -99999.0F);
    EXPECT_EQ(iterator.getMat(), -1);
    EXPECT_EQ(iterator.getPointPoly(), -1);
    EXPECT_EQ(iterator.getSumMrf(), -3);
    EXPECT_EQ(iterator.next(), -1);
    EXPECT_EQ(iterator.nextPoint(), 42);

    ASSERT_EQ(iterator.begin(5), 101);
    EXPECT_FLOAT_EQ(iterator.getA(), 0.04F);
    EXPECT_EQ(iterator.getPointPoly(), 0);
}

// Section 7 moves up when 5 is erased, so an iterator that kept a bare row index could now report
// 7. It must report no section instead, and `begin(7)` must still work afterwards.
TEST_F(SectionWalk, AnIteratorOnASectionRemovedSinceNamesNoSection) {
    QdbFixture fixture;
    add_rectangle(fixture, 5);
    add_rectangle(fixture, 7);
    QVX_DBO_ElemCros& cros = read(fixture);
    ASSERT_EQ(iterator.begin(5), 101);
    ASSERT_EQ(iterator.getNr(), 5);
    QVX_DBO_Qdb& db = *cros.getQdbPt();
    database(db.getIndex()).erase({records::key_high::cross_section, 5});
    db.update();
    ASSERT_TRUE(cros.initInformation(Elem::detail_bit));
    EXPECT_EQ(iterator.getNr(), -99999) << "section 5 is gone and 7 was never placed";
    EXPECT_EQ(iterator.begin(5), -1);
    ASSERT_EQ(iterator.begin(7), 101);
    EXPECT_EQ(iterator.getNr(), 7);
}

// The node reader's `initIterator` accepts the iterator but gives it no sections to walk. Queries
// then answer their undefined values, and `nextCS` answers 12, unlike the 19 of a bound iterator
// that has run out of stages.
TEST_F(SectionWalk, AnIteratorBoundToAnotherReaderIsUnbound) {
    QdbFixture fixture;
    add_rectangle(fixture, 5);
    read(fixture);
    QVX_DBO_IterCros other;
    db->getElemNode()->initIterator(&other, 0);
    EXPECT_EQ(other.begin(5), -1);
    EXPECT_EQ(other.getNr(), -99999);
    EXPECT_FLOAT_EQ(other.getA(), -99999.0F);
    EXPECT_EQ(other.nextCS(), 12);
}

TEST_F(SectionWalk, ASectionWithoutElementsHasItsPlaceholder) {
    QdbFixture fixture;
    fixture.section_block(8, rectangle_values(0.2F, 0.2F));
    read(fixture);
    EXPECT_EQ(iterator.begin(8), 1);
    EXPECT_EQ(iterator.getMat(), 3);
    EXPECT_EQ(iterator.getMatRef(), 0x2000000);
    // Neither mask contains the bit 0x800, and the second also lacks 0x2000000, the placeholder's
    // own material reference. The first does contain 0x2000000 and still leaves the placeholder
    // out, so matching that bit alone is not enough. Setting the mask back to 0 lifts the filter.
    for (const int mask : {0x7FFF7FF, 0x3FFFF7FF & ~0x2000000}) {
        iterator.setMrf(mask);
        EXPECT_EQ(iterator.begin(8), -1) << mask;
    }
    iterator.setMrf(0);
    EXPECT_EQ(iterator.begin(8), 1);
}

// Selector -2 takes the second stage, (4, 6), which holds a stress point (kind 100) and a bar
// (kind 200). The mask 0x1000 leaves the bar, kind 100 leaves the point, and a negative kind
// leaves both. Stage 0 then holds the polygon, kind 101. Each change of a filter is followed by
// `begin`, which starts the walk again under it.
TEST_F(SectionWalk, FiltersChooseKindsAndElementGroups) {
    read(staged_section(4));
    iterator.setCS(-2);
    iterator.setMrf(0x1000);
    EXPECT_EQ(iterator.begin(4), 200);
    EXPECT_FLOAT_EQ(iterator.getElemRfDiameter(), 0.02F);
    EXPECT_EQ(iterator.next(), -1);
    iterator.setMrf(0);
    iterator.setEId(100);
    EXPECT_EQ(iterator.begin(4), 100);
    EXPECT_EQ(iterator.next(), -1);
    iterator.setEId(-5);
    EXPECT_EQ(iterator.begin(4), 100) << "a negative kind filter selects all";
    EXPECT_EQ(iterator.next(), 200);
    iterator.setCS(0);
    iterator.setEId(101);
    EXPECT_EQ(iterator.begin(4), 101);
    EXPECT_EQ(iterator.next(), -1);
}

TEST_F(SectionWalk, StagesAreFoundByNumberAndByPosition) {
    const QVX_DBO_ElemCros& cros = read(staged_section(4));
    struct Case {
        int stage, start, end;
    };
    // A positive stage is looked up by the range that holds it, a negative one by position. Stage
    // 2 lies in 1 to 3; stage 7 lies in no range and falls back to the general part (0, 0); -2 is
    // the second entry, (4, 6). There is no third entry, so -3 answers -4 and leaves `end` at the
    // -1 it was given.
    for (const Case c : {Case{2, 1, 3}, Case{5, 4, 6}, Case{7, 0, 0}, Case{-2, 4, 6}, Case{-3, -4, -1}}) {
        SCOPED_TRACE(c.stage);
        int end = -1;
        EXPECT_EQ(cros.getStartCS(4, c.stage, &end), c.start);
        EXPECT_EQ(end, c.end);
    }
    EXPECT_EQ(cros.getNumberCS(4), 2);
    EXPECT_EQ(cros.getNumberCS(9), -2);
    EXPECT_EQ(cros.getNameCS(4, 2), "Erection");
    EXPECT_EQ(cros.getNameCS(4, -2), "Service");
    EXPECT_FLOAT_EQ(cros.getMaxTemperatureCS(4, 2), 30);
    EXPECT_FLOAT_EQ(cros.getMinTemperatureCS(4, 2), 15);
    // The highs of the three parts are 20, 30 and 5, giving 30. The lows are 20, 15 and 5, and the
    // section answers the largest of these, 20, not the overall lowest of 5.
    EXPECT_FLOAT_EQ(cros.getMaxTemperature(4), 30);
    EXPECT_FLOAT_EQ(cros.getMinTemperature(4), 20) << "the largest of the stages' lowest temperatures";
    QVX_DBO_ElemCros& reader = *db->getElemCros();
    // Stage numbers become positions: 2 gives 1 and 5 gives 2. A valid negative position comes
    // back unchanged, so for section 4 the answer -2 means the second entry, while for the absent
    // section 11 the same -2 is an error code. A caller has to know that the section exists to
    // tell them apart.
    EXPECT_EQ(reader.getCSinternal(4, 2), 1);
    EXPECT_EQ(reader.getCSinternal(4, 5), 2);
    EXPECT_EQ(reader.getCSinternal(4, -2), -2);
    EXPECT_EQ(reader.getCSinternal(4, -3), -1);
    EXPECT_EQ(reader.getCSinternal(4, 0), 0);
    EXPECT_EQ(reader.getCSinternal(11, 1), -2);
}

TEST_F(SectionWalk, ADetailReadThatFailsIsAnsweredAsNotReadNotAsFewerStages) {
    // One read failing at each point in turn, with the detail read whole or after the titles: a read answered
    // as done holds every stage, one that failed leaves the sections unread, and the next read reads them.
    QdbFixture fixture = staged_section(4);
    add_rectangle(fixture, 6);
    fixture.section_block(6, rectangle_values(0.3F, 0.6F));
    const int index = open(fixture);
    // The stage counts of an undisturbed read, 2 for section 4 and 1 for section 6, serve as the
    // yardstick for each disturbed read below.
    std::pair<int, int> whole;
    {
        QVX_DBO_Qdb qdb(QString(), index);
        QVX_DBO_ElemCros& cros = *qdb.getElemCros();
        ASSERT_TRUE(cros.initInformation(Elem::detail_bit));
        whole = std::pair(cros.getNumberCS(4), cros.getNumberCS(6));
    }
    ASSERT_EQ(whole, std::pair(2, 1));
    constexpr std::pair not_read(-3, -3);
    for (const bool titles_first : {false, true}) {
        // The loop has no end condition of its own: it stops once the failure point lies beyond
        // the last read. If a detail read took five database reads, rounds 0 to 4 would each hit a
        // failure and round 5 would run through and break. The limit of 200 keeps a count that
        // never settles from looping for ever.
        for (int reads_before_failure = 0;; ++reads_before_failure) {
            SCOPED_TRACE(::testing::Message() << "titles first " << titles_first << ", reads before the failure "
                                              << reads_before_failure);
            ASSERT_LT(reads_before_failure, 200);
            // A new handle on the same database for each round, so that nothing read in the round
            // before can hide a failure in this one.
            QVX_DBO_Qdb qdb(QString(), index);
            QVX_DBO_ElemCros& cros = *qdb.getElemCros();
            if (titles_first) {
                ASSERT_TRUE(cros.initInformation(Elem::title_bit));
            }
            // Declared outside the braces because the fault object is gone when the count is
            // needed. The braces end its life before the repeated read, which must succeed on an
            // undisturbed database.
            int failures = 0;
            {
                const q::testkit::InjectedFaults faults(
                    database(index), {.reads_before_failure = reads_before_failure, .read_failures = 1});
                const bool read = cros.initInformation(Elem::detail_bit);
                // Two answers are allowed: both sections complete when the read reports success,
                // or -3 for both when it reports failure. A mixture such as (2, -3), or a smaller
                // count, would be taken for real data by a caller.
                EXPECT_EQ(std::pair(cros.getNumberCS(4), cros.getNumberCS(6)), read ? whole : not_read);
                failures = faults.failures();
            }
            ASSERT_TRUE(cros.initInformation(Elem::detail_bit));
            EXPECT_EQ(std::pair(cros.getNumberCS(4), cros.getNumberCS(6)), whole);
            if (failures == 0) {
                break;
            }
        }
    }
}

// Looking up a negative position by its absolute value would overflow here, because the negated
// lowest integer does not fit in an int. It must be answered like any position that does not
// exist: -4, with `end` untouched.
TEST_F(SectionWalk, TheLowestIntegerNamesNoStageAndNoSectionRow) {
    QVX_DBO_ElemCros& cros = read(staged_section(4));
    int end = -1;
    EXPECT_EQ(cros.getStartCS(4, INT_MIN, &end), -4);
    EXPECT_EQ(end, -1);
    EXPECT_EQ(cros.getNameCS(4, INT_MIN), "");
    EXPECT_EQ(cros.getCSinternal(4, INT_MIN), -1);
    iterator.setCS(INT_MIN);
    EXPECT_EQ(iterator.begin(4), -1);
    EXPECT_EQ(iterator.getCS(), -1);
    iterator.setCS(0);
    EXPECT_EQ(iterator.begin(INT_MIN), -1);
    EXPECT_EQ(iterator.getNr(), -99999);
}

// The first block is the general part and is not counted, so two blocks give a stage count of 1.
// Position -1 then selects the second block, with A = 0.3 × 0.6 = 0.18.
TEST_F(SectionWalk, ValuesBlocksWithoutStageDefinitionsAreStagesInOrder) {
    // Such a general part ends with the record; stage part 0 is read all the same, then part 1.
    QdbFixture fixture;
    add_rectangle(fixture, 3);
    fixture.section_block(3, rectangle_values(0.3F, 0.6F));
    QVX_DBO_ElemCros& cros = read(fixture, Elem::detail_bit | Elem::title_bit);
    EXPECT_EQ(cros.getNumberCS(3), 1);
    EXPECT_EQ(cros.getTitle(3, 0), "RECT 3");
    EXPECT_EQ(iterator.begin(3), 101);
    EXPECT_FLOAT_EQ(iterator.getA(), 0.15F);
    iterator.setCS(-1);
    EXPECT_EQ(iterator.begin(3), 1) << "the later stage has its placeholder";
    EXPECT_FLOAT_EQ(iterator.getA(), 0.18F);
}

TEST_F(SectionWalk, StageStepsFollowTheSelector) {
    read(staged_section(4));
    iterator.setCS(2);
    ASSERT_GT(iterator.begin(4), 0);
    EXPECT_EQ(iterator.getCS(), 1);
    EXPECT_EQ(iterator.getCSend(), 3);
    EXPECT_FLOAT_EQ(iterator.getA(), 0.3F * 0.4F);
    // A copy carries selector and position along, and its steps do not move the original.
    QVX_DBO_IterCros walk(iterator);
    EXPECT_EQ(walk.nextCS(), 19) << "(4, 6) starts after stage 2";
    EXPECT_EQ(walk.nextMat(), 22);
    EXPECT_EQ(walk.getCS(), -1);
    // Placing by section number puts the walk before its first selected stage. The next `nextCS`
    // therefore enters (1, 3) instead of stepping past it, and the one after that runs out with
    // 19.
    EXPECT_EQ(walk.setIter(4), 0);
    EXPECT_EQ(walk.nextCS(), 0);
    EXPECT_EQ(walk.getCS(), 1);
    EXPECT_EQ(walk.nextCS(), 19);
    // Selector -1 starts at position 1 and lets the walk go on to the later stages, here from 1 to
    // 4. Selector 2 above held it to the entry containing stage 2.
    iterator.setCS(-1);
    walk = iterator;
    walk.begin(4);
    EXPECT_EQ(walk.getCS(), 1);
    EXPECT_EQ(walk.nextCS(), 0);
    EXPECT_EQ(walk.getCS(), 4);
    EXPECT_FLOAT_EQ(walk.getA(), 0.3F * 0.6F);
    EXPECT_EQ(walk.nextCS(), 19);
}

TEST_F(SectionWalk, ASelectedStageIsTheEntryThatHoldsIt) {
    // The walk takes the stage entry the reader's stage lookup names, also past the last stage's start.
    const QVX_DBO_ElemCros& cros = read(staged_section(4));
    // Stages 1 to 3 give (1, 3), 4 to 6 give (4, 6), and 7 gives the general part (0, 0). `begin`
    // is compared with 0 because it answers an element kind that differs between the parts.
    for (const int stage : {1, 2, 3, 4, 5, 6, 7}) {
        SCOPED_TRACE(stage);
        int end = -1;
        const int start = cros.getStartCS(4, stage, &end);
        iterator.setCS(stage);
        ASSERT_GT(iterator.begin(4), 0);
        EXPECT_EQ(iterator.getCS(), start);
        EXPECT_EQ(iterator.getCSend(), end);
    }
}

// The bits read here give a table row but no detail, so the section exists and still cannot be
// walked. A nonzero `valid` goes with an iterator that has no place.
TEST_F(SectionWalk, ASectionWithoutADetailLeavesTheIteratorUnplaced) {
    QdbFixture fixture;
    add_rectangle(fixture, 5);
    read(fixture, 0x1);
    EXPECT_EQ(iterator.begin(5), -1);
    EXPECT_NE(iterator.valid(), 0);
    EXPECT_EQ(iterator.getNr(), -99999);
    EXPECT_EQ(iterator.setIter(5), 1);
    EXPECT_NE(iterator.valid(), 0);
}

TEST_F(SectionWalk, MembersArePlacedByTheirRunningNumber) {
    read(staged_section(4));
    // The stress point's group comes first: its group class is the lower.
    ASSERT_EQ(iterator.begin(4), 100);
    // Zero and negative arguments name a member by its running number, positive ones a section.
    // Stage 0 has five members: the stress point is 0 and the polygon corners are 1 to 4. So -2 is
    // the second corner, with point index 1, and -5 is past the end. Section 4 is found, section 9
    // is not.
    EXPECT_EQ(iterator.setIter(-2), 0);
    EXPECT_EQ(iterator.getEId(), 101);
    EXPECT_EQ(iterator.getPointPoly(), 1);
    EXPECT_EQ(iterator.getPointInr(), 2);
    EXPECT_EQ(iterator.setIter(0), 0);
    EXPECT_EQ(iterator.getEId(), 100);
    EXPECT_FLOAT_EQ(iterator.getElemTemperature(), 20);
    EXPECT_EQ(iterator.setIter(-5), -1) << "one past the last member";
    EXPECT_EQ(iterator.setIter(std::numeric_limits<int>::min()), -1) << "the lowest integer names no member";
    EXPECT_EQ(iterator.setIter(4), 0);
    EXPECT_EQ(iterator.setIter(9), 1);
}

TEST_F(SectionWalk, PointSubIdsCountVisitsOfOnePoint) {
    QdbFixture fixture;
    add_rectangle(fixture, 5);
    read(fixture);
    ASSERT_EQ(iterator.begin(5), 101);
    // With a maximum of 2, the first visit to point -1 answers true and the next two answer false,
    // yet the count goes on to 3. Naming another point, 0, answers true again.
    iterator.setPointSubIdMax(2);
    EXPECT_TRUE(iterator.setNextPointSubId(-1));
    EXPECT_FALSE(iterator.setNextPointSubId(-1));
    EXPECT_FALSE(iterator.setNextPointSubId(-1));
    EXPECT_EQ(iterator.getPointSubId(), 3);
    EXPECT_TRUE(iterator.setNextPointSubId(0));
}

// The two points differ in their fixing alone, so a change from "fix" to "free" shows that `next`
// moved on although it answers kind 100 both times. A radius asked of a stress point is 0, whereas
// an angle it does not have is -99999.
TEST_F(SectionWalk, StressPointValuesAndTheirFixing) {
    QdbFixture fixture;
    fixture.section_block(6, rectangle_values(0.2F, 0.2F))
        .section_block(6, stress_point(0.1F, 12, 1))
        .section_block(6, stress_point(0.1F, 12, -1));
    read(fixture);
    ASSERT_EQ(iterator.begin(6), 100);
    EXPECT_EQ(iterator.getElemFixL(), text_word("fix"));
    EXPECT_FLOAT_EQ(iterator.getElemFix(), 1);
    EXPECT_EQ(iterator.getPointName(), text_word("S1"));
    EXPECT_FLOAT_EQ(iterator.getElemRadius(), 0.0F);
    ASSERT_EQ(iterator.next(), 100);
    EXPECT_EQ(iterator.getElemFixL(), text_word("free"));
    EXPECT_FLOAT_EQ(iterator.getElemPhiA(), -99999.0F);
}

TEST_F(SectionWalk, ADetailReadAfterTheRowsWidensThem) {
    QdbFixture fixture;
    add_rectangle(fixture, 5);
    QVX_DBO_ElemCros& cros = *handle(fixture).getElemCros();
    ASSERT_TRUE(cros.initInformation(0x1));
    // The length is copied before the second read, which adds columns to the same table. Positions
    // in a row worked out before such a read should not be assumed to hold after it.
    const int lengthBefore = cros.data()->rowLength;
    ASSERT_TRUE(cros.initInformation(Elem::extent_bit | Elem::detail_bit));
    EXPECT_GT(cros.data()->rowLength, lengthBefore);
    EXPECT_EQ(cros.getNumberCS(5), 0);
    float size = 0;
    EXPECT_EQ(cros.getMaxSize(5, &size), 0);
    EXPECT_FLOAT_EQ(size, 0.5F);
    EXPECT_TRUE(cros.validKwl(0, 0x4000000));
    EXPECT_FALSE(cros.validKwl(0, 0x800));
    EXPECT_FALSE(cros.validKwl(1, 0));
}

TEST_F(SectionWalk, DamagedExtentsAndRadiiGiveNoSizeAndNoDiameter) {
    // The cleaning makes the damaged extents and the circle's radius the float -99999: the stage's size and the
    // circle's diameter are undefined, not about 2 × 99999.
    constexpr float damaged = std::numeric_limits<float>::quiet_NaN();
    records::SectionExtentRecord extent = extent_about_centroid(0.3F, 0.5F, 3);
    extent.lower_first = extent.upper_second = damaged;
    records::SectionCircleRecord circle = section_element<records::SectionCircleRecord>(3, 1, 0.1F, 0.1F);
    circle.radius = damaged;
    QdbFixture fixture;
    fixture.section_block(6, rectangle_values(0.3F, 0.5F)).section_block(6, extent).section_block(6, circle);
    const QVX_DBO_ElemCros& cros = read(fixture, Elem::detail_bit | Elem::extent_bit | Elem::status_bit);
    ASSERT_EQ(cros.isValidSection(6), 4);
    ASSERT_EQ(iterator.begin(6), 102);
    // Starts at 1 so that the 0 expected below proves the query wrote the size although it
    // answered the error code 1.
    float size = 1;
    EXPECT_EQ(iterator.getMaxSize(&size), 1);
    EXPECT_EQ(size, 0.0F);
    EXPECT_EQ(iterator.getElemRadius(), -99999.0F);
    EXPECT_EQ(iterator.getElemDiameter(), -99999.0F);
}

}  // namespace
}  // namespace qvx::dbo::test
