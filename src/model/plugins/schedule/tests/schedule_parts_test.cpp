// The parts of the schedule service that need no server: row order, unit kinds, the expression sandbox,
// the directive checks and the names that may lead to code files.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <qvx/units/converter.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <lua.hpp>
#include <optional>
#include <set>
#include <span>

#include "code_directories.h"
#include "column_units.h"
#include "create_schedule.h"
#include "directives.h"
#include "fabric_cut.h"
#include "lua_sandbox.h"
#include "number_format.h"
#include "qvx/lua/pattern_steps.h"
#include "rebar_image_cache.h"
#include "row_order.h"
#include "unit_provider.h"

namespace quorvex::model::cad {
namespace {

using qvx::lua::worst_case_pattern_steps;
using qvx::lua::worst_case_pattern_steps_in;

// A Variant shows its type by which field is set. Each of these four helpers sets one and leaves
// the others empty, so a cell never seems to hold two types at once.
quorvex::Variant integer(std::int32_t value) {
    quorvex::Variant cell;
    cell.value_int32 = value;
    return cell;
}

quorvex::Variant real(double value) {
    quorvex::Variant cell;
    cell.value_double = value;
    return cell;
}

quorvex::Variant text(const std::string& value) {
    quorvex::Variant cell;
    cell.value_string = value;
    return cell;
}

quorvex::Variant boolean(bool value) {
    quorvex::Variant cell;
    cell.bool_ = value;
    return cell;
}

// Letters beyond ASCII fold their case too, so "Ärger 2" and "ärger 10" differ only in 2 against
// 10. They are not spelled out or stripped of accents, though: ß sorts after s, and É after f.
// Leading zeros do not count, so "007" equals "7".
TEST(NaturalOrder, DigitRunsByValueAndCaseIgnored) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"A9", "A10", -1},
        {"a10", "A9", 1},
        {"abc", "ABC", 0},
        {"2", "10", -1},
        {"007", "7", 0},
        {"x1y2", "x1y10", -1},
        {"", "a", -1},
        {"B", "a", 1},
        {"Straße", "strasse", 1},
        {"Ärger 2", "ärger 10", -1},
        {"É", "f", 1},
    };
    for (const Case& c : cases) {
        const int order = compare_natural(c.a, c.b);
        // Only the sign of the result is compared, so the function is free to return any negative
        // or positive number.
        EXPECT_EQ((order > 0) - (order < 0), c.order) << c.a << " vs " << c.b;
    }
}

TEST(RowOrder, NullFirstThenNumbersTextsAndBooleansStably) {
    const std::vector<quorvex::model::table::ColumnSpec> columns = {{"mark"}, {"tag"}};
    std::vector<quorvex::model::table::Row> rows;
    const quorvex::Variant cells[] = {boolean(true), text("b10"), real(2.5),      quorvex::Variant{}, integer(3),
                                      text("b9"),    integer(2),  boolean(false), real(2.5)};
    // The second cell holds the place where the row started, so an expected list names positions
    // in `cells`: 3 is the empty cell, 6, 2, 8, 4 are the numbers 2, 2.5, 2.5 and 3, 5 and 1 the
    // texts b9 and b10, 7 and 0 false and true.
    for (std::size_t i = 0; i < std::size(cells); ++i)
        rows.push_back({{cells[i], integer(static_cast<std::int32_t>(i))}});
    auto order_after = [&](const std::vector<SortKey>& keys) {
        // The rows are sorted in place, so the second call starts from the result of the first.
        // The expected order of equal rows depends on that.
        sort_rows(columns, rows, keys);
        std::vector<std::int32_t> order;
        for (const auto& row : rows)
            order.push_back(*row.cells[1].value_int32);
        return order;
    };
    // A key that names no column has no effect and does not fail; the next key decides.
    EXPECT_EQ(order_after({{"nothing"}, {"mark"}}), (std::vector<std::int32_t>{3, 6, 2, 8, 4, 5, 1, 7, 0}));
    // Descending turns the order of types round as well, with the empty cell last. The two rows of
    // 2.5 keep 2 before 8, because equal rows are left as they stood and not reversed.
    EXPECT_EQ(order_after({{"mark", true}}), (std::vector<std::int32_t>{0, 7, 1, 5, 4, 2, 8, 6, 3}));
}

// A prefix such as "re." is dropped, blanks around an entry do not count, "asc" says no more than
// its absence, and empty entries vanish: "mark,," gives one key.
TEST(RowOrder, SortEntriesAreAColumnAndADirection) {
    const std::pair<const char*, std::vector<SortKey>> texts[] = {
        {" member,  mark ,re.x", {{"member"}, {"mark"}, {"x"}}},
        {"member, mark desc", {{"member"}, {"mark", true}}},
        {"re.mark desc, bar_diameter asc", {{"mark", true}, {"bar_diameter"}}},
        {"mark,,", {{"mark"}}},
    };
    for (const auto& [text, keys] : texts) {
        SCOPED_TRACE(text);
        const auto read = sort_keys(text);
        // The sizes must agree before the loop, which reads both lists by the same index.
        ASSERT_EQ(read.size(), keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(read[i].column, keys[i].column);
            EXPECT_EQ(read[i].descending, keys[i].descending);
        }
    }
}

// A real shows six decimals, trailing zeros included, so 1.5 gives "1.500000"; an empty cell gives
// an empty text and not "0".
TEST(VariantText, WholeNumbersAndFixedDecimals) {
    EXPECT_EQ(variant_text(text("x")), "x");
    EXPECT_EQ(variant_text(real(1.5)), "1.500000");
    EXPECT_EQ(variant_text(integer(-4)), "-4");
    EXPECT_EQ(variant_text(quorvex::Variant{}), "");
}

TEST(VTRUnitProvider, KindsAnswerAsUnitsOfTheirFirstMember) {
    using qvx::units::v1::UnitId;
    // A kind of quantity can stand where a unit is asked for. It has the factor 1 and no symbol,
    // it is of the same kind as unit 16, and it has no names, so asking for them throws as an
    // unknown unit does.
    const VTRUnitProvider units;
    EXPECT_EQ(units.factor(UnitId::GEO_LENGTH), 1.0);
    EXPECT_EQ(units.symbol(UnitId::GEO_LENGTH), "");
    EXPECT_TRUE(units.members(UnitId::GEO_LENGTH).empty());
    EXPECT_EQ(units.kind(UnitId::GEO_LENGTH), units.kind(qvx::units::v1::unit_id(16)));
    EXPECT_EQ(units.symbol(qvx::units::v1::unit_id(16)), "mm");
    EXPECT_THROW(units.names(UnitId::GEO_LENGTH), std::invalid_argument);
    EXPECT_THROW(units.kind(qvx::units::v1::unit_id(400)), std::invalid_argument);

    const qvx::units::v1::Converter converter(units);
    // The factor 1 of the kind means that the value counts in the base unit: 1.5 becomes 1500 in
    // unit 16, whose symbol is "mm". Unit 1 cannot be reached from a length and throws.
    EXPECT_NEAR(converter.convert({UnitId::GEO_LENGTH, 1.5}, qvx::units::v1::unit_id(16)).value, 1500, 1e-9);
    EXPECT_THROW(converter.convert({UnitId::GEO_LENGTH, 1.5}, qvx::units::v1::unit_id(1)), std::invalid_argument);
}

