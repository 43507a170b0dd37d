#include "qvx/geo/numeric/axis_variables.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "qvx/geo/builders/axis_builders.h"
#include "qvx/geo/numeric/axis_variable_table.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/geo/storage/record_layouts.h"
#include "qvx/q/databases.h"
#include "qvx/q/formula.h"
#include "qvx/q/record_view.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/q/testkit/record_builder.h"
#include "qvx/q/text.h"
#include "qvx/q/variables.h"

extern "C" {
void GAXVAR_SAVE(const int* database, const int* axis, const int* segments, const int* n, int* result);
void GAXVAR_EVAL(const int* database, const int* axis, const float* station, int* count);
}

namespace qvx::geo {
namespace {

using q::testkit::record_of;
using q::testkit::RecordBuilder;
using records::AxisPlacement;
using records::AxisVariable;

template <class Layout>
Layout layout_of(const q::Record& record) {
    return q::testkit::layout_of<Layout>(q::RecordView(record));
}

constexpr int axis = 1000001;
constexpr q::Key key{records::axis_key_high, axis};

AxisVariable segment(std::string_view name, float start, int type, std::array<float, 4> a = {}) {
    AxisVariable record{};
    record.kind = records::axis_kind::variable;
    q::pack_text(name, 16, record.name);
    record.type = type;
    record.start = start;
    std::copy(a.begin(), a.end(), record.coefficients);
    return record;
}

AxisVariable formula_segment(std::string_view name, float start, std::string_view formula) {
    AxisVariable record = segment(name, start, 5);
    q::pack_text(formula, 40, record.value_formula);
    return record;
}

AxisPlacement placement(float station, bool marks, float right = 0, float left = 0, int side_flags = 0) {
    AxisPlacement record{};
    record.kind = records::axis_kind::placement;
    record.station = station;
    record.marks = marks ? 1 : 0;
    record.right_inclination = right;
    record.left_inclination = left;
    record.side_flags = side_flags;
    return record;
}

std::optional<double> variable(std::string_view name, std::size_t element = 0) {
    return q::variables().value(q::variable_name(0, axis, name), element);
}

// A QDB file of its own, open under index 1, holding the axis's placement records.
/// Formulas of a segment's start, value and slope, and the fields they renew.
struct FormulaCase {
    const char* start;
    const char* value;
    const char* slope;
    float renewed_start;
    float renewed_value;
    float renewed_slope;
};

class AxisVariables : public testing::Test {
  protected:
    void SetUp() override {
        path_ = std::filesystem::temp_directory_path() /
                ("axis-variables-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name() + ".qdb");
        std::filesystem::remove(path_);
        const auto opened = q::databases().open(path_, q::Access::read_write);
        ASSERT_TRUE(std::holds_alternative<int>(opened));
        index_ = std::get<int>(opened);
        database().append(key, record_of(placement(0, true)));
    }
    void TearDown() override { std::filesystem::remove(path_); }

    q::Database& database() { return *q::databases().find(index_); }
    /// Renews a variable of two segments, the first (start 1, value 8, slope 9, its start slope given) with the
    /// case's formulas, the second from 20 with value 10; checks the first's renewed fields and answers it.
    AxisVariable renewed_with(const FormulaCase& c) {
        database().erase(key);
        AxisVariable record = segment("BIG", 1, records::variable_type::start_slope_given, {8, 9});
        q::pack_text(c.start, 20, record.start_formula);
        q::pack_text(c.value, 40, record.value_formula);
        q::pack_text(c.slope, 40, record.slope_formula);
        database().append(key, record_of(record));
        database().append(key, record_of(segment("BIG", 20, 0, {10})));
        EXPECT_EQ(GAXVAR_RENEW(index_, axis), 2);
        const auto renewed = variables_stored();
        if (renewed.size() != 2) {
            ADD_FAILURE() << renewed.size() << " records renewed";
            return record;
        }
        EXPECT_EQ(renewed[0].start, c.renewed_start);
        EXPECT_EQ(renewed[0].coefficients[0], c.renewed_value);
        EXPECT_EQ(renewed[0].coefficients[1], c.renewed_slope);
        return renewed[0];
    }

    std::vector<AxisVariable> variables_stored() {
        std::vector<AxisVariable> found;
        for (const q::Record& record : database().records(key)) {
            if (record[0] == records::axis_kind::variable) {
                found.push_back(layout_of<AxisVariable>(record));
            }
        }
        return found;
    }

    q::testkit::FreshProcess process_;
    std::filesystem::path path_;
    int index_ = 0;
};

TEST_F(AxisVariables, SaveRenewAndEvaluateTheSmoothStep) {
    const AxisVariable step[] = {segment("STEP", 0, records::variable_type::start_slope_given),
                                 segment("STEP", 1, records::variable_type::end_slope_given, {1, 0, 0, 0})};
    ASSERT_EQ(GAXVAR_SAVE(index_, axis, step), 0);
    ASSERT_EQ(GAXVAR_RENEW(index_, axis), 2);
    const auto renewed = variables_stored();
    ASSERT_EQ(renewed.size(), 2u);
    EXPECT_FLOAT_EQ(renewed[0].coefficients[1], 0);
    EXPECT_FLOAT_EQ(renewed[0].coefficients[2], 3);
    EXPECT_FLOAT_EQ(renewed[0].coefficients[3], -2);
    EXPECT_EQ(GAXVAR_EVAL(index_, axis, 0.5f), 1);
    EXPECT_NEAR(*variable("STEP"), 0.5, 1e-6);
    EXPECT_EQ(*variable("S_ACT"), 0.5);
}

TEST_F(AxisVariables, SaveRefusesSegmentsHoldingNumbersThatAreNotFinite) {
    // A start or coefficient that is no number, or infinite, was stored and answered as saved: the segment then
    // gave no value at any station. A field its own formula gives in the renewal may hold anything.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    database().append(key, record_of(segment("W", 0, 0, {1})));
    const std::vector<q::Record> before = database().records(key);
    struct Case {
        float start;
        std::array<float, 4> a;
    };
    const Case refused[] = {{nan, {1}},    {infinity, {1}},       {5, {-infinity}},
                            {5, {1, nan}}, {5, {1, 0, infinity}}, {5, {1, 0, 0, -nan}}};
    for (const Case& c : refused) {
        SCOPED_TRACE(::testing::Message()
                     << c.start << " " << c.a[0] << " " << c.a[1] << " " << c.a[2] << " " << c.a[3]);
        const AxisVariable segments[] = {segment("W", 0, 0, {1, 2}), segment("W", c.start, 0, c.a)};
        for (const int target : {index_, q::Databases::work_index}) {
            const std::size_t messages = process_.messages().size();
            EXPECT_EQ(GAXVAR_SAVE(target, axis, segments), axis_variable_saved::not_finite);
            ASSERT_EQ(process_.messages().size(), messages + 1);
            EXPECT_EQ(process_.messages().back().number, q::formula_status::not_finite);
            EXPECT_EQ(process_.messages().back().integers, std::vector<std::int32_t>{2});
        }
        EXPECT_EQ(database().records(key), before);
        EXPECT_TRUE(q::databases().work().records(key).empty());
    }
    const q::Record words = record_of(segment("W", 0, 0, {nan}));
    const int n = 1;
    int result = 0;
    ::GAXVAR_SAVE(&index_, &axis, words.data(), &n, &result);
    EXPECT_EQ(result, axis_variable_saved::not_finite);
    EXPECT_EQ(database().records(key), before);

    AxisVariable given = segment("W", nan, 0, {nan, infinity});
    q::pack_text("5", 20, given.start_formula);
    q::pack_text("2", 40, given.value_formula);
    q::pack_text("3", 40, given.slope_formula);
    ASSERT_EQ(GAXVAR_SAVE(index_, axis, std::span(&given, 1)), 0);
    ASSERT_EQ(GAXVAR_RENEW(index_, axis), 1);
    ASSERT_EQ(variables_stored().size(), 1u);
    EXPECT_EQ(variables_stored()[0].start, 5);
    EXPECT_EQ(variables_stored()[0].coefficients[0], 2);

    // A formula segment's value is its formula's: a2 and a3 take no part, and may hold anything, as may its slope
    // where no bit of its type word prescribes it (kind 8). Its start still places it.
    AxisVariable by_formula = formula_segment("F", 2, "7");
    by_formula.type = 8;
    std::copy_n(std::array<float, 4>{nan, infinity, nan, -infinity}.data(), 4, by_formula.coefficients);
    EXPECT_EQ(GAXVAR_SAVE(index_, axis, std::span(&by_formula, 1)), 0);
    by_formula.start = nan;
    EXPECT_EQ(GAXVAR_SAVE(index_, axis, std::span(&by_formula, 1)), axis_variable_saved::not_finite);
}

TEST_F(AxisVariables, SaveRefusesAFormulaSegmentWhoseSlopeTheSegmentBeforeItIsFittedTo) {
    // The kind of a formula segment shares its bits with the slope flags: kind 5 has bit 0, so the cubic before
    // it ends on its stored slope (a1 = 2 V / d - a1'). A slope that is no number was saved, and the renewal then
    // could not fit that cubic and left it as stored.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const int kind : {5, 6, 7, 8}) {
        SCOPED_TRACE(kind);
        database().erase(key);
        database().append(key, record_of(placement(0, true)));
        AxisVariable next = formula_segment("W", 10, "7");
        next.type = kind;
        next.coefficients[1] = nan;
        const AxisVariable segments[] = {segment("W", 0, 0, {1}), next};
        if (kind != 8) {
            EXPECT_EQ(GAXVAR_SAVE(index_, axis, segments), axis_variable_saved::not_finite);
            EXPECT_TRUE(variables_stored().empty());
            continue;
        }
        // No slope bit: the cubic runs straight to the formula's value, 7 at 10.
        ASSERT_EQ(GAXVAR_SAVE(index_, axis, segments), 0);
        ASSERT_EQ(GAXVAR_RENEW(index_, axis), 2);
        EXPECT_FLOAT_EQ(variables_stored()[0].coefficients[1], 0.6f);
    }
    // A slope formula gives the slope in the renewal: the stored one is not read.
    AxisVariable sloped = formula_segment("W", 10, "7");
    sloped.coefficients[1] = nan;
    q::pack_text("0", 40, sloped.slope_formula);
    const AxisVariable segments[] = {segment("W", 0, 0, {1}), sloped};
    ASSERT_EQ(GAXVAR_SAVE(index_, axis, segments), 0);
    ASSERT_EQ(GAXVAR_RENEW(index_, axis), 2);
    EXPECT_FLOAT_EQ(variables_stored()[0].coefficients[1], 1.2f);
}

TEST_F(AxisVariables, AnAxisKeptBeforeASaveOrRenewalIsFetchedWithTheVariablesStored) {
    // The straight axis was kept with the variables it was read with: none before the save, the raw
    // smooth step before its renewal.
    std::array<float, axis_input::reals> input{};
    input[axis_input::end] = 10;
    input[axis_input::normal + 2] = 1;
    ASSERT_EQ(QDB_GEO_GAXB(index_, key.high, key.low, axis_build::straight, input, 3), axis_build::done);
    const auto kept_variables = [&] {
        const LineHandle line = QDB_GEO_GET_GLN(index_, key.high, key.low);
        EXPECT_TRUE(line);
        return line ? line->var : std::vector<AxisVariableEntry>{};
    };
    EXPECT_TRUE(kept_variables().empty());
    const AxisVariable step[] = {segment("STEP", 0, records::variable_type::start_slope_given),
                                 segment("STEP", 1, records::variable_type::end_slope_given, {1, 0, 0, 0})};
    ASSERT_EQ(GAXVAR_SAVE(index_, axis, step), 0);
    ASSERT_EQ(kept_variables().size(), 2u);
    EXPECT_EQ(kept_variables()[0].coef[2], 0);
    ASSERT_EQ(GAXVAR_RENEW(index_, axis), 2);
    const std::vector<AxisVariableEntry> renewed = kept_variables();
    ASSERT_EQ(renewed.size(), 2u);
    // 3 s^2 - 2 s^3 from 0 to 1.
    EXPECT_FLOAT_EQ(static_cast<float>(renewed[0].coef[2]), 3);
    EXPECT_FLOAT_EQ(static_cast<float>(renewed[0].coef[3]), -2);
}

TEST_F(AxisVariables, TheExportedFormsSaveAndEvaluateRecordsGivenAsWords) {
    const q::Record words = record_of(segment("W", 0, 0, {1.5f, 2}));
    // A negative count is refused and saves nothing; a count of 0 saves nothing and answers 0.
    const std::vector<q::Record> before = database().records(key);
    int result = -9;
    for (const auto& [n, answer] : {std::pair{-5, -1}, std::pair{0, 0}}) {
        SCOPED_TRACE(n);
        ::GAXVAR_SAVE(&index_, &axis, words.data(), &n, &result);
        EXPECT_EQ(result, answer);
        EXPECT_EQ(database().records(key), before);
    }
    const int n = 1;
    ::GAXVAR_SAVE(&index_, &axis, words.data(), &n, &result);
    EXPECT_EQ(result, 0);
    const float station = 2;
    int count = -9;
    ::GAXVAR_EVAL(&index_, &axis, &station, &count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(*variable("W"), 5.5);
}

TEST_F(AxisVariables, SavingReplacesTheVariableWhereItsFirstRecordStood) {
    database().append(key, record_of(segment("A", 0, 0)));
    database().append(key, record_of(segment("B", 0, 0)));
    database().append(key, record_of(placement(10, true)));
    database().append(key, record_of(segment("A", 5, 0)));
    const AxisVariable three[] = {segment("A", 0, 0, {7}), segment("A", 1, 0, {8}), segment("A", 2, 0, {9})};
    ASSERT_EQ(GAXVAR_SAVE(index_, axis, three), 0);
    const auto stored = database().records(key);
    ASSERT_EQ(stored.size(), 6u);
    EXPECT_EQ(stored[0][0], records::axis_kind::placement);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(layout_of<AxisVariable>(stored[1 + i]).coefficients[0], 7 + i);
    }
    EXPECT_EQ(layout_of<AxisVariable>(stored[4]).start, 0);  // B
    EXPECT_EQ(stored[5][0], records::axis_kind::placement);

    const AxisVariable fresh[] = {segment("C", 0, 0)};
    ASSERT_EQ(GAXVAR_SAVE(index_, axis, fresh), 0);
    EXPECT_EQ(database().records(key).back(), record_of(fresh[0])) << "a new variable comes last";
}

TEST_F(AxisVariables, SavingRefusesMixedNamesAndLeavesTheKeyOnFailure) {
    const std::vector<q::Record> before = database().records(key);
    const AxisVariable mixed[] = {segment("A", 0, 0), segment("B", 1, 0)};
    EXPECT_EQ(GAXVAR_SAVE(index_, axis, mixed), 2);
    EXPECT_EQ(database().records(key), before);

    const AxisVariable one[] = {segment("A", 0, 0)};
    {
        q::testkit::InjectedFaults faults(database(), {.reads_before_failure = 0});
        EXPECT_EQ(GAXVAR_SAVE(index_, axis, one), axis_variable_saved::not_readable);
    }
    {
        q::testkit::InjectedFaults faults(database(), {.writes_before_failure = 0});
        EXPECT_EQ(GAXVAR_SAVE(index_, axis, one), axis_variable_saved::not_readable);
    }
    EXPECT_EQ(database().records(key), before);
    EXPECT_EQ(GAXVAR_SAVE(index_, axis + 1, one), axis_variable_saved::not_readable) << "no such axis";
}

TEST_F(AxisVariables, SavingReportsAnOverLongRecordAndKeepsItWhole) {
    q::Record long_record(1500);
    for (std::size_t i = 0; i < long_record.size(); ++i) {
        long_record[i] = static_cast<q::Word>(i + 7);
    }
    database().append(key, long_record);
    const AxisVariable one[] = {segment("A", 0, 0)};
    ASSERT_EQ(GAXVAR_SAVE(index_, axis, one), 0);
    const auto stored = database().records(key);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[1], long_record);
    ASSERT_EQ(process_.messages().size(), 1u);
    EXPECT_EQ(process_.messages()[0].number, -101);
    EXPECT_EQ(process_.messages()[0].integers, std::vector<std::int32_t>{1500});
}

TEST_F(AxisVariables, SavingIntoTheWorkDatabaseAppends) {
    const AxisVariable two[] = {segment("A", 0, 0), segment("A", 1, 0)};
    EXPECT_EQ(GAXVAR_SAVE(0, axis, two), 3);
    EXPECT_EQ(GAXVAR_SAVE(0, axis, two), 3);
    EXPECT_EQ(q::databases().work().records(key).size(), 4u);
}

TEST_F(AxisVariables, ASaveWhoseWorkCopyCannotBeClearedIsAFailureThatSavesNothing) {
    // The copy in the work database was cleared after the save: where that failed, the save was answered
    // as an allocation failure with the records saved.
    const std::vector<q::Record> before = database().records(key);
    const std::vector<q::Record> copy{record_of(segment("A", 0, 0))};
    q::databases().work().replace(key, copy);
    const q::Record words = record_of(segment("A", 0, 0, {1.5f, 2}));
    const int n = 1;
    int result = -9;
    {
        q::testkit::InjectedFaults faults(q::databases().work(), {.writes_before_failure = 0});
        ::GAXVAR_SAVE(&index_, &axis, words.data(), &n, &result);
    }
    EXPECT_EQ(result, axis_variable_saved::not_readable);
    EXPECT_EQ(database().records(key), before);
    EXPECT_EQ(q::databases().work().records(key), copy);
}

TEST_F(AxisVariables, SavingIntoTheWorkDatabaseAppendsAllTheSegmentsOrNone) {
    // The segments were appended one by one: where a write failed on the way, those before it stayed.
    const AxisVariable three[] = {segment("A", 0, 0), segment("A", 1, 0), segment("A", 2, 0)};
    const q::Record first = record_of(three[0]);
    q::databases().work().replace(key, std::vector<q::Record>{first});
    std::vector<q::Record> words;
    for (const AxisVariable& one : three) {
        words.push_back(record_of(one));
    }
    std::vector<q::Word> packed;
    for (const q::Record& record : words) {
        packed.insert(packed.end(), record.begin(), record.end());
    }
    const int work_index = 0;
    const int n = 3;
    for (const int failing_write : {1, 2}) {
        SCOPED_TRACE(failing_write);
        int result = -9;
        {
            q::testkit::InjectedFaults faults(q::databases().work(), {.writes_before_failure = failing_write});
            ::GAXVAR_SAVE(&work_index, &axis, packed.data(), &n, &result);
        }
        EXPECT_EQ(result, axis_variable_saved::not_readable);
        EXPECT_EQ(q::databases().work().records(key), std::vector<q::Record>{first});
    }
}

TEST_F(AxisVariables, RenewalDerivesEachRunsCoefficients) {
    namespace type = records::variable_type;
    database().append(key, record_of(segment("LIN", 0, 0, {1, 9, 9, 9})));
    database().append(key, record_of(segment("LIN", 10, 0, {3, 5, 5, 5})));
    database().append(key, record_of(segment("ONE", 0, 0, {4, 1, 2, 3})));
    database().append(key, record_of(formula_segment("FOR", 0, "2*S_ACT")));
    database().append(key, record_of(segment("FOR", 5, 0, {1})));
    // y = s² through a spline clamped at both ends: its end slopes 0 and 4 reproduce the parabola. The ends
    // are cubic points with a prescribed slope (kinds 2 and 1), the spline point between them makes the run
    // a spline.
    database().append(key, record_of(segment("PAR", 0, type::start_slope_given, {0, 0})));
    database().append(key, record_of(segment("PAR", 1, type::spline_point, {1})));
    database().append(key, record_of(segment("PAR", 2, type::end_slope_given, {4, 4})));
    ASSERT_EQ(GAXVAR_RENEW(index_, axis), 8);
    const auto renewed = variables_stored();
    auto coefficients = [&](std::size_t i) {
        const float* a = renewed[i].coefficients;
        return std::vector<float>(a, a + 4);
    };
    EXPECT_EQ(coefficients(0), (std::vector<float>{1, 0.2f, 0, 0}));
    EXPECT_EQ(coefficients(1), (std::vector<float>{3, 5, 5, 5})) << "the last point keeps its coefficients";
    EXPECT_EQ(coefficients(2), (std::vector<float>{4, 0, 0, 0}));
    EXPECT_EQ(coefficients(3), (std::vector<float>{0, 0, 0, 0}));
    for (std::size_t i : {5u, 6u}) {
        EXPECT_NEAR(renewed[i].coefficients[1], 2 * renewed[i].start, 1e-5);
        EXPECT_NEAR(renewed[i].coefficients[2], 1, 1e-5);
        EXPECT_NEAR(renewed[i].coefficients[3], 0, 1e-5);
    }
    EXPECT_NEAR(renewed[7].coefficients[1], 4, 1e-5) << "a prescribed end slope stays as given";
    GAXVAR_EVAL(index_, axis, 1.5f);
    EXPECT_NEAR(*variable("PAR"), 2.25, 1e-5);
}

TEST_F(AxisVariables, RenewalLeavesRecordsCutWithinTheirValuesOrFormulasAsStored) {
    // A record cut short was renewed with its missing words as zeros and written back whole: a segment cut before
    // its constant pulled the run through 0 at station 5, and a formula "12345" cut after its fourth character was
    // stored as the value 1234.
    const auto cut = [](const AxisVariable& segment, std::size_t words) {
        q::Record record = record_of(segment);
        record.resize(words);
        return record;
    };
    AxisVariable with_formula = segment("ONE", 0, 0, {4});
    q::pack_text("12345", 40, with_formula.value_formula);
    const std::vector<q::Record> cut_records = {cut(segment("LIN", 5, 0, {7}), 7), cut(with_formula, 17),
                                                cut(formula_segment("FOR", 0, "12345"), 20)};
    database().erase(key);
    database().append(key, record_of(segment("LIN", 0, 0, {1, 9, 9, 9})));
    database().append(key, cut_records[0]);
    database().append(key, record_of(segment("LIN", 10, 0, {3, 5, 5, 5})));
    database().append(key, cut_records[1]);
    database().append(key, cut_records[2]);
    ASSERT_EQ(GAXVAR_RENEW(index_, axis), 5) << "every variable record is counted";
    const std::vector<q::Record> stored = database().records(key);
    ASSERT_EQ(stored.size(), 5u);
    const auto lin = layout_of<AxisVariable>(stored[0]);
    EXPECT_EQ(std::vector<float>(lin.coefficients, lin.coefficients + 4), (std::vector<float>{1, 0.2f, 0, 0}));
    EXPECT_EQ(stored[1], cut_records[0]);
    EXPECT_EQ(stored[3], cut_records[1]);
    EXPECT_EQ(stored[4], cut_records[2]);
}

TEST_F(AxisVariables, RenewalEvaluatesTheFormulaFieldsAndSetsSectionStations) {
    AxisVariable record = segment("F", 0, 0);
    q::pack_text("3+1", 20, record.start_formula);
    q::pack_text("2*3", 40, record.value_formula);
    database().append(key, record_of(record));
    database().append(key, record_of(placement(10, true)));
    ASSERT_EQ(GAXVAR_RENEW(index_, axis), 1);
    const auto renewed = variables_stored();
    EXPECT_EQ(renewed[0].start, 4);
    EXPECT_EQ(renewed[0].coefficients[0], 6);
    EXPECT_EQ(variable("S_XI", 2), 10);
    EXPECT_EQ(GAXVAR_RENEW(index_, axis + 5), -3);

    // Without variable records nothing is written, but the section stations are set.
    q::variables().clear();
    const q::Key placements_only{records::axis_key_high, axis + 6};
    database().append(placements_only, record_of(placement(3, true)));
    const auto stamp = database().stamp(placements_only);
    EXPECT_EQ(GAXVAR_RENEW(index_, axis + 6), 0);
    EXPECT_EQ(database().stamp(placements_only), stamp);
    EXPECT_EQ(q::variables().value(q::variable_name(0, axis + 6, "S_XI"), 1), 3);
}

TEST_F(AxisVariables, RenewalLeavesAFieldWhoseFormulaGivesMoreThanItHolds) {
    // The fields hold single-precision numbers: a finite result beyond them is no value for the field, which
    // keeps what it held (start 1, value 8, slope 9), while the other formulas of the record still act.
    for (const FormulaCase& c :
         {FormulaCase{"1E39", "2", "3", 1, 2, 3}, FormulaCase{"4", "-1E300", "5", 4, 8, 5},
          FormulaCase{"6", "7", "3.5E38", 6, 7, 9}, FormulaCase{"1", "3.4028236E38", "3", 1, 8, 3}}) {
        SCOPED_TRACE(std::string(c.start) + " " + c.value + " " + c.slope);
        const std::size_t before = process_.messages().size();
        const AxisVariable renewed = renewed_with(c);
        ASSERT_EQ(process_.messages().size(), before + 1);
        EXPECT_EQ(process_.messages().back().number, q::formula_status::not_finite);
        // The start slope given, the cubic reaches the next value: a2 = (rise - a1 d) / d².
        const float d = 20 - c.renewed_start;
        EXPECT_FLOAT_EQ(renewed.coefficients[2], (10 - c.renewed_value - c.renewed_slope * d) / (d * d));
    }
}

TEST_F(AxisVariables, RenewalStoresAResultThatRoundsToTheLargestFloat) {
    // The largest float prints as 3.4028235E38, and results up to half a step beyond it round to it: the
    // field holds them, and no formula is reported. (The cubic from a start or slope that large to the next
    // point overflows single precision, and that is reported.)
    constexpr float largest = std::numeric_limits<float>::max();
    for (const FormulaCase& c :
         {FormulaCase{"-3.4028235E38", "2", "3", -largest, 2, 3}, FormulaCase{"4", "3.40282356E38", "5", 4, largest, 5},
          FormulaCase{"6", "7", "-3.4028235E38", 6, 7, -largest}}) {
        SCOPED_TRACE(std::string(c.start) + " " + c.value + " " + c.slope);
        const std::size_t before = process_.messages().size();
        const AxisVariable renewed = renewed_with(c);
        for (std::size_t i = before; i < process_.messages().size(); ++i) {
            EXPECT_EQ(process_.messages()[i].text, "the coefficients of the segment are not finite");
        }
        EXPECT_TRUE(std::isfinite(renewed.coefficients[2]) && std::isfinite(renewed.coefficients[3]));
    }
}

TEST_F(AxisVariables, RenewalKeepsTheCoefficientsOfASegmentWhoseFitIsNotFinite) {
    // A value, start or slope of the next point that is no number, or a rise too steep for single precision,
    // was fitted into the segment before it: the renewal answered as done with its slope stored infinite or not
    // a number, and the segment, whose own values were sound, evaluated to nothing at every station.
    namespace type = records::variable_type;
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        AxisVariable first;
        AxisVariable next;
    };
    const Case cases[] = {
        {segment("W", 0, 0, {1, 0.5f}), segment("W", 10, 0, {nan})},
        {segment("W", 0, 0, {1, 0.5f}), segment("W", 10, 0, {infinity})},
        {segment("W", 0, 0, {1, 0.5f}), segment("W", nan, 0, {3})},
        {segment("W", 0, type::start_slope_given, {1, 0.5f}), segment("W", 10, type::end_slope_given, {3, nan})},
        {segment("W", 0, 0, {-3e38f, 0.5f}), segment("W", 1, 0, {3e38f})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.next.start << " " << c.next.coefficients[0] << " "
                                          << c.next.coefficients[1] << " " << c.first.coefficients[0]);
        database().replace(key, std::vector<q::Record>{record_of(c.first), record_of(c.next)});
        const std::size_t before = process_.messages().size();
        EXPECT_EQ(GAXVAR_RENEW(index_, axis), 2);
        const auto renewed = variables_stored();
        ASSERT_EQ(renewed.size(), 2u);
        EXPECT_EQ(std::vector<float>(renewed[0].coefficients, renewed[0].coefficients + 4),
                  std::vector<float>(c.first.coefficients, c.first.coefficients + 4));
        ASSERT_EQ(process_.messages().size(), before + 1);
        EXPECT_EQ(process_.messages().back().number, q::formula_status::not_finite);
    }
    GAXVAR_EVAL(index_, axis, 0.5f);
    EXPECT_EQ(*variable("W"), -3e38f + 0.25f);
}

