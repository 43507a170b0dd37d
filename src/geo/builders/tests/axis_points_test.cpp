#include "qvx/geo/builders/axis_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "qvx/geo/builders/axis_builders.h"
#include "qvx/geo/evaluation/line_coordinate_systems.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/geo/storage/point_item.h"
#include "qvx/q/databases.h"
#include "qvx/q/record_view.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/q/text.h"

namespace qvx::geo {
namespace {

constexpr q::Word owner_bit = 1024;

q::Word name(std::string_view text) {
    return q::packed_text(text, 4).front();
}

float real(const q::Record& record, std::size_t word) {
    return std::bit_cast<float>(q::RecordView(record).word(word));
}

Vec3f reals3(const q::Record& record, std::size_t word) {
    return {real(record, word), real(record, word + 1), real(record, word + 2)};
}

/// A placement record: zero words but those given.
struct Placement {
    float station = 0;
    q::Word row = 0;
    q::Word number = 0;
    q::Word number_in = 0;
    q::Word number_out = 0;

    q::Record record() const {
        q::Record words(47, 0);
        words[0] = 107;
        words[1] = row;
        words[3] = number;
        words[5] = number_in;
        words[6] = number_out;
        words[16] = std::bit_cast<q::Word>(station);
        return words;
    }
};

/// A secondary axis of the axis, offset by `dy` along its local y axis.
q::Record secondary_axis(q::Word letter, q::Word number_offset, float dy) {
    q::Record words(15, 0);
    words[0] = 104;
    words[1] = letter;
    words[3] = number_offset;
    words[5] = std::bit_cast<q::Word>(dy);
    return words;
}

class AxisPoints : public testing::Test {
  protected:
    AxisPoints() { geometry_store().reset(); }
    ~AxisPoints() override { geometry_store().reset(); }

    static q::Database& work() { return q::databases().work(); }
    static std::vector<q::Record> point(int number) { return work().records({30, number}); }
    static std::vector<q::Record> line(int number) { return work().records({31, number}); }

    /// A straight axis from (0, 0, 0) along x of `length`, carrying `records`.
    static void axis(q::Word key, float length, const std::vector<q::Record>& records) {
        straight_axis(key, {length, 0, 0}, {0, 0, 1}, records);
    }
    /// The axis `key` built again, straight from (0, 0, 0) to `end` with `normal`, carrying `records`.
    static void straight_axis(q::Word key, const Vec3f& end, const Vec3f& normal,
                              const std::vector<q::Record>& records) {
        work().erase({3, key});
        std::array<float, axis_input::reals> input{};
        for (int axis = 0; axis < 3; ++axis) {
            input[axis_input::end + axis] = end[axis];
            input[axis_input::normal + axis] = normal[axis];
        }
        ASSERT_EQ(QDB_GEO_GAXB(0, 3, key, axis_build::straight, input, 3), 0);
        for (const q::Record& record : records) {
            work().append({3, key}, record);
        }
    }
    const std::vector<q::Message>& messages() const { return process_.messages(); }

