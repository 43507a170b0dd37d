// Random and truncated section records, rules pointing anywhere and cyclic references through the load, the
// rule evaluation, the interpolation and the save: nothing may crash, hang or write outside its record.

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <random>

#include "qvx/h/sections/interpolation.h"
#include "qvx/h/sections/reference_loading.h"
#include "qvx/h/sections/rule_evaluation.h"
#include "qvx/h/sections/section_save.h"
#include "qvx/q/section_calls.h"
#include "qvx/q/testkit/fresh_process.h"
#include "section_fixtures.h"

namespace qvx::h::sections {
namespace {

using namespace fixtures;

// The first word of a random record is drawn from this list. A wholly random type would almost
// never match one that the routines know, and their handling would go untested.
constexpr Word record_types[] = {-2,  -1,  0,   4,   6,   7,   9,   10,  11,  12,  13,  18,   19,
                                 80,  81,  90,  91,  97,  99,  100, 101, 102, 103, 104, 110,  190,
                                 191, 200, 201, 202, 203, 210, 211, 212, 220, 301, 350, 1001, 100000};

// Makes damaged records from one seeded generator. The same seed gives the same cases in the same
// build, so a failing case can be run again, as long as the order of the draws stays unchanged.
class DamagedRecords {
  public:
    explicit DamagedRecords(unsigned seed) : random_(seed) {}

    // Mixes six kinds of word in equal shares: small counts, any bit pattern, ordinary
    // coordinates, packed bytes, numbers near 100 or 1100, and reals at or just above zero. Each
    // kind gets past different checks, which random bits alone would seldom do.
    Word word() {
        switch (pick(6)) {
            case 0:
                return static_cast<Word>(pick(8));
            case 1:
                return static_cast<Word>(random_());
            case 2:
                return std::bit_cast<Word>(std::uniform_real_distribution<float>(-200, 200)(random_));
            case 3:
                // Two packed bytes, the upper from 0 to 3, which gives 0 to 1023.
                return static_cast<Word>(pick(4) * 256 + pick(256));
            case 4:
                return static_cast<Word>(100 + pick(8)) * (pick(2) == 0 ? 1 : 11);
            default:
                return std::bit_cast<Word>(static_cast<float>(pick(3)) * 1e-5f);
        }
    }

    q::Record record() {
        // One record in twenty may reach 1,099 words, the others stop at 39. Length 0 can occur,
        // hence the check before the type is set.
        const std::size_t length = pick(20) == 0 ? pick(1100) : pick(40);
        q::Record words(length);
        for (Word& value : words) {
            value = word();
        }
        if (!words.empty()) {
            words[0] = record_types[pick(std::size(record_types))];
        }
        return words;
    }

    std::vector<q::Record> section() {
        std::vector<q::Record> records;
        // Two sections in three start with a proper header and kind, so that the random records
        // behind them are reached; the others start damaged or may be empty.
        if (pick(3) != 0) {
            records.push_back(header());
            records.push_back(kind_record(static_cast<Word>(pick(6))));
        }
        const std::size_t count = pick(30);
        for (std::size_t index = 0; index < count; ++index) {
            records.push_back(record());
        }
        return records;
    }

    // The bound must be at least 1: with 0 the subtraction wraps round to the largest size and the
    // result could index anything.
    std::size_t pick(std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_); }
    float real(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }

  private:
    std::mt19937 random_;
};

// The cases are drawn from this many seeds, each a test of its own, so that the runner can run them side by side.
constexpr unsigned seed_count = 4;
constexpr unsigned first_seed = 36;

// The cases of one seed; QVX_DAMAGED_SECTION_CASES sets those of all seeds together.
long case_count() {
    const char* configured = std::getenv("QVX_DAMAGED_SECTION_CASES");
    // Without the variable each of the four seeds runs 250,000 cases. Text that is no number reads
    // as 0 and runs none.
    return (configured ? std::atol(configured) : 1000000) / seed_count;
}

class DamagedSections : public ::testing::TestWithParam<unsigned> {};

TEST_P(DamagedSections, PassThroughEveryRoutineUnharmed) {
    q::testkit::FreshProcess process;
    // Swallows the messages, which damaged sections would otherwise produce in great numbers.
    q::set_message_sink([](const q::Message&) {});
    auto state = std::make_unique<ReferenceState>();
    SaveRecords save;
    DamagedRecords damaged(GetParam());
    // Four trials make one round: load, evaluate, interpolate, save. The state is kept throughout,
    // so each step works on whatever the damaged one before it left.
    for (long trial = 0; trial < case_count(); ++trial) {
        const int step = static_cast<int>(trial % 4);
        if (step == 0) {
            store_section(0, 1, damaged.section());
            store_section(0, 2, damaged.section());
            int status = 0;
            OND_REF_LOAD(*state, 0, 1, status);
            ASSERT_LE(state->entry_count, reference_table_size);
            for (int index = 1; index <= state->entry_count; ++index) {
                ReferenceEntry& entry = state->entry(index);
                // Overwrites about a third of the loaded entries with references from -4 to 4. So
                // low a range makes entries often point at themselves, at each other or before the
                // table, which gives the cycles and bad indexes.
                if (damaged.pick(3) == 0) {
                    entry.rule_code = static_cast<Word>(damaged.pick(1024));
                    for (std::size_t slot = 0; slot < 3; ++slot) {
                        entry.reference_numbers[slot] = static_cast<Word>(damaged.pick(9)) - 4;
                        entry.resolved[slot] = static_cast<Word>(damaged.pick(9)) - 4;
                    }
                }
            }
        } else if (step == 1) {
            const int options = static_cast<int>(damaged.pick(64));
            const float angle = damaged.real(-1.5f, 1.5f);
            OND_REF_INTR(*state, 0, damaged.real(-2, 2), damaged.pick(2) == 0 ? &angle : nullptr, &options);
            EXPECT_EQ(q::message_bracket_depth(), 0);
        } else if (step == 2) {
            int result = 0;
            OND_REF_INTE(*state, 0, 3, damaged.pick(2) == 0 ? 2 : -2, damaged.real(0, 1), result);
        } else {
            const int options = static_cast<int>(damaged.pick(64)) | (damaged.pick(4) == 0 ? 32768 : 0);
            // Two times in three the segment length is 0, and the tolerance is negative about half
            // the time, so the fillets also meet sizes that make no sense.
            save.geometry.values[geom_word::maximum_segment] = damaged.pick(3) == 0 ? damaged.real(0.01f, 5) : 0;
            save.geometry.values[geom_word::chord_tolerance] = damaged.real(-0.1f, 0.1f);
            OND_SAVE_TEMPLATE(*state, options, 0, 4, 0, damaged.pick(2) == 0 ? 1 : 2, save.info, save.geometry);
            // However many groups and materials the random records name, the counts in the summary
            // must stay within its tables.
            ASSERT_LE(save.info.words[info_word::group_count], 31);
            ASSERT_LE(save.info.words[info_word::material_count], 31);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seed, DamagedSections, ::testing::Range(first_seed, first_seed + seed_count),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace qvx::h::sections