TEST_F(AxisVariables, RenewalReportsASplineRunItCannotSetUpAndKeepsItsRecords) {
    // A spline run through a point that is no number, past the single-precision range or back along the axis
    // was answered as renewed without a word, its records left as they were.
    constexpr int spline = records::variable_type::spline_point;
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    const std::array<float, 3> starts[] = {{0, 10, 20}, {0, 10, 20}, {0, 1, 2}, {0, 5, 2}};
    const std::array<float, 3> values[] = {{1, nan, 2}, {1, 3, -infinity}, {-3e38f, 3e38f, -3e38f}, {0, 3, 1}};
    for (std::size_t c = 0; c < std::size(starts); ++c) {
        SCOPED_TRACE(c);
        std::vector<q::Record> run;
        for (std::size_t i = 0; i < 3; ++i) {
            run.push_back(record_of(segment("W", starts[c][i], spline, {values[c][i], 0.5f, 0.25f})));
        }
        database().replace(key, run);
        const std::size_t before = process_.messages().size();
        EXPECT_EQ(GAXVAR_RENEW(index_, axis), 3);
        EXPECT_EQ(database().records(key), run);
        ASSERT_GT(process_.messages().size(), before);
        EXPECT_EQ(process_.messages().back().number, q::formula_status::not_finite);
        EXPECT_EQ(process_.messages().back().text, "the spline of the variable cannot be set up");
    }
}

