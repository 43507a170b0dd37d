/*
 * Blends a loaded start section with an end section by a factor and checks the values, the pairing
 * of items and the messages for sections that do not fit together. A test stores its sections in
 * the work database, loads the start section into the shared state and then interpolates, which
 * changes the state's entries in place, so another blend needs another load. Values are read back
 * from the entries, or from the parametric record for sections of that kind. The end section's
 * number is given with either sign, and where both are tried they must agree.
 */
#include "qvx/h/sections/interpolation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "qvx/h/sections/reference_loading.h"
#include "qvx/h/sections/rule_evaluation.h"
#include "qvx/q/section_calls.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/q/formula.h"
#include "qvx/q/testkit/fresh_process.h"
#include "section_fixtures.h"

namespace qvx::h::sections {
namespace {

using namespace fixtures;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The 7 passed by interpolate returns as the first integer of the messages, followed by the start
// and end sections. The results start at -1, so a call that sets nothing does not pass for
// success.
class Interpolation : public ::testing::Test {
  protected:
    q::testkit::FreshProcess process;
    std::unique_ptr<ReferenceState> state = std::make_unique<ReferenceState>();

    void load(int section) {
        int status = -1;
        OND_REF_LOAD(*state, 0, section, status);
        ASSERT_LE(status, 1);
    }
    int interpolate(int end_section, float factor) {
        int result = -1;
        OND_REF_INTE(*state, 0, 7, end_section, factor, result);
        return result;
    }
    // A point's coordinates are in its first entry. A plate has its start in entry 1, its end in
    // entry 2 and its thickness as the y of entry 3.
    std::array<float, 2> current(int index) const {
        return {state->entry(index).current.y, state->entry(index).current.z};
    }
};

TEST_F(Interpolation, EndsOfAPlateMoveWithTheFactor) {
    store_section(0, 1, {header(), kind_record(), plate("W1", 1, 0, 5, 0, 0.2f)});
    store_section(0, 2, {header(), kind_record(), plate("W1", 3, 2, 5, 0, 0.4f)});
    struct Case {
        float factor;
        std::array<float, 2> start;
        float thickness;
    };
    for (const Case& c :
         {Case{0.5f, {2, 1}, 0.3f}, Case{0, {1, 0}, 0.2f}, Case{1, {3, 2}, 0.4f}, Case{2, {5, 4}, 0.6f}}) {
        SCOPED_TRACE(c.factor);
        for (const int end : {2, -2}) {
            load(1);
            EXPECT_EQ(interpolate(end, c.factor), 0);
            EXPECT_EQ(current(1), c.start);
            EXPECT_NEAR(state->entry(3).current.y, c.thickness, 1e-6f);
        }
    }
    EXPECT_TRUE(process.messages().empty());
}

// A first plate half left at the end of the start section was taken by a lone second half of the end section,
// which was then blended towards where that other plate starts.
TEST_F(Interpolation, AnEndSectionsPlateHalfTakesNoStartLeftByTheStartSection) {
    const auto half = [](std::string_view name, Word part, float y0, float z0) {
        q::Record record = plate(name, y0, z0, y0 + 4, z0, 0.2f);
        // The part number goes in the second byte of word 2, so part 1 is stored as 256 and part 2
        // as 512.
        record[2] = part << 8;
        return record;
    };
    store_section(0, 1, {header(), kind_record(), half("W1", 1, 1, 0), half("W2", 2, 9, 9)});
    store_section(0, 2, {header(), kind_record(), half("W1", 1, 3, 2)});
    load(1);
    // Factor 1 gives the end section's own values, so a start taken from W2 at (9, 9) would show
    // up at once in place of (3, 2).
    EXPECT_EQ(interpolate(2, 1), 0);
    EXPECT_EQ(current(1), (std::array<float, 2>{3, 2}));
    EXPECT_TRUE(process.messages().empty());
}

// A vertex outside any polygon (polygon 0) is paired in the table's turn like every item, where the point after it
// was paired with the vertex's entry, which took the point's end values, and the sections were refused as unlike.
TEST_F(Interpolation, PairsTheItemAfterAVertexOfPolygonZeroWithItsOwnEntry) {
    // Polygon 1 runs through the same checks as polygon 0, so that both kinds of vertex are held
    // to one result: halfway, (1, 2) and (3, 4) give (2, 3).
    for (const int polygon : {0, 1}) {
        SCOPED_TRACE(polygon);
        store_section(0, 1, {header(), kind_record(), vertex(polygon, 0, "X1", 1, 2), point("P9", 7, 8)});
        store_section(0, 2, {header(), kind_record(), vertex(polygon, 0, "X1", 3, 4), point("P9", 9, 10)});
        for (const int end : {2, -2}) {
            SCOPED_TRACE(end);
            load(1);
            EXPECT_EQ(interpolate(end, 0.5f), 0);
            EXPECT_EQ(current(1), (std::array<float, 2>{2, 3}));
            EXPECT_EQ(current(3), (std::array<float, 2>{8, 9}));
        }
    }
    EXPECT_TRUE(process.messages().empty());
}

TEST_F(Interpolation, PointsThatSwapPlacesAreReported) {
    store_section(0, 1, {header(), kind_record(), plate("W1", 0, 0, 4, 0, 0.2f)});
    store_section(0, 2, {header(), kind_record(), plate("W1", 4, 0, 0, 0, 0.2f)});
    load(1);
    // Halfway, both ends of the plate fall on y = 2. The reversal is reported by message and the
    // call still answers 0.
    EXPECT_EQ(interpolate(2, 0.5f), 0);
    ASSERT_EQ(process.messages().size(), 1u);
    const q::Message& message = process.messages().front();
    EXPECT_EQ(message.number, 10497);
    EXPECT_EQ(message.routine, "OND_REF_INTR");
    EXPECT_THAT(message.integers, ElementsAre(7, 1, 2));
    EXPECT_THAT(message.text, HasSubstr("WAND W1"));

    load(1);
    // Swaps the current ends by hand while the loaded ones stay at 0 and 4. With messages off, the
    // reversal has to come back as the result of the evaluation.
    state->entry(1).current.y = 4;
    state->entry(2).current.y = 0;
    const int quiet = 0;
    EXPECT_EQ(OND_REF_INTR(*state, 0, 0.5f, nullptr, &quiet), rule_result::reversed);
    int applied = -1;
    // Loads again so that OND_REF_APPLY1 starts from the same swapped plate and not from what the
    // evaluation before it left.
    load(1);
    state->entry(1).current.y = 4;
    state->entry(2).current.y = 0;
    OND_REF_APPLY1(*state, 0, 0.5f, 0, quiet, applied);
    EXPECT_EQ(applied, rule_result::reversed);
}


// Whether a plate turned round is told by its ends in the two sections alone, whatever the factor: a plate
// moved far along itself is no reversal, one turned round is one even where the blend is still near the start.
TEST_F(Interpolation, AReversalIsToldByTheTwoSectionsWhateverTheFactor) {
    struct Case {
        float end_y0, end_y1;
        bool reversed;
    };
    // The start plate runs from 0 to 1. The ends 4 and 3 turn it round, yet at factor 0.1 the
    // blend gives 0.4 and 1.2, still the old direction, so a check of the blended ends alone would
    // miss it.
    const Case cases[] = {{-4, -3, false}, {4, 3, true}, {10, 11, false}, {-10, -11, true}};
    for (const Case& c : cases) {
        for (const float factor : {0.1f, 0.5f, 0.9f}) {
            SCOPED_TRACE(testing::Message() << c.end_y0 << " to " << c.end_y1 << " at " << factor);
            store_section(0, 1, {header(), kind_record(), plate("W1", 0, 0, 1, 0, 0.2f)});
            store_section(0, 2, {header(), kind_record(), plate("W1", c.end_y0, 0, c.end_y1, 0, 0.2f)});
            // Messages pile up over the cases, so each case counts those it adds.
            const std::size_t before = process.messages().size();
            load(1);
            EXPECT_EQ(interpolate(2, factor), 0);
            EXPECT_EQ(process.messages().size() - before, c.reversed ? 1u : 0u);
        }
    }
}
TEST_F(Interpolation, AnItemMissingFromTheStartSectionIsAMismatch) {
    store_section(0, 1, {header(), kind_record(), point("P1", 0, 0)});
    // P1 has a partner and merely moves, so P9 is the one cause of the mismatch.
    store_section(0, 2, {header(), kind_record(), point("P1", 1, 0), point("P9", 2, 0)});
    load(1);
    EXPECT_EQ(interpolate(2, 0.5f), 1);
    ASSERT_EQ(process.messages().size(), 1u);
    const q::Message& message = process.messages().front();
    EXPECT_EQ(message.number, 10496);
    EXPECT_EQ(message.routine, "OND_REF_INTE");
    EXPECT_THAT(message.integers, ElementsAre(7, 1, 2, -1));
    // Names are padded with blanks to a fixed width in the message, so the spaces in the expected
    // text matter.
    EXPECT_THAT(message.text, HasSubstr("QSP  P9   <> no match  "));
}

TEST_F(Interpolation, AnEditedEndSectionHasOtherRules) {
    store_section(0, 1, {header(), kind_record(), point("P1", 0, 0)});
    // The EDIT record gives the end section a rule that the start section lacks, and the message
    // names the rules before the missing P9.
    store_section(0, 2, {header(), kind_record(), words({90, name_word("EDIT"), 0}), point("P9", 1, 0)});
    load(1);
    EXPECT_EQ(interpolate(2, 0.5f), 1);
    ASSERT_EQ(process.messages().size(), 1u);
    EXPECT_THAT(process.messages().front().text, HasSubstr("Non matching reference rules  2 <>  1"));
}

TEST_F(Interpolation, SequencesOfOtherLengthsDoNotMatch) {
    store_section(0, 1, {header(), kind_record(), point("P1", 0, 0), point("P2", 0, 0)});
    store_section(0, 2, {header(), kind_record(), point("Q1", 1, 1)});
    load(1);
    EXPECT_EQ(interpolate(-2, 0.5f), 1);
    ASSERT_EQ(process.messages().size(), 1u);
    // The lengths count table entries: two for each point and one more, so two points make 5 and
    // one makes 3.
    EXPECT_THAT(process.messages().front().text, HasSubstr("len     5<> len     3"));
    EXPECT_THAT(process.messages().front().integers, ElementsAre(7, 1, 2, 0));
}

TEST_F(Interpolation, AParametricSectionBlendsItsRecord) {
    const auto rectangle = [](Word flags, float width) { return item(10, 1, flags, "", {width, 2 * width}); };
    store_section(0, 1, {header(), kind_record(2), rectangle(3, 10)});
    store_section(0, 2, {header(), kind_record(2), rectangle(3, 20)});
    // Sections 2 and 3 have the same widths and differ in the flags alone, which is enough to
    // refuse the blend although the message shows the same name and number on both sides.
    store_section(0, 3, {header(), kind_record(2), rectangle(4, 20)});
    load(1);
    EXPECT_EQ(interpolate(2, 0.25f), 0);
    // Words 4 and 5 hold the width and its double: 10 + 0.25 * 10 = 12.5 and 20 + 0.25 * 20 = 25.
    EXPECT_EQ(std::bit_cast<float>(state->parametric.words[4]), 12.5f);
    EXPECT_EQ(std::bit_cast<float>(state->parametric.words[5]), 25.0f);
    load(1);
    EXPECT_EQ(interpolate(3, 0.25f), 1);
    EXPECT_THAT(process.messages().back().text, HasSubstr("RECHT  257<> RECHT  257"));
}

// A factor that is not finite, or one that takes a value beyond the range of a real, blends nothing: the call
// answers that the value is not finite, the items keep the finite values they were paired with, and the
// parametric record keeps its start values.
TEST_F(Interpolation, AFactorBeyondTheRealRangeBlendsNothing) {
    store_section(0, 1, {header(), kind_record(), plate("W1", 1, 0, 5, 0, 0.2f)});
    store_section(0, 2, {header(), kind_record(), plate("W1", 3, 2, 5, 0, 0.4f)});
    const auto rectangle = [](float width) { return item(10, 1, 3, "", {width, 2 * width}); };
    store_section(0, 4, {header(), kind_record(2), rectangle(10)});
    store_section(0, 5, {header(), kind_record(2), rectangle(20)});
    // The last factor is finite itself, but 10 + 1e38 * 10 is about 1e39, beyond the largest float
    // of about 3.4e38. So the blended values need the check as well as the factor.
    for (const float factor : {std::nanf(""), INFINITY, 1e38f}) {
        SCOPED_TRACE(factor);
        load(1);
        EXPECT_EQ(interpolate(2, factor), q::formula_status::not_finite);
        EXPECT_EQ(current(1), (std::array<float, 2>{3, 2})) << "the end values, not blended";
        load(4);
        // A copy, since the call works on the record in the state; comparing all its words also
        // catches a blend that stopped halfway.
        const auto words = state->parametric.words;
        EXPECT_EQ(interpolate(5, factor), q::formula_status::not_finite);
        EXPECT_EQ(state->parametric.words, words);
    }
}

// An end section holding a value that is not finite is refused by the name of that value, not for the factor.
TEST_F(Interpolation, AnEndValueThatIsNotFiniteIsNamed) {
    const float nan = std::nanf("");
    store_section(0, 1, {header(), kind_record(), plate("W1", 1, 0, 5, 0, 0.2f)});
    store_section(0, 2, {header(), kind_record(), plate("W1", 3, nan, 5, 0, 0.4f)});
    const auto rectangle = [](float width) { return item(10, 1, 3, "", {width, 2 * width}); };
    store_section(0, 4, {header(), kind_record(2), rectangle(10)});
    // Both values of this record are infinite, as twice the width is too; the message names word
    // 4, the first of them.
    store_section(0, 5, {header(), kind_record(2), rectangle(-INFINITY)});
    load(1);
    EXPECT_EQ(interpolate(2, 0.5f), q::formula_status::not_finite);
    EXPECT_THAT(process.messages().back().text, HasSubstr("the end section's coordinate z of WAND W1 is not a finite number"));
    load(4);
    EXPECT_EQ(interpolate(5, 0.5f), q::formula_status::not_finite);
    EXPECT_THAT(process.messages().back().text, HasSubstr("the end section's word 4 of RECHT  257 is not"));
    EXPECT_THAT(process.messages().back().text, testing::Not(HasSubstr("factor")));
}

TEST_F(Interpolation, AParametricRecordLongerThanTheKeptOneBlendsOnlyTheKeptWords) {
    const auto rectangle = [](float value) {
        q::Record record = item(10, 1, 3, "", {});
        // Fills the record up to word 71 with one value, so that it is longer than the 67 words
        // the state keeps.
        record.resize(72, std::bit_cast<Word>(value));
        return record;
    };
    store_section(0, 1, {header(), kind_record(2), rectangle(10)});
    store_section(0, 2, {header(), kind_record(2), rectangle(20)});
    load(1);
    // Serves as a witness for writes past the kept words: a blend over all 72 words of the record
    // would run on into other members of the state.
    const std::array<int, 4> key_before = state->variable_set_key;
    EXPECT_EQ(interpolate(2, 0.25f), 0);
    EXPECT_EQ(std::bit_cast<float>(state->parametric.words[4]), 12.5f);
    EXPECT_EQ(std::bit_cast<float>(state->parametric.words[66]), 12.5f);
    EXPECT_EQ(state->variable_set_key, key_before) << "nothing past word 66 is written";
}

TEST_F(Interpolation, TheFilletVerticesOfTheFirstPolygonArePassedOverAsTheLoaderPassesThem) {
    // The vertices at (90, 0) and (100, 10) are where a fillet of radius 10 touches the two sides
    // meeting at K. Both sections are the same, so a message could come from nothing but a wrong
    // pairing.
    const std::vector<q::Record> section = {header(),
                                            kind_record(),
                                            vertex(0, 0, "A", 0, 0),
                                            vertex(0, 32, "K", 100, 0, 10),
                                            vertex(0, 64, "", 90, 0, 10),
                                            vertex(0, 64, "", 100, 10, 10),
                                            vertex(0, 0, "C", 100, 100)};
    store_section(0, 1, section);
    store_section(0, 2, section);
    load(1);
    EXPECT_EQ(interpolate(2, 0.5f), 0);
    EXPECT_TRUE(process.messages().empty());
}

TEST_F(Interpolation, AReadFailureEndsTheCall) {
    store_section(0, 1, {header(), kind_record(), point("P1", 0, 0)});
    load(1);
    // Section 5 is never stored. A missing section and a failing read have to give different
    // answers, so that a caller can tell them apart.
    EXPECT_EQ(interpolate(5, 0.5f), q::to_int(q::Status::no_key));
    store_section(0, 2, {header(), point("P1", 1, 0)});
    {
        // The faults last as long as this object, which is why the failing call sits in a block of
        // its own.
        q::testkit::InjectedFaults faults(q::databases().work(), {0, -1});
        EXPECT_EQ(interpolate(2, 0.5f), q::to_int(q::Status::storage_failed));
    }
}

TEST_F(Interpolation, PuttingTheScopeWritesTheVariablesBack) {
    q::variables().set(q::variable_name(0, 0, "W"), std::vector<double>{4});
    store_section(0, 1, {header(), kind_record(), rule(1, 0, 0, 0, 0, {"#W"}), point("P1", 0, 0)});
    // Called with no load before it: the section is named by its index and number, and the value
    // of W is taken from the variables set above.
    OND_REF_PUTSCOPE(*state, 0, 1);
    const auto records = q::databases().work().records({section_key_high, 1});
    // The variable record comes behind the section's own records, so it is looked for at the end.
    EXPECT_EQ(records.back()[0], variable_record_type);
}

}  // namespace
}  // namespace qvx::h::sections