TEST(ColumnUnits, LengthsDiametersMassesAndAngles) {
    using qvx::units::v1::UnitId;
    EXPECT_EQ(column_unit_kind("D_rounded"), UnitId::GEO_LENGTH);
    EXPECT_EQ(column_unit_kind("bar_diameter"), UnitId::REINF_DIAMETER);
    EXPECT_EQ(column_unit_kind("weight_mark"), UnitId::MASS_POINT);
    EXPECT_EQ(column_unit_kind("sheet_mass"), UnitId::MASS_POINT);
    EXPECT_EQ(column_unit_kind("overall_width"), UnitId::GEO_LENGTH);
    EXPECT_EQ(column_unit_kind("bartype_mass_per_length"), UnitId::MASS_LINE);
    EXPECT_EQ(column_unit_kind("hook_at_end_angle"), UnitId::ANGLE);
    // A column that has no unit gives an empty optional, so a caller must test the result before
    // using it for a column it does not know.
    EXPECT_FALSE(column_unit_kind("mark"));
}

TEST(Sandbox, ComputesButCannotRunLoadOrTouchFiles) {
    const auto state = make_sandbox();
    EXPECT_EQ(evaluate(*state, "2.5"), "2.5");
    EXPECT_EQ(evaluate(*state, "3"), "3");
    EXPECT_EQ(evaluate(*state, "string.upper('ab') .. math.floor(2.7)"), "AB2");
    EXPECT_EQ(evaluate(*state, "type(os.time())"), "number");
    // A table has no text to show and gives an empty one instead of failing.
    EXPECT_EQ(evaluate(*state, "{}"), "");
    // Each script calls or reads something that the sandbox leaves out, so it has to fail while it
    // runs or compiles, and must not answer with an empty text.
    for (const char* escape : {"os.execute('true')", "io.open('x')", "load('return 1')", "loadstring('return 1')",
                               "dofile('x')", "require('os')", "package.loaded.io"})
        EXPECT_THROW(evaluate(*state, escape), std::runtime_error) << escape;
    // These three libraries would let a script reach into the interpreter or the machine. Each
    // must be nil, which tostring() turns into "nil", and the three are joined without a blank.
    EXPECT_EQ(evaluate(*state, "tostring(debug) .. tostring(ffi) .. tostring(jit)"), "nilnilnil");
}

TEST(Sandbox, WholeNumbersUpTo2To53ShowEveryDigitOtherNumbersAsLuaShowsThem) {
    const auto state = make_sandbox();
    // Lua shows 14 significant digits, too few for 123456789012345, so whole numbers get a form of
    // their own up to 2^53. 2^53 + 2 lies beyond and falls back to 9.007199254741e+15. 0.1 + 0.2
    // is not exactly 0.3, but 14 digits hide the difference.
    const std::pair<const char*, const char*> cases[] = {
        {"99999999999999", "99999999999999"},
        {"123456789012345", "123456789012345"},
        {"-(2^53)", "-9007199254740992"},
        {"2^53 + 2", "9.007199254741e+15"},
        {"123456789012345.5", "1.2345678901235e+14"},
        {"0.1 + 0.2", "0.3"},
        {"-0", "-0"},
        {"1e300", "1e+300"},
    };
    for (const auto& [expression, text] : cases)
        EXPECT_EQ(evaluate(*state, expression), text) << expression;
}

TEST(Sandbox, ReplacesEachPlaceholderOfADocumentTextOrNoneWhenOneFails) {
    const auto state = make_sandbox();
    const struct {
        const wchar_t* text;
        const wchar_t* replaced;
    } cases[] = {
        {L"Mass {1 + 2} kg", L"Mass 3 kg"},
        {L"{1}{'b'}", L"1b"},
        {L"} {10} { open", L"} 10 { open"},
        {L"Gr\u00f6\u00dfe {'\u00e4' .. 'x'}", L"Gr\u00f6\u00dfe \u00e4x"},
        {L"no placeholder", L"no placeholder"},
        {L"{1} {nope(} {2}", L"{1} {nope(} {2}"},
        {L"{{1}}", L"{{1}}"},
    };
    for (const auto& [text, replaced] : cases) {
        EXPECT_EQ(replace_document_placeholders(*state, text), replaced);
    }
}

TEST(Sandbox, CompiledExpressionsSeeTheCurrentGlobals) {
    const auto state = make_sandbox();
    // The expressions work on the state they are given, so the state is declared first and is
    // destroyed last.
    CompiledExpressions expressions(*state);
    for (const char* mark : {"1", "2"}) {
        set_global_text(*state, "mark", mark);
        // The same text is evaluated in both rounds, so the second answer shows that a compiled
        // form may be kept but its result may not: "1/1" first, then "2/1".
        EXPECT_EQ(expressions.evaluate("(mark .. '/' .. #mark) or [[]]"), std::string(mark) + "/1");
    }
    set_global_nil(*state, "mark");
    // Joining nil to a text is an error, and it is raised before `or` can choose the empty text.
    // The alternative helps only where the left side evaluates to nil or false, as in the lines
    // below.
    EXPECT_THROW(expressions.evaluate("(mark .. '/' .. #mark) or [[]]"), std::runtime_error);
    EXPECT_THROW(expressions.evaluate("()"), std::runtime_error);
    EXPECT_EQ(expressions.evaluate("(nil) or [[]]"), "");
    EXPECT_EQ(expressions.evaluate("(false) or [[]]"), "");
    // The name load is nil in the sandbox, so reading it gives the empty alternative, while
    // calling it on the next line fails.
    EXPECT_EQ(expressions.evaluate("(load) or [[]]"), "");
    EXPECT_THROW(expressions.evaluate("load('return 1')"), std::runtime_error);
}

TEST(Sandbox, ScriptsBeyondTheirTimeOrMemoryFailAndTheStateGoesOn) {
    // 300 ms and 32 MiB; the shift by 20 turns the count of mebibytes into bytes.
    const ScriptBudget budget{std::chrono::milliseconds(300), std::size_t{32} << 20};
    // The first script never ends, the second catches each failure with pcall and starts again,
    // and the third keeps every text it makes. So the limit must hold against a script that
    // handles errors, and for memory as well as time.
    const char* endless[] = {
        "(function() while true do end end)()",
        "(function() while true do pcall(function() while true do end end) end end)()",
        "(function() local t = {} while true do t[#t + 1] = string.rep('x', 1000) .. #t end end)()",
    };
    const auto state = make_sandbox(budget);
    CompiledExpressions expressions(*state);
    for (const char* script : endless) {
        SCOPED_TRACE(script);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_THROW(evaluate(*state, script), ScriptLimitExceeded);
        EXPECT_THROW(expressions.evaluate(script), ScriptLimitExceeded);
        // The bound covers both evaluations, each of which may use its whole budget of 300 ms. It
        // is wide, as it tells only an ended script from an endless one.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        // A full collection frees what the failed script left behind, so that the checks below do
        // not start with the memory used up.
        lua_gc(*state, LUA_GCCOLLECT, 0);
        // Calling error without an argument raises nil, so pcall returns false and nil, two
        // values. The state must still run an ordinary pcall after a script was stopped inside
        // one.
        EXPECT_EQ(evaluate(*state, "select('#', pcall(error))"), "2");
        // The sum of 1 to 100,000 is 100,000 × 100,001 / 2 = 5,000,050,000. A loop this long also
        // shows that the time used up by the script before is not charged to this run.
        EXPECT_EQ(expressions.evaluate("(function() local n = 0 for i = 1, 1e5 do n = n + i end return n end)()"),
                  "5000050000");
    }
    // An error with an empty message is still a failure and must not be taken for an empty result.
    EXPECT_THROW(evaluate(*state, "error('')"), std::runtime_error);
    EXPECT_THROW(expressions.evaluate("error('')"), std::runtime_error);
}

