/*
 * Checks how stored section records become a table of reference entries, how those entries are
 * looked up, and how variables named in rule expressions are collected and saved. Most tests write
 * records to the work database with store_section, read them back through load, and inspect the
 * entries, loader values or messages in the shared state. Others fill the table or the name list
 * directly with OND_REF_PUT and OND_REF_MARKVAR, so lookups and limits can be checked without a
 * stored section. Databases, variables and settings are reached through global accessors, while
 * one ReferenceState carries its entries, offsets and names from call to call within a test.
 */
#include "qvx/h/sections/reference_loading.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "qvx/h/sections/reference_table.h"
#include "qvx/q/section_calls.h"
#include "qvx/q/settings.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/q/variables.h"
#include "section_fixtures.h"

namespace qvx::h::sections {
namespace {

using namespace fixtures;
using ::testing::ElementsAre;
using ::testing::Pair;

class ReferenceLoading : public ::testing::Test {
  protected:
    // Declared before the state, so it is constructed first and destroyed last.
    q::testkit::FreshProcess process;
    // GoogleTest builds a new fixture for each test, so entries and names carry over between loads
    // inside one test but not into the next.
    std::unique_ptr<ReferenceState> state = std::make_unique<ReferenceState>();

    int load(int section, int database = 0) {
        // Starts at -1, a value no test expects, so a load that leaves the status unset cannot
        // pass for the 0 of a loaded section.
        int status = -1;
        OND_REF_LOAD(*state, database, section, status);
        return status;
    }