  private:
    q::testkit::FreshProcess process_;
};

TEST_F(AxisPoints, NumbersPointsByStationAndJoinsThemByLines) {
    const q::Word key = name("AX  ");
    axis(key, 10, {Placement{10}.record(), Placement{0}.record(), Placement{5}.record()});
    ASSERT_EQ(QDB_GEO_GAXP(0, 3, 0, 7, 2500), 0);
    EXPECT_TRUE(messages().empty());
    for (const int station : {0, 1, 2}) {
        SCOPED_TRACE(station);
        const std::vector<q::Record> records = point(3100 + 100 * station);
        ASSERT_EQ(records.size(), 1u);
        const q::Record& record = records[0];
        EXPECT_EQ(record.size(), 46u);
        EXPECT_EQ(record[0], 0);
        EXPECT_EQ(record[1], key);
        EXPECT_EQ(record[6], q::blank_word);  // numbered automatically
        EXPECT_EQ(reals3(record, 10), (Vec3f{5.0f * station, 0, 0}));
        EXPECT_EQ(reals3(record, 13), (Vec3f{1, 0, 0}));
        EXPECT_EQ(reals3(record, 19), (Vec3f{0, 0, 1}));
        EXPECT_EQ(record[30], q::blank_word);
    }
    EXPECT_TRUE(line(3300).empty());
    const std::vector<q::Record> second = line(3200);
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[0].size(), 42u);
    EXPECT_EQ((std::vector<q::Word>(second[0].begin(), second[0].begin() + 7)),
              (std::vector<q::Word>{100, key, key, 0, 3200, 3300, q::blank_word | owner_bit}));
    const q::Record& beam = second[1];
    EXPECT_EQ(beam.size(), 26u);
    EXPECT_EQ((std::vector<q::Word>(beam.begin(), beam.begin() + 8)),
              (std::vector<q::Word>{101, 1, 0, 0, 0, q::blank_word, q::blank_word, q::blank_word}));
    EXPECT_EQ(real(beam, 11), 15.0f);
    EXPECT_EQ(reals3(beam, 23), (Vec3f{0, 0, 1}));
    EXPECT_EQ(second[2], (q::Record{-key, 0, std::bit_cast<q::Word>(5.0f), std::bit_cast<q::Word>(10.0f)}));
}

TEST_F(AxisPoints, PlacesPointsOnSecondaryAxes) {
    const q::Word key = name("AX  ");
    Placement everywhere{5, -1};
    Placement given{7, 3, 45};
    axis(key, 10, {secondary_axis(3, 0, 2), secondary_axis(4, 5, -1), everywhere.record(), given.record()});
    ASSERT_EQ(QDB_GEO_GAXP(0, 3, 0, 1, 1), 0);
    // The axis point of the first station is 1100, its secondary points take the offsets 3 and 5.
    for (const auto& [number, position] : {std::pair{1100, Vec3f{5, 0, 0}}, std::pair{1103, Vec3f{5, 2, 0}},
                                           std::pair{1105, Vec3f{5, -1, 0}}, std::pair{45, Vec3f{7, 2, 0}}}) {
        SCOPED_TRACE(number);
        const std::vector<q::Record> records = point(number);
        ASSERT_EQ(records.size(), 1u);
        const Vec3f stored = reals3(records[0], 10);
        EXPECT_NEAR(stored.x, position.x, 1e-6);
        EXPECT_NEAR(stored.y, position.y, 1e-6);
        EXPECT_NEAR(stored.z, position.z, 1e-6);
        EXPECT_EQ(records[0][6] & owner_bit, number == 1100 ? 0 : owner_bit);
    }
    EXPECT_TRUE(point(1200).empty());  // the second station has no axis placement
}

TEST_F(AxisPoints, PlacesTemplatesWhereTheirReferencesAsk) {
    const q::Word key = name("AX  ");
    q::Record pattern = Placement{0, 0, 0}.record();
    pattern[4] = 8;  // group
    const q::Record id = q::packed_text("PATTERN", 16);
    std::copy(id.begin(), id.end(), pattern.begin() + 25);
    q::Record reference(7, 0);
    reference[0] = 110;
    std::copy(id.begin(), id.end(), reference.begin() + 1);
    reference[6] = std::bit_cast<q::Word>(4.0f);
    q::Record unknown = reference;
    unknown[1] = name("XX  ");
    unknown[6] = std::bit_cast<q::Word>(6.0f);
    axis(key, 10, {pattern, reference, unknown, Placement{2}.record()});
    ASSERT_EQ(QDB_GEO_GAXP(0, 3, 0, 1, 0), 0);
    // Stations 2 and 4: the template's own station 0 and the unknown reference's 6 are none.
    EXPECT_EQ(reals3(point(100).at(0), 10), (Vec3f{2, 0, 0}));
    EXPECT_EQ(reals3(point(200).at(0), 10), (Vec3f{4, 0, 0}));
    EXPECT_TRUE(point(300).empty());
}

TEST_F(AxisPoints, PassesOverPlacementsAndReferencesCutShortOfTheirValues) {
    // A placement cut before its station, or a reference to a template cut before its own, was read with the
    // missing words as zeros and made a point at station 0 that nothing asked for; one cut after its station
    // took its rotations as 0. Whole ones, and one holding its values up to its left inclination, are placed.
    const q::Word key = name("AX  ");
    q::Record pattern = Placement{0, 0, 0}.record();
    const q::Record id = q::packed_text("PATTERN", 16);
    std::copy(id.begin(), id.end(), pattern.begin() + 25);
    q::Record reference(7, 0);
    reference[0] = 110;
    std::copy(id.begin(), id.end(), reference.begin() + 1);
    reference[6] = std::bit_cast<q::Word>(7.0f);
    struct Row {
        q::Record record;
        std::size_t words;
        std::vector<float> stations;  ///< of the points made
    };
    const Row rows[] = {
        {Placement{7}.record(), 47, {5, 7, 10}}, {Placement{7}.record(), 25, {5, 7, 10}},
        {Placement{7}.record(), 24, {5, 10}},    {Placement{7}.record(), 16, {5, 10}},
        {Placement{7}.record(), 3, {5, 10}},     {reference, 7, {5, 7, 10}},
        {reference, 6, {5, 10}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.record[0] << " of " << row.words << " words");
        for (int number = 100; number <= 400; number += 100) {
            work().erase({30, number});
        }
        q::Record cut = row.record;
        cut.resize(row.words);
        axis(key, 10, {pattern, Placement{10}.record(), cut, Placement{5}.record()});
        ASSERT_EQ(QDB_GEO_GAXP(0, 3, 0, 1, 0), 0);
        std::vector<float> stations;
        for (int number = 100; number <= 400; number += 100) {
            if (!point(number).empty()) {
                stations.push_back(reals3(point(number).front(), 10).x);
            }
        }
        EXPECT_EQ(stations, row.stations);
    }
}

TEST_F(AxisPoints, FindsSecondaryPointsOfATurnedSectionInItsPlane) {
    const q::Word key = name("AX  ");
    const float azimuth = 0.3f;
    q::Record turned = Placement{5, -1}.record();
    turned[19] = std::bit_cast<q::Word>(azimuth);
    axis(key, 10, {secondary_axis(1, 0, 2), turned});
    ASSERT_EQ(QDB_GEO_GAXP(0, 3, 0, 1, 0), 0);
    const Vec3f local_x = reals3(point(100).at(0), 13);
    EXPECT_NEAR(std::atan2(std::abs(local_x.y), local_x.x), azimuth, 1e-6);
    // The plane through (5, 0, 0) across the turned local x meets the offset axis y = 2 here.
    const Vec3f secondary = reals3(point(101).at(0), 10);
    EXPECT_NEAR(secondary.x, 5 - 2 * std::tan(azimuth) * (local_x.y > 0 ? 1 : -1), 1e-5);
    EXPECT_NEAR(secondary.y, 2, 1e-6);
}

TEST_F(AxisPoints, ReportsStationsOutsideTheAxis) {
    const q::Word key = name("AX  ");
    axis(key, 10, {Placement{10.005f}.record(), Placement{10.02f}.record(), Placement{-0.02f}.record()});
    ASSERT_EQ(QDB_GEO_GAXP(0, 3, 0, 1, 0), 0);
    ASSERT_EQ(messages().size(), 2u);
    for (const q::Message& message : messages()) {
        EXPECT_EQ(message.number, 37);
        EXPECT_EQ(message.routine, "SM_READ_GAXP    ");
        EXPECT_EQ(message.text.substr(0, 8), "    AX  ");
        EXPECT_TRUE(message.integers.empty());
    }
    EXPECT_TRUE(point(100).empty());
    EXPECT_EQ(point(200).size(), 1u);
    EXPECT_TRUE(point(300).empty());
}

TEST_F(AxisPoints, PlacesNothingForAStationThatIsNoNumberAndKeepsTheOthers) {
    // A damaged placement whose station is not a number matches no station. Stored first, it took every other
    // station of the axis with it; stored between others, it muddled their order and lost points.
    const float no_number = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        std::vector<float> stations;
    } cases[] = {
        {"first", {no_number, 0, 5, 10}},
        {"between", {0, no_number, 1, no_number, 2, no_number, 3, no_number, 4, no_number, 5, no_number,
                     6, no_number, 7, no_number, 8, no_number, 9, no_number, 10}},
    };
    const q::Word key = name("AX  ");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<q::Record> records;
        std::vector<float> kept;
        for (const float station : c.stations) {
            records.push_back(Placement{station}.record());
            if (!std::isnan(station)) {
                kept.push_back(station);
            }
        }
        for (int number = 100; number <= 100 * static_cast<int>(c.stations.size()); number += 100) {
            work().erase({30, number});
        }
        axis(key, 10, records);
        ASSERT_EQ(QDB_GEO_GAXP(0, 3, 0, 1, 0), 0);
        EXPECT_TRUE(messages().empty());
        for (std::size_t k = 0; k < kept.size(); ++k) {
            SCOPED_TRACE(kept[k]);
            const std::vector<q::Record> records_there = point(100 * static_cast<int>(k + 1));
            ASSERT_EQ(records_there.size(), 1u);
            EXPECT_EQ(reals3(records_there[0], 10), (Vec3f{kept[k], 0, 0}));
        }
        EXPECT_TRUE(point(100 * static_cast<int>(kept.size() + 1)).empty());
    }
}