TEST(Sandbox, NoScriptLeavesAFinalizerThatRunsWithoutTheTimeCheck) {
    // The interpreter runs a finalizer with no time check, in whichever later run or close collects its object.
    const ScriptBudget budget{std::chrono::milliseconds(300), std::size_t{32} << 20};
    // The script would give a proxy object a finalizer that spins for two seconds, drop the object
    // and collect it. Without newproxy it fails at its first step.
    const char* finalized =
        "(function() local p = newproxy(true) getmetatable(p).__gc = function() local t = os.clock() "
        "while os.clock() - t < 2 do end end p = nil collectgarbage() end)()";
    const auto start = std::chrono::steady_clock::now();
    {
        // The block closes the state before the time is read, because closing runs the finalizers
        // that are left.
        const auto state = make_sandbox(budget);
        EXPECT_EQ(evaluate(*state, "type(newproxy)"), "nil");
        EXPECT_THROW(evaluate(*state, finalized), std::runtime_error);
    }
    // 600 ms is well below the two seconds of the finalizer, so the test fails if it ran even
    // once.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(600));
}

TEST(Sandbox, GlobalsAreSetAndReadWithoutTheMetamethodsAScriptGaveThem) {
    // Between runs no time check holds, so nothing a script left may run there.
    const ScriptBudget budget{std::chrono::milliseconds(300), std::size_t{32} << 20};
    const auto state = make_sandbox(budget);
    CompiledExpressions expressions(*state);
    const auto start = std::chrono::steady_clock::now();
    // The __newindex of this script swallows new globals, the result among them, so the answer is
    // empty and not 'set'. Reading the missing result must not enter __index, which never returns.
    EXPECT_EQ(expressions.evaluate("setmetatable(_G, {__newindex = function() end, "
                                   "__index = function() while true do end end}) and 'set'"),
              "");
    // This one lets 'result' through and loops for any other new global, so its own answer
    // arrives, and the trap is left in place for the calls that follow.
    EXPECT_EQ(expressions.evaluate("(function() setmetatable(_G, {__newindex = function(t, k, v) "
                                   "if k == 'result' then rawset(t, k, v) else while true do end end end}) "
                                   "return 'set' end)()"),
              "set");
    // These names are new to the globals table, so an ordinary assignment would enter the loop in
    // __newindex, outside any run and its time check.
    set_global_text(*state, "mark", "B1");
    set_global_table(*state, "sheet", {{"number", "S1"}});
    set_global_nil(*state, "result");
    EXPECT_EQ(expressions.evaluate("mark .. sheet.number"), "B1S1");
    // 200 ms is less than the budget of a single run, so no evaluation can have gone to its limit
    // unnoticed.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
}

// Each of `scripts` fails as beyond its time within `within`, and the state answers again after it.
void expect_beyond_their_time(lua_State* state, std::span<const char* const> scripts,
                              std::chrono::milliseconds within) {
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        const auto start = std::chrono::steady_clock::now();
        // The text of the message is checked as well as the type, since a script stopped for
        // another limit would not show that time was what ended it.
        EXPECT_THAT([&] { evaluate(state, script); },
                    testing::ThrowsMessage<ScriptLimitExceeded>(testing::HasSubstr("went beyond its time")));
        EXPECT_LT(std::chrono::steady_clock::now() - start, within);
        // find returns the start and the end of the match, both 2 here, and only the first value
        // of an expression is shown.
        EXPECT_EQ(evaluate(state, "('ab'):find('b')"), "2");
    }
}

TEST(Sandbox, SortsWhoseComparisonsRunNoScriptFailAsBeyondTheirTime) {
    // Without a comparator, or with a library function as one, every comparison runs inside the sort's one call.
    const ScriptBudget budget{std::chrono::milliseconds(300), std::size_t{64} << 20};
    // In the first and last scripts 3,000 entries share one text of 1,000,000 characters, so
    // little memory is used but a comparison may walk the whole text. The second sorts scrambled
    // numbers, and the third has a library function compare.
    const char* runaways[] = {
        "(function() local s, t = ('x'):rep(1e6), {} for i = 1, 3000 do t[i] = s end table.sort(t) end)()",
        "(function() local t = {} for i = 1, 3e6 do t[i] = (i * 7919) % 1000003 end table.sort(t) end)()",
        "(function() local t = {} for i = 1, 1e6 do t[i] = i end table.sort(t, rawequal) end)()",
        "pcall(table.sort, (function() local s, t = ('x'):rep(1e6), {} for i = 1, 3000 do t[i] = s end return t end)())",
    };
    const auto state = make_sandbox(budget);
    expect_beyond_their_time(*state, runaways, std::chrono::milliseconds(600));
    struct Sorted {
        const char* script;
        const char* result;
    };
    // Sorting must work as in a plain interpreter. Texts go by their bytes, so B stands before a10
    // and a10 before a9, unlike compare_natural(). math.max returns a number, which Lua takes as
    // true, so each item seems to come before the other and the sort reports an invalid order
    // function.
    const Sorted sorted[] = {
        {"(function() local t = {3, 1, 2, 1} table.sort(t) return table.concat(t, ' ') end)()", "1 1 2 3"},
        {"(function() local t = {'b', 'B', 'a10', 'a9'} table.sort(t) return table.concat(t, ' ') end)()",
         "B a10 a9 b"},
        {"(function() local t = {3, 1, 2} table.sort(t, function(a, b) return a > b end) "
         "return table.concat(t, ' ') end)()",
         "3 2 1"},
        {"(function() local t = {} table.sort(t) return #t end)()", "0"},
        // The library's own messages, as a bare interpreter gives them.
        {"select(2, pcall(table.sort, {1, 2, 3}, 1))", "bad argument #2 to '?' (function expected, got number)"},
        {"select(2, pcall(table.sort))", "bad argument #1 to '?' (table expected, got no value)"},
        {"select(2, pcall(function() table.sort({1}, false) end))",
         "[string \"placeholder\"]:1: bad argument #2 to 'sort' (function expected, got boolean)"},
        {"select(2, pcall(table.sort, {1, 'a'}))", "attempt to compare string with number"},
        {"select(2, pcall(function() table.sort({true, false}) end))", "attempt to compare two boolean values"},
        {"select(2, pcall(table.sort, {3, 2, 1, 5, 4}, math.max)):match('invalid order function') or 'sorted'",
         "invalid order function"},
    };
    for (const Sorted& each : sorted) {
        SCOPED_TRACE(each.script);
        EXPECT_EQ(evaluate(*state, each.script), each.result);
    }
}

TEST(PatternSteps, CountTheWaysBacktrackingItemsShareTheSubject) {
    // For a subject of 100 characters; (n + k)! / (n! k!) ways for k items sharing it, one more for an
    // unanchored search and one more for a scan that may fail after it, each way walking the pattern's items.
    struct Case {
        const char* pattern;
        // Whether a leading "^" ties the pattern to the start. With it "^%s+x" has 101 ways,
        // without it the search may start anywhere and has 5151.
        bool anchor_honoured;
        double steps;
    };
    // "%s+x" has one run and a free start, so k is 2: 102 × 101 / 2 = 5151 ways, times two items.
    // "%a*%d+x" has no more ways than with one run, as letters and digits share no character, but
    // "%w*%d+x" has 103 × 102 × 101 / 6 = 176,851. "^a?a?aa" has two choices of two, 4 ways over 4
    // items.
    const Case cases[] = {
        {"abc", true, 101 * 3},
        {"^%d%d:[%d]%d$", true, 6},
        {"(%w)(%w)", true, 101 * 2},
        {"%s+", true, 101},
        {"%s+x", true, 5151 * 2},
        {"^%s+x", true, 101 * 2},
        {"^%s+x", false, 5151 * 3},  // string.gmatch reads "^" as a character
        {"(%d+)%.(%d+)", true, 5151 * 3},
        {"%a*%d+x", true, 5151 * 3},
        {"%w*%d+x", true, 176851 * 3},
        {"[^,]*,x", true, 5151 * 3},
        {"(%w+)%s*=%s*(%w+)", true, 5151 * 5},
        {"%a+%s*%d", true, 5151 * 3},
        {"%a+%s*%a", true, 176851 * 3},
        {"[^,]*[,;]*x", true, 176851 * 3},
        {"a-a-b", true, 176851 * 3},
        {".-.-.-.-b", true, 96560646.0 * 5},
        {"^%s*(.-)%s*$", true, 1 + 5151 * 3},
        {"%b()", true, 5151},  // each start may scan to the end for its closing character
        {"%b()x", true, 5151 * 2},
        {"^%b()", true, 101},
        {"(a*)%1", true, 5151 * (2 + 100 / 64.0)},  // compares its capture, at most 100 characters, 64 a step
        {"^a?a?aa", true, 4 * 4},
        {"[a", true, 101},
        {"%", true, 101},
        {"[]*", true, 101},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.pattern);
        // The tolerance grows with the count, as the counts run from 6 to several hundred million
        // and are computed in floating point.
        EXPECT_NEAR(worst_case_pattern_steps(each.pattern, 100, each.anchor_honoured), each.steps, each.steps * 1e-12);
    }
}