    /// (type, number, sub-number) of every entry.
    std::vector<std::tuple<int, int, int>> entries() const {
        std::vector<std::tuple<int, int, int>> found;
        // Entries are numbered from 1, so the loop includes entry_count itself.
        for (int index = 1; index <= state->entry_count; ++index) {
            const ReferenceEntry& entry = state->entry(index);
            found.emplace_back(entry.type, entry.number, entry.sub_number);
        }
        return found;
    }
};

TEST_F(ReferenceLoading, AnEmptySectionHoldsTheOriginAlone) {
    // The two records hold no item, so the single entry comes from the load itself: type 100 under
    // the name 0000, at zero.
    store_section(0, 1, {header(), kind_record()});
    EXPECT_EQ(load(1), 0);
    ASSERT_EQ(state->entry_count, 1);
    const ReferenceEntry& origin = state->entry(1);
    EXPECT_EQ(origin.type, 100);
    EXPECT_EQ(q::word_text(origin.name), "0000");
    EXPECT_EQ(origin.current.y, 0.0f);
    EXPECT_EQ(origin.current.z, 0.0f);
}

TEST_F(ReferenceLoading, AnUnreadableSectionAnswersItsReadStatus) {
    EXPECT_EQ(load(2), 3) << "a missing section";
    EXPECT_EQ(state->entry_count, 1) << "the origin entry is still there";
    // There is no kind record here, yet the last load of this section answers 0, so a section
    // without one still loads.
    store_section(0, 2, {header(), point("P1", 1, 2)});
    {
        // The block limits the injected faults to one load. The same stored section is then read
        // again without them, which shows that the 4 came from the failed read and not from the
        // records.
        q::testkit::InjectedFaults faults(q::databases().work(), {0, -1});
        EXPECT_EQ(load(2), 4) << "a failed read is no loaded section";
    }
    EXPECT_EQ(load(2), 0);
}

TEST_F(ReferenceLoading, ASectionKindBelowTwoStops) {
    // 128 + 1 is refused just like 1, so the added 128 does not lift a kind to two or above.
    for (const Word kind : {0, 1, 128 + 1}) {
        SCOPED_TRACE(kind);
        // The kind record stands between the points to show where loading stops: P1 has already
        // given its two entries, P2 gives none, and the closing origin entry is missing too.
        store_section(0, 1, {header(), point("P1", 1, 2), kind_record(kind), point("P2", 3, 4)});
        EXPECT_EQ(load(1), 3);
        EXPECT_THAT(entries(), ElementsAre(std::make_tuple(100, name_number("P1"), 0),
                                           std::make_tuple(100, name_number("P1"), -1)));
    }
}

TEST_F(ReferenceLoading, ItemsBecomeOneEntryForEachPointAndValue) {
    // The 101 record and the group record add no entry of their own. The four leading values of
    // NEFF fill two entries as pairs, (1, 2) and (3, 4), and the origin comes last as entry 18.
    store_section(
        0, 1,
        {header(), kind_record(), point("P1", 1, 2, 1, 0, 7), vertex(1, 0, "V1", 0, 0), vertex(1, 0, "V2", 10, 0, 2),
         words({101, -1, 256, 0}), circle("C1", 5, 5, 1), plate("W1", 0, 0, 4, 0, 0.3f), weld("S1", 0, 0, 1, 1, 0.1f),
         group(1), words({80, 0, 3}), item(190, 0, 0, "NEFF", {1, 2, 3, 4, 0})});
    EXPECT_EQ(load(1), 0);
    const int p1 = name_number("P1");
    const int v1 = name_number("V1");
    const int v2 = name_number("V2");
    const int c1 = name_number("C1");
    const int w1 = name_number("W1");
    const int s1 = name_number("S1");
    const int neff = name_number("NEFF");
    EXPECT_THAT(entries(),
                ElementsAre(std::make_tuple(100, p1, 0), std::make_tuple(100, p1, -1), std::make_tuple(1, v1, 0),
                            std::make_tuple(1, v1, -1), std::make_tuple(1, v2, 0), std::make_tuple(1, v2, -1),
                            std::make_tuple(102, c1, 0), std::make_tuple(102, c1, -1), std::make_tuple(103, w1, 1),
                            std::make_tuple(103, w1, 2), std::make_tuple(103, w1, -1), std::make_tuple(104, s1, 1),
                            std::make_tuple(104, s1, 2), std::make_tuple(104, s1, -1), std::make_tuple(80, 2003, -1),
                            std::make_tuple(190, neff, 1), std::make_tuple(190, neff, 2),
                            std::make_tuple(100, name_number("0000"), 0)));
    // The indices follow the expected list above: 2 is P1 with sub-number -1, 6 is V2 with -1, 16
    // and 17 are the NEFF pairs, and 11 is W1 with -1. A change to the records shifts them all.
    EXPECT_EQ(state->entry(2).current.y, 7.0f) << "the third value of a point";
    EXPECT_EQ(state->entry(6).current.y, 2.0f) << "the corner radius";
    EXPECT_EQ(state->entry(16).current.y, 1.0f);
    EXPECT_EQ(state->entry(17).current.z, 4.0f);
    EXPECT_EQ(state->entry(11).base.y, 0.3f);
}

// A first plate half left at the end of a section loaded was taken by a lone second half in the next section
// loaded, which then started where that other plate did.
TEST_F(ReferenceLoading, ASecondPlateHalfTakesNoStartLeftByTheSectionLoadedBefore) {
    const auto half = [](Word part, float y0, float z0) {
        q::Record record = plate("W1", y0, z0, y0 + 4, z0, 0.3f);
        // The part number sits above the low eight bits of word 2, so part 1 is stored as 256 and
        // part 2 as 512.
        record[2] = part << 8;
        return record;
    };
    // The starts differ in both coordinates, (5, 2) in section 1 and (7, 8) in section 3, so entry
    // 1 shows which record supplied its point. Both sections must be loaded into the same state,
    // in this order, for anything to be left over.
    store_section(0, 1, {header(), kind_record(), half(2, 5, 2)});
    store_section(0, 3, {header(), kind_record(), half(1, 7, 8)});
    ASSERT_EQ(load(1), 0);
    ASSERT_EQ(load(3), 0);
    const int w1 = name_number("W1");
    ASSERT_EQ(std::get<0>(entries().front()), 103);
    ASSERT_EQ(entries().front(), std::make_tuple(103, w1, 1));
    EXPECT_EQ(state->entry(1).current.y, 7.0f);
    EXPECT_EQ(state->entry(1).current.z, 8.0f);
}

TEST_F(ReferenceLoading, RulesGoToTheEntriesOfTheNextItem) {
    const Word p1 = name_number("P1");
    // The rules come before P2 and so apply to it, not to P1. With two entries for each point, P2
    // has entries 3 and 4 and P3 starts at entry 5.
    store_section(
        0, 1,
        {header(), kind_record(), point("P1", 1, 2), rule(1, 3, p1, 0), rule(1, 1, p1, p1 + 1, 0, {"#H+2", "", "#W"}),
         rule(3, 6, p1), point("P2", 5, 6), point("P3", 7, 8)});
    EXPECT_EQ(load(1), 0);
    const ReferenceEntry& second = state->entry(3);
    EXPECT_EQ(second.rule_code, 1) << "the second rule for slot 1 replaced the first";
    EXPECT_THAT(second.reference_numbers, ElementsAre(p1, p1 + 1, 0));
    EXPECT_EQ(std::string(second.expressions[0].data(), 4), "#H+2");
    // The empty second expression leaves its bit clear, so the flags tell which of the three texts
    // were given.
    EXPECT_EQ(second.expression_flags, expression_bit::present(1) | expression_bit::present(3));
    EXPECT_EQ(state->entry(4).rule_code, 6) << "slot 3 serves the third value";
    EXPECT_EQ(state->entry(5).rule_code, 0) << "the slots are cleared after the item";
    // Names are taken from the expressions without the # and the rest of the formula, so #H+2
    // gives H. They are padded with blanks to sixteen characters and kept in the order met.
    EXPECT_THAT(state->variable_names, ElementsAre("H               ", "W               "));
}

TEST_F(ReferenceLoading, AnExpressionTwoStandsForValueTwoOnlyWhereNoZIsGiven) {
    // The slot 3 rule is given twice because slots are emptied after each item. It lands on the
    // entry with sub-number -1: entry 2 for the point and entry 4 for the circle.
    store_section(0, 1,
                  {header(), kind_record(), rule(3, 0, 0, 0, 0, {"", "#Z", ""}), point("P1", 1, 2, 1, 0, 7),
                   rule(3, 0, 0, 0, 0, {"", "#Z", ""}), circle("C1", 5, 5, 1)});
    EXPECT_EQ(load(1), 0);
    EXPECT_EQ(state->entry(2).expression_flags, expression_bit::present(2)) << "a point's value has the z 0";
    EXPECT_EQ(state->entry(4).expression_flags, expression_bit::present(2) | expression_bit::gives_value(2))
        << "a circle's radius has no z";
}

TEST_F(ReferenceLoading, GroupLinesKeepTheirEntriesAndSkipTheirSubRecords) {
    // The short 205, 211 and 212 records follow their lines and add no entries. L1 gives two
    // entries numbered 1 and 2, whereas L2 gives entries 0 and -1 like a point.
    store_section(0, 1,
                  {header(), kind_record(), item(211, 1, 0, "L1", {1, 2, 3, 4, 5, 6}), words({205, 1, 0}),
                   words({211, 0}), item(212, 1, 0, "L2", {7, 8, 9, 0, 10, 11}), words({212, 0}),
                   point("P1", 1, 2)});
    EXPECT_EQ(load(1), 0);
    const int l1 = name_number("L1");
    const int l2 = name_number("L2");
    const int p1 = name_number("P1");
    EXPECT_THAT(entries(), ElementsAre(std::make_tuple(211, l1, 1), std::make_tuple(211, l1, 2),
                                       std::make_tuple(212, l2, 0), std::make_tuple(212, l2, -1),
                                       std::make_tuple(100, p1, 0), std::make_tuple(100, p1, -1),
                                       std::make_tuple(100, name_number("0000"), 0)));
    EXPECT_EQ(state->entry(1).current.values[0], 5.0f);
    EXPECT_EQ(state->entry(2).current.z, 4.0f);
    EXPECT_EQ(state->entry(3).current.values[1], 11.0f);
}

TEST_F(ReferenceLoading, ASlotCodeOfTwoDigitsAboveOneHundredSelectsBySlotModuloHundred) {
    const Word p1 = name_number("P1");
    q::Record kept = rule(1, 2, p1);
    // 1101 modulo 100 is 1, so the rule goes to slot 1, and being at least 1024 it also survives
    // the items that follow. P2 and P3 therefore both carry code 2, in entries 3 and 5.
    kept[1] = 1101;
    q::Record clear = rule(0, 0, 0);
    // 299 modulo 100 is 99, not 1, yet this record empties slot 1: P4, in entry 7, has no rule
    // although the kept one would otherwise have reached it.
    clear[1] = 299;
    store_section(0, 1,
                  {header(), kind_record(), point("P1", 1, 2), kept, point("P2", 0, 0), point("P3", 0, 0), clear,
                   point("P4", 0, 0)});
    load(1);
    EXPECT_EQ(state->entry(3).rule_code, 2);
    EXPECT_EQ(state->entry(5).rule_code, 2) << "a slot code from 1024 keeps the slots";
    EXPECT_EQ(state->entry(7).rule_code, 0);
}

TEST_F(ReferenceLoading, AParametricSectionKeepsItsRecordInsteadOfEntries) {
    q::Record circle_record = item(11, 1, 5, "", {0, 0, 0, -2, -3});
    store_section(0, 1, {header(), kind_record(2), circle_record, property(211, 42), words({6, 170})});
    // Status 1 marks a section described by its parameters; not even the origin entry is added.
    EXPECT_EQ(load(1), 1);
    EXPECT_EQ(state->entry_count, 0);
    EXPECT_EQ(state->parametric.words[0], 11);
    // The stored values are -2 and -3, so the kept record holds them without their sign.
    EXPECT_EQ(std::bit_cast<float>(state->parametric.words[7]), 2.0f);
    EXPECT_EQ(std::bit_cast<float>(state->parametric.words[8]), 3.0f);
    EXPECT_EQ(state->loader.property_211, 42);
    EXPECT_EQ(state->loader.property_10, 170);
}

TEST_F(ReferenceLoading, PropertiesAreKeptForTheSave) {
    // Set before the load because the setting is read when the section has no property 8. The
    // second section has one, and its 2 then wins over the 6.
    q::settings().set_letter('h', 6);
    store_section(0, 1, {header(), kind_record(), property(211, 3), property(4, 9)});
    load(1);
    EXPECT_EQ(state->generation_mark, 1);
    EXPECT_EQ(state->loader.unit_value, 6) << "the program information value without a property 8";
    EXPECT_EQ(state->loader.property_211, 3);
    EXPECT_EQ(state->loader.property_4, 9);
    store_section(0, 1, {header(), kind_record(), property(8, 2), words({90, name_word("EDIT"), 0})});
    load(1);
    EXPECT_EQ(state->loader.unit_value, 2);
    EXPECT_EQ(state->generation_mark, 2);
}

TEST_F(ReferenceLoading, LookupsInSequenceIgnoreNumbers) {
    store_section(0, 1, {header(), kind_record(), point("P1", 1, 2), point("P2", 3, 4)});
    load(1);
    // From here each lookup answers the next index, whatever number and sub-number it asks for;
    // 12345 and 7 match no entry.
    SET_REFSEQUENCE(*state, 0);
    std::vector<int> found;
    // Two points and the origin make five entries, so the sixth call runs one past the end. It
    // answers 6 and must overwrite the -1 in y and z with zeros.
    for (int call = 0; call < state->entry_count + 1; ++call) {
        float y = -1;
        float z = -1;
        found.push_back(OND_REF_GET(*state, 100, 12345, 7, &y, &z));
        if (call == state->entry_count) {
            EXPECT_EQ(y, 0.0f);
            EXPECT_EQ(z, 0.0f);
        }
    }
    EXPECT_THAT(found, ElementsAre(1, 2, 3, 4, 5, 6));
}

TEST_F(ReferenceLoading, ANegativeNumberMirrorsThePointUnlessAnOffsetIsSet) {
    // Four filler entries push number 7 to entry 5, so the answered index cannot be confused with
    // the number looked up.
    for (int index = 0; index < 4; ++index) {
        const float y = static_cast<float>(index);
        OND_REF_PUT(*state, 100, index + 1, 0, &y, &y);
    }
    const float y = 2;
    const float z = 3;
    ASSERT_EQ(OND_REF_PUT(*state, 100, 7, 0, &y, &z), 5);
    // Makes the current point (4, 3) differ from the base point (2, 3), so the results below show
    // which of the two a lookup used.
    state->entry(5).current.y = 4;
    float found_y = 0;
    float found_z = 0;
    EXPECT_EQ(OND_REF_GET(*state, 0, -7, 0, &found_y, &found_z), -5);
    EXPECT_EQ(found_y, -4.0f);
    EXPECT_EQ(found_z, -3.0f);

    const float offset[] = {10, 20};
    SET_REFOFFSET(*state, offset);
    state->scale_factor = 2;
    // With an offset the minus sign no longer mirrors: the answer is 5, not -5. The base point
    // gives y = (2 + 10) * 2 = 24 and z = 3 + 20 = 23, so the scale factor acts on y alone.
    EXPECT_EQ(OND_REF_GET(*state, 0, -7, 0, &found_y, &found_z), 5);
    EXPECT_EQ(found_y, 24.0f) << "the base point, shifted and scaled";
    EXPECT_EQ(found_z, 23.0f);

    // An offset this small counts as none, so the current y is used again: 4 * 2 = 8. The base
    // point would have given about 4.
    const float tiny[] = {0.00005f, 0.00005f};
    SET_REFOFFSET(*state, tiny);
    EXPECT_EQ(OND_REF_GET(*state, 0, 7, 0, &found_y, &found_z), 5);
    EXPECT_EQ(found_y, 8.0f);
    EXPECT_EQ(OND_REF_GET(*state, 0, 8, 0, &found_y, &found_z), 0);
}

TEST_F(ReferenceLoading, AFullTableTakesNoFurtherEntry) {
    // OND_REF_PUT answers the 1-based index of the new entry, hence index + 1. Once the table is
    // full it answers -1 and leaves the count unchanged.
    for (int index = 0; index < reference_table_size; ++index) {
        ASSERT_EQ(OND_REF_PUT(*state, 100, index, 0), index + 1);
    }
    EXPECT_EQ(OND_REF_PUT(*state, 100, 1, 0), -1);
    EXPECT_EQ(state->entry_count, reference_table_size);
}

// Each point record gives two entries; the origin entry closes a whole load.
TEST_F(ReferenceLoading, ASectionOfMoreEntriesThanTheTableHoldsIsToldAsCut) {
    // 2047 points need 2 * 2047 + 1 = 4095 entries and fit, while 2048 points need 4097 and do
    // not.
    const struct {
        int points;
        int status;
        int entries;
        bool told;
    } cases[] = {{2047, load_status::loaded, 4095, false},
                 {2048, load_status::table_full, reference_table_size, true},
                 {2100, load_status::table_full, reference_table_size, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        std::vector<q::Record> records = {header(), kind_record()};
        for (int index = 0; index < c.points; ++index) {
            // All points share one name, which shows that entries are counted for each record and
            // not merged by name.
            records.push_back(point("P", static_cast<float>(index), 0));
        }
        store_section(0, 7, records);
        // Messages pile up over the cases of one test, so each case compares the count with the
        // one before its own load.
        const std::size_t before = process.messages().size();
        EXPECT_EQ(load(7), c.status);
        EXPECT_EQ(state->entry_count, c.entries);
        ASSERT_EQ(process.messages().size() - before, c.told ? 1u : 0u);
        if (c.told) {
            const q::Message& message = process.messages().back();
            EXPECT_EQ(message.number, 10514);
            EXPECT_THAT(message.integers, ElementsAre(reference_table_size, 7)) << "the entries taken and the section";
            EXPECT_FALSE(message.text.empty()) << "the catalogue holds its text";
        }
    }
}

TEST_F(ReferenceLoading, TheNameListStopsAtOneThousandTwentyThreeNames) {
    OND_REF_MARKVAR(*state, "A", 1);
    OND_REF_MARKVAR(*state, "A", 1);
    for (int index = 0; index < 1100; ++index) {
        OND_REF_MARKVAR(*state, "N" + std::to_string(index), 5);
    }
    EXPECT_EQ(state->variable_names.size(), 1023u);
    // The first name marked is still in front, so a full list refuses newcomers and does not push
    // out older names.
    EXPECT_EQ(state->variable_names.front(), "A               ");
}

// A name left out of the list is a variable whose values are not written back with the section.
TEST_F(ReferenceLoading, AFullNameListIsToldOnceForEachLoad) {
    // Counts every such message since the test began, so the expected numbers are running totals:
    // 0, then 1, then 2 after the load.
    const auto cut_messages = [this] {
        return std::count_if(process.messages().begin(), process.messages().end(),
                             [](const q::Message& message) { return message.number == 10515; });
    };
    // No section has been loaded yet, so the number the message reports is set by hand. After
    // load(9) the message names section 9, which the load has put there itself.
    state->target_section = 4;
    for (int index = 0; index < 1023; ++index) {
        OND_REF_MARKVAR(*state, "N" + std::to_string(index), 5);
    }
    OND_REF_MARKVAR(*state, "N0", 2);
    EXPECT_EQ(cut_messages(), 0) << "a full list, but every name in it";
    OND_REF_MARKVAR(*state, "LATE", 4);
    OND_REF_MARKVAR(*state, "LATER", 5);
    ASSERT_EQ(cut_messages(), 1);
    const q::Message& message = process.messages().back();
    EXPECT_THAT(message.integers, ElementsAre(1023, 4)) << "the names kept and the section";
    EXPECT_FALSE(message.text.empty());

    // Each rule brings a new variable, V0 to V1029, seven more than the list holds. The 1030
    // points need 2061 entries, which fit the table, so the status stays loaded although names
    // were dropped.
    std::vector<q::Record> records = {header(), kind_record()};
    for (int index = 0; index < 1030; ++index) {
        records.push_back(rule(1, 0, 0, 0, 0, {"#V" + std::to_string(index)}));
        records.push_back(point("P", static_cast<float>(index), 0));
    }
    store_section(0, 9, records);
    EXPECT_EQ(load(9), load_status::loaded);
    EXPECT_EQ(state->variable_names.size(), 1023u);
    ASSERT_EQ(cut_messages(), 2) << "told again for the section loaded";
    EXPECT_THAT(process.messages().back().integers, ElementsAre(1023, 9));
}

/// (first, last, values) of the variable records of section `section`.
std::vector<std::tuple<int, int, std::size_t>> variable_runs(int section) {
    std::vector<std::tuple<int, int, std::size_t>> runs;
    for (const q::Record& record : q::databases().work().records({section_key_high, section})) {
        if (record[0] == variable_record_type) {
            // Eight words precede the values: words 1 and 2 are the zero-based first and last
            // index, word 3 the kind and words 4 to 7 the name. What remains is one word for each
            // value.
            runs.emplace_back(record[1], record[2], record.size() - 8);
        }
    }
    return runs;
}

TEST_F(ReferenceLoading, VariableValuesAreSavedInRunsOfConsecutiveIndices) {
    q::Variable gaps;
    gaps.list = true;
    // The undefined values at indices 3 and 4 split the list into the runs 0 to 2 and 5 to 6.
    gaps.values = {1, 2, 3, q::undefined_value, q::undefined_value, 6, 7};
    q::variables().put(q::variable_name(0, 0, "GAPS"), gaps);
    q::Variable long_list;
    long_list.list = true;
    // 1500 values exceed the 1020 one record takes, so the list is written as 0 to 1019 and 1020
    // to 1499, the second with 480 values.
    for (int index = 0; index < 1500; ++index) {
        long_list.values.push_back(index);
    }
    q::variables().put(q::variable_name(0, q::section_variable_scope, "LONG"), long_list);
    OND_REF_MARKVAR(*state, "GAPS", 4);
    // No variable of this name exists, and the save writes no record for it.
    OND_REF_MARKVAR(*state, "NONE", 4);
    OND_REF_MARKVAR(*state, "LONG", 4);
    OND_REF_SAVE_VAR(*state, 0, 5);
    EXPECT_THAT(variable_runs(5), ElementsAre(std::make_tuple(0, 2, 3u), std::make_tuple(5, 6, 2u),
                                              std::make_tuple(0, 1019, 1020u), std::make_tuple(1020, 1499, 480u)));
    const auto records = q::databases().work().records({section_key_high, 5});
    // The fourth record is the second run of LONG. Each value equals its index, so it must begin
    // with 1020.
    EXPECT_EQ(std::bit_cast<float>(records[3][8]), 1020.0f);
    EXPECT_EQ(q::unpack_text(std::span<const Word>(records[0]).subspan(4, 4), 16), "GAPS            ");
    EXPECT_EQ(records[0][3], q::variable_kind::list);
}

// A value no single-precision word can hold is left out as a value the variable does not have, never stored
// as NaN or inf.
TEST_F(ReferenceLoading, VariableValuesBeyondSinglePrecisionAreLeftOut) {
    q::Variable big;
    big.list = true;
    // A float reaches about 3.4e38, so 1e300 and -1e39 fail along with NaN and infinity. The
    // values 1 and 5 keep their indices 0 and 4, each in a run of its own.
    big.values = {1, 1e300, std::nan(""), -1e39, 5, std::numeric_limits<double>::infinity()};
    q::variables().put(q::variable_name(0, 0, "BIG"), big);
    OND_REF_MARKVAR(*state, "BIG", 3);
    OND_REF_SAVE_VAR(*state, 0, 6);
    EXPECT_THAT(variable_runs(6), ElementsAre(std::make_tuple(0, 0, 1u), std::make_tuple(4, 4, 1u)));
    const auto records = q::databases().work().records({section_key_high, 6});
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(std::bit_cast<float>(records[1][8]), 5.0f);
}

TEST_F(ReferenceLoading, LoadingMakesTheSectionVariablesThoseOfTheSectionScope) {
    store_section(0, 1, {header(), kind_record(), variable_record("B_TOP", 0, {2.5f, 3.5f})});
    load(1);
    // Indices count from 0, so index 1 is the second value, 3.5.
    const auto value = q::variables().value(q::variable_name(0, q::section_variable_scope, "B_TOP"), 1);
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, 3.5);
}

}  // namespace
}  // namespace qvx::h::sections