TEST_F(AxisPoints, ReportsADamagedSecondaryAxisAndMakesEveryOtherPoint) {
    // A secondary axis whose eccentricity is not a finite number kept the whole axis from being read: no point
    // of the axis or of its sound secondary axes was made, and the call answered 0 without a word.
    const float no_number = std::numeric_limits<float>::quiet_NaN();
    const float infinite = std::numeric_limits<float>::infinity();
    const q::Word key = name("AX  ");
    for (const auto& [what, damaged] : {std::pair{"NaN", no_number}, std::pair{"infinite", -infinite},
                                        std::pair{"largest", std::numeric_limits<float>::max() * 2}}) {
        SCOPED_TRACE(what);
        geometry_store().reset();
        for (const int number : {1100, 1101, 1102, 1103, 1200, 1201, 1202, 1203}) {
            work().erase({30, number});
            work().erase({31, number});
        }
        axis(key, 10,
             {secondary_axis(1, 0, 2), secondary_axis(2, 0, damaged), secondary_axis(3, 0, -1),
              Placement{4, -1}.record(), Placement{8, -1}.record()});
        const std::size_t messages_before = messages().size();
        EXPECT_EQ(QDB_GEO_GAXP(0, 3, 0, 7, 1), 128);
        ASSERT_EQ(messages().size(), messages_before + 1);
        const q::Message& message = messages().back();
        EXPECT_EQ(message.number, 40);
        EXPECT_EQ(message.routine, "SM_READ_GAXP    ");
        EXPECT_EQ(message.text.substr(0, 8), "    AX  ");
        EXPECT_EQ(message.integers, std::vector<int>{2});
        for (const auto& [offset, y] : {std::pair{0, 0.0f}, std::pair{1, 2.0f}, std::pair{3, -1.0f}}) {
            for (const int station : {1, 2}) {
                SCOPED_TRACE(1000 + 100 * station + offset);
                const std::vector<q::Record> records = point(1000 + 100 * station + offset);
                ASSERT_EQ(records.size(), 1u);
                EXPECT_EQ(reals3(records[0], 10), (Vec3f{4.0f * station, y, 0}));
            }
            EXPECT_EQ(line(1100 + offset).size(), 3u);
        }
        EXPECT_TRUE(point(1102).empty());
        EXPECT_TRUE(point(1202).empty());
        EXPECT_TRUE(line(1102).empty());
    }
}