TEST(PatternSteps, CountEachPlaceOfTheSubjectByTheEndsItsItemCanReach) {
    // Worked by hand: the sum over the places of the subject of one more than the run from there, each way
    // walking the pattern's items, and one step a character for each pass over the subject.
    struct Case {
        const char* pattern;
        const char* subject;
        double steps;
    };
    // With the passes added the counts come to 39, 61, 152 and 282. The last two share a pattern
    // and a length of 14: commas at places 5 and 10 stop the walks and nearly halve the count.
    const Case cases[] = {
        // Runs of 0, 3, 2, 1, 0 blanks from the five places and the end: 12 ways, two items; three passes.
        {"%s*,", "a   b", 12 * 2 + 3 * 5},
        // The trim's tail: the blanks that end the text count once and are scanned once; the head takes one way.
        {"^%s*(.-)%s*$", "  ab  ", 1 + 12 * 3 + 4 * 6},
        // A lazy item stops at the next comma, and the search goes on past it: 25 places, 2 × 15 for the walks.
        {"(.-),", "aaaa,aaaa,aaaa", (25 + 2 * 15) * 2 + 3 * 14},
        // With no comma each place walks to the end: the count for any text of that length, (14 + 2)! / (14! 2!) = 120.
        {"(.-),", "aaaaaaaaaaaaaa", 120 * 2 + 3 * 14},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.pattern);
        EXPECT_NEAR(worst_case_pattern_steps_in(each.pattern, each.subject, true, 1e9), each.steps, 1e-9);
    }
}

TEST(Sandbox, PatternSearchesThatWouldRunAwayFailAsBeyondTheirTime) {
    const ScriptBudget budget{std::chrono::milliseconds(300), std::size_t{32} << 20};
    // Each script asks for far more steps than 300 ms allow. With 300,000 opening brackets and no
    // closing one, '%b()' scans to the end from each start, about 300,000² / 2 = 45 thousand
    // million characters. Others hide the work in a wide set, in many iterators, in a plain search
    // or behind pcall, so that counting only the runs of a pattern would miss them.
    const char* runaways[] = {
        "string.rep('a', 40):find('.-.-.-.-.-.-.-.-b')",
        "('a'):rep(5000):match('a-a-b')",
        "select(2, ('a'):rep(600):gsub('a*a*a*b', ''))",
        "(function() for x in ('a'):rep(5000):gmatch('a-a-b') do end end)()",
        "string.find(string.rep('(', 300000), '%b()x')",
        "string.find(string.rep('(', 300000), '%b()')",
        "select(2, string.rep('x(', 150000):gsub('(%b())', ''))",
        "string.match(string.rep('[', 300000), '(%b[]).*')",
        "string.rep('a', 1e6):match(string.rep('%a', 1e4) .. 'b')",
        "select(2, string.rep('a', 1e6):gsub(string.rep('a', 1e4) .. 'b', ''))",
        "string.rep('a', 4e6):find(string.rep('a', 4e5) .. 'b', 1, true)",
        // One script, written over three lines.
        ("(function() local p = {} for k = 1, 1000 do "
         "p[k] = '[a' .. string.char(128 + k % 100, 1 + math.floor(k / 100)) .. ']*' end "
         "return string.rep('a', 1e7):find(table.concat(p) .. 'x') end)()"),
        "('a'):rep(40):match(('a?'):rep(40) .. ('a'):rep(40))",
        // The matcher walks a set's whole text for each character it tests.
        "string.rep('x', 1e6):find('[' .. string.rep('a', 5000) .. 'x]y')",
        "string.rep('x', 1e6):find('%f[' .. string.rep('a', 5000) .. 'y]')",
        // Each iterator's search fits the time, but not all of them; one script, written over two lines.
        ("(function() local its = {} for k = 1, 200 do its[k] = ('a'):rep(300):gmatch('a-a-b') end "
         "for k = 1, 200 do its[k]() end end)()"),
        "pcall(string.match, ('a'):rep(5000), 'a-a-b') and 'caught'",
        // string.match has no plain flag: a fourth argument leaves the search a pattern search.
        "('a'):rep(5000):match('a-a-b', 1, true)",
        "string.match(('a'):rep(5000), 'a-a-b', 1, 1)",
        // Runs that each place walks again: no comma to stop at, blanks that do not end the text.
        "('a'):rep(1e5):match('(.-),')",
        "(','):rep(1e5):match('(.-),x')",
        "((' '):rep(1e5) .. 'a'):find('%s*$')",
        "('a' .. (' '):rep(50000) .. 'a'):match('^%s*(.-)%s*$')",
        "select(2, (' '):rep(1e5):gsub('%s*,', ''))",
        "(function() local ok = pcall(function() return ('a'):rep(5000):find('a-a-b') end) return 'on' end)()",
        // A frontier after a run that fails at each of the run's ends.
        "(' '):rep(1e5):find('%s*%f[x]')",
        "(' '):rep(1e5):find('%s-%f[x]')",
        "(' '):rep(1e5):match('%s*%f[x]$')",
        "(' '):rep(1e5):find('()%s*%f[x].*')",
        "(function() for w in (' '):rep(1e5):gmatch('%s+%f[%a]') do end end)()",
    };
    const auto state = make_sandbox(budget);
    // The two seconds hold for each script by itself and not for the whole list.
    expect_beyond_their_time(*state, runaways, std::chrono::seconds(2));
}

TEST(Sandbox, PatternSearchesOfRealisticTextsKeepTheirResults) {
    const auto state = make_sandbox();
    // The text has 1 + 3 + 2 + 4000 + 2 + 4 + 1 = 4013 characters. Trimming both ends takes one
    // blank from each and leaves 4011; trimming the end alone leaves 4012.
    set_global_text(*state, "name", " B12  " + std::string(4000, 'x') + "  7.25 ");
    // The counterpart to the refused searches: '.-.-.-.-b' is harmless as a plain text, and
    // 'a-a-b' is cheap from place 4990 of 5000, where only 11 characters are left. A refusal that
    // looked at the pattern alone, or at the length of the whole text, would break these.
    const std::pair<const char*, const char*> cases[] = {
        {"#name:match('^%s*(.-)%s*$')", "4011"},
        {"#(name:gsub('%s+', ' '))", "4011"},
        {"name:match('(%d+)%.(%d+)')", "7"},
        {"select(2, name:gsub('%d+', ''))", "3"},
        {"(function() local n = 0 for w in name:gmatch('%w+') do n = n + 1 end return n end)()", "4"},
        {"#name:match('(.-)%s*$')", "4012"},
        {"tostring(name:match('(%w+)%s*=%s*(%w+)'))", "nil"},
        {"#string.rep('x=', 10000):match('^%s*(.-)%s*$')", "20000"},
        {"string.match(name, '^%s*(%u)(%d*)')", "B"},
        {"tostring(string.rep('a', 1e6):find('.-.-.-.-b', 1, true))", "nil"},
        {"tostring(string.rep('a', 1e7):find('[ab]c'))", "nil"},
        {"tostring(string.rep('a', 5000):find('a-a-b', 4990))", "nil"},
    };
    for (const auto& [script, expected] : cases) {
        SCOPED_TRACE(script);
        EXPECT_EQ(evaluate(*state, script), expected);
    }
}

