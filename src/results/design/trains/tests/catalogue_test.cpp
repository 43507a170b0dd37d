// The train-type catalogue: types and their parameters, code texts, proposed heads and group factors.

#include <gmock/gmock.h>

#include <bit>
#include <limits>
#include <set>

#include "../../loadcases/tests/action_fixture.h"
#include "qvx/d/ini_rules.h"
#include "qvx/d/train_catalogue.h"

namespace qvx::d::test {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pointwise;

// Fixture for the catalogue tests. The calls fill plain structs and report through return values
// or marker fields, so the helpers start from zeroed data and turn packed words into strings.
// Anything a test reads back was therefore passed in by that test or written by the catalogue.
class TrainCatalogue : public ActionTest {
  protected:
    // One request and its answer. codes goes in as a search key and comes back holding the codes
    // of the item found. P[0] is also read before P is filled, so both must be set before the
    // call.
    struct Proposal {
        int result = 0;
        std::array<Word, 3> codes{};
        std::array<Word, 3> head{};
        std::array<float, 28> P{};
    };
    // A positive item asks for that position in the type, while item 0 searches by codes: type 21
    // with code 200 gives result 2. span travels in P[0], which some types read as an input.
    static Proposal propose(int type, int item, std::array<Word, 3> codes = {}, float span = 0) {
        Proposal proposal;
        proposal.codes = codes;
        proposal.P[0] = span;
        proposal.result = QVX_LTITEM_INFO(type, item, proposal.codes, proposal.head, proposal.P);
        return proposal;
    }
    static std::string name_of(const TrainTypeInfo& info) {
        std::string name;
        for (const Word word : info.name) {
            name += word_chars(word);
        }
        return std::string(q::trim_blanks(name));
    }
    // Takes a fixed five characters, so an empty identifier compares as five blanks. The sixth
    // character is the terminating zero, which DescribesParameters checks separately.
    static std::string identifier_of(const ParameterDescription& description) {
        return std::string(description.identifier.data(), 5);
    }
};

TEST_F(TrainCatalogue, HoldsEveryTypeOnceWithItsItems) {
    std::set<int> numbers;
    int items = 0;
    for (int index = 0; index < train_type_count; ++index) {
        TrainTypeInfo info;
        // Arguments of zero or below are negated indexes and positive ones are type numbers. With
        // 55 types the indexes run from 0 to -54.
        QVX_LTTYP_INFO(-index, info);
        SCOPED_TRACE(info.number);
        EXPECT_TRUE(numbers.insert(info.number).second);
        // Items are numbered from 1 without gaps, so the first result that differs from the
        // requested item ends the count.
        for (int item = 1; propose(info.number, item).result == item; ++item) {
            ++items;
        }
    }
    EXPECT_EQ(numbers.size(), 55U);
    // SLW and the lorries do not count their items with a second code (2, 5 and 2 of them).
    EXPECT_EQ(items, 229 - 2 - 5 - 2);
}

TEST_F(TrainCatalogue, DescribesTypesByIndexAndNumber) {
    TrainTypeInfo info;
    QVX_LTTYP_INFO(-54, info);
    EXPECT_EQ(word_chars(info.code), "ASRT");
    EXPECT_EQ(info.number, 37);
    EXPECT_EQ(info.train_class, train_class::railway);
    EXPECT_EQ(info.group, 62464);
    QVX_LTTYP_INFO(0, info);
    EXPECT_EQ(word_chars(info.code), "USER");
    EXPECT_EQ(name_of(info), "User defined");
    QVX_LTTYP_INFO(21, info);
    EXPECT_EQ(name_of(info), "EN 1991-2 Load model LM1");
    EXPECT_EQ(info.code_count, 1);
    // -55 is one past the last index and 35 is a number no type has. The smallest int has no
    // positive counterpart, so it must be rejected without being negated.
    for (const int unknown : {-55, 35, std::numeric_limits<int>::min()}) {
        TrainTypeInfo missing;
        // A failed lookup sets number to -1 and writes the name, but leaves group as it was.
        // Callers must test number before they use the other fields.
        missing.group = 7;
        QVX_LTTYP_INFO(unknown, missing);
        EXPECT_EQ(missing.number, -1);
        EXPECT_EQ(missing.name[0], 54);
        EXPECT_EQ(missing.group, 7);
    }
}

TEST_F(TrainCatalogue, GivesNationalNamesInTheirCountries) {
    use_code(1, 972);
    TrainTypeInfo info;
    QVX_LTTYP_INFO(5, info);
    EXPECT_EQ(name_of(info), "IS 1227 HB-Loading");
    QVX_LTTYP_INFO(63, info);
    EXPECT_EQ(name_of(info), "IS 1227 HC-Loading");
    QVX_LTTYP_INFO(34, info);
    EXPECT_EQ(name_of(info), "EN 1991-2 Annex D (Fatigue etc.)");
}

TEST_F(TrainCatalogue, DescribesParameters) {
    // The first column is the index, not the type number. Index 55 is past the last type and gives
    // unit -9991; parameter 29 is past the 28 values of P and gives -9992. Both have class -1 and
    // a blank identifier.
    const struct {
        int index, parameter, parameter_class, unit;
        std::string identifier;
    } cases[] = {
        {25, 6, 3, 1191, "10496"},   {10, 6, 3, 1192, "10496"}, {1, 20, 0, 0, "     "},   {1, 29, -1, -9992, "     "},
        {55, 1, -1, -9991, "     "}, {1, 1, 1, 1, "10490"},     {1, 8, 2, 1190, "10498"}, {44, 28, 4, 1, "1049P"},
        {54, 4, 2, 1001, "104C7"},   {0, 1, 0, 0, "     "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << "/" << c.parameter);
        const ParameterDescription description = QVX_LTTYP_PAR(c.index, c.parameter);
        EXPECT_EQ(description.parameter_class, c.parameter_class);
        EXPECT_EQ(description.unit, c.unit);
        EXPECT_EQ(identifier_of(description), c.identifier);
        EXPECT_EQ(description.identifier[5], 0);
    }
}

TEST_F(TrainCatalogue, LabelsParametersFromTheTextCatalogue) {
    write_catalogue("1490 = Lastklasse\n14A0 = Achslast mit langem Namen\n");
    const ParameterLabel axle = QVX_LTTYP_INFOPAR(21, 2);
    EXPECT_EQ(axle.unit, 1190);
    EXPECT_EQ(axle.parameter_class, 2);
    // The label fills all 16 characters with no terminator, so it must be read with an explicit
    // length. Longer texts are cut and shorter ones padded with blanks.
    EXPECT_EQ(std::string(axle.label.data(), 16), "Achslast mit lan");
    EXPECT_EQ(std::string(QVX_LTTYP_INFOPAR(21, 1).label.data(), 16), "Lastklasse      ");
    // A code parameter (unit -1) has no label; an unknown type describes as no index.
    const ParameterLabel code = QVX_LTTYP_INFOPAR(10, 1);
    EXPECT_EQ(code.unit, -1);
    // This label is all zeros, which differs from the blanks that pad a short text.
    EXPECT_EQ(code.label, (std::array<char, 16>{}));
    EXPECT_EQ(QVX_LTTYP_INFOPAR(35, 1).unit, -9991);
}

TEST_F(TrainCatalogue, ConvertsCodesAndTexts) {
    // Positive codes are right-aligned and keep their last four digits. Negative codes pack
    // characters in base 256, lowest first: 65 + 65 x 256 + 84 x 65536 reads A, A, T. Lower-case
    // letters and control characters come out as blanks.
    const std::pair<int, std::string> to_text[] = {
        {300, " 300"},
        {12345, "2345"},
        {-65, "A   "},
        {0, "   0"},
        {-(97 + 98 * 256), "    "},
        {-1, "    "},
        {-(65 + 65 * 256 + 84 * 65536), "AAT "},
    };
    for (const auto& [code, text] : to_text) {
        EXPECT_EQ(train_code_text(code), text) << code;
    }
    // Letters are raised to upper case before packing. Digits are packed as characters too, so
    // "300" does not become the number 300, and a blank ends the code.
    EXPECT_EQ(train_text_code("ab"), -(65 + 66 * 256));
    EXPECT_EQ(train_text_code("300"), -(51 + 48 * 256 + 48 * 65536));
    EXPECT_EQ(train_text_code("A B"), -65);
    int code = 0;
    std::string text = "ICT3    ";
    // Mode 0 turns the text into a code, and mode 1 turns the code back into text and looks up its
    // name. A code without a name, such as 300, gives its code text as the name.
    QVX_LTTYP_CONV(0, code, text);
    std::string name;
    QVX_LTTYP_CONV(1, code, text, &name);
    EXPECT_EQ(text, "ICT3    ");
    EXPECT_EQ(name, "ICE-T (3xBR415)");
    code = 300;
    QVX_LTTYP_CONV(1, code, text, &name);
    EXPECT_EQ(name, " 300");
}

TEST_F(TrainCatalogue, ProposesLoadModel1WithItsAdjustmentFactors) {
    use_code(1, 49);
    const Proposal first = propose(21, 1);
    EXPECT_EQ(first.result, 1);
    EXPECT_EQ(word_chars(first.codes[0]), " 300");
    EXPECT_EQ(word_chars(first.codes[1]), "   0");
    EXPECT_THAT(first.head, ElementsAre(300, 21, 255));
    EXPECT_FLOAT_EQ(first.P[1], 240);  // 300 x 0.8 for the code family 1
    EXPECT_FLOAT_EQ(first.P[3], 9);
    EXPECT_FLOAT_EQ(first.P[4], 2.5f);
    EXPECT_FLOAT_EQ(first.P[14], 3);
    EXPECT_FLOAT_EQ(first.P[19], 1);

    // The single key takes precedence over the list: 200 x 0.7 = 140 for P[1]. The other two
    // values still come from the list, 2.5 x 2.4 = 6 and 2.5 x 1.2 = 3.
    write_code_file("en.ini", "[LOADING]\nEN1991-2_4.3=1,1,1,1.33,2.4,1.2,1.2\nEN1991-2_4.3-ALF-TS2=0.7\n");
    const Proposal second = propose(21, 0, {200});
    EXPECT_EQ(second.result, 2);
    EXPECT_FLOAT_EQ(second.P[1], 140);
    EXPECT_FLOAT_EQ(second.P[3], 2.5f * 2.4f);
    EXPECT_FLOAT_EQ(second.P[4], 2.5f * 1.2f);
    // A value set at run time takes effect on the next proposal while the file is still in place,
    // giving 9 x 1.5 = 13.5.
    SET_BOXED_VALUE("LOAD", "EN1991-2_4.3-ALF-UDL1", 1.5f);
    EXPECT_FLOAT_EQ(propose(21, 1).P[3], 9 * 1.5f);
}

TEST_F(TrainCatalogue, ProposesHeadsOfTheFamilies) {
    use_code(2, 49);
    // SLW counts its vehicles without lane loads: the second is 60/0.
    EXPECT_EQ(word_chars(propose(1, 2).codes[0]), "  60");
    EXPECT_EQ(propose(1, 0, {60, 30}).result, 4);
    EXPECT_EQ(propose(1, 0, {60, -30}).result, 4);  // a negated second code names the same item
    // Since the sign of the second code is ignored, the smallest int needs care: its absolute
    // value does not fit an int, and it has to end as no match.
    EXPECT_EQ(propose(1, 0, {60, std::numeric_limits<int>::min()}).result, item_status::no_item);
    // A text code goes into P[0] as its characters; IRC "AA" has its contact width.
    const Proposal irc = propose(10, 0, {train_text_code("AA")});
    EXPECT_EQ(irc.result, 1);
    EXPECT_EQ(word_chars(std::bit_cast<Word>(irc.P[0])), "AA  ");
    EXPECT_FLOAT_EQ(irc.P[16], 97.2f);
    // "A" is also the start of "AA", so the whole code must be compared; a prefix match could
    // return the wrong width.
    EXPECT_FLOAT_EQ(propose(10, 0, {train_text_code("A")}).P[16], 20.0f);
    // LM 71 "A" and "B" keep their distances in P[0]; P[0] opens the code for any row.
    EXPECT_FLOAT_EQ(propose(31, 0, {train_text_code("B")}).P[0], 6.4f);
    EXPECT_EQ(propose(31, 0, {train_text_code("X")}).result, item_status::no_item);
    EXPECT_EQ(propose(31, 0, {train_text_code("X")}, 5.0f).result, 1);
    // LM3 3000/200/200 holds the 12 m gap of its 15 axle lines.
    const Proposal lm3 = propose(23, 0, {3000, 200, 200});
    EXPECT_EQ(lm3.result, 15);
    EXPECT_FLOAT_EQ(lm3.P[2], 200);
    EXPECT_FLOAT_EQ(lm3.P[17], 20);
    EXPECT_FLOAT_EQ(lm3.P[7], 0.3f);
    // Real trains travel at their speed in m/s; railway heads have the track gauge as a negative width.
    const Proposal ice = propose(34, 0, {train_text_code("ICE1")});
    EXPECT_FLOAT_EQ(ice.P[17], 200 / 3.6f);
    EXPECT_FLOAT_EQ(ice.P[7], 0);
    EXPECT_FLOAT_EQ(ice.P[14], -1.435f);
    // A military class needs a vehicle kind of 0 to 3.
    EXPECT_EQ(propose(20, 0, {40, 2}).result, 8);
    EXPECT_EQ(propose(20, 0, {40, 4}).result, item_status::no_item);
    // "USER" takes the type's first item and keeps its code.
    const Proposal user = propose(2, 0, {chars_word("USER"), 7, 8});
    // Result 0 still comes with a filled head, so it must not be read as a failure.
    EXPECT_EQ(user.result, 0);
    EXPECT_EQ(word_chars(user.codes[0]), "USER");
    EXPECT_EQ(user.codes[1], 7);
    EXPECT_FLOAT_EQ(user.P[0], 3);
    EXPECT_EQ(propose(35, 1).result, item_status::no_type);
    EXPECT_EQ(propose(21, 4).result, item_status::no_item);
}

TEST_F(TrainCatalogue, FollowsNationalRules) {
    use_code(2, 972);
    EXPECT_EQ(propose(5, 2).result, item_status::no_item);
    EXPECT_FLOAT_EQ(propose(5, 1).P[0], 25);
    EXPECT_FLOAT_EQ(propose(65, 1).P[0], 300);
    // Drops the state of the first country before the second is chosen, so that the values below
    // follow from 34.
    reset_design_code_state();
    use_code(2, 34);
    const Proposal slw = propose(1, 1);
    EXPECT_FLOAT_EQ(slw.P[4], 4);
    EXPECT_FLOAT_EQ(slw.P[14], 4);
    EXPECT_FLOAT_EQ(propose(31, 1).P[14], -1.668f);
}

TEST_F(TrainCatalogue, SetsHslmBForcesBySpan) {
    // The number of forces does not grow steadily with the span: 10 at 1 m, 15 at 3 m, 20 at 4 m
    // and 10 again at 5 m. Interpolating between distant spans would therefore be wrong.
    const struct {
        float span, forces, spacing;
    } cases[] = {{4.0f, 20, 3.25f}, {5.0f, 10, 2.5f}, {1.0f, 10, 3.5f}, {3.0f, 15, 3.0f}, {10.0f, 10, 3.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.span);
        const Proposal hslm = propose(42, 1, {}, c.span);
        EXPECT_FLOAT_EQ(hslm.P[2], c.forces);
        EXPECT_FLOAT_EQ(hslm.P[3], c.spacing);
    }
}

TEST_F(TrainCatalogue, GivesGroupFactors) {
    EXPECT_THAT(QDB_LFT_GFAK(chars_word("GR2L")), ElementsAre(0, 0, 0, 1, 0));
    // An argument of -1000 minus the group number asks for the group's name. It comes back as
    // characters packed into the first float, so it needs a bit_cast and must not be used as a
    // factor.
    const auto named = QDB_LFT_GFAK(-1002);
    EXPECT_EQ(word_chars(std::bit_cast<Word>(named[0])), "GR2 ");
    EXPECT_THAT(std::span(named).subspan(1), ElementsAre(0, 0, 0, 0));
    // Unknown groups give factors of 1, which leave loads unchanged. An unknown group in a name
    // request gives zeros instead, as -1040 shows below.
    EXPECT_THAT(QDB_LFT_GFAK(40), ElementsAre(1, 1, 1, 1, 1));
    EXPECT_THAT(QDB_LFT_GFAK(-3), ElementsAre(1, 1, 1, 1, 1));
    EXPECT_THAT(QDB_LFT_GFAK(chars_word("GRXX")), ElementsAre(1, 1, 1, 1, 1));
    EXPECT_THAT(QDB_LFT_GFAK(-1040), ElementsAre(0, 0, 0, 0, 0));
    // Element 0 is not used as a factor: 9 appears in neither result. Group 10 takes 0.2 for its
    // last two factors, while group 2 keeps 1 there.
    const float overrides[] = {9, 0.6f, 0.3f, 0.2f};
    EXPECT_THAT(QDB_LFT_GFAK(2, overrides), Pointwise(FloatNear(1e-6), std::vector<float>{0.6f, 0.3f, 0.3f, 1, 1}));
    EXPECT_THAT(QDB_LFT_GFAK(10, overrides), Pointwise(FloatNear(1e-6), std::vector<float>{0.6f, 0.3f, 0, 0.2f, 0.2f}));
    use_code(1, 44);
    EXPECT_THAT(QDB_LFT_GFAK(5), ElementsAre(0.75f, 0.75f, 0.75f, 0, 0));
}

TEST_F(TrainCatalogue, KnowsTrackGauges) {
    // Gauges are positive metres here, whereas a railway head stores them negated in P[14].
    EXPECT_FLOAT_EQ(track_gauge(49), 1.435f);
    EXPECT_FLOAT_EQ(track_gauge(7), 1.52f);
    EXPECT_FLOAT_EQ(track_gauge(351), 1.668f);
    EXPECT_FLOAT_EQ(track_gauge(91), 1.676f);
}

}  // namespace
}  // namespace qvx::d::test