TEST_F(AxisPoints, ReportsAnAxisWhoseLineIsDamagedAndMakesTheOthers) {
    // An axis whose own line could not be evaluated made none of its points and the call answered 0 without a
    // word. Its segment record is damaged by NaN in its start, its end or its normal, or is missing; the axis
    // BX beside it is sound.
    const q::Word damaged = name("AX  ");
    const q::Word sound = name("BX  ");
    constexpr std::size_t segment_record = 1;
    for (const std::optional<std::size_t> word : {std::optional<std::size_t>{2}, std::optional<std::size_t>{3},
                                                  std::optional<std::size_t>{8}, std::optional<std::size_t>{}}) {
        SCOPED_TRACE(word.value_or(0));
        geometry_store().reset();
        for (const int number : {1100, 1200, 2100, 2200}) {
            work().erase({30, number});
            work().erase({31, number});
        }
        axis(damaged, 10, {Placement{4, -1}.record(), Placement{8, -1}.record()});
        axis(sound, 10, {Placement{4, -1}.record(), Placement{8, -1}.record()});
        std::vector<q::Record> records = work().records({3, damaged});
        if (word) {
            records[segment_record][*word] = std::bit_cast<q::Word>(std::numeric_limits<float>::quiet_NaN());
        } else {
            records.erase(records.begin() + segment_record);
        }
        work().replace({3, damaged}, records);
        const std::size_t messages_before = messages().size();
        EXPECT_EQ(QDB_GEO_GAXP(0, 3, 0, 7, 1), 128);
        ASSERT_EQ(messages().size(), messages_before + 1);
        EXPECT_EQ(messages().back().number, 41);
        EXPECT_EQ(messages().back().text.substr(0, 8), "    AX  ");
        for (const int station : {1, 2}) {
            const std::vector<q::Record> made = point(1000 + 100 * station);
            ASSERT_EQ(made.size(), 1u);
            EXPECT_EQ(made[0][1], sound);
            EXPECT_EQ(reals3(made[0], 10), (Vec3f{4.0f * station, 0, 0}));
        }
        EXPECT_TRUE(point(2100).empty());
        // Without placements nothing is lost, and nothing is said.
        work().replace({3, damaged}, std::vector<q::Record>{records[0]});
        EXPECT_EQ(QDB_GEO_GAXP(0, 3, damaged, 7, 1), 0);
    }
}

