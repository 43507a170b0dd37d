// The set-up of an application: the train head and its factors, the axis with its lanes and support lines,
// the lane geometry, the loaded strips, the support list, the loaded spans and the train's items.

#include <qvx/d/structure/system_table.h>
#include <qvx/geo/evaluation/axis_frames.h>
#include <qvx/geo/evaluation/line_evaluation.h>
#include <qvx/geo/storage/geometry_store.h>
#include <qvx/geo/storage/line_reading.h>
#include <qvx/q/core_calls.h>
#include <qvx/q/database.h>
#include <qvx/q/messages.h>
#include <qvx/q/status.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "application.h"
#include "axis_reading.h"
#include "qvx/d/design_code.h"
#include "qvx/d/train_catalogue.h"
#include "qvx/d/train_formulas.h"
#include "train_reading.h"

namespace qvx::d::apply {
namespace {

namespace word = application_word;

// Four blank characters in one word. named_axis takes an axis word above this value as a name.
constexpr q::Word four_blanks = 0x20202020;
constexpr int largest_axis_number = 1'000'000;
constexpr int no_lane_message = 10720;
constexpr int no_memory_message = 10901;
// Positions this close count as one support, and a start this close to a support belongs to the
// spans on both sides of it.
constexpr float same_point = 0.001f;
// Size of the first item buffer; read_items enlarges it when a train does not fit.
constexpr std::size_t first_entries = 256;
constexpr int station_mode = 2;  ///< stations are not clamped to the axis

void report(int number, std::string text, std::vector<std::int32_t> integers = {}) {
    q::Message message = q::make_message(number, "QDB_LFT_APPLY", text);
    message.integers = std::move(integers);
    q::report_message(message);
}

// Stands in both for a missing axis and for an axis without a usable lane. Arc lengths equal
// stations here, and the edges stay at zero.
Lane default_lane() {
    Lane lane;
    lane.start_station = lane.start = -9999;
    lane.end_station = lane.end = 9999;
    lane.length = lane.end - lane.start;
    lane.step = 25;
    return lane;
}

// What one pass over the axis records found.
struct AxisScan {
    // These point into the AxisReading scanned, so they hold only while read_axis keeps that
    // reading.
    std::vector<const ReadLane*> lanes;  ///< of the kind selected
    // The starting bounds are reversed so that the first lane replaces them. A group without lanes
    // keeps them.
    float kind0_left = -1e30f, kind0_right = 1e30f;
    float other_left = -1e30f, other_right = 1e30f;
    int largest_kind = 0;
    bool other_kinds = false;
};

// Left is the larger coordinate. The bounds keep the outermost edge on both sides: left edges of
// 3.5 and 4 give 4, right edges of -3 and -4 give -4. Kind 0 is kept apart because read_axis
// chooses between the two groups.
void add_lane(const ReadLane& read, int selected, AxisScan& scan) {
    const int kind = read.kind;
    const Lane& lane = read.lane;
    const float left = std::max(lane.left[0], lane.left[1]);
    const float right = std::min(lane.right[0], lane.right[1]);
    if (kind == 0) {
        scan.kind0_left = std::max(scan.kind0_left, left);
        scan.kind0_right = std::min(scan.kind0_right, right);
    } else {
        scan.other_kinds = true;
        scan.other_left = std::max(scan.other_left, left);
        scan.other_right = std::min(scan.other_right, right);
        scan.largest_kind = std::max(scan.largest_kind, kind);
    }
    if (kind == selected) {
        scan.lanes.push_back(&read);
    }
}

AxisScan scan_axis(Application& a, const AxisReading& reading, int selected) {
    AxisScan scan;
    // Set afresh in each scan; measured raises it afterwards, lane by lane.
    a.max_curvature = reading.element_curvature;
    for (const ReadLane& lane : reading.lanes) {
        add_lane(lane, selected, scan);
    }
    return scan;
}

// The lane kind to try when none of `selected` was found; none when the search ends.
std::optional<int> fallback_kind(int selected, int largest) {
    if (largest >= 10) {
        return std::nullopt;
    }
    // Kinds 10 to 18 fall back to 1 to 9, so 12 becomes 3.
    if (selected >= 10 && selected <= 18) {
        return selected - 9;
    }
    // Counts down from the largest kind present: with a largest kind of 3, 20 becomes 3 and 21
    // becomes 2. As the largest is below 10 here, the answer is too, and a second fallback finds
    // nothing, which ends the loop in read_axis.
    if (selected >= 20 && selected < largest + 20) {
        return largest - selected + 20;
    }
    return std::nullopt;
}

// Gives six characters in both cases: a name of four with two blanks, or the number set to the
// right.
std::string axis_designation(const Application& a) {
    const int axis = a.integer(word::axis);
    if (a.named_axis() || axis > largest_axis_number) {
        return word_chars(axis).substr(0, 4) + "  ";
    }
    char text[16];
    std::snprintf(text, sizeof text, "%6d", axis);
    return text;
}

// The lane with its arc lengths and sampling step.
Lane measured(Application& a, const ReadLane& read) {
    Lane lane = read.lane;
    lane.start = read.start.length;
    lane.end = read.end.length;
    lane.length = lane.end - lane.start;
    // Leaves before the divisions by the length, and without adding to the curvature.
    if (lane.length <= 0) {
        return lane;
    }
    const Vec3f chord_middle = 0.5f * (read.start.point + read.end.point);
    // The rise of the lane's middle above its chord, a measure of how far the lane bends.
    const float h = geo::length(read.middle.point - chord_middle);
    // Intermediate points grow with the bend, up to 31: a length of 100 with a rise of 4 gives 3
    // points and a step of 25. A straight lane gets none, and its step is the whole length until
    // the cap below.
    const int n = std::min(31, static_cast<int>(std::lround(75 * h / lane.length)));
    a.max_curvature = std::max({a.max_curvature, std::abs(read.start.curvature), std::abs(read.end.curvature),
                                std::abs(read.middle.curvature)});
    lane.step = lane.length / static_cast<float>(n + 1);
    // Limits the step to a twentieth of the smallest radius met so far, earlier lanes included: a
    // radius of 200 gives 10. Without curvature there is nothing to divide by.
    if (a.max_curvature > 0) {
        lane.step = std::min(lane.step, 0.05f / a.max_curvature);
    }
    // Caps the step at 25, or at the rise where that is larger.
    lane.step = std::min(lane.step, std::max(25.0f, h));
    return lane;
}

void set_strips(Application& a, const AxisReading& reading) {
    const int selected = std::max(0, a.integer(word::lane_kind));
    // With kind 0 chosen beside other kinds, the strip starts as a line on the centre, and the
    // second part of this method widens it to the edges of the other lanes. For train kind 4 it
    // stays a line.
    const bool along_centre = a.train_kind == 4 || (selected == 0 && a.other_kinds);
    float low = 1e30f, high = -1e30f;
    for (const Lane& lane : a.lanes) {
        low = std::min(low, lane.start_station);
        high = std::max(high, lane.end_station);
    }
    // Relative to the stations covered: lanes from 0 to 200 give 0.02.
    const float tolerance = 0.0001f * (high - low);
    const float eccentricity = a.named_axis() && a.integer(word::lane_kind) == 0 ? a.real(word::eccentricity) : 0.0f;
    for (Lane& lane : a.lanes) {
        for (std::size_t end = 0; end < 2; ++end) {
            if (along_centre) {
                lane.strip_left[end] = lane.strip_right[end] = lane.centre[end];
            } else {
                const float centre = lane.centre[end] + eccentricity;
                // The train's width is laid about the centre and cut at the lane's edges: centre
                // 0, width 3 and edges 1.2 and -2 give a strip from 1.2 to -1.5.
                lane.strip_left[end] = std::min(centre + a.width / 2, lane.left[end]);
                lane.strip_right[end] = std::max(centre - a.width / 2, lane.right[end]);
            }
        }
    }
    if (a.train_kind == 4 || !(selected == 0 && a.other_kinds)) {
        return;
    }
    for (const ReadLane& read : reading.lanes) {
        if (read.kind == 0) {
            continue;
        }
        const Lane& other = read.lane;
        for (Lane& lane : a.lanes) {
            const std::array<float, 2> stations{lane.start_station, lane.end_station};
            for (std::size_t end = 0; end < 2; ++end) {
                const float s = stations[end];
                // An end is widened only by lanes that reach its station. The tolerance lets lanes
                // that meet at a station count there despite rounding.
                if (s < other.start_station - tolerance || s > other.end_station + tolerance) {
                    continue;
                }
                const float span = other.end_station - other.start_station;
                // The other lane's edges are interpolated at this station: from 3 at station 0 to
                // 5 at station 100, station 50 gives 4. A lane of no extent uses its start values.
                const float v = span != 0 ? (s - other.start_station) / span : 0.0f;
                lane.strip_left[end] = std::max(lane.strip_left[end], lerp(other.left, v));
                lane.strip_right[end] = std::min(lane.strip_right[end], lerp(other.right, v));
            }
        }
    }
}

// Keeps the first of several positions that lie within same_point, so ranges that share an end
// produce one support and no span of almost zero length.
void add_point(std::vector<SupportPoint>& points, float position) {
    const bool present = std::any_of(points.begin(), points.end(), [&](const SupportPoint& p) {
        return std::abs(p.position - position) <= same_point;
    });
    if (!present) {
        points.push_back({position, 0});
    }
}

void make_support_list(Application& a, const AxisReading& reading) {
    a.supports.clear();
    // Given ranges take precedence over the lanes and over the axis' own supports. Ranges 0 to 10
    // and 10 to 25 give the supports 0, 10 and 25, that is two spans.
    if (a.has_ranges()) {
        for (const LoadRange& range : a.ranges) {
            add_point(a.supports, range.from);
            add_point(a.supports, range.to);
        }
        // Spans are pairs of neighbouring supports, so the list must be in order whatever the
        // order of the ranges.
        sort_by_position(a.supports);
        // A speed of -99990 or less leaves the one read_head took from the train.
        if (a.ranges.front().speed > -99990) {
            a.speed = a.ranges.front().speed;
        }
    } else if (reading.supports.empty() || (a.integer(word::span_pattern) & 4) != 0) {
        // Every lane becomes a span: its start is a support, and the end of the last lane closes
        // the list.
        for (const Lane& lane : a.lanes) {
            a.supports.push_back({lane.start, 0});
        }
        a.supports.push_back({a.lanes.back().end, 0});
    } else {
        a.supports = reading.supports;
    }
    // One flag per span, one fewer than the supports. Must follow the filling of the list, because
    // flag_ranges and flag_pattern index by span.
    a.loaded.assign(static_cast<std::size_t>(std::max(a.last_span() + 1, 0)), 0);
}

void flag_ranges(Application& a) {
    for (int i = 0; i <= a.last_span(); ++i) {
        for (const LoadRange& range : a.ranges) {
            // A range is matched by its middle, so ends that add_point merged with a neighbour do
            // not matter. Ranges 0 to 10 and 10 to 25 have middles 5 and 17.5 and load spans 0 and
            // 1.
            const float middle = 0.5f * (range.from + range.to);
            if (middle > a.X(i) && middle < a.X(i + 1) && range.factor > 0) {
                a.loaded[static_cast<std::size_t>(i)] = 1;
            }
        }
    }
}

// Flags the spans by pattern; false when no span is chosen.
bool flag_pattern(Application& a) {
    const float start = a.real(word::start);
    int first_found = static_cast<int>(a.lanes.size()) + 1, last_found = 0;
    bool found = false;
    for (int i = 0; i <= a.last_span(); ++i) {
        // A start on a support lies in both neighbouring spans: with supports 0, 10 and 25, a
        // start of 10 finds spans 0 to 1.
        if (a.X(i) - same_point < start && start < a.X(i + 1) + same_point) {
            first_found = found ? first_found : i;
            last_found = i;
            found = true;
        }
    }
    // The lower two bits choose the pattern; the next one is read by make_support_list.
    const int pattern = a.integer(word::span_pattern) & 3;
    // A span number below 0 means not given and is replaced by what the search found.
    int first = a.integer(word::first_span) >= 0 ? a.integer(word::first_span) : first_found;
    int last = a.integer(word::last_span) >= 0 ? a.integer(word::last_span) : std::max(first, last_found);
    if (pattern == 3) {
        first = 0;
        last = a.last_span();
    }
    last = std::min(last, a.last_span());
    // Also reached when the start lies in no span: with one lane as the one span, first is then 2
    // and last 0.
    if (last < first) {
        return false;
    }
    const auto flag = [&](int i) {
        if (i >= 0 && i <= a.last_span()) {
            a.loaded[static_cast<std::size_t>(i)] = 1;
        }
    };
    // Pattern 2 leaves the chosen spans themselves unloaded.
    if (pattern != 2) {
        for (int i = first; i <= last; ++i) {
            flag(i);
        }
    }
    // Loads alternate outwards from the chosen spans. With seven spans and span 3 chosen, pattern
    // 1 loads 1, 3 and 5, and pattern 2 loads 0, 2, 4 and 6.
    if (pattern == 1 || pattern == 2) {
        const int offset = pattern == 1 ? 2 : 1;
        for (int i = first - offset; i >= 0; i -= 2) {
            flag(i);
        }
        for (int i = last + offset; i <= a.last_span(); i += 2) {
            flag(i);
        }
    }
    // For patterns 0 and 3 the loaded spans are contiguous, so their length is the distance
    // between the outer supports. The alternating patterns leave it to measure_loaded_spans.
    if (pattern == 0) {
        a.loaded_length = a.X(last + 1) - a.X(first);
    } else if (pattern == 3) {
        a.loaded_length = a.X(a.last_span() + 1) - a.X(0);
    }
    return true;
}

void measure_loaded_spans(Application& a, bool lengths_given) {
    int lowest = -1, highest = -1;
    float sum = 0;
    for (int i = 0; i <= a.last_span(); ++i) {
        if (a.loaded[static_cast<std::size_t>(i)] != 0) {
            sum += a.X(i + 1) - a.X(i);
            lowest = lowest < 0 ? i : lowest;
            highest = i;
        }
    }
    if (!lengths_given) {
        a.loaded_length = sum;
    }
    // The extent includes unloaded spans in between: of spans 10, 20 and 10 long with the outer
    // two loaded, the loaded length is 20 and the influence length 40.
    const float extent = lowest < 0 ? 0.0f : a.X(highest + 1) - a.X(lowest);
    a.influence_length = std::max(a.loaded_length, extent);
}

// Reads the axis and builds lanes, strips, supports and spans; false when the application ends.
bool read_axis(Application& a) {
    // Held to the end of the method, because the scan keeps pointers into it.
    std::shared_ptr<const AxisReading> reading;
    try {
        reading = read_axis_records(a);
    } catch (const q::StorageError&) {
        report(q::message_number::storage_failed, "", {q::to_int(q::Status::storage_failed)});
        return false;
    }
    if (reading == nullptr) {
        return false;
    }
    int selected = std::max(0, a.integer(word::lane_kind));
    AxisScan scan = scan_axis(a, *reading, selected);
    while (scan.lanes.empty()) {
        const auto fallback = fallback_kind(selected, scan.largest_kind);
        if (!fallback) {
            break;
        }
        selected = *fallback;
        scan = scan_axis(a, *reading, selected);
    }
    // From here on, an end without loads, such as no span chosen, leaves 0 instead of the -1 from
    // set_up.
    a.count = 0;
    a.lanes.clear();
    for (const ReadLane* read : scan.lanes) {
        a.lanes.push_back(measured(a, *read));
    }
    if (a.lanes.empty()) {
        report(no_lane_message, axis_designation(a));
        // The code that follows takes the last lane without a check, so the list must not stay
        // empty.
        a.lanes.push_back(default_lane());
    }
    // Must be set before set_strips, which decides by it whether strips start on the centre.
    a.other_kinds = scan.other_kinds;
    const bool bounded_by_others = scan.largest_kind > 0;
    a.carriageway_left = bounded_by_others ? scan.other_left : scan.kind0_left;
    a.carriageway_right = bounded_by_others ? scan.other_right : scan.kind0_right;
    set_strips(a, *reading);
    make_support_list(a, *reading);
    if (a.has_ranges()) {
        flag_ranges(a);
        measure_loaded_spans(a, false);
    } else {
        if (!flag_pattern(a)) {
            return false;
        }
        const int pattern = a.integer(word::span_pattern) & 3;
        // Tells measure_loaded_spans to keep the length that flag_pattern has set for these two
        // patterns.
        measure_loaded_spans(a, pattern == 0 || pattern == 3);
    }
    for (const Lane& lane : a.lanes) {
        a.total_lane_length += lane.length;
    }
    return true;
}

// Without an axis: the default lane, its ends as the only span, loaded.
void use_default_lane(Application& a) {
    // The loaded and total lengths keep their initial zeros on this path.
    a.lanes = {default_lane()};
    a.supports = {{a.lanes[0].start, 0}, {a.lanes[0].end, 0}};
    a.loaded = {1};
}

// Reads the train head and its factors; false when they cannot be read.
bool read_head(Application& a) {
    const int head_read = QDB_LFT_GET0(a.integer(word::train_loadcase), a.head, a.loadcase_factors);
    if (q::failed(static_cast<q::Status>(head_read))) {
        report(q::message_number::storage_failed, "", {head_read});
        return false;
    }
    a.type = a.head.type;
    a.side_bits = a.head.flags & 3;
    a.width = std::abs(a.head.P[14]);
    a.speed = a.head.P[17];
    const int options = a.integer(word::options);
    a.train_kind = options & apply_option::train_kind_mask;
    const int sort = (options >> apply_option::sort_shift) & 15;
    // The four bits can hold up to 15; values above 9, or a sort not marked as given, become 9.
    a.sort = (options & apply_option::sort_given) != 0 && sort <= 9 ? sort : 9;
    const int side = (options >> apply_option::side_shift) & 3;
    // Side 0 means not given and becomes 2, 3 becomes 0, and 1 and 2 stay.
    a.side_mode = side == 0 ? 2 : (side == 3 ? 0 : side);
    const bool split = (options & apply_option::centre_lines) == 0 && a.sort != 1 && a.sort != 5;
    a.side_mode |= split ? read_option::split_pairs : 0;

    const auto group = QDB_LFT_GFAK(a.train_kind, std::span<const float>(a.loadcase_factors).subspan(2));
    // The group factors start at index 1, so factors[0] keeps its 1 until the load factor below
    // scales the whole array.
    std::copy(group.begin(), group.end(), a.factors.begin() + 1);
    if ((a.train_kind == 2 || a.train_kind == 5) && a.named_axis() && a.integer(word::lane_kind) == 0) {
        a.factors[3] = 0;
    }
    // A load factor of 0 counts as not given and does not cancel the loads.
    if (const float p0 = a.real(word::load_factor); p0 != 0) {
        for (float& f : a.factors) {
            f *= p0;
        }
    }
    int first = 1, second = 2, third = 3;
    // The call numbers the axes from 1, whereas the members count from 0.
    const int code = structure::INQUIRE_QDB_IACHSX(first, second, third);
    a.ix = first - 1;
    a.iy = second - 1;
    a.iz = third - 1;
    a.gravity_code = code;
    a.gravity_sign = code >= 0 ? 1.0f : -1.0f;
    return true;
}

// The transverse region the items are fitted into.
TrainRegion region_of(const Application& a) {
    TrainRegion region{a.real(word::eccentricity), -99, 99};
    // Edges are measured from the lane's own centre, so its place across the axis does not matter:
    // centre 5 with edges 7 and 3.5 gives 2 and -1.5. The widest distance on either side counts.
    for (const Lane& lane : a.lanes) {
        for (std::size_t end = 0; end < 2; ++end) {
            region.upper = std::max(region.upper, lane.left[end] - lane.centre[end]);
            region.lower = std::min(region.lower, lane.right[end] - lane.centre[end]);
        }
    }
    return region;
}

// Reads the train's items; false when they cannot be read or held.
bool read_items(Application& a) {
    const int shift =
        a.named_axis() && a.integer(word::lane_kind) == 0 ? read_option::shift_all : read_option::shift_movable;
    const int options = a.side_mode + shift;
    const TrainRegion region = region_of(a);
    a.entries.assign(first_entries, TrainRecord{});
    a.item_count = read_train_items(a.integer(word::train_loadcase), a.entries, region, options);
    // The count may exceed the buffer, and it then gives the size for a second reading: 300 items
    // need 301 entries. One entry beyond the last item is kept, so 256 items already lead to a
    // second reading.
    if (a.item_count >= static_cast<int>(a.entries.size())) {
        try {
            a.entries.assign(static_cast<std::size_t>(a.item_count) + 1, TrainRecord{});
        } catch (const std::bad_alloc&) {
            report(no_memory_message, "", {a.item_count});
            return false;
        }
        a.item_count = read_train_items(a.integer(word::train_loadcase), a.entries, region, options);
    }
    // Part of a train is not applied as the whole.
    if (a.item_count < no_train_head) {
        report(q::message_number::storage_failed, "", {-a.item_count});
        // read_axis may have set the count to 0 already, so the failure has to be marked again.
        a.count = -1;
        return false;
    }
    // A negative count that is no storage failure becomes a train without items.
    a.item_count = std::clamp(a.item_count, 0, static_cast<int>(a.entries.size()) - 1);
    return true;
}

void name_train(Application& a) {
    TrainTypeInfo info;
    QVX_LTTYP_INFO(a.type, info);
    std::string name;
    for (const q::Word w : info.name) {
        name += word_chars(w);
    }
    // The name ends before an opening bracket or after 12 characters, whichever comes first, and
    // is filled with blanks so that it packs into exactly three words.
    name = name.substr(0, std::min<std::size_t>(12, name.find('(')));
    name.resize(12, ' ');
    for (std::size_t k = 0; k < 3; ++k) {
        a.name[k] = chars_word(name.substr(4 * k, 4));
    }
}

void finish_train(Application& a) {
    constexpr std::array rail_types{31, 32, 38, 39};
    if (std::ranges::find(rail_types, a.type) != rail_types.end()) {
        // The caller's option takes precedence over the flag in the train head; types outside the
        // list keep split mode 0.
        a.split_mode = (a.integer(word::options) & apply_option::wheel_split) != 0 ? 1
                       : (a.head.flags & (1 << 6)) != 0                            ? 2
                                                                                   : 0;
    }
    name_train(a);
    // Needs the lane and loaded lengths, so it must come after the axis has been read.
    const LengthLoads loads = QDB_LFT_ALVAL(a.type, a.head.P, a.total_lane_length, a.loaded_length);
    a.fa = loads.longitudinal;
    a.fb = loads.lane;
}

}  // namespace

geo::AxisPointf Application::axis_at(float station, const geo::AxisRequest& request, int& status) const {
    geo::AxisPointf result;
    // Uses the view kept with the line, whose running segment lengths serve repeated evaluations.
    status = geo::QDB_GEO_GAXISX2(view, geo::Options(station_mode), station, request, result);
    return result;
}

geo::LinePointf Application::line_at(float station, const geo::LineRequest& request, int& status) const {
    geo::LinePointf result;
    status = geo::QDB_GEO_GAXIS2(line.get(), geo::Options(station_mode), station, request, result);
    return result;
}

bool Application::named_axis() const {
    // Compared without sign, so a word whose first character sets the top bit, negative as an
    // integer, also counts as a name.
    return static_cast<std::uint32_t>(integer(word::axis)) > four_blanks;
}

// The order matters: the strips need the width and train kind from read_head, the item region
// needs the lanes, and the length loads need the measured spans. A range's speed also has to come
// after the train's own in order to replace it.
bool set_up(Application& a) {
    a.count = -1;
    a.record[word::largest_factor] = std::bit_cast<q::Word>(0.0f);
    if (!read_head(a)) {
        return false;
    }
    a.with_axis = a.integer(word::axis) != 0;
    if (a.with_axis) {
        const std::array<int, 1> descriptor{a.integer(word::axis)};
        a.line = geo::QDB_GEO_GET_GLN_ITEM(descriptor);
        // A line that cannot be read is not an axis without a line.
        if (!a.line && geo::ASSERT_QDB_STATE(q::CORE_QDB_INDEX())) {
            report(q::message_number::storage_failed, "", {q::to_int(q::Status::storage_failed)});
            return false;
        }
        // Made right after the line because it points into the line's items; the line must not be
        // replaced afterwards without a new view.
        a.view = geo::view_line(a.line.get());
        if (!read_axis(a)) {
            return false;
        }
    } else {
        use_default_lane(a);
    }
    if (!read_items(a)) {
        return false;
    }
    finish_train(a);
    return true;
}

}  // namespace qvx::d::apply
