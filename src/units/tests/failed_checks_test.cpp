// Failed checks are reported through the assertion service before the library goes on.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <qvx/assert/smart_assert.h>
#include <qvx/units/converter.h>
#include <qvx/units/parser.h>
#include <qvx/units/unit_provider.h>
#include <qvx/units/unitset_format_provider.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qvx::units::v1 {
namespace {

using qvx::smartassert::SmartAssert;
using qvx::smartassert::SmartAssertContext;
using ::testing::ElementsAre;
using ::testing::Pair;

// Collects what the assertion service reports while a library call runs, so that tests can compare
// it with the checks expected to fail. A helper empties this shared list, registers a handler that
// appends to it, runs the action and returns the failed expressions in order. The full reports
// stay here until the next such run, which is why tests look at them right after the helper
// returns.
std::vector<SmartAssertContext> reports;

// Keeps a copy, as the reports are examined only after the check that raised them has finished.
// Being a plain function, it can be named again to unregister it.
void remember(const SmartAssertContext& report) {
    reports.push_back(report);
}

/// The expressions of the checks that failed while `action` ran.
template <class Action>
std::vector<std::wstring> failed_checks(Action action) {
    reports.clear();
    SmartAssert::regHandlerFn(remember);
    action();
    // Reached only when the action returns normally. Actions therefore catch the exceptions they
    // expect themselves; one that escaped would leave the handler registered for later tests.
    SmartAssert::unregHandlerFn(remember);
    std::vector<std::wstring> expressions;
    for (const auto& report : reports)
        expressions.push_back(report.getExpression());
    return expressions;
}

TEST(FailedChecks, AreReportedBeforeTheLibraryGoesOn) {
    const QuorvexUnitProvider units;
    const Converter converter(units);
    UnitsetFormatProvider formats(0);

    EXPECT_THAT(failed_checks([&] {
                    EXPECT_THROW(converter.convert({unit_id(13), 1.0}, unit_id(22)), std::invalid_argument);
                }),
                ElementsAre(L"can_convert(q.unit_id, unit_id)"));
    // Reads the report left by the run just above; the next run clears it.
    EXPECT_THAT(reports.front().getValuePairs(), ElementsAre(Pair(L"q.unit_id", L"13"), Pair(L"unit_id", L"22")));

    EXPECT_THAT(failed_checks([] { EXPECT_THROW(UnitsetFormatProvider{10}, std::out_of_range); }),
                ElementsAre(L"unitset_id >= 0 && unitset_id < detail::kNumUnitsets"));

    // The inch writers do not throw for a unit that is no length: the check is reported and the
    // text comes back empty.
    const FeetAndFractionalInchesParser feet(units, formats, converter);
    EXPECT_THAT(failed_checks([&] {
                    EXPECT_EQ(feet.format({unit_id(22), 1.0}, std::locale::classic()), L"");
                }),
                ElementsAre(L"m_converter->can_convert(q.unit_id, UnitId::FOOT)"));
    // A negative precision is reported too, but the writer then carries on with a usable
    // denominator, so half an inch still gives 1/2''.
    formats.set_precision(unit_id(214), -1);
    const FractionalInchesParser inches(units, formats, converter);
    EXPECT_THAT(failed_checks([&] {
                    EXPECT_EQ(inches.format({unit_id(214), 0.5}, std::locale::classic()), L"1/2''");
                }),
                ElementsAre(L"precision >= 0"));
}

// A report names the library's own source and line, whichever folder the library was built in, so that a filter or
// a reader can place it.
TEST(FailedChecks, NameTheLibrarysOwnSourceAndLine) {
    const QuorvexUnitProvider units;
    const Converter converter(units);
    UnitsetFormatProvider formats(0);
    // These two overrides make the precision checks fail for feet and for inches. The cases with
    // unit 22 fail earlier, at the conversion check, and so give a single report as well.
    formats.set_precision(unit_id(213), -1);
    formats.set_precision(unit_id(214), -1);
    const FeetAndFractionalInchesParser feet(units, formats, converter);
    const FractionalInchesParser inches(units, formats, converter);
    const std::locale& plain = std::locale::classic();
    struct Case {
        const char* name;
        std::function<void()> action;
        std::string file;
        // The line of the check in the library source. Moving a check there means changing the
        // number here.
        int line;
    };
    const Case cases[] = {
        {"conversion", [&] { EXPECT_ANY_THROW(converter.convert({unit_id(13), 1.0}, unit_id(22))); },
         "units/src/definitions/converter", 58},
        {"unit set", [] { EXPECT_ANY_THROW(UnitsetFormatProvider{-1}); }, "units/src/unitset/unitset_format_provider",
         126},
        {"feet of another kind", [&] { feet.format({unit_id(22), 1.0}, plain); },
         "units/src/formatting/feet_and_fractional_inches_parser", 84},
        {"feet precision", [&] { feet.format({unit_id(213), 5.5}, plain); },
         "units/src/formatting/feet_and_fractional_inches_parser", 90},
        {"inches of another kind", [&] { inches.format({unit_id(22), 1.0}, plain); },
         "units/src/formatting/fractional_inches_parser", 76},
        {"inches precision", [&] { inches.format({unit_id(214), 0.5}, plain); },
         "units/src/formatting/fractional_inches_parser", 82},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stops the test unless there is exactly one report, because taking the front of an empty
        // vector below would be undefined.
        ASSERT_EQ(failed_checks(c.action).size(), 1u);
        EXPECT_EQ(reports.front().getFileName(), c.file);
        EXPECT_EQ(reports.front().getFileLine(), c.line);
    }
}

}  // namespace
}  // namespace qvx::units::v1