TEST_F(AxisPoints, ReportsASecondaryAxisFollowingALineThatCannotBeRead) {
    // A secondary axis that follows the axis CX took the main axis's points when CX's records were damaged, as
    // if CX did not exist, and the call answered 0. CX runs from (0, 0, 0) to (8, 6, 0); a CX that does not
    // exist leaves the secondary axis its own eccentricity, which is none.
    const q::Word key = name("AX  ");
    const q::Word followed = name("CX  ");
    enum class Followed { sound, nan_in_segment, no_segment, missing };
    for (const Followed state : {Followed::sound, Followed::nan_in_segment, Followed::no_segment, Followed::missing}) {
        SCOPED_TRACE(static_cast<int>(state));
        geometry_store().reset();
        for (const int number : {1100, 1101, 1102, 1200, 1201, 1202}) {
            work().erase({30, number});
            work().erase({31, number});
        }
        straight_axis(followed, {8, 6, 0}, {0, 0, 1}, {});
        std::vector<q::Record> records = work().records({3, followed});
        if (state == Followed::nan_in_segment) {
            records[1][2] = std::bit_cast<q::Word>(std::numeric_limits<float>::quiet_NaN());
        } else if (state == Followed::no_segment) {
            records.erase(records.begin() + 1);
        } else if (state == Followed::missing) {
            records.clear();
        }
        work().replace({3, followed}, records);
        q::Record following = secondary_axis(2, 0, 0);
        following[2] = followed;
        axis(key, 10, {secondary_axis(1, 0, 2), following, Placement{4, -1}.record(), Placement{8, -1}.record()});
        const std::size_t messages_before = messages().size();
        const bool unreadable = state == Followed::nan_in_segment || state == Followed::no_segment;
        EXPECT_EQ(QDB_GEO_GAXP(0, 3, key, 7, 1), unreadable ? 128 : 0);
        ASSERT_EQ(messages().size(), messages_before + (unreadable ? 2 : 0));
        for (std::size_t m = messages_before; m < messages().size(); ++m) {
            EXPECT_EQ(messages()[m].number, 42);
            EXPECT_EQ(messages()[m].text.substr(0, 8), "    AX  ");
            EXPECT_EQ(messages()[m].integers, std::vector<int>{2});
        }
        for (const int station : {1, 2}) {
            const float s = 4.0f * station;
            EXPECT_EQ(reals3(point(1000 + 100 * station).at(0), 10), (Vec3f{s, 0, 0}));
            EXPECT_EQ(reals3(point(1001 + 100 * station).at(0), 10), (Vec3f{s, 2, 0}));
            const std::vector<q::Record> on_followed = point(1002 + 100 * station);
            if (unreadable) {
                EXPECT_TRUE(on_followed.empty());
            } else {
                ASSERT_EQ(on_followed.size(), 1u);
                const Vec3f expected = state == Followed::sound ? Vec3f{0.8f * s, 0.6f * s, 0} : Vec3f{s, 0, 0};
                const Vec3f made = reals3(on_followed[0], 10);
                for (int k = 0; k < 3; ++k) {
                    EXPECT_NEAR(made[k], expected[k], 1e-5f) << k;
                }
            }
        }
    }
}

TEST_F(AxisPoints, LeavesPointsAndLinesOfOtherOwnersAlone) {
    const q::Word key = name("AX  ");
    const q::Record foreign{0, 77, 0, 0, 0, 0, owner_bit};
    for (const int number : {1200, 1201, 5000}) {
        work().replace({30, number}, std::vector<q::Record>{foreign});
    }
    work().replace({31, 1100}, std::vector<q::Record>{foreign});
    axis(key, 10, {Placement{0}.record(), Placement{5}.record(), Placement{10, 0, 5000}.record()});
    ASSERT_EQ(QDB_GEO_GAXP(0, 3, 0, 7, 1000), 0);
    std::vector<int> numbers;
    std::vector<int> values;
    for (const q::Message& message : messages()) {
        numbers.push_back(message.number);
        values.insert(values.end(), message.integers.begin(), message.integers.end());
    }
    EXPECT_EQ(numbers, (std::vector<int>{38, 38, 39, 39}));
    EXPECT_EQ(values, (std::vector<int>{1200, 5000, 1100, 1100}));
    for (const int number : {1200, 1201, 5000}) {
        EXPECT_EQ(point(number), std::vector<q::Record>{foreign});
    }
    EXPECT_EQ(line(1100), std::vector<q::Record>{foreign});
    // The automatic 1200 goes to the next free number, the given 5000 to the station's automatic one.
    EXPECT_EQ(reals3(point(1202).at(0), 10), (Vec3f{5, 0, 0}));
    EXPECT_EQ(reals3(point(1300).at(0), 10), (Vec3f{10, 0, 0}));
    // The line from the first point is dropped; the start stays there, so the second segment is too.
    EXPECT_TRUE(line(1200).empty());
}