// Each script of `cases` answers its expected text, in well under a second.
void expect_answers_within_a_second(lua_State* state, std::span<const std::pair<const char*, const char*>> cases) {
    for (const auto& [script, expected] : cases) {
        SCOPED_TRACE(script);
        // The clock starts after the globals were set, so only the evaluation is timed.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(evaluate(state, script), expected);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    }
}

// A list of 4,500 marks, 62 KB: its runs of spaces, digits and letters are short, so trims, splits and captures
// over it end in well under a second however long it is. Expected values from Python's re on the same text.
TEST(Sandbox, PatternSearchesOfLongListsAreNotRefused) {
    std::string list = "  ";
    for (int mark = 0; mark < 4500; ++mark) {
        char row[32];
        // The longest row, ", B4499 = 49.5", has 14 characters and fits the 32. 900 rows of 11
        // characters, 3600 of 12 and 4499 separators of two make 62,098; the blanks at both ends
        // bring the list to 62,102.
        std::snprintf(row, sizeof row, "%sB%04d = %d.5", mark ? ", " : "", mark, mark % 50);
        list += row;
    }
    list += "  ";
    const auto state = make_sandbox();
    set_global_text(*state, "list", list);
    // '%b==' opens and closes with the same sign, so each match uses up two of the 4500 and 2250
    // are found. The last row has no comma after it, which is why the splits count 4499 and not
    // 4500.
    const std::pair<const char*, const char*> cases[] = {
        {"#list:match('^%s*(.-)%s*$')", "62098"},
        {"#(list:gsub('%s+$', ''))", "62100"},
        {"#list:match('(.-)%s*$')", "62100"},
        {"select(2, list:gsub('(%w+)%s*=%s*(%w+)', '%2=%1'))", "4500"},
        {"(function() local n = 0 for w in list:gmatch('([^,]*),') do n = n + 1 end return n end)()", "4499"},
        {"select(2, list:gsub('%s*,%s*', ','))", "4499"},
        {"table.concat({list:match('(%d+)%.(%d+)')}, '|')", "0|5"},
        {"list:match('(%d+)%s*$')", "5"},
        {"table.concat({list:find('[%d%.]+%s*$')}, '|')", "62097|62102"},
        {"list:match('(%w+)%s*=%s*49%.5')", "B0049"},
        {"select(2, list:gsub('%b==', ''))", "2250"},
        {"select(2, ('B12 (top), '):rep(5000):gsub('%b()', ''))", "5000"},
        {"tostring(list:match('(%a+)%s+%1'))", "nil"},
        {"(list .. ' see the the note'):match('(%a+)%s+%1')", "the"},
    };
    expect_answers_within_a_second(*state, cases);
}

// A long word, a list of 45,000 remarks and a margin of 16,000 blanks, 981 KB: each place is charged with the run
// from there, so the long runs cost once and not at every place. Expected values from Python's re.
TEST(Sandbox, PatternSearchesOfTextsWithLongRunsAreNotRefused) {
    std::string list;
    // Each remark has 21 characters, four runs of letters and one comma, so 45,000 of them give
    // 945,000 characters and, with the long word, 180,001 runs of letters.
    for (int remark = 0; remark < 45000; ++remark)
        list += "B12 top, l = 3.25 m; ";
    const auto state = make_sandbox();
    // 2 + 20,000 + 3 + 945,000 + 16,000 = 981,005 characters. The last remark ends in a blank that
    // joins the margin, so 16,001 blanks close the text: the trim leaves 981,005 − 2 − 16,001 =
    // 965,002, and the closing run starts at 965,005.
    set_global_text(*state, "text", "  " + std::string(20000, 'x') + " , " + list + std::string(16000, ' '));
    set_global_text(*state, "list", list);
    const std::pair<const char*, const char*> cases[] = {
        {"#text:match('^%s*(.-)%s*$')", "965002"},
        {"#(text:gsub('%s+$', ''))", "965004"},
        {"text:find('%s*$')", "965005"},
        {"select(2, text:gsub('%a+', ''))", "180001"},
        {"#list:match('(.-),')", "7"},
        {"(function() local n = 0 for w in list:gmatch('(.-);') do n = n + 1 end return n end)()", "45000"},
        {"select(2, list:gsub('(.-),', '%1'))", "45000"},
        // A frontier into what lies outside a run holds where the run ends.
        {"select(2, text:gsub('%f[%a]%a+%f[%A]', ''))", "180001"},
        {"#(text:gsub('%s+%f[%S]', ' '))", "965004"},  // the text's end is past a frontier into %S
    };
    expect_answers_within_a_second(*state, cases);
}

TEST(Directives, SortTextsAreListsOfColumnNames) {
    for (const char* good : {"mark", "member, mark", "re.mark desc, submark ASC", "bar_diameter,mark"})
        EXPECT_TRUE(is_sort_list(good)) << good;
    // Whatever is more than a column and one direction is refused, and so is a comma at the end,
    // although sort_keys() would pass over the empty entry.
    for (const char* bad : {"mark limit 1", "mark; drop table rebar", "", "mark,", "(mark)", "mark desc desc"})
        EXPECT_FALSE(is_sort_list(bad)) << bad;
}

// What make_generator prints for `lines`, which must name no table it knows.
std::string console_of_lines_without_table(const std::vector<std::string>& lines) {
    // The capture must be ended by GetCapturedStdout() before another can start, so the two calls
    // stay together in this helper.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(make_generator(lines, CreateSchedule{}, nullptr));
    return testing::internal::GetCapturedStdout();
}

TEST(Directives, MarkerAndTableLinesMatchWholeAndCaseSensitively) {
    // Blanks around the value are dropped, but the word before the colon must match in case:
    // "Table:" names nothing.
    EXPECT_EQ(table_name({"@quorvex", "table:  weight_summary  "}), "weight_summary");
    EXPECT_FALSE(table_name({"@quorvex", "Table: weight_summary"}));
    EXPECT_EQ(console_of_lines_without_table({"@quorvex", "Table: weight_summary"}),
              "found @quorvex\nfound neither 'query' nor 'table'.\n");
    // The name of the table is case-sensitive too. An unknown name is reported by itself, and the
    // line about neither 'query' nor 'table' still follows.
    EXPECT_EQ(console_of_lines_without_table({"@quorvex", "table: Weight_summary"}),
              "found @quorvex\nunknown table 'Weight_summary'.\nfound neither 'query' nor 'table'.\n");
    EXPECT_EQ(console_of_lines_without_table({"@quorvex", "query: select 1"}),
              "found @quorvex\nfound neither 'query' nor 'table'.\n");
    // A blank after the marker makes it another text, so nothing is printed at all, not even that
    // the marker was found. The marker with no line after it is silent as well.
    EXPECT_EQ(console_of_lines_without_table({"@quorvex ", "table: weight_summary"}), "");
    EXPECT_EQ(console_of_lines_without_table({"@quorvex"}), "");
}

TEST(Directives, OptionsAtTheirLines) {
    const std::vector<std::string> bending = {"@quorvex", "table: bending_schedule", "show_standard_shapes: 0",
                                              "sort_by:  bar_diameter, mark "};
    EXPECT_EQ(show_standard_shapes_option(bending), 0);
    // The number is the index of the line where the sort order may stand. Index 3 holds it here;
    // index 2 holds another option, so the next check gets the default.
    EXPECT_EQ(sort_text_option(bending, 3, "member, mark"), "bar_diameter, mark");
    EXPECT_EQ(sort_text_option(bending, 2, "member, mark"), "member, mark");
    // The value 7 reads as 1, and so does a missing line: only 0 turns the standard shapes off in
    // these cases.
    EXPECT_EQ(show_standard_shapes_option({"@quorvex", "table: bending_schedule", "show_standard_shapes: 7"}), 1);
    EXPECT_EQ(show_standard_shapes_option({"@quorvex", "table: bending_schedule", "sort_by: mark"}), 1);
    EXPECT_EQ(sort_text_option({"@quorvex", "table: barspacer", "sort_by: name"}, 2, "mark"), "name");
    // A sort line that is there but is no list of columns throws; it does not fall back to the
    // default as a missing line does.
    EXPECT_THROW(sort_text_option({"@quorvex", "table: barspacer", "sort_by: mark limit 1"}, 2, "mark"),
                 std::invalid_argument);

    struct Filter {
        const char* value;
        BarFilter filter;
    } filters[] = {{"bent", BarFilter::bent},
                   {"BENT", BarFilter::bent},
                   {"Not Bent", BarFilter::straight},
                   {"not_BENT", BarFilter::straight},
                   {"straight", BarFilter::all}};
    // Case does not count, and a blank or an underscore may join the two words. "straight" is no
    // known value although the filter itself bears that name, so it keeps all bars and does not
    // fail.
    for (const Filter& f : filters)
        EXPECT_EQ(filter_option({"@quorvex", "table: weight_summary", std::string("filter: ") + f.value}), f.filter)
            << f.value;
    EXPECT_EQ(filter_option({"@quorvex", "table: weight_summary"}), BarFilter::all);

    EXPECT_EQ(rows_to_keep_option({"@quorvex", "table: bending_schedule"}), 1);
    // Such a line may stand before or after the table line. With 3 before it and 0 after it, the
    // later value is the one returned.
    EXPECT_EQ(rows_to_keep_option({"@quorvex", "template_rows_to_keep_for_minimal_record: 3", "table: x",
                                   "template_rows_to_keep_for_minimal_record: 0"}),
              0);
}

TEST(Directives, LinesOfATemplateAreReadWhateverTheirLength) {
    // A template may hold a paragraph of any length; reading it must neither fail nor use up the stack.
    const std::size_t length = 1'000'000;
    const std::string name(length, 'x');
    std::string sort_list = "a";
    // Each round adds 8 characters to the first one, so 125,000 rounds make a valid list of
    // 125,001 entries and 1,000,001 characters.
    while (sort_list.size() < length)
        sort_list += ", a desc";
    const std::string digits(length, '7');
    const std::string head = "@quorvex";

    EXPECT_EQ(table_name({head, "table: " + name}), name);
    EXPECT_EQ(sort_text_option({head, "table: barspacer", "sort_by: " + sort_list}, 2, "mark"), sort_list);
    EXPECT_THROW(sort_text_option({head, "table: barspacer", "sort_by: " + sort_list + " limit 1"}, 2, "mark"),
                 std::invalid_argument);
    // A million digits are a well-formed value, so reading goes on to the conversion, which finds
    // it out of range. On the next lines one digit followed by letters is not a number at all and
    // gives the default 1.
    EXPECT_THROW(rows_to_keep_option({head, "table: x", "template_rows_to_keep_for_minimal_record: " + digits}),
                 std::out_of_range);
    EXPECT_EQ(rows_to_keep_option({head, "table: x", "template_rows_to_keep_for_minimal_record: 2" + name}), 1);
    EXPECT_THROW(show_standard_shapes_option({head, "table: bending_schedule", "show_standard_shapes: " + digits}),
                 std::out_of_range);
    EXPECT_EQ(filter_option({head, "table: weight_summary", "filter: " + name}), BarFilter::all);
}

TEST(Directives, AnOptionNeedsABlankAndAValueOnOneLine) {
    const struct {
        const char* line;
        std::optional<std::string> name;
    } cases[] = {{"table: a", "a"},
                 {"table:\t a b ", "a b"},
                 {"table:a", std::nullopt},
                 {"table:", std::nullopt},
                 {"table: ", std::nullopt},
                 {"table:  ", ""},
                 {"table: a\nb", std::nullopt},
                 {"table: a\r", std::nullopt},
                 {" table: a", std::nullopt}};
    // The line is printed with its control characters escaped, so that the cases with a line
    // break, a tab or a carriage return can be told apart in a failure.
    for (const auto& c : cases)
        EXPECT_EQ(table_name({"@quorvex", c.line}), c.name) << testing::PrintToString(std::string(c.line));
    EXPECT_EQ(rows_to_keep_option({"template_rows_to_keep_for_minimal_record:\t 12"}), 12);
    // The value of this option must be digits to the end of the line. A blank after 12 or a minus
    // sign before 3 gives the default 1, where a table name would have been trimmed.
    EXPECT_EQ(rows_to_keep_option({"template_rows_to_keep_for_minimal_record: 12 "}), 1);
    EXPECT_EQ(rows_to_keep_option({"template_rows_to_keep_for_minimal_record: -3"}), 1);
}

TEST(Directives, OptionValuesThatAreNoIntegersFailAsStoiDoes) {
    // Turns a failure into its type and message, so that one comparison checks both. "(none)"
    // stands for a call that did not throw and equals no expected text. An exception of another
    // type passes through and fails the test.
    const auto failure = [](const std::function<void()>& read) -> std::string {
        try {
            read();
        } catch (const std::invalid_argument& error) {
            return std::string("invalid_argument: ") + error.what();
        } catch (const std::out_of_range& error) {
            return std::string("out_of_range: ") + error.what();
        }
        return "(none)";
    };
    const std::string head[] = {"@quorvex", "table: bending_schedule"};
    EXPECT_EQ(failure([&] {
                  show_standard_shapes_option({head[0], head[1], "show_standard_shapes: yes"});
              }),
              "invalid_argument: invalid stoi argument");
    // 99999999999, like 3000000000 below, consists of digits only but exceeds 2147483647, the
    // largest 32-bit integer, so it fails for its range and not for its form.
    EXPECT_EQ(failure([&] {
                  show_standard_shapes_option({head[0], head[1], "show_standard_shapes: 99999999999"});
              }),
              "out_of_range: stoi argument out of range");
    EXPECT_EQ(failure([&] {
                  rows_to_keep_option({head[0], head[1], "template_rows_to_keep_for_minimal_record: 3000000000"});
              }),
              "out_of_range: stoi argument out of range");
    // The option is read while the generator is being made, so a bad value already fails there,
    // with the same exception and before the null third argument matters.
    EXPECT_EQ(failure([&] {
                  make_generator({head[0], head[1], "show_standard_shapes: yes"}, {}, nullptr);
              }),
              "invalid_argument: invalid stoi argument");
}

TEST(CodeDirectories, OnlyPlainNamesLeadToFiles) {
    for (const char* good : {"iso", "12", "a/b"})
        EXPECT_TRUE(is_plain_name(good)) << good;
    // The length 3 is needed for the last name: without it the text would end at the zero byte and
    // be "a", which is a plain name. "a/../../b" shows that a step upwards is refused inside a
    // path as well as at its start.
    for (const std::string& bad :
         {std::string(), std::string("/etc"), std::string("../x"), std::string("a/../../b"), std::string("a\0b", 3)})
        EXPECT_FALSE(is_plain_name(bad)) << bad;
    // A name that is not plain gives an empty result and no exception; draw_images() relies on
    // this to draw such bars from their geometry.
    EXPECT_FALSE(code_directory("../../etc"));
}

// The formats of a request that sets lengths only: unit 16, shown as "mm", without decimals, so
// that 1.5 becomes "1500 mm". Other kinds have no entry.
qvx::units::FormatOptionsCollection lengths_in_millimetres() {
    qvx::units::FormatOptions millimetres;
    millimetres.proxy_unit = qvx::units::v1::unit_id(16);
    millimetres.precision = 0;
    qvx::units::FormatOptionsCollection formats;
    formats.formats[qvx::units::v1::UnitId::GEO_LENGTH] = millimetres;
    return formats;
}

TEST(Pictures, LabelledByTheirBytes) {
    EXPECT_EQ(picture_type("\xFF\xD8\xFF\xE0 JFIF"), "image/jpeg");
    EXPECT_EQ(picture_type("\x89PNG\r\n\x1A\n"), "image/png");
    // The first two bytes of a JPEG picture are not enough to call it one. What is not recognised
    // as JPEG is labelled as PNG.
    EXPECT_EQ(picture_type("\xFF\xD8"), "image/png");
}

// `value` is a length for a line and an angle for any other type; the field that is not meant
// keeps its default.
GeometryObject segment(GeometryObjectType type, double value) {
    GeometryObject object;
    object.type = type;
    if (type == _bond_enumerators::GeometryObjectType::kLine)
        object.length = value;
    else
        object.angle = value;
    return object;
}

TEST(RebarImageCache, BarsShareAPictureOnlyWhenTheyLookAlike) {
    using _bond_enumerators::GeometryObjectType::kKink;
    using _bond_enumerators::GeometryObjectType::kLine;
    Rebar bar;
    bar.mark = "1";
    bar.shape_code = "11";
    bar.parameters_rounded.a = 0.4;
    bar.geometry.objects = {segment(kLine, 0.4), segment(kKink, 1.5), segment(kLine, 0.6)};
    RebarImageCache cache({}, {});
    const std::size_t first = cache.index(bar);

    // The mark, the number of bars and the diameter do not change the picture, nor does the bend
    // of a hook on a bar that has none, so all of these may differ and the picture is still
    // shared.
    Rebar counted_otherwise = bar;
    counted_otherwise.mark = "2";
    counted_otherwise.total_bars = 7;
    counted_otherwise.bar_diameter = 0.02;
    counted_otherwise.hook_bend_diameter = 0.3;
    EXPECT_EQ(cache.index(counted_otherwise), first);

    // Each copy from here on differs from `bar`, or from another copy, in something the picture
    // shows. A field that the cache left out of its comparison would give two of them one
    // position.
    Rebar bent_otherwise = bar;
    bent_otherwise.geometry.objects[1].angle = -1.5;
    Rebar sized_otherwise = bar;
    sized_otherwise.parameters_rounded.a = 0.5;
    // Shape scripts draw the legs from the exact dimensions, and label them so where none are rounded.
    Rebar drawn_longer = bar;
    drawn_longer.parameters_exact.a = 0.41;
    Rebar labelled_otherwise = bar;
    // Without any rounded leg the labels come from the exact ones, so the next two bars differ
    // only in a label, 0.6 against 0.9.
    labelled_otherwise.parameters_rounded.a = nullptr;
    labelled_otherwise.parameters_exact.b = 0.6;
    Rebar labelled_longer = labelled_otherwise;
    labelled_longer.parameters_exact.b = 0.9;
    Rebar hooked = bar;
    hooked.end_hook = Hook{};
    Rebar without_code = bar;
    without_code.shape_code = nullptr;
    // The mandrel rounds every bend of the picture.
    Rebar on_another_mandrel = bar;
    on_another_mandrel.standard_bend_diameter = 0.224;
    // The set starts with the position of the first bar, so an insertion succeeds only where a bar
    // shares no picture with it or with the bars before.
    std::set<std::size_t> positions = {first};
    for (const Rebar& other : {bent_otherwise, sized_otherwise, drawn_longer, labelled_otherwise, labelled_longer,
                               hooked, without_code, on_another_mandrel}) {
        const std::size_t position = cache.index(other);
        EXPECT_TRUE(positions.insert(position).second);
        // Asking again must give the same position, otherwise a cache that never shares anything
        // would pass the line above.
        EXPECT_EQ(cache.index(other), position);
    }

    Rebar free_form = bar;
    free_form.shape_code = "99";
    // A bar with this shape code is never shared, not even with itself: two calls give two
    // positions.
    EXPECT_NE(cache.index(free_form), cache.index(free_form));
}

quorvex::model::bin_packing::RectsOutput placed(std::int32_t sheet, const std::string& name, double x) {
    quorvex::model::bin_packing::RectsOutput piece;
    piece.sheet = sheet;
    piece.name = name;
    piece.x = x;
    piece.width = piece.height = 1;
    return piece;
}

TEST(FabricCut, EqualSheetsAreOneLayoutWhereverTheyStand) {
    // Sheets 0 and 2 hold the same pieces at the same places and become one layout with the count
    // 2. Sheet 3 has only the first of these pieces and is a layout of its own. The layouts stand
    // in the order in which their first sheets appear.
    const auto layouts = distinct_layouts({placed(0, "F1", 0), placed(0, "F1", 1), placed(1, "F2", 0),
                                           placed(2, "F1", 0), placed(2, "F1", 1), placed(3, "F1", 0)});
    // The size must be right before the entries are read by index.
    ASSERT_EQ(layouts.size(), 3u);
    EXPECT_EQ(layouts[0].first, 2);
    EXPECT_EQ(layouts[0].second.size(), 2u);
    EXPECT_EQ(layouts[1].first, 1);
    EXPECT_EQ(layouts[1].second.front().name, "F2");
    EXPECT_EQ(layouts[2].first, 1);
    EXPECT_EQ(layouts[2].second.size(), 1u);
    EXPECT_TRUE(distinct_layouts({}).empty());
}

TEST(ColumnNumbers, UnitsOfTheRequestChangedByColumnSettings) {
    settings::TableConfig table;
    // The settings of a column go before the formats of the request: unit 13 and two decimals give
    // "1.50 m" where the request alone would give millimetres. "mark" gets a precision but has no
    // kind of unit.
    table.columns["total_length"].unit = 13;
    table.columns["total_length"].precision = 2;
    table.columns["mark"].precision = 2;
    ColumnNumbers numbers(lengths_in_millimetres(), table);
    EXPECT_EQ(numbers.format("total_length", 1.5), "1.50 m");
    EXPECT_EQ(numbers.format("A", 1.5), "1500 mm");
    EXPECT_EQ(numbers.format("D_rounded", 0.25), "250 mm");
    // Asked a second time, after columns in millimetres, to show that the settings of one column
    // neither leak into others nor get lost.
    EXPECT_EQ(numbers.format("total_length", 1.5), "1.50 m");
    // Without a kind of unit the precision from the settings has no effect, and the number shows
    // six decimals. "weight" shows the same, as the request has no format for masses.
    EXPECT_EQ(numbers.format("mark", 1.5), "1.500000");
    EXPECT_EQ(numbers.format("weight", 1.5), "1.500000");
}

TEST(ColumnNumbers, ShowUnitDropsTheHintForOneNumber) {
    auto formats = lengths_in_millimetres();
    // An empty hint is not the same as no hint: it replaces the symbol by nothing, and the blank
    // before it stays, so 2.0 gives "2000 " with a blank at its end.
    formats.formats[qvx::units::v1::UnitId::GEO_LENGTH].symbol_hint = std::string();
    settings::TableConfig table;
    table.columns["width"].unit = 16;
    table.columns["width"].show_unit = true;
    ColumnNumbers numbers(formats, table);
    EXPECT_EQ(numbers.format("length", 2.0), "2000 ");
    EXPECT_EQ(numbers.format("width", 2.0), "2000 mm");
    // The hint must be back after the column that shows its unit; dropping it from the shared
    // formats for good would give "2000 mm" here.
    EXPECT_EQ(numbers.format("length", 2.0), "2000 ");
}

TEST(ColumnNumbers, ShowsHalvesStoredFromTheExactSizeOfUnitsWithRoundedFactors) {
    // Stored values from mpmath: the decimal times the unit's exact size (π/180 rad, π/200 rad, the ounce of
    // 28.349523125 g, the slug of 14.593902937206364 kg, the pound per foot) in radians, tonnes and tonnes per
    // metre; the texts are the decimal rounded half away from zero.
    const struct {
        const char* key;
        std::int32_t unit;
        std::int32_t precision;
        // The value as the project stores it, in the base unit. 1.5 ounces of 28.349523125 g are
        // 42.5242846875 g, or 4.25242846875e-05 tonnes. It has to read as the half it came from
        // and round up to 2.
        double stored;
        const char* text;
    } cases[] = {
        {"hook_at_start_angle", 5, 0, 0.13089969389957473, "8 \u00b0"},             // 7.5°
        {"hook_at_end_angle", 5, 2, 2.1546962280495996, "123.46 \u00b0"},           // 123.455°
        {"hook_at_end_angle", 5, 1, -1.5699236621688994, "-90.0 \u00b0"},           // -89.95°
        {"hook_at_start_angle", 5, 0, 0.13089794857032272, "7 \u00b0"},             // 7.4999°
        {"hook_at_start_angle", 203, 0, 0.007853981633974483, "1 gon"},             // 0.5 gon
        {"hook_at_end_angle", 203, 2, 1.570717786978557, "100.00 gon"},             // 99.995 gon
        {"weight", 247, 0, 4.25242846875e-05, "2 Oz"},                              // 1.5 Oz
        {"total_weight", 250, 1, 0.03283628160871432, "2.3 slug"},                  // 2.25 slug
        {"bartype_mass_per_length", 251, 2, 0.0009896290224737532, "0.67 lbm/ft"},  // 0.665 lbm/ft
    };
    // Halves go away from zero on both sides, so -89.95° becomes -90.0. The case of 7.4999° guards
    // the other direction: a value just below a half must still round down to 7.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        settings::TableConfig table;
        table.columns[c.key].unit = c.unit;
        table.columns[c.key].precision = c.precision;
        qvx::units::FormatOptionsCollection formats;
        // Each key of the list has a kind of unit; one without would make this dereference
        // undefined. The kind gets an entry with default options, and the unit and precision come
        // from the column's settings.
        formats.formats[*column_unit_kind(c.key)] = qvx::units::FormatOptions{};
        ColumnNumbers numbers(formats, table);
        EXPECT_EQ(numbers.format(c.key, c.stored), c.text);
    }
}