TEST_F(AxisVariables, EvaluationTakesTheSegmentFromTheLargestStartReachedAndFormulas) {
    // Segments were set in record order: W from 10 stored before W from 0 gave 21 at station 20, where the
    // segment from 10 gives 120 and the axis reader, which orders them by start, takes that one.
    const AxisVariable from_0 = segment("W", 0, 0, {1, 1});
    const AxisVariable from_10 = segment("W", 10, 0, {100, 2});
    for (const bool stored_by_start : {true, false}) {
        SCOPED_TRACE(stored_by_start);
        const std::vector<q::Record> records{
            record_of(stored_by_start ? from_0 : from_10), record_of(segment("V", 0, 0, {7})),
            record_of(stored_by_start ? from_10 : from_0), record_of(formula_segment("G", 0, "W+S_ACT"))};
        database().replace(key, records);
        struct Case {
            float station;
            int count;
            double w;
        };
        for (const Case& c : {Case{5, 3, 6}, Case{10, 4, 100}, Case{20, 4, 120}}) {
            SCOPED_TRACE(c.station);
            EXPECT_EQ(GAXVAR_EVAL(index_, axis, c.station), c.count);
            EXPECT_EQ(*variable("W"), c.w);
            EXPECT_EQ(*variable("V"), 7);
            EXPECT_EQ(*variable("G"), c.w + c.station);
        }
    }
    q::variables().clear();
    EXPECT_EQ(GAXVAR_EVAL(index_, axis, -5), 0);
    EXPECT_FALSE(variable("W"));
}