TEST_F(AxisPoints, LeavesThePointsAndLinesOfAnotherAxisAlone) {
    // Two axes numbered automatically from one base both want 1100 to 1300. The second rewrote the first's
    // points with its own positions, still naming the first axis, and replaced its lines, without a word.
    const q::Word first = name("AX1 ");
    const q::Word second = name("AX2 ");
    axis(first, 10, {Placement{0}.record(), Placement{5}.record(), Placement{10}.record()});
    axis(second, 20, {Placement{0}.record(), Placement{10}.record(), Placement{20}.record()});
    ASSERT_EQ(QDB_GEO_GAXP(0, 3, 0, 7, 1000), 0);
    for (const int station : {0, 1, 2}) {
        SCOPED_TRACE(station);
        const std::vector<q::Record> kept = point(1100 + 100 * station);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0][1], first);
        EXPECT_EQ(reals3(kept[0], 10), (Vec3f{5.0F * station, 0, 0}));
    }
    for (const int number : {1100, 1200}) {
        ASSERT_FALSE(line(number).empty());
        EXPECT_EQ(line(number)[0][1], first);
    }
    // The second axis's points go to free numbers, with message 38 for each; its lines are not written.
    std::vector<int> numbers;
    for (const q::Message& message : messages()) {
        numbers.push_back(message.number);
    }
    EXPECT_EQ(numbers, (std::vector<int>{38, 38, 38, 39, 39}));
    for (const int station : {0, 1, 2}) {
        const std::vector<q::Record> moved = point(1101 + 100 * station);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(moved[0][1], second);
        EXPECT_EQ(reals3(moved[0], 10), (Vec3f{10.0F * station, 0, 0}));
    }
}

TEST_F(AxisPoints, MovesARefusedPointPastTheNumbersOfTheOtherRows) {
    const q::Word key = name("AX  ");
    const q::Record foreign{0, 77, 0, 0, 0, 0, owner_bit};
    work().replace({30, 1101}, std::vector<q::Record>{foreign});
    axis(key, 10, {secondary_axis(1, 1, 2), secondary_axis(2, 2, -1), Placement{5, -1}.record()});
    ASSERT_EQ(QDB_GEO_GAXP(0, 3, 0, 1, 1), 0);
    EXPECT_EQ(point(1101), std::vector<q::Record>{foreign});
    // The point of row A may not take 1102, which row B's point of the same station gets.
    EXPECT_EQ(reals3(point(1102).at(0), 10), (Vec3f{5, -1, 0}));
    ASSERT_EQ(point(1103).size(), 1u);
    EXPECT_EQ(reals3(point(1103).at(0), 10), (Vec3f{5, 2, 0}));
}

TEST_F(AxisPoints, ContinuesSegmentNumbersIntoTheBeamRecords) {
    const q::Word key = name("AX  ");
    axis(key, 10, {Placement{0, 0, 0, 0, 4}.record(), Placement{5}.record(), Placement{10, 0, 0, 6, 2}.record()});
    ASSERT_EQ(QDB_GEO_GAXP(0, 3, 0, 3, 0), 0);
    const q::Record into = line(100).at(1);
    const q::Record out_of = line(200).at(1);
    EXPECT_EQ(into[3], 4);
    EXPECT_EQ(into[4], 6);
    EXPECT_EQ(into[6], q::blank_word);
    EXPECT_EQ(into[7], q::blank_word | owner_bit);
    EXPECT_EQ(out_of[3], 4);
    EXPECT_EQ(out_of[4], 6);
    EXPECT_EQ(out_of[6], q::blank_word | owner_bit);
    EXPECT_EQ(out_of[7], q::blank_word);
}

TEST_F(AxisPoints, ContinuesTheMostNegativeSegmentNumberWithoutNegatingIt) {
    // A damaged placement may hold the most negative word as a segment number, which has no positive
    // counterpart: it was negated past the integers while the numbers were continued.
    constexpr q::Word lowest = std::numeric_limits<q::Word>::min();
    struct Case {
        q::Word first_out;
        q::Word last_in;
        std::array<q::Word, 2> into;    // the segment numbers of the line from 0 to 5
        std::array<q::Word, 2> out_of;  // and of the line from 5 to 10
    };
    const Case cases[] = {
        // Arriving at 5 with the most negative number, the middle pair becomes (-6, -|g|), and -|g| is the
        // most negative number itself; the beam records keep it as it stands.
        {lowest, 6, {lowest, 6}, {lowest, 6}},
        // A later placement naming the most negative segment has no pair to continue: the arriving number
        // carries on through 5 as (4, 4).
        {4, lowest, {4, 4}, {4, lowest}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first_out << " " << c.last_in);
        for (const int number : {100, 200, 300}) {
            work().erase({30, number});
            work().erase({31, number});
        }
        geometry_store().reset();
        const q::Word key = name("AX  ");
        axis(key, 10,
             {Placement{0, 0, 0, 0, c.first_out}.record(), Placement{5}.record(),
              Placement{10, 0, 0, c.last_in, 2}.record()});
        ASSERT_EQ(QDB_GEO_GAXP(0, 3, 0, 3, 0), 0);
        const q::Record into = line(100).at(1);
        const q::Record out_of = line(200).at(1);
        EXPECT_EQ((std::array{into[3], into[4]}), c.into);
        EXPECT_EQ((std::array{out_of[3], out_of[4]}), c.out_of);
    }
}