TEST(TableSettings, ReadFromSimpleJsonWhenThere) {
    const auto folder = std::filesystem::temp_directory_path() / "quorvex_schedule_settings";
    std::filesystem::create_directories(folder);
    const auto file = folder / "units.json";
    // A run that was stopped may have left the file behind, and the next line needs it to be
    // missing. A missing file means no settings and is no error.
    std::filesystem::remove(file);
    EXPECT_TRUE(load_table_settings(file).empty());
    // The stream is a temporary, so the file is written and closed at the end of the statement,
    // before it is loaded. Simple JSON writes a map as one flat list of keys and values in turn,
    // so the name of the table is followed by its settings.
    std::ofstream(file) << R"({"tables": ["bending_schedule", {"columns": ["total_length",
        {"precision": 2, "unit": 16, "show_unit": true}]}]})";
    const auto tables = load_table_settings(file);
    const auto& column = tables.at("bending_schedule").columns.at("total_length");
    EXPECT_EQ(column.precision, 2);
    EXPECT_EQ(column.unit, 16);
    EXPECT_TRUE(column.show_unit);
    // Opening the file again empties it first. The text fails at its third character, which is
    // offset 2 counted from 0.
    std::ofstream(file) << "{ no json";
    try {
        load_table_settings(file);
        // Reached only if nothing was thrown; without it the test would pass when broken settings
        // are accepted.
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        EXPECT_THAT(error.what(), testing::MatchesRegex("JSON parser error: .+ at offset 2"));
    }
    std::filesystem::remove_all(folder);
}

