/*
 * Checks how entries with rules are placed from the entries they refer to. A test puts entries
 * with base positions into a ReferenceState, sets the current positions of the references, runs
 * OND_REF_INTR and compares the dependent point's current position with one worked out separately.
 * Some cases take their rules from a stored section through OND_REF_LOAD, where expressions over
 * variables give the coordinates. Failing cases also check that the entries keep their values and
 * that the message bracket depth is back at zero.
 */
#include "qvx/h/sections/rule_evaluation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "qvx/h/sections/reference_loading.h"
#include "qvx/q/formula.h"
#include "qvx/q/section_calls.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/q/variables.h"
#include "section_fixtures.h"

namespace qvx::h::sections {
namespace {

using namespace fixtures;

/// A similarity of the plane: rotation, uniform scale and translation.
struct Similarity {
    float angle = 0;
    float scale = 1;
    float dy = 0;
    float dz = 0;

    // Turns and scales about the origin first and translates afterwards. A default object changes
    // nothing, so moving an entry by {} sets its current position to its base.
    std::array<float, 2> apply(float y, float z) const {
        const float c = std::cos(angle) * scale;
        const float s = std::sin(angle) * scale;
        return {c * y - s * z + dy, s * y + c * z + dz};
    }
};

// Rules name their references by entry number, while entry() takes the index in the table, counted
// from 1. The tests add their entries mostly in number order, which makes the two equal; where
// they differ, the index returned by add() must be used.
class RuleEvaluation : public ::testing::Test {
  protected:
    q::testkit::FreshProcess process;
    std::unique_ptr<ReferenceState> state = std::make_unique<ReferenceState>();