TEST_F(AxisPoints, PointsPlacedAgainAreFetchedWhereTheyNowLie) {
    const q::Word key = name("AX  ");
    const std::vector<q::Record> placements{Placement{0}.record(), Placement{5}.record()};
    axis(key, 10, placements);
    ASSERT_EQ(QDB_GEO_GAXP(0, 3, 0, 7, 2500), 0);
    const std::shared_ptr<Point> kept = QDB_GEO_GET_GPT(0, 30, 3200);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->coordinates, (Vec3f{5, 0, 0}));
    // The same axis turned to run along y.
    straight_axis(key, {0, 10, 0}, {0, 0, 1}, placements);
    ASSERT_EQ(QDB_GEO_GAXP(0, 3, 0, 7, 2500), 0);
    ASSERT_EQ(reals3(point(3200).at(0), 10), (Vec3f{0, 5, 0}));
    const std::shared_ptr<Point> moved = QDB_GEO_GET_GPT(0, 30, 3200);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->coordinates, (Vec3f{0, 5, 0}));
}

TEST_F(AxisPoints, LinesPlacedAgainAreFetchedWhereTheyNowLie) {
    const q::Word key = name("AX  ");
    const std::vector<q::Record> placements{Placement{0}.record(), Placement{8}.record()};
    axis(key, 10, placements);
    ASSERT_EQ(QDB_GEO_GAXP(0, 3, 0, 7, 2500), 0);
    const LineHandle kept = QDB_GEO_GET_GLN(0, 31, 3100);
    ASSERT_TRUE(kept);
    Vec3 end;
    ASSERT_LT(QDB_GEO_EVAL_GLN(kept.get(), Options{}, 8, end), 128);
    EXPECT_NEAR(end.x, 8, 1e-6);
    // The same axis turned to run down z, so the segment's end lies below its start.
    straight_axis(key, {0, 0, -10}, {1, 0, 0}, placements);
    ASSERT_EQ(QDB_GEO_GAXP(0, 3, 0, 7, 2500), 0);
    ASSERT_EQ(reals3(point(3200).at(0), 10), (Vec3f{0, 0, -8}));
    const LineHandle moved = QDB_GEO_GET_GLN(0, 31, 3100);
    ASSERT_TRUE(moved);
    ASSERT_LT(QDB_GEO_EVAL_GLN(moved.get(), Options{}, 8, end), 128);
    EXPECT_NEAR(end.x, 0, 1e-6);
    EXPECT_NEAR(end.z, -8, 1e-6);
}

TEST_F(AxisPoints, RewritesItsOwnLinesInPlace) {
    const q::Word key = name("AX  ");
    axis(key, 10, {Placement{0}.record(), Placement{5}.record()});
    q::Record beam(30, 0);
    beam[0] = 101;
    beam[1] = 9;
    beam[3] = 11;
    beam[4] = 12;
    beam[11] = std::bit_cast<q::Word>(2.5f);
    work().replace({31, 100}, std::vector<q::Record>{q::Record(39, 0), q::Record{102, 1}, beam, q::Record{-5, 0}});
    ASSERT_EQ(QDB_GEO_GAXP(0, 3, 0, 4, 0), 0);
    const std::vector<q::Record> records = line(100);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].size(), 39u);
    EXPECT_EQ(records[0][0], 100);
    EXPECT_EQ(records[1], (q::Record{102, 1}));
    EXPECT_EQ(records[2].size(), 30u);
    EXPECT_EQ((std::vector<q::Word>(records[2].begin(), records[2].begin() + 5)),
              (std::vector<q::Word>{101, 9, 0, 11, 12}));
    EXPECT_EQ(real(records[2], 11), 2.5f);
    EXPECT_EQ(records[3], (q::Record{-key, 0}));
}

TEST_F(AxisPoints, RefusesAnAxisWhosePointNumbersWouldRunPastTheLargest) {
    // The numbers ran over: a base near the largest number wrote points under -2147482900 and on, and so did a
    // secondary row's offset, answered 0.
    const struct {
        const char* axis;
        int base;
        int stations;
        q::Word offset;
    } cases[] = {{"AX1 ", 2147483600, 2, 1}, {"AX2 ", 2147483000, 7, 1}, {"AX3 ", 1000, 2, 2147483000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.axis);
        std::vector<q::Record> records{secondary_axis(1, c.offset, 2)};
        for (int station = 0; station < c.stations; ++station) {
            records.push_back(Placement{float(station), -1}.record());
        }
        axis(name(c.axis), 10, records);
        EXPECT_EQ(QDB_GEO_GAXP(0, 3, name(c.axis), 1, c.base), axis_points::failed);
        const std::optional<q::Key> first_point = work().next_key({30, std::numeric_limits<int>::min()});
        EXPECT_TRUE(!first_point || first_point->high != 30) << "no point is written";
    }
    axis(name("AX4 "), 10, {Placement{0}.record(), Placement{10}.record()});
    ASSERT_EQ(QDB_GEO_GAXP(0, 3, name("AX4 "), 1, 2147483000), 0) << "numbers up to the largest";
    EXPECT_EQ(reals3(point(2147483200).at(0), 10), (Vec3f{10, 0, 0}));
}