// A named pipe in the settings' place held the schedule until another program wrote into it, and a file of gigabytes
// (a damaged one) was read whole, as memory lasted.
TEST(TableSettings, ThatAreNoFileFailNamingIt) {
    const auto folder = std::filesystem::temp_directory_path() / "quorvex_schedule_settings_kinds";
    // A pipe left by an earlier run would make mkfifo fail because the name is taken, so the
    // folder is cleared first.
    std::filesystem::remove_all(folder);
    // Here the folder itself bears the name units.json, so something exists in that place but is
    // no file.
    std::filesystem::create_directories(folder / "folder" / "units.json");
    std::filesystem::create_directories(folder / "pipe");
    ASSERT_EQ(mkfifo((folder / "pipe" / "units.json").c_str(), 0600), 0);
    // The first size is one byte above 16 MiB, 16,777,217 bytes, and the second is 8 GiB, so both
    // the edge of the bound and a size far beyond it are tried.
    for (const auto& [kind, size] : {std::pair{"past_the_bound", (std::uintmax_t(16) << 20) + 1},
                                     std::pair{"gigabytes", std::uintmax_t(8) << 30}}) {
        std::filesystem::create_directories(folder / kind);
        std::ofstream(folder / kind / "units.json") << R"({"tables": []})";
        // The file grows by zero bytes after its valid JSON, without their being written one by
        // one. Its beginning could be parsed, so the refusal cannot come from the first bytes.
        std::filesystem::resize_file(folder / kind / "units.json", size);
    }
    for (const char* kind : {"folder", "pipe", "past_the_bound", "gigabytes"}) {
        SCOPED_TRACE(kind);
        const auto file = folder / kind / "units.json";
        try {
            load_table_settings(file);
            ADD_FAILURE() << "no error";
        } catch (const std::exception& error) {
            // The same message for all four kinds, compared whole, so the path must be in it. The
            // pipe has no writer, so a plain opening of it for reading would wait and never get
            // here.
            EXPECT_EQ(std::string(error.what()), "The table settings " + file.string() + " cannot be read");
        }
    }
    std::filesystem::remove_all(folder);
}

// Settings whose place cannot be looked up (a link that leads round in a loop, a name too long for the system) are
// no missing file: the schedule would be made in the request's units alone, as if there were none.
TEST(TableSettings, ThatCannotBeLookedUpFailNamingIt) {
    const auto folder = std::filesystem::temp_directory_path() / "quorvex_schedule_settings_lookup";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "loop");
    // The target is relative to the folder of the link, so the link points to itself and following
    // it never ends; the system gives up with an error.
    std::filesystem::create_symlink("units.json", folder / "loop" / "units.json");
    // The folder in the second path is never created. A name of 300 characters exceeds the 255
    // that common file systems allow, so the lookup fails with an error instead of reporting that
    // nothing is there.
    for (const auto& file : {folder / "loop" / "units.json", folder / std::string(300, 'n') / "units.json"}) {
        // Only the start of the path goes into the trace, as the second one holds 300 equal
        // letters.
        SCOPED_TRACE(file.string().substr(0, 80));
        try {
            load_table_settings(file);
            ADD_FAILURE() << "no error";
        } catch (const std::exception& error) {
            EXPECT_EQ(std::string(error.what()), "The table settings " + file.string() + " cannot be read");
        }
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace quorvex::model::cad
