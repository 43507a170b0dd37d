/*
 * Collects the pieces of an axis, its lanes and its support lines in memory, and touches the
 * database when `write` is called. Each straight or arc is stored as a ready option word and input
 * array for the geometry builder, so the order of those calls is the order of the pieces along the
 * axis. Lanes and support lines sit in lists of their own and may be given before, between or
 * after the pieces. `write` sends the geometry first, then appends lanes and support lines as
 * plain records under the same key.
 */
#include "qvx/results/testkit/axis_fixture.h"

#include <qvx/geo/builders/axis_builders.h>
#include <qvx/q/core_calls.h>

#include <stdexcept>

namespace qvx::results::testkit {
namespace {

namespace georec = geo::records;
constexpr int largest_axis_number = 1'000'000;

// Fills the slots `at`, `at + 1` and `at + 2`; the index is not checked, so `at` may be 14 at
// most.
void put(std::array<float, 17>& input, int at, const geo::Vec3f& point) {
    for (int c = 0; c < 3; ++c) {
        input[static_cast<std::size_t>(at + c)] = point[c];
    }
}

georec::LaneRecord lane_record(const FixtureLane& lane) {
    georec::LaneRecord record{};
    record.kind = georec::axis_kind::lane;
    record.lane_kind = lane.kind;
    record.start_station = lane.start_station;
    record.end_station = lane.end_station;
    // Both entries of each pair get the same offset, so a fixture lane cannot have offsets that
    // differ between them.
    record.centre[0] = record.centre[1] = lane.centre;
    record.left[0] = record.left[1] = lane.left;
    record.right[0] = record.right[1] = lane.right;
    record.parameter = lane.parameter;
    std::copy(lane.rail.begin(), lane.rail.end(), record.rail);
    return record;
}

q::Record support_record(const FixtureSupport& support) {
    georec::AxisPlacement placement{};
    placement.kind = georec::axis_kind::placement;
    placement.marks = support.flags;
    placement.station = support.station;
    std::copy(support.angles.begin(), support.angles.end(), placement.angles);
    q::Record words = georec::record_of(placement);
    if (support.older) {
        // The older layout lacks the eight words after word 6.
        constexpr std::ptrdiff_t kept = 7, missing = 8;
        // Words 0 to 6 stay and words 7 to 14 go, so the old word 15 becomes word 7. Word 0 holds
        // the kind and is changed to match the shorter layout.
        words.erase(words.begin() + kept, words.begin() + kept + missing);
        words[0] = georec::axis_kind::older_placement;
    }
    return words;
}

}  // namespace

AxisFixture& AxisFixture::straight(const geo::Vec3f& from, const geo::Vec3f& to, float start_station) {
    Geometry g{geo::axis_build::straight, {}};
    put(g.input, geo::axis_input::start, from);
    put(g.input, geo::axis_input::end, to);
    // Start station 0 leaves the stationing to the builder. Any other value, negative ones too, is
    // passed with its end: from (0, 0, 0) to (3, 4, 0) with start 100, the end station is 105.
    if (start_station != 0) {
        g.kind |= geo::axis_build::given_stations;
        g.input[geo::axis_input::start_station] = start_station;
        g.input[geo::axis_input::end_station] = start_station + geo::length(to - from);
    }
    geometry_.push_back(g);
    return *this;
}

AxisFixture& AxisFixture::arc(const geo::Vec3f& centre, const geo::Vec3f& from, const geo::Vec3f& towards) {
    Geometry g{geo::axis_build::arc_about_centre, {}};
    put(g.input, geo::axis_input::centre, centre);
    put(g.input, geo::axis_input::start, from);
    put(g.input, geo::axis_input::end, towards);
    put(g.input, geo::axis_input::normal, {0, 0, 1});
    geometry_.push_back(g);
    return *this;
}

AxisFixture& AxisFixture::lane(const FixtureLane& lane) {
    lanes_.push_back(lane);
    return *this;
}

AxisFixture& AxisFixture::support(const FixtureSupport& support) {
    supports_.push_back(support);
    return *this;
}

void AxisFixture::write() const {
    // The limit is inclusive: axis 1,000,000 still goes under the line key, 1,000,001 under the
    // axis key.
    const int high = axis_ <= largest_axis_number ? georec::line_key_high : georec::axis_key_high;
    bool first = true;
    for (Geometry g : geometry_) {
        // The first piece goes without `no_head`; the later ones carry it, so that they continue
        // the axis already begun under the key.
        const int options = g.kind | (first ? 0 : geo::axis_build::no_head);
        if (geo::QDB_GEO_GAXB(0, high, axis_, options, g.input, 3) != geo::axis_build::done) {
            throw std::runtime_error("axis geometry not written");
        }
        first = false;
    }
    // A single piece has nothing to join, so the check runs from two pieces on.
    if (geometry_.size() > 1 && geo::QDB_GEO_GAXB_CHECK(0, high, axis_, geo::axis_check::close_gaps) != 0) {
        throw std::runtime_error("axis geometry does not join");
    }
    const q::Key key{high, axis_};
    const int database = q::CORE_QDB_INDEX();
    for (const FixtureLane& lane : lanes_) {
        const q::Record words = georec::record_of(lane_record(lane));
        if (q::CORE_QDB_WRITE_WORDS(database, key, words, 1) != q::Status::ok) {
            throw std::runtime_error("lane not written");
        }
    }
    for (const FixtureSupport& support : supports_) {
        if (q::CORE_QDB_WRITE_WORDS(database, key, support_record(support), 1) != q::Status::ok) {
            throw std::runtime_error("support line not written");
        }
    }
    q::CORE_QDB_RELEASE_KEY(database, key);
}

}  // namespace qvx::results::testkit