TEST_F(AxisPoints, RefusesAFreeNumberBeyondTheLargest) {
    // Every number from the automatic 2147483100 up to the largest holds another owner's point: the search for
    // a free one ran over to the smallest number and wrote the point there, answered 0.
    constexpr int largest = std::numeric_limits<int>::max();
    const q::Record foreign{0, 77, 0, 0, 0, 0, owner_bit};
    for (int number = 2147483100;; ++number) {
        work().replace({30, number}, std::vector<q::Record>{foreign});
        if (number == largest) {
            break;
        }
    }
    axis(name("TOP "), 10, {Placement{0}.record()});
    EXPECT_EQ(QDB_GEO_GAXP(0, 3, name("TOP "), 1, 2147483000), axis_points::failed);
    EXPECT_TRUE(point(std::numeric_limits<int>::min()).empty());
    const std::optional<q::Key> first_point = work().next_key({30, std::numeric_limits<int>::min()});
    ASSERT_TRUE(first_point);
    EXPECT_EQ(first_point->low, 2147483100) << "no point below the foreign ones";
    EXPECT_EQ(point(largest), std::vector<q::Record>{foreign});
}

TEST_F(AxisPoints, AnswersAFailedReadWhileSeekingAFreeNumber) {
    // Each read of the call fails once in turn. Where the read of a number failed while a free one was sought,
    // the point was written there as if that number were free, answered 0; where the axis itself could not be
    // read, it was skipped with 0. A call that meets a failed read answers 128.
    const q::Record foreign{0, 77, 0, 0, 0, 0, owner_bit};
    for (int failing_read = 0; failing_read < 40; ++failing_read) {
        SCOPED_TRACE(failing_read);
        work().erase({30, 1101});
        work().replace({30, 1100}, std::vector<q::Record>{foreign});
        axis(name("AX  "), 10, {Placement{0}.record()});
        std::optional<int> status;
        int failures = 0;
        {
            const q::testkit::InjectedFaults faults(work(), {failing_read, -1, 1, -1});
            status = QDB_GEO_GAXP(0, 3, name("AX  "), 1, 1000);
            failures = faults.failures();
        }
        EXPECT_EQ(status, failures == 0 ? 0 : axis_points::failed);
    }
}

TEST_F(AxisPoints, TakesOnlyTheNamedAxisAndDoesNothingWithoutFlags) {
    axis(name("AA  "), 10, {Placement{1}.record()});
    axis(name("BB  "), 10, {Placement{2}.record()});
    EXPECT_EQ(QDB_GEO_GAXP(0, 3, 0, 0, 0), std::nullopt);
    EXPECT_TRUE(point(100).empty());
    ASSERT_EQ(QDB_GEO_GAXP(0, 3, name("BB  "), 1, 0), 0);
    EXPECT_EQ(reals3(point(100).at(0), 10), (Vec3f{2, 0, 0}));
    EXPECT_EQ(point(100).at(0)[1], name("BB  "));
}

TEST_F(AxisPoints, ReportsAFailedWriteAndKeepsTheStoredPoint) {
    const q::Word key = name("AX  ");
    axis(key, 10, {Placement{0}.record()});
    const q::Record stored{0, key, 0};
    work().replace({30, 100}, std::vector<q::Record>{stored, q::Record{1, 2}});
    {
        // Not even the axes can be listed.
        q::testkit::InjectedFaults faults(work(), {.reads_before_failure = 0});
        EXPECT_EQ(QDB_GEO_GAXP(0, 3, 0, 1, 0), axis_points::failed);
    }
    {
        q::testkit::InjectedFaults faults(work(), {.writes_before_failure = 0});
        EXPECT_EQ(QDB_GEO_GAXP(0, 3, 0, 1, 0), axis_points::failed);
    }
    EXPECT_EQ(point(100), (std::vector<q::Record>{stored, q::Record{1, 2}}));
    ASSERT_EQ(QDB_GEO_GAXP(0, 3, 0, 1, 0), 0);
    EXPECT_EQ(point(100).size(), 2u);
    EXPECT_EQ(point(100)[0].size(), 46u);
}

}  // namespace
}  // namespace qvx::geo