TEST_F(AxisVariables, EvaluationSkipsASegmentWhoseStartIsNoNumber) {
    // A damaged start was taken as reached at every station: W came out 50, the damaged segment's value, where
    // the segment from 0 gives 1 + s.
    database().append(key, record_of(segment("W", 0, 0, {1, 1})));
    database().append(key, record_of(segment("W", std::numeric_limits<float>::quiet_NaN(), 0, {50})));
    for (const float station : {0.0f, 5.0f, 12.0f}) {
        SCOPED_TRACE(station);
        EXPECT_EQ(GAXVAR_EVAL(index_, axis, station), 1);
        EXPECT_EQ(*variable("W"), 1 + station);
    }
    q::variables().clear();
    EXPECT_EQ(GAXVAR_EVAL(index_, axis, std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_FALSE(variable("W"));
}

TEST_F(AxisVariables, EvaluationInterpolatesInclinationsAtStationsBeyondAMillion) {
    // The brackets started from the stations -999999 and 999999, so a placement beyond them never bounded the
    // station: on an axis in millimetres longer than a kilometre INCR held the nearer value where it varies.
    // Right values 0.1 and 0.5 four units apart give 0.1 + 0.1 (s - s0) between them.
    for (const float first : {1.0e6f, -3.0e6f, 999998.0f}) {
        SCOPED_TRACE(first);
        database().erase(key);
        database().append(key, record_of(placement(first, true, 0.1f)));
        database().append(key, record_of(placement(first + 4, true, 0.5f)));
        for (const float offset : {1.0f, 3.0f}) {
            EXPECT_EQ(GAXVAR_EVAL(index_, axis, first + offset), 0);
            EXPECT_FLOAT_EQ(static_cast<float>(*variable("INCR")), std::atan2(-(0.1f + 0.1f * offset), 1.0f)) << offset;
        }
    }
}

TEST_F(AxisVariables, EvaluationPublishesNoInclinationAtAStationThatIsNoNumber) {
    // No placement bounds such a station, and INCR and INCL came out as NaN, or, from the old brackets, as 0.
    database().append(key, record_of(placement(10, true, 0.1f, 0.2f)));
    ASSERT_TRUE(q::databases().use(index_));
    for (const int source : {index_, axis_variable_source::refresh_caches, axis_variable_source::caches}) {
        SCOPED_TRACE(source);
        GAXVAR_EVAL(source, axis, std::numeric_limits<float>::quiet_NaN());
        EXPECT_FALSE(variable("INCR"));
        EXPECT_FALSE(variable("INCL"));
    }
    GAXVAR_EVAL(index_, axis, 5);
    EXPECT_FLOAT_EQ(static_cast<float>(*variable("INCR")), std::atan2(-0.05f, 1.0f));
}

TEST_F(AxisVariables, InclinationsAreInterpolatedBetweenPlacementsOfAnyStation) {
    // Placements at -3e38 and 3e38 are more than the largest float apart: their span came out infinite, so every
    // station between them took the lower placement's inclination. Stations at -3e38, -1e38, 0, 1e38 and 3e38
    // take the shares 0, 1/3, 1/2, 2/3 and 1 of the way from 0.1 to 0.4.
    database().erase(key);
    database().append(key, record_of(placement(-3e38f, false, 0.1f)));
    database().append(key, record_of(placement(3e38f, false, 0.4f)));
    for (const auto& [station, share] :
         {std::pair{-3e38f, 0.0f}, {-1e38f, 1.0f / 3}, {0.0f, 0.5f}, {1e38f, 2.0f / 3}, {3e38f, 1.0f}}) {
        SCOPED_TRACE(station);
        GAXVAR_EVAL(index_, axis, station);
        ASSERT_TRUE(variable("INCR"));
        EXPECT_NEAR(*variable("INCR"), std::atan2(-(0.1 + 0.3 * share), 1.0), 1e-6);
    }
}

TEST_F(AxisVariables, SectionStationsHoldBeyondAMillionMillion) {
    // The lowest station was sought from 1e12 and the previous one began at -1e12: sections wholly above 1e12 had
    // the base 1e12, and below -1e12 the first marked station was taken as too close to the one before, and lost.
    for (const float first : {2.0e12f, -3.0e12f}) {
        SCOPED_TRACE(first);
        const float second = first + 1.0e12f;
        database().erase(key);
        database().append(key, record_of(placement(first, true)));
        database().append(key, record_of(placement(second, true)));
        for (const bool renew : {false, true}) {
            q::variables().set(q::variable_name(0, axis, "S_XI"), std::vector<double>{});
            if (renew) {
                GAXVAR_RENEW(index_, axis);
            } else {
                GAXVAR_EVAL(index_, axis, first);
            }
            for (const auto& [element, section] : {std::pair{0, first}, {1, first}, {2, second}, {3, second}}) {
                EXPECT_EQ(variable("S_XI", element), double{section}) << element << (renew ? " renewed" : "");
            }
        }
    }
}

TEST_F(AxisVariables, EvaluationReportsAndSkipsACubicWithoutAFiniteValue) {
    // A damaged coefficient, or a cubic beyond the largest single-precision number, was published as the value
    // of its variable: W came out infinite or not a number where the segment from 0 gives 1 + s.
    const float infinite = std::numeric_limits<float>::infinity();
    const float no_number = std::numeric_limits<float>::quiet_NaN();
    for (const std::array<float, 4> damaged :
         {std::array<float, 4>{infinite}, std::array<float, 4>{1, no_number}, std::array<float, 4>{1, 0, 0, 1e38f}}) {
        SCOPED_TRACE(damaged[1]);
        database().erase(key);
        database().append(key, record_of(segment("W", 0, 0, {1, 1})));
        database().append(key, record_of(segment("W", 2, 0, damaged)));
        database().append(key, record_of(segment("ONLY", 2, 0, damaged)));
        q::variables().clear();
        const std::size_t earlier = process_.messages().size();
        EXPECT_EQ(GAXVAR_EVAL(index_, axis, 5.0f), 1);
        EXPECT_EQ(*variable("W"), 6);
        EXPECT_FALSE(variable("ONLY"));
        ASSERT_EQ(process_.messages().size(), earlier + 2);
        EXPECT_EQ(process_.messages().back().number, q::formula_status::not_finite);
    }
}

TEST_F(AxisVariables, EvaluationRefusesAnElementIndexBeyondTheLists) {
    // The element index is the type word divided by 32: a damaged type word of 0x7fffffe0 published its variable
    // at element 67,108,863, a list of half a gigabyte for one call; a negative one overwrote the base value.
    struct Case {
        int type;
        std::optional<std::size_t> published;  // the element the value is published at, or none: refused
    };
    const int last = static_cast<int>(q::highest_list_index) * records::variable_type::element_divisor;
    for (const Case& c :
         {Case{0x7fffffe0, {}}, Case{last + 32, {}}, Case{std::numeric_limits<int>::max(), {}}, Case{-32, {}},
          Case{std::numeric_limits<int>::min(), {}}, Case{last + 3, q::highest_list_index}, Case{-31, 0}}) {
        SCOPED_TRACE(c.type);
        database().erase(key);
        database().append(key, record_of(segment("W", 0, 0, {1, 1})));
        database().append(key, record_of(segment("LIST", 0, c.type, {2.5f})));
        database().append(key, record_of(segment("AFTER", 0, 0, {7})));
        q::variables().clear();
        const std::size_t earlier = process_.messages().size();
        EXPECT_EQ(GAXVAR_EVAL(index_, axis, 5.0f), c.published ? 3 : 2);
        EXPECT_EQ(*variable("W"), 6);
        EXPECT_EQ(*variable("AFTER"), 7);
        const std::vector<double>* list = q::variables().find(q::variable_name(0, axis, "LIST"));
        if (!c.published) {
            EXPECT_EQ(list, nullptr);
            ASSERT_EQ(process_.messages().size(), earlier + 1);
            EXPECT_EQ(process_.messages().back().number, q::to_int(q::Status::damaged_record));
            continue;
        }
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->size(), *c.published + 1);
        EXPECT_EQ(list->back(), 2.5);
        EXPECT_EQ(process_.messages().size(), earlier);
    }
}

TEST_F(AxisVariables, EvaluationLeavesOutPlacementsAndInclinationsThatAreNoNumbers) {
    // A placement whose station was not a number or infinite went into the section stations, and an inclination
    // that was not a number came out as INCR: beyond station 10 INCR was not a number where the placement at 10
    // holds -atan(0.1).
    const float infinite = std::numeric_limits<float>::infinity();
    const float no_number = std::numeric_limits<float>::quiet_NaN();
    database().append(key, record_of(placement(10, true, 0.1f)));
    database().append(key, record_of(placement(no_number, true, 0.5f)));
    database().append(key, record_of(placement(infinite, true, 0.7f)));
    database().append(key, record_of(placement(20, true, no_number, 0.3f)));
    for (const float station : {5.0f, 15.0f, 25.0f}) {
        SCOPED_TRACE(station);
        EXPECT_EQ(GAXVAR_EVAL(index_, axis, station), 0);
        const float right = station < 10 ? 0.1f * station / 10 : 0.1f;
        EXPECT_FLOAT_EQ(static_cast<float>(*variable("INCR")), std::atan2(-right, 1.0f));
        // The sections start at 0, 10 and 20, the last one ending there.
        for (const auto& [element, section] : {std::pair{0, 0.0}, {1, 0.0}, {2, 10.0}, {3, 20.0}, {4, 20.0}}) {
            EXPECT_EQ(variable("S_XI", element), section) << element;
        }
        EXPECT_FALSE(variable("S_XI", 5));
    }
}

// Other programs may pad a name with zero bytes, also after blanks: the variable is published under the name itself,
// where formulas find it.
TEST_F(AxisVariables, EvaluationPublishesANamePaddedWithZeroBytesUnderTheNameItself) {
    for (const std::string_view padded : {std::string_view("W\0\0\0", 4), std::string_view("W \0 ", 4)}) {
        SCOPED_TRACE(padded[1] == ' ' ? "zero bytes after a blank" : "zero bytes");
        AxisVariable record = segment("", 0, 0, {7});
        std::fill(std::begin(record.name), std::end(record.name), 0);
        std::memcpy(record.name, padded.data(), padded.size());
        const std::vector<q::Record> records = {record_of(placement(0, true)), record_of(record)};
        database().replace(key, records);
        q::variables().clear();
        EXPECT_EQ(GAXVAR_EVAL(index_, axis, 5), 1);
        EXPECT_EQ(variable("W"), 7.0);
    }
}

// One variable padded in two ways, as other programs may pad it: a save of it replaces both, a renewal fits one run
// through both.
TEST_F(AxisVariables, SavingAndRenewalTakeNamesPaddedInAnyWayAsTheNameItself) {
    const auto padded = [](std::string_view name, float start, std::array<float, 4> a) {
        AxisVariable record = segment("", start, 0, a);
        std::fill(std::begin(record.name), std::end(record.name), 0);
        std::memcpy(record.name, name.data(), name.size());
        return record_of(record);
    };
    database().append(key, padded(std::string_view("W\0\0\0", 4), 0, {1}));
    database().append(key, padded(std::string_view("W \0 ", 4), 10, {3}));
    ASSERT_EQ(GAXVAR_RENEW(index_, axis), 2);
    EXPECT_FLOAT_EQ(variables_stored()[0].coefficients[1], 0.2f) << "(3 - 1) / 10 over one run";

    const AxisVariable blank_padded[] = {segment("W", 0, 0, {5})};
    ASSERT_EQ(GAXVAR_SAVE(index_, axis, blank_padded), 0);
    EXPECT_EQ(variables_stored().size(), 1u) << "both old records replaced";
    EXPECT_EQ(GAXVAR_EVAL(index_, axis, 20), 1);
    EXPECT_EQ(variable("W"), 5.0);
}

TEST_F(AxisVariables, EvaluationInterpolatesInclinationsAndListsSections) {
    database().erase(key);
    database().append(key, record_of(placement(0, true, 0.02f, 0.01f)));
    database().append(key, record_of(placement(10, true, 0.04f, 0, records::placement_side::no_left_value)));
    database().append(key, record_of(placement(20, true, 0, 0, 0x60)));
    database().append(key, record_of(placement(30, false, 0, 0, 0x60)));
    GAXVAR_EVAL(index_, axis, 5);
    EXPECT_NEAR(*variable("INCR"), std::atan2(-0.03, 1), 1e-7);
    EXPECT_NEAR(*variable("INCL"), std::atan2(-0.01, -1), 1e-7) << "one left value is held";
    const std::vector<double> sections = {0, 0, 10, 20, 30};
    EXPECT_EQ(*q::variables().find(q::variable_name(0, axis, "S_XI")), sections);
    GAXVAR_EVAL(index_, axis, 20);
    EXPECT_NEAR(*variable("INCR"), std::atan2(-0.04, 1), 1e-7);
}

TEST_F(AxisVariables, EvaluationPassesOverRecordsCutShortOfTheirValues) {
    // A record cut short was read with its missing words as zeros: a placement cut before its values gave
    // inclinations of 0 at station 4, or a section from station 0, a cubic cut before its constant a value of 0, and a
    // formula "12345" cut after its fourth character the value 1234.
    const auto cut = [](q::Record record, std::size_t words) {
        record.resize(words);
        return record;
    };
    const q::Record older = RecordBuilder(39)
                                .integer(0, records::axis_kind::older_placement)
                                .integer(2, records::placement_side::marks_section)
                                .real(8, 4)
                                .real(15, 0.7f)
                                .real(16, 0.7f)
                                .record();
    const q::Record placed = record_of(placement(4, true, 0.7f, 0.7f));
    const q::Record cubic = record_of(segment("W", 0, 0, {3, 0.5f}));
    const q::Record formula = record_of(formula_segment("W", 0, "12345"));
    struct Row {
        const char* what;
        q::Record record;
    };
    const Row rows[] = {
        {"a placement before its left value", cut(placed, 24)},
        {"a placement before its station", cut(placed, 16)},
        {"a placement after its station", cut(placed, 17)},
        {"an older placement before its left value", cut(older, 16)},
        {"an older placement before its station", cut(older, 8)},
        {"a cubic before its last coefficient", cut(cubic, 10)},
        {"a cubic before its constant", cut(cubic, 7)},
        {"a formula within it", cut(formula, 17)},
        {"a formula before its last word", cut(formula, 25)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        q::variables().clear();
        database().erase(key);
        database().append(key, row.record);
        database().append(key, record_of(placement(1, true, 0.1f, 0.2f)));
        database().append(key, record_of(placement(10, true, 0.1f, 0.2f)));
        EXPECT_EQ(GAXVAR_EVAL(index_, axis, 5), 0);
        EXPECT_FALSE(variable("W"));
        EXPECT_FLOAT_EQ(static_cast<float>(*variable("INCR")), std::atan2(-0.1f, 1.0f));
        EXPECT_FLOAT_EQ(static_cast<float>(*variable("INCL")), std::atan2(-0.2f, -1.0f));
        EXPECT_EQ(*q::variables().find(q::variable_name(0, axis, "S_XI")), (std::vector<double>{1, 1, 10, 10}));
    }
    database().erase(key);
    database().append(key, cubic);
    database().append(key, cut(formula, 26));
    EXPECT_EQ(GAXVAR_EVAL(index_, axis, 5), 2) << "whole records still read";
    EXPECT_EQ(*variable("W"), 12345);
}

TEST_F(AxisVariables, EvaluationReadsOlderLayoutsAndSkipsWhatDoesNotTakePart) {
    database().erase(key);
    // A 6-word inclination record of the oldest files: its left value is not negated and it marks nothing.
    database().append(
        key,
        RecordBuilder(6).integer(0, records::axis_kind::placement).real(3, 0).real(4, 0.02f).real(5, 0.01f).record());
    // An older placement record: station, right and left value lie 8 words lower than in the new layout.
    database().append(key, RecordBuilder(39)
                               .integer(0, records::axis_kind::older_placement)
                               .integer(2, records::placement_side::marks_section)
                               .real(8, 10)
                               .real(15, 0.04f)
                               .real(16, 0.03f)
                               .record());
    // Less than 0.001 past the previous station: no section, but its right value counts.
    database().append(key, record_of(placement(10.0005f, true, 0.06f, 9, records::placement_side::no_left_value)));
    AxisPlacement other_selector = placement(20, true, 0.5f, 0.5f);
    other_selector.selector = 5;
    database().append(key, record_of(other_selector));

    GAXVAR_EVAL(index_, axis, 5);
    EXPECT_NEAR(*variable("INCR"), std::atan2(-0.03, 1), 1e-7);
    EXPECT_NEAR(*variable("INCL"), std::atan2(-0.01, -1), 1e-7);
    EXPECT_EQ(*q::variables().find(q::variable_name(0, axis, "S_XI")), (std::vector<double>{0, 10, 10}));
    GAXVAR_EVAL(index_, axis, 30);
    EXPECT_NEAR(*variable("INCR"), std::atan2(-0.06, 1), 1e-7);
    EXPECT_NEAR(*variable("INCL"), std::atan2(-0.03, -1), 1e-7);

    q::variables().clear();
    database().erase(key);
    database().append(key, record_of(placement(0, true, 0.02f, 0.01f, 0x60)));
    GAXVAR_EVAL(index_, axis, 5);
    EXPECT_FALSE(variable("INCR")) << "no placement gives a right value";
    EXPECT_FALSE(variable("INCL"));
}

TEST_F(AxisVariables, EvaluationReportsFailedFormulasAndGoesOn) {
    database().append(key, record_of(formula_segment("BAD", 0, "1+")));
    database().append(key, record_of(formula_segment("TWO", 0, "1,2")));
    // Starting within 1e-6 above the station, at the distance 0.
    database().append(key, record_of(segment("EARLY", 1.0000005f, 0, {7, 100})));
    EXPECT_EQ(GAXVAR_EVAL(index_, axis, 1), 1);
    EXPECT_EQ(*variable("EARLY"), 7);
    EXPECT_FALSE(variable("BAD"));
    EXPECT_FALSE(variable("TWO"));
    ASSERT_EQ(process_.messages().size(), 2u);
    EXPECT_EQ(process_.messages()[0].number, q::formula_status::syntax_error);
    EXPECT_EQ(process_.messages()[1].number, 1000) << "a formula of more than one value";
}

TEST_F(AxisVariables, TheCachesServeLaterStations) {
    database().append(key, record_of(placement(10, false, 0.04f)));
    database().append(key, record_of(segment("W", 0, 0, {1, 1})));
    ASSERT_TRUE(q::databases().use(index_));
    EXPECT_EQ(GAXVAR_EVAL(axis_variable_source::refresh_caches, axis, 2), 1);
    database().erase(key);
    EXPECT_EQ(GAXVAR_EVAL(axis_variable_source::caches, axis, 5), 1);
    EXPECT_EQ(*variable("W"), 6);
    EXPECT_NEAR(*variable("INCR"), std::atan2(-0.02, 1), 1e-7);
}

TEST_F(AxisVariables, TheInclinationCachesServeOnlyTheAxisTheyWereFilledFor) {
    // The inclinations collected for one axis were published as those of any axis evaluated from the caches
    // next.
    constexpr int other_axis = axis + 1;
    database().append(key, record_of(placement(10, false, 0.04f)));
    database().append({records::axis_key_high, other_axis}, record_of(placement(0, false, 0.5f)));
    database().append({records::axis_key_high, other_axis}, record_of(placement(10, false, 0.6f)));
    ASSERT_TRUE(q::databases().use(index_));
    const auto inclination = [](int owner) { return q::variables().value(q::variable_name(0, owner, "INCR")); };
    GAXVAR_EVAL(axis_variable_source::refresh_caches, axis, 2);
    GAXVAR_EVAL(axis_variable_source::caches, other_axis, 5);
    EXPECT_FALSE(inclination(other_axis)) << *inclination(other_axis);
    GAXVAR_EVAL(axis_variable_source::caches, axis, 5);
    ASSERT_TRUE(inclination(axis));
    EXPECT_NEAR(*inclination(axis), std::atan2(-0.02, 1), 1e-7);

    GAXVAR_EVAL(axis_variable_source::refresh_caches, other_axis, 2);
    q::variables() = {};
    GAXVAR_EVAL(axis_variable_source::caches, axis, 5);
    EXPECT_FALSE(inclination(axis)) << *inclination(axis);
    GAXVAR_EVAL(axis_variable_source::caches, other_axis, 5);
    ASSERT_TRUE(inclination(other_axis));
    EXPECT_NEAR(*inclination(other_axis), std::atan2(-0.55, 1), 1e-7);
}

TEST_F(AxisVariables, EvaluationReportsRecordsThatCannotBeReadAndKeepsTheCaches) {
    // A storage failure ended the scan as the key's end does, without a word: no variable was set, and the
    // refreshing mode cleared the caches it had filled before.
    database().append(key, record_of(segment("W", 0, 0, {1, 1})));
    ASSERT_TRUE(q::databases().use(index_));
    ASSERT_EQ(GAXVAR_EVAL(axis_variable_source::refresh_caches, axis, 2), 1);
    for (const int mode : {index_, axis_variable_source::refresh_caches}) {
        SCOPED_TRACE(mode);
        const std::size_t before = process_.messages().size();
        const q::testkit::InjectedFaults faults(database(), {.reads_before_failure = 0});
        EXPECT_EQ(GAXVAR_EVAL(mode, axis, 3), 0);
        EXPECT_GT(faults.failures(), 0);
        ASSERT_GT(process_.messages().size(), before);
        EXPECT_EQ(process_.messages().back().number, q::to_int(q::Status::storage_failed));
    }
    EXPECT_EQ(GAXVAR_EVAL(axis_variable_source::caches, axis, 5), 1);
    EXPECT_EQ(*variable("W"), 6);
}

TEST_F(AxisVariables, EvaluationKeepsTheInclinationCachesWhereTheRecordsCannotBeReadOnce) {
    // Where only the first read of the records failed, the inclinations were cleared from the caches and the
    // variables read again, answered as whole: later stations served from the caches had no inclination.
    database().append(key, record_of(placement(10, false, 0.04f)));
    database().append(key, record_of(segment("W", 0, 0, {1, 1})));
    ASSERT_TRUE(q::databases().use(index_));
    ASSERT_EQ(GAXVAR_EVAL(axis_variable_source::refresh_caches, axis, 2), 1);
    {
        const q::testkit::InjectedFaults faults(database(), {.reads_before_failure = 0, .read_failures = 1});
        EXPECT_EQ(GAXVAR_EVAL(axis_variable_source::refresh_caches, axis, 3), 0);
        EXPECT_EQ(faults.failures(), 1);
    }
    EXPECT_EQ(GAXVAR_EVAL(axis_variable_source::caches, axis, 5), 1);
    EXPECT_EQ(*variable("W"), 6);
    ASSERT_TRUE(variable("INCR"));
    EXPECT_NEAR(*variable("INCR"), std::atan2(-0.02, 1), 1e-7);
}

TEST_F(AxisVariables, ARefreshWhoseCopiesCannotBeCachedKeepsTheCachesAsTheyWere) {
    // The variable records were copied into the work database one by one: where a write failed on the way,
    // the cache held only some of them, later stations served from it lacked the others, and the call ended
    // with the storage failure in place of an answer.
    std::vector<q::Record> old_records = database().records(key);
    old_records.push_back(record_of(placement(10, false, 0.04f)));
    for (const auto& [name, value] : {std::pair{"P", 1.0f}, {"Q", 2.0f}, {"R", 3.0f}}) {
        old_records.push_back(record_of(segment(name, 0, 0, {value})));
    }
    const std::vector<q::Record> new_records{record_of(segment("P", 0, 0, {10}))};
    ASSERT_TRUE(q::databases().use(index_));
    const int refresh = axis_variable_source::refresh_caches;
    const float station = 2;
    const q::testkit::FaultPlan plans[] = {{-1, 0, -1, 1}, {-1, 0, -1, -1}, {-1, 1, -1, -1}, {-1, 2, -1, 1}};
    for (const q::testkit::FaultPlan& plan : plans) {
        SCOPED_TRACE(::testing::Message() << plan.writes_before_failure << " " << plan.write_failures);
        database().replace(key, old_records);
        ASSERT_EQ(GAXVAR_EVAL(refresh, axis, 1), 3);
        const std::vector<q::Record> cached = q::databases().work().records(key);
        database().replace(key, new_records);
        const std::size_t before = process_.messages().size();
        int count = -1;
        {
            const q::testkit::InjectedFaults faults(q::databases().work(), plan);
            ::GAXVAR_EVAL(&refresh, &axis, &station, &count);
        }
        q::variables() = {};
        if (count == 0) {
            ASSERT_GT(process_.messages().size(), before);
            EXPECT_EQ(process_.messages().back().number, q::to_int(q::Status::storage_failed));
            EXPECT_EQ(q::databases().work().records(key), cached);
            EXPECT_EQ(GAXVAR_EVAL(axis_variable_source::caches, axis, 5), 3);
            EXPECT_EQ(*variable("P"), 1);
            EXPECT_EQ(*variable("R"), 3);
            ASSERT_TRUE(variable("INCR"));
            EXPECT_NEAR(*variable("INCR"), std::atan2(-0.02, 1), 1e-7);
        } else {
            EXPECT_EQ(count, 1);
            EXPECT_EQ(q::databases().work().records(key), new_records);
            EXPECT_EQ(GAXVAR_EVAL(axis_variable_source::caches, axis, 5), 1);
            EXPECT_EQ(*variable("P"), 10);
            EXPECT_FALSE(variable("R"));
        }
    }
}

TEST_F(AxisVariables, IdentifiersLeadToTheirAxis) {
    auto reference = [&](int from, int to) { database().append({records::line_key_high, from}, q::Record{-to}); };
    reference(5, 5);  // a self reference is passed over
    reference(5, 6);
    reference(6, axis);
    reference(7, 8);
    reference(8, 7);
    database().append({records::line_key_high, 9}, q::Record{std::numeric_limits<q::Word>::min()});
    EXPECT_EQ(GAXVAR_EVAL_ID(index_, 1000000), 1000000);
    EXPECT_EQ(GAXVAR_EVAL_ID(index_, 5), axis);
    EXPECT_EQ(GAXVAR_EVAL_ID(index_, 7), -1) << "a loop ends";
    EXPECT_EQ(GAXVAR_EVAL_ID(index_, 9), -1) << "a word that names no identifier";
    EXPECT_EQ(GAXVAR_EVAL_ID(index_, 10), -1) << "no such key";
}

TEST(AxisVariableNames, CompareAllSixteenCharacters) {
    const AxisVariable a = segment("WIDTH_OF_SLAB_01", 0, 0);
    const AxisVariable b = segment("WIDTH_OF_SLAB_02", 0, 0);
    EXPECT_EQ(GAXVAR_TEST(std::span<const q::Word, 4>(a.name), std::span<const q::Word, 4>(a.name)), 0);
    EXPECT_EQ(GAXVAR_TEST(std::span<const q::Word, 4>(a.name), std::span<const q::Word, 4>(b.name)), -1);
}

TEST(AxisVariableTable, UsesTheSegmentStartedLast) {
    q::testkit::FreshProcess process;
    AxisVariableSegment first{0, 0, {1, 0.1, 0, 0}, {}};
    AxisVariableSegment second{0, 10, {2, 0.5, 0, 0}, {}};
    AxisVariableSegment formula{5, 20, {}, "S_ACT*2"};
    const std::vector<AxisVariableSegment> segments = {first, second, formula};
    const std::span<const AxisVariableSegment> table(segments);
    EXPECT_DOUBLE_EQ(QDB_GEOX_EVAL_VAR(&table, 0, 1, 12).value, 3);
    EXPECT_DOUBLE_EQ(QDB_GEOX_EVAL_VAR(&table, 0, 1, -5).value, 1);
    EXPECT_DOUBLE_EQ(QDB_GEOX_EVAL_VAR(&table, 0, 1, 10).value, 2);
    EXPECT_DOUBLE_EQ(QDB_GEOX_EVAL_VAR(&table, 0, 2, 25).value, 50);
    EXPECT_EQ(QDB_GEOX_EVAL_VAR(nullptr, 0, 1, 5).status, 128);
    const std::vector<AxisVariableSegment> broken = {{5, 0, {}, "1+"}};
    const std::span<const AxisVariableSegment> broken_table(broken);
    const AxisVariableValue failed = QDB_GEOX_EVAL_VAR(&broken_table, 0, 0, 1);
    EXPECT_EQ(failed.status, 128);
    EXPECT_EQ(failed.value, 0);
}

TEST(AxisVariableTable, RefusesAStationOrASegmentStartThatIsNoNumber) {
    // A damaged start was taken as reached: at station 5 the value came out 7, the damaged segment's, where the
    // segment from 0 gives 1.5; a station that is not a number got the last segment's value as success.
    q::testkit::FreshProcess process;
    const double no_number = std::numeric_limits<double>::quiet_NaN();
    const double infinite = std::numeric_limits<double>::infinity();
    const std::vector<AxisVariableSegment> sound = {{0, 0, {1, 0.1, 0, 0}, {}}, {0, 10, {2, 0.5, 0, 0}, {}}};
    const std::vector<AxisVariableSegment> damaged = {
        {0, 0, {1, 0.1, 0, 0}, {}}, {0, no_number, {7, 0, 0, 0}, {}}, {0, 10, {2, 0.5, 0, 0}, {}}};
    const std::vector<AxisVariableSegment> overflowing = {{0, 0, {1e308, 1e308, 0, 0}, {}}};
    struct Case {
        const char* what;
        const std::vector<AxisVariableSegment>& segments;
        double station;
    };
    for (const Case& c : {Case{"damaged start", damaged, 5}, Case{"damaged start passed", damaged, 12},
                          Case{"station no number", sound, no_number}, Case{"station infinite", sound, infinite},
                          Case{"value beyond the largest", overflowing, 10}}) {
        SCOPED_TRACE(c.what);
        const std::span<const AxisVariableSegment> table(c.segments);
        const AxisVariableValue value =
            QDB_GEOX_EVAL_VAR(&table, 0, static_cast<int>(c.segments.size()) - 1, c.station);
        EXPECT_EQ(value.status, 128);
        EXPECT_EQ(value.value, 0);
    }
    // The damaged segment lies outside the run asked for.
    const std::span<const AxisVariableSegment> table(damaged);
    EXPECT_DOUBLE_EQ(QDB_GEOX_EVAL_VAR(&table, 0, 0, 5).value, 1.5);
    EXPECT_DOUBLE_EQ(QDB_GEOX_EVAL_VAR(&table, 2, 2, 12).value, 3);
}

}  // namespace
}  // namespace qvx::geo