    // The list has seven words, of which the first three are the references A, B and C; zero means
    // none, and a negative number means the mirrored entry.
    int add(Word number, float y, float z, int rule_code = 0, std::array<Word, 3> references = {}) {
        const Word list[] = {references[0], references[1], references[2], 0, 0, 0, 0};
        return OND_REF_PUT(*state, 100, number, 0, &y, &z, list, &rule_code);
    }
    // Starts from the base position, not the current one, so repeated moves replace each other
    // instead of adding up.
    void move(int index, const Similarity& similarity) {
        ReferenceEntry& entry = state->entry(index);
        const auto moved = similarity.apply(entry.base.y, entry.base.z);
        entry.current.y = moved[0];
        entry.current.z = moved[1];
    }
    // Factor 1 blends fully to the current positions, so what a test has set there is what the
    // rules work from.
    int evaluate() {
        const int options = rule_option::messages;
        return OND_REF_INTR(*state, 0, 1.0f, nullptr, &options);
    }
};

TEST_F(RuleEvaluation, RulesFollowTheirReferencesUnderSimilarities) {
    // The fixed seed repeats the same draws on each run. Together with the trace number this finds
    // a failing case again: 307 is rule 3, trial 7.
    std::mt19937 random(36);
    std::uniform_real_distribution<float> unit(-1, 1);
    struct Case {
        int rule_code;
        bool rigid_only;  ///< the rule keeps lengths, so only rotations and translations map the point
    };
    // Kind 3 scales both coordinates; kinds 1 and 2 keep the across-coordinate, so they follow only rigid
    // motions; the direction from the second point as a vector turns with the points only when A is fixed.
    for (const Case c : {Case{3, false}, Case{1, true}, Case{2, true}, Case{4, true}}) {
        for (int trial = 0; trial < 20; ++trial) {
            SCOPED_TRACE(c.rule_code * 100 + trial);
            state = std::make_unique<ReferenceState>();
            add(1, 10 * unit(random), 10 * unit(random));
            add(2, 10 * unit(random), 10 * unit(random));
            const int point = add(3, 10 * unit(random), 10 * unit(random), c.rule_code, {1, 2, 0});
            // The scale lies between 0.5 and 2.5, so it can neither collapse nor mirror the
            // points. Rules that keep lengths get exactly 1.
            const Similarity similarity{3.14f * unit(random), c.rigid_only ? 1.0f : 1.5f + unit(random),
                                        20 * unit(random), 20 * unit(random)};
            // The dependent point starts at its base as well, so it can reach the expected place
            // only through its rule.
            for (const int index : {1, 2, 3}) {
                move(index, {});
            }
            move(1, similarity);
            move(2, similarity);
            EXPECT_EQ(evaluate(), 0);
            const ReferenceEntry& entry = state->entry(point);
            const auto expected = similarity.apply(entry.base.y, entry.base.z);
            // Coordinates stay below about 56 here: 14.2 from the origin times 2.5, plus 20. The
            // tolerance is far above the rounding of a real of that size.
            EXPECT_NEAR(entry.current.y, expected[0], 1e-3f);
            EXPECT_NEAR(entry.current.z, expected[1], 1e-3f);
            EXPECT_EQ(entry.status, entry_status::evaluated);
        }
    }
}

TEST_F(RuleEvaluation, EveryKindFollowsATranslationOfItsReferences) {
    std::mt19937 random(3600);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (const int direction_bit : {0, int{rule_bit::direction_from_angle}}) {
        for (int kind = 0; kind <= 7; ++kind) {
            SCOPED_TRACE(kind + direction_bit);
            state = std::make_unique<ReferenceState>();
            add(1, 10 * unit(random), 10 * unit(random));
            // The offset puts the second point's y between about 10 and 30, beyond the first one's
            // range of -10 to 10, which keeps the line through them from shrinking to a point.
            add(2, 10 * unit(random) + 20, 10 * unit(random));
            // Entry 4 is added after the point that refers to it, so the reference has to be
            // resolved at evaluation and not when the entry is put in.
            const int point = add(3, 10 * unit(random), 10 * unit(random), kind | direction_bit, {1, 2, 4});
            add(4, 10 * unit(random), 10 * unit(random));
            const Similarity shift{0, 1, 30 * unit(random), 30 * unit(random)};
            // This first run tells where the rule puts the point with unmoved references. That
            // need not be its base, as some kinds place it on a line or on other points, so the
            // shifted result is compared with this position.
            EXPECT_EQ(evaluate(), 0) << "unmoved";
            const ReferenceEntry& entry = state->entry(point);
            const std::array<float, 2> placed = {entry.current.y, entry.current.z};
            // The copy is complete before the old state is destroyed, but `entry` refers into the
            // old one and must not be used from here on. The placed position was copied out for
            // that reason.
            state = std::make_unique<ReferenceState>(*state);
            for (const int index : {1, 2, 3, 4}) {
                state->entry(index).current = state->entry(index).base;
            }
            for (const int index : {1, 2, 4}) {
                move(index, shift);
            }
            EXPECT_EQ(evaluate(), 0);
            const auto expected = shift.apply(placed[0], placed[1]);
            EXPECT_NEAR(state->entry(point).current.y, expected[0], 1e-3f);
            EXPECT_NEAR(state->entry(point).current.z, expected[1], 1e-3f);
        }
    }
}

TEST_F(RuleEvaluation, SimpleKindsPlaceThePointOnTheirReferences) {
    struct Case {
        int rule_code;
        std::array<Word, 3> references;
        std::array<float, 2> expected;
    };
    // A (1) moves from (0, 0) to (1, 1); B (2) from (10, 0) to (11, 3); C (4) from (5, 5) to (6, 7).
    for (const Case& c : {Case{0, {1, 0, 0}, {3, 5}}, Case{0, {1, 2, 0}, {3, 7}}, Case{7, {1, 4, 0}, {1, 7}},
                          Case{5, {1, 2, 4}, {6, 1 + 5 * 2.0f / 10}}, Case{6, {1, 2, 4}, {1 + 6 * 10 / 2.0f, 7}}}) {
        SCOPED_TRACE(c.rule_code);
        state = std::make_unique<ReferenceState>();
        add(1, 0, 0);
        add(2, 10, 0);
        const int point = add(3, 2, 4, c.rule_code, c.references);
        add(4, 5, 5);
        state->entry(1).current = {1, 1};
        state->entry(2).current = {11, 3};
        state->entry(4).current = {6, 7};
        EXPECT_EQ(evaluate(), 0);
        EXPECT_NEAR(state->entry(point).current.y, c.expected[0], 1e-4f);
        EXPECT_NEAR(state->entry(point).current.z, c.expected[1], 1e-4f);
    }
}

// A moves by +1 in y. Through the reference -1 this counts as -1, so the point goes from y = -1 to
// -2; z stays, as A's z does not change.
TEST_F(RuleEvaluation, MirroredReferencesNegateThePoint) {
    add(1, 1, 2);
    const int point = add(3, -1, -1, 0, {-1, 0, 0});
    state->entry(1).current = {2, 2};
    EXPECT_EQ(evaluate(), 0);
    EXPECT_EQ(state->entry(point).current.y, -2.0f);
    EXPECT_EQ(state->entry(point).current.z, -1.0f);
}

// A cycle is no error: the result is 0 and its entries remain pending. The chain has no cycle, but
// each entry waits for the one behind it in the table, so its 102 links would take 102 passes, and
// the evaluation gives up before that.
TEST_F(RuleEvaluation, CyclesStayAndLongChainsDoNotSettle) {
    add(1, 0, 0, 0, {2, 0, 0});
    add(2, 0, 0, 0, {1, 0, 0});
    add(3, 0, 0);
    EXPECT_EQ(evaluate(), 0);
    EXPECT_EQ(state->entry(1).status, entry_status::pending);

    state = std::make_unique<ReferenceState>();
    add(1, 0, 0);
    // Each link refers to the one after it, so one pass settles one link.
    for (Word number = 2; number <= 103; ++number) {
        add(number, 0, 0, 0, {number == 103 ? 1 : number + 1, 0, 0});
    }
    EXPECT_EQ(evaluate(), rule_result::unsettled);
    EXPECT_EQ(q::message_bracket_depth(), 0);
}

// No entry has the number 9. The rule code is cleared, the result is still 0, and the point keeps
// its current position instead of returning to its base.
TEST_F(RuleEvaluation, AMissingReferenceDropsTheRule) {
    const int point = add(1, 3, 4, 1, {9, 0, 0});
    state->entry(point).current = {7, 7};
    EXPECT_EQ(evaluate(), 0);
    EXPECT_EQ(state->entry(point).rule_code, 0);
    EXPECT_EQ(state->entry(point).current.y, 7.0f);
}

TEST_F(RuleEvaluation, ExpressionsSetThePointFromVariables) {
    q::variables().set(q::variable_name(0, q::section_variable_scope, "H"), std::vector<double>{2.5});
    // Each rule record stands before the point it applies to. The first rule gives y = 2.5 * 2 = 5
    // and z = 2.5 + 1 = 3.5; the second names a variable that is not set.
    store_section(0, 1,
                  {header(), kind_record(), rule(1, 0, 0, 0, 0, {"#H*2", "#H+1"}), point("P1", 0, 0),
                   rule(1, 0, 0, 0, 0, {"#NONE"}), point("P2", 0, 0)});
    int status = 0;
    OND_REF_LOAD(*state, 0, 1, status);
    ASSERT_EQ(status, 0);
    // Set again so that the evaluation finds 2.5 whatever the load did to the section's variables.
    q::variables().set(q::variable_name(0, q::section_variable_scope, "H"), std::vector<double>{2.5});
    const int result = evaluate();
    // The first point is set although the second one's expression fails, and the failure is still
    // returned as the result.
    EXPECT_EQ(state->entry(1).current.y, 5.0f);
    EXPECT_EQ(state->entry(1).current.z, 3.5f);
    EXPECT_EQ(result, q::formula_status::unknown_variable);
    EXPECT_EQ(q::message_bracket_depth(), 0);
}

// A formula's value beyond the range of a real is refused as one that is not finite, not set as infinity.
TEST_F(RuleEvaluation, AnExpressionBeyondTheRealRangeIsRefused) {
    // 1e300 is finite as a double but far above the largest real, about 3.4e38, so the refusal has
    // to come from the range of the real.
    store_section(0, 1, {header(), kind_record(), rule(1, 0, 0, 0, 0, {"1e300", "1"}), point("P1", 0, 0)});
    int status = 0;
    OND_REF_LOAD(*state, 0, 1, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(evaluate(), q::formula_status::not_finite);
    EXPECT_EQ(state->entry(1).current.y, 0.0f);
    EXPECT_EQ(q::message_bracket_depth(), 0);
}

// A rule that scales its point beyond the range of a real refuses it as a value that is not finite, and the
// point stays where it was, rather than being set to infinity or NaN with success.
TEST_F(RuleEvaluation, APointPlacedBeyondTheRealRangeIsRefused) {
    for (const int rule_code : {2, 3}) {
        SCOPED_TRACE(rule_code);
        state = std::make_unique<ReferenceState>();
        add(1, 0, 0);
        add(2, 1, 0);
        // Stretching the reference line from 1 to 1000 would take the coordinate 1e38 to 1e41,
        // beyond the largest real of about 3.4e38.
        const int point = add(3, 1e38f, 1e38f, rule_code, {1, 2, 0});
        for (const int index : {1, 2, 3}) {
            move(index, {});
        }
        move(2, {0, 1000, 0, 0});  // the reference line becomes a thousand times longer
        EXPECT_EQ(evaluate(), q::formula_status::not_finite);
        EXPECT_EQ(state->entry(point).current.y, 1e38f);
        EXPECT_EQ(state->entry(point).current.z, 1e38f);
        EXPECT_EQ(q::message_bracket_depth(), 0);
    }
}

// A blend whose factor is not finite, or takes an entry beyond the range of a real, is refused as a value that
// is not finite, and every entry keeps the values it had.
TEST_F(RuleEvaluation, ABlendBeyondTheRealRangeIsRefused) {
    // The third factor is finite itself, but the difference of 10 between start and end times 1e38
    // is 1e39, which no real can hold.
    for (const float factor : {std::nanf(""), INFINITY, 1e38f}) {
        SCOPED_TRACE(factor);
        state = std::make_unique<ReferenceState>();
        const int point = add(1, 10, 10);
        state->entry(point).current = {20, 20};
        const int options = rule_option::messages;
        EXPECT_EQ(OND_REF_INTR(*state, 0, factor, nullptr, &options), q::formula_status::not_finite);
        EXPECT_EQ(state->entry(point).current.y, 20.0f);
        EXPECT_EQ(state->entry(point).current.z, 20.0f);
        EXPECT_EQ(q::message_bracket_depth(), 0);
    }
}

// A blend refused for a value that is not finite names that value and its section, not the factor.
TEST_F(RuleEvaluation, ABlendOfAValueThatIsNotFiniteNamesIt) {
    struct Case {
        float start_y, end_z, factor;
        const char* message;
    };
    const float nan = std::nanf("");
    // A value that is not finite is refused even where the factor gives it no weight: an infinite
    // end at factor 0, an infinite start at factor 1. In the last case both ends are finite, and
    // 3e38 + 2 * (-6e38) = -9e38 is out of range, so the factor is named.
    for (const Case c : {Case{10, nan, 0.5f, "the end section's coordinate z of"},
                         Case{10, INFINITY, 0.0f, "the end section's coordinate z of"},
                         Case{-INFINITY, 20, 1.0f, "the start section's coordinate y of"},
                         Case{10, 20, nan, "the interpolation factor is not a finite number"},
                         Case{3e38f, -3e38f, 2.0f, "the interpolation factor gives values beyond the range of a real"}}) {
        SCOPED_TRACE(c.message);
        state = std::make_unique<ReferenceState>();
        // A finite entry ahead of the faulty one, so the check has to go past the first entry to
        // find the value.
        add(1, 1, 1);
        const int point = add(2, c.start_y, 10);
        state->entry(point).current = {20, c.end_z};
        const int options = rule_option::messages;
        EXPECT_EQ(OND_REF_INTR(*state, 0, c.factor, nullptr, &options), q::formula_status::not_finite);
        // Stops the test here, since back() on an empty list is undefined.
        ASSERT_FALSE(process.messages().empty());
        EXPECT_THAT(process.messages().back().text, testing::HasSubstr(c.message));
        // This y could have been blended in the first case, to 15 at factor 0.5; it stays at 20
        // because one bad value holds back the whole blend.
        EXPECT_EQ(state->entry(point).current.y, 20.0f) << "nothing blended";
    }
}

// The angle is 30 degrees in radians, and the factor is 1 / cos(30°) = 1.154701. The result starts
// at -1 so that the 0 must come from the call.
TEST_F(RuleEvaluation, AnAngleSetsTheSecantFactor) {
    add(1, 1, 1);
    int result = -1;
    OND_REF_APPLY(*state, 0, 1.0f, 30.0f * 3.14159265f / 180, result);
    EXPECT_EQ(result, 0);
    EXPECT_NEAR(state->secant_factor, 1.154701f, 1e-6f);
    EXPECT_EQ(state->evaluation_level, 1);
}

}  // namespace
}  // namespace qvx::h::sections
