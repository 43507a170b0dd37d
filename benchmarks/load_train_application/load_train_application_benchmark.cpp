// LM1 applied at 100 start positions along a 1 km axis with 40 support lines and 4 lanes, on the span of the
// start and on all spans, beside writing the same load records through the core library.

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "qvx/bench/side_by_side.h"
#include "qvx/d/train_application.h"
#include "qvx/d/train_builder.h"
#include "qvx/d/train_catalogue.h"
#include "qvx/q/core_calls.h"
#include "qvx/q/databases.h"
#include "qvx/results/record_layouts.h"
#include "qvx/results/testkit/axis_fixture.h"

namespace {

namespace records = qvx::results::records;
using qvx::q::Word;

constexpr int axis = 70;
constexpr int train_case = 5;
constexpr int target_case = 7;
constexpr float axis_length = 1000;
constexpr int support_count = 40;
constexpr int start_count = 100;
constexpr int rounds = 15;
constexpr double round_seconds = 0.02;
int span_pattern = 0;  ///< of the applications timed

/// Ends the run through fail() unless `condition` holds.
void check(bool condition, const char* what) {
    if (!condition) {
        qvx::bench::fail(std::string("LM1 application: ") + what);
    }
}

void store_design_record() {
    records::CSYST_DES design{};
    design.country = 49;
    design.identifier_code = -1;
    qvx::q::Record words(sizeof design / sizeof(Word));
    std::memcpy(words.data(), &design, sizeof design);
    words.resize(19);
    const qvx::q::Record only[] = {words};
    qvx::q::databases().current_database().replace({records::key_high::system, records::design_code_low}, only);
}

void store_lm1() {
    std::array<Word, 3> codes{}, words{};
    std::array<float, 28> parameters{};
    qvx::d::QVX_LTITEM_INFO(21, 1, codes, words, parameters);
    std::vector<records::TrainRecord> entries(64);
    entries[0].type = words[1];
    entries[0].flags = words[2];
    std::copy(parameters.begin(), parameters.end(), entries[0].P);
    int count = 0;
    qvx::d::QDB_LFT_PUT(train_case, entries, count, 63);
    check(count > 0, "no entry of the train built");
}

void store_axis() {
    qvx::results::testkit::AxisFixture fixture(axis);
    fixture.straight({0, 0, 0}, {axis_length, 0, 0});
    for (const float centre : {-4.5f, -1.5f, 1.5f, 4.5f}) {
        fixture.lane({.start_station = 0, .end_station = axis_length, .centre = centre, .left = centre + 1.5f,
                      .right = centre - 1.5f});
    }
    for (int k = 0; k < support_count; ++k) {
        const int flags = k == 0 ? 4 : k == support_count - 1 ? 8 : 1;
        fixture.support({.station = axis_length * static_cast<float>(k) / (support_count - 1), .flags = flags});
    }
    fixture.write();
}

qvx::d::ApplicationRecord application(float start) {
    qvx::d::ApplicationRecord record{};
    record[qvx::d::application_word::train_loadcase] = train_case;
    record[qvx::d::application_word::axis] = axis;
    record[qvx::d::application_word::first_span] = -1;
    record[qvx::d::application_word::last_span] = -1;
    record[qvx::d::application_word::options] = 1;
    record[qvx::d::application_word::span_pattern] = span_pattern;
    record[qvx::d::application_word::start] = std::bit_cast<Word>(start);
    return record;
}

float start_position(int k) {
    return axis_length * (static_cast<float>(k) + 0.5f) / start_count;
}

void apply_everywhere() {
    for (int k = 0; k < start_count; ++k) {
        qvx::q::databases().work().erase({12, target_case});
        qvx::d::ApplicationRecord record = application(start_position(k));
        int count = 0;
        qvx::d::QDB_LFT_APPLY(target_case, record, {}, count);
        check(count > 0, "no load applied at a start position");
    }
}

// The records the applications write, position by position.
std::vector<std::vector<qvx::q::Record>> written_records() {
    std::vector<std::vector<qvx::q::Record>> all;
    for (int k = 0; k < start_count; ++k) {
        qvx::q::databases().work().erase({12, target_case});
        qvx::d::ApplicationRecord record = application(start_position(k));
        int count = 0;
        qvx::d::QDB_LFT_APPLY(target_case, record, {}, count);
        all.push_back(qvx::q::databases().work().records({12, target_case}));
    }
    return all;
}

void write_records(const std::vector<std::vector<qvx::q::Record>>& all) {
    const int database = qvx::q::CORE_QDB_INDEX();
    for (const auto& records_of_start : all) {
        qvx::q::databases().work().erase({12, target_case});
        for (const qvx::q::Record& record : records_of_start) {
            const qvx::q::Status status = qvx::q::CORE_QDB_WRITE_WORDS(database, {12, target_case}, record, 1);
            if (status != qvx::q::Status::ok) {
                qvx::bench::fail("LM1 application: the core library wrote no load record (status " +
                                 std::to_string(static_cast<int>(status)) + ")");
            }
        }
    }
}

/// Ends the run unless the applications after the timing wrote the records of those before it.
void require_same_records(const std::vector<std::vector<qvx::q::Record>>& before,
                          const std::vector<std::vector<qvx::q::Record>>& after) {
    for (int k = 0; k < start_count; ++k) {
        if (after[k] != before[k]) {
            qvx::bench::fail("LM1 application: applied again after the timing, start position " + std::to_string(k) +
                             " wrote other records (" + std::to_string(after[k].size()) + " records, " +
                             std::to_string(before[k].size()) + " before)");
        }
    }
}

}  // namespace

int main() {
    store_design_record();
    store_lm1();
    store_axis();
    bool held = true;
    for (const auto& [pattern, name] : {std::pair{0, "LM1 on the span of each of 100 start positions along a 1 km axis "
                                                     "of 40 supports and 4 lanes"},
                                        std::pair{3, "LM1 on all 39 spans from each of 100 start positions along a "
                                                     "1 km axis of 4 lanes"}}) {
        span_pattern = pattern;
        const auto records = written_records();
        // A call of either side computes in memory for a few milliseconds, the applications about twice as long
        // as the writes. The two take turns call by call and count the processor time each call ran, so that a
        // busy machine, which slows the first rounds of a process and every call it takes a processor from,
        // meets both sides alike.
        const auto comparison = qvx::bench::compare_processor_time(
            name, apply_everywhere, [&] { write_records(records); }, rounds, round_seconds);
        require_same_records(records, written_records());
        held = qvx::bench::report(comparison, {.at_most = 3}) && held;
    }
    return held ? 0 : 1;
}
