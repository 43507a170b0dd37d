// The load records of an applied train: the load on the remaining area of the lanes beside the loaded strip,
// and the train's items placed one after the other along the lanes, repeated at the repetition distance.

#include <qvx/geo/evaluation/axis_frames.h>
#include <qvx/q/core_calls.h>
#include <qvx/q/messages.h>

#include <algorithm>
#include <cmath>

#include "../../loadcases/qdb_calls.h"
#include "application.h"
#include "qvx/d/train_formulas.h"

namespace qvx::d {
namespace apply {
namespace {

namespace word = application_word;
constexpr float tolerance = 0.001f;
constexpr float curved = 0.0005f;  ///< a curvature above which lanes are sampled at least five times
// The limit is tested after a placement, so a train is placed at most 1000 times.
constexpr int largest_repetition = 999;
// Eleven words stand ahead of the points and each point takes four, so a patch with four corners
// makes a record of 27 words.
constexpr std::size_t first_point_word = 11;

/// Load forms of word 0, before the load sort is added.
namespace form {
inline constexpr int point = 100;
inline constexpr int line = 110;
inline constexpr int polygon = 120;
inline constexpr int polyline = 140;
}  // namespace form

/// Item kind bits used here.
namespace bit {
inline constexpr int distributed = 1;
inline constexpr int lane_factor_values = 2;
inline constexpr int spread_force = 4;
inline constexpr int no_dynamic = 16;
inline constexpr int range_factor = 64;
inline constexpr int variable_offset = 512;
}  // namespace bit

struct LoadPoint {
    float value;
    Vec3f at;
};

// One record: its form, direction and whether it carries the train's name.
void write_record(Application& a, int shape, int direction, bool named, const std::vector<LoadPoint>& points) {
    std::vector<q::Word> record(first_point_word + 4 * points.size(), 0);
    record[0] = shape + a.sort;
    record[1] = -1;
    record[5] = direction;
    if (named) {
        std::copy(a.name.begin(), a.name.end(), record.begin() + 6);
    }
    record[10] = a.integer(word::passed_word);
    for (std::size_t k = 0; k < points.size(); ++k) {
        const std::size_t at = first_point_word + 4 * k;
        record[at] = std::bit_cast<q::Word>(points[k].value);
        for (int c = 0; c < 3; ++c) {
            record[at + 1 + static_cast<std::size_t>(c)] = std::bit_cast<q::Word>(points[k].at[c]);
        }
    }
    // A failed write is reported here and thrown on to QDB_LFT_APPLY, which ends the application.
    // The count rises only past this check, so the failed record is not counted.
    const q::Status status = q::CORE_QDB_WRITE_WORDS(qdb::current(), {12, a.target}, record, 1);
    if (status != q::Status::ok) {
        q::Message message = q::make_message(q::message_number::storage_failed, "QDB_LFT_APPLY", "");
        message.integers = {q::to_int(status)};
        q::report_message(message);
        throw WriteFailed();
    }
    ++a.count;
}

// For iz = 2 this is 30010. The ten thousands carry the vertical axis; line and area records add
// the same part to their horizontal codes.
int vertical(const Application& a) {
    return 10 + 10000 * (a.iz + 1);
}
int force_code(int axis) {
    return 13 + axis + 1;
}
int moment_code(int axis) {
    return 23 + axis + 1;
}

// The point at transverse offset `offset` of the placement last found.
Vec3f at_offset(const Application& a, float offset) {
    return a.at.point + offset * a.at.across;
}

// ---- The remaining area ----

float remaining_intensity(const Application& a) {
    // The sign of P[4] selects a rule as well as giving a value. For the three types listed a
    // negative one becomes positive and is multiplied by fb, for others the sign stays.
    // write_remaining tests P[4] again and then applies the lane factor.
    float q = a.factors[3] * a.head.P[4];
    constexpr std::array length_types{24, 59, 64};
    if (a.head.P[4] < 0 && std::ranges::find(length_types, a.type) != length_types.end()) {
        q = std::abs(q) * a.fb;
    }
    if (a.train_kind == 1 && a.integer(word::lane_kind) <= 0 && a.other_kinds && a.loadcase_factors[2] > 0) {
        q *= a.loadcase_factors[2];
    }
    return q;
}

// A cross-section of one remaining strip. In both strips outer is the point with the larger
// offset, so the left one, and outer_offset less inner_offset is the width.
struct Edge {
    Vec3f outer, inner;
    float outer_offset, inner_offset;
};

void write_remaining(Application& a, int span, const Lane& lane, float q) {
    const float from = std::max(lane.start, a.X(span)), to = std::min(lane.end, a.X(span + 1));
    const float overlap = to - from;
    if (overlap < tolerance) {
        return;
    }
    int n = std::clamp(static_cast<int>(std::lround(overlap / lane.step)), 1, 30);
    if (a.max_curvature > curved) {
        n = std::max(n, 5);
    }
    const float intensity = a.head.P[4] < 0 ? q * QDB_LFT_SLVAL(a.type, a.head.P, lane.parameter) : q;
    std::array<std::vector<Edge>, 2> passes;
    for (int j = 0; j <= n; ++j) {
        const float s = from + static_cast<float>(j) * overlap / static_cast<float>(n);
        const float v = lane.length != 0 ? (s - lane.start) / lane.length : 0.0f;
        const float span_length = std::max(tolerance, a.X(span + 1) - a.X(span));
        const float w = (s - a.X(span)) / span_length;
        const float s0 = a.supports[static_cast<std::size_t>(span)].skew;
        const float skew = s0 + w * (a.supports[static_cast<std::size_t>(span) + 1].skew - s0);
        int status = 0;
        const geo::AxisPointf result =
            a.axis_at(lane.start_station + v * (lane.end_station - lane.start_station), {.frame = true}, status);
        const Vec3f across = result.frame.column(1) - skew * result.frame.column(0);
        const float left = lerp(lane.left, v), right = lerp(lane.right, v);
        const float strip_left = lerp(lane.strip_left, v), strip_right = lerp(lane.strip_right, v);
        // The clamps keep both strips inside the lane: limits 3 and -3 with a loaded strip from 1
        // to -1 give 3 to 1 and -1 to -3. A loaded strip reaching past the left limit leaves a
        // left strip of width 0.
        const std::array<std::array<float, 2>, 2> edges{
            std::array{left, std::min(left, std::max(right, strip_left))},
            std::array{std::max(right, std::min(left, strip_right)), right}};
        for (std::size_t p = 0; p < 2; ++p) {
            passes[p].push_back({result.point + edges[p][0] * across, result.point + edges[p][1] * across,
                                 edges[p][0], edges[p][1]});
        }
    }
    const float eccentricity = a.real(word::eccentricity);
    const bool centre_lines = (a.integer(word::options) & apply_option::centre_lines) != 0;
    for (std::size_t p = 0; p < 2; ++p) {
        // For train kind 3 a negative eccentricity drops the left strip and a positive one the
        // right; with 0 both stay.
        if (a.train_kind == 3 && ((p == 0 && eccentricity < 0) || (p == 1 && eccentricity > 0))) {
            continue;
        }
        const auto& edges = passes[p];
        // One cross-section of sufficient width is enough for the strip to be written, and then
        // over its whole length, even where the width is 0.
        if (std::none_of(edges.begin(), edges.end(),
                         [](const Edge& e) { return e.outer_offset - e.inner_offset > tolerance; })) {
            continue;
        }
        std::vector<LoadPoint> points;
        if (centre_lines) {
            for (const Edge& e : edges) {
                points.push_back({(e.outer_offset - e.inner_offset) * intensity, 0.5f * (e.outer + e.inner)});
            }
            write_record(a, form::polyline, vertical(a), false, points);
        } else {
            for (const Edge& e : edges) {
                points.push_back({intensity, e.outer});
            }
            for (auto e = edges.rbegin(); e != edges.rend(); ++e) {
                points.push_back({intensity, e->inner});
            }
            write_record(a, form::polygon, vertical(a), false, points);
        }
    }
}

void write_remaining_area(Application& a) {
    const float q = remaining_intensity(a);
    if (!a.with_axis || q == 0) {
        return;
    }
    for (int i = 0; i <= a.last_span(); ++i) {
        if (a.loaded[static_cast<std::size_t>(i)] == 0) {
            continue;
        }
        for (const Lane& lane : a.lanes) {
            if (lane.end < a.X(i)) {
                continue;
            }
            // The break relies on lanes in ascending order: the later ones then start beyond this
            // span too.
            if (lane.start > a.X(i + 1)) {
                break;
            }
            write_remaining(a, i, lane, q);
        }
    }
}

// ---- Concentrated items ----

struct Wheel {
    float value;
    float offset;
    bool sized;  ///< of an axle with a positive width
};

bool outside(float offset, float left, float right) {
    return offset > left + tolerance || offset < right - tolerance;
}

// The loads of one wheel: the vertical load, then its horizontal parts.
void write_wheel(Application& a, const TrainRecord& item, const Wheel& wheel, float share) {
    const Placement& at = a.at;
    const LoadValues& value = a.values;
    const Vec3f point = at_offset(a, wheel.offset);
    const float area = std::abs(item.P[16] * item.P[17]);
    // The patch measures |P[16]| across by |P[17]| along. On centre lines, without an area or for
    // these load sorts the wheel is a point load; the area test also keeps the division by area
    // below from meeting a zero.
    const bool single = (a.integer(word::options) & apply_option::centre_lines) != 0 || area == 0 || a.sort == 1 ||
                        a.sort == 5 || a.sort > 7;
    const auto write_form = [&](float load, int direction, bool named) {
        if (load == 0) {
            return;
        }
        if (single) {
            write_record(a, form::point, direction, named, {{load, point}});
            return;
        }
        const Vec3f b = std::abs(item.P[17]) * at.along, c = std::abs(item.P[16]) * at.across;
        // A load of 100 on 0.4 by 0.4 becomes 625 per area, so the total stays the same.
        const float v = load / area;
        write_record(a, form::polygon, direction, named,
                     {{v, point - 0.5f * b + 0.5f * c},
                      {v, point + 0.5f * b + 0.5f * c},
                      {v, point + 0.5f * b - 0.5f * c},
                      {v, point - 0.5f * b - 0.5f * c}});
    };
    write_form(wheel.value, vertical(a), true);
    write_form(value[6] * share, force_code(a.ix), false);
    write_form(value[7] * share, force_code(a.iy), false);
    // A share of 1 means a single wheel. With two wheels the moment is already in the difference
    // of their vertical loads, and writing it here would count it twice.
    if (share == 1) {
        for (const auto& [component, axis] : {std::pair{8, a.ix}, std::pair{9, a.iy}}) {
            if (value[static_cast<std::size_t>(component)] != 0) {
                write_record(a, form::point, moment_code(axis), false,
                             {{value[static_cast<std::size_t>(component)], point}});
            }
        }
    }
}

void write_road_item(Application& a, const TrainRecord& item, float width, float offset) {
    const Placement& at = a.at;
    const LoadValues& value = a.values;
    const float l = at.centre + offset;
    const float half = std::abs(width) / 2;
    std::vector<Wheel> wheels;
    if (width > 0) {
        // The wheels stand width / 2 apart and take value[3] as a couple. A width of 4, value[0] =
        // 100, value[3] = 10 and equal shares give 55 at l + 1 and 45 at l - 1.
        wheels = {{at.wheel_left * value[0] + value[3] / (width / 2), l + width / 4, true},
                  {at.wheel_right * value[0] - value[3] / (width / 2), l - width / 4, true}};
    } else if (width < 0) {
        // For a negative width LOAD_VAL has already put shares and couple into value[4] and
        // value[5]; here they only get their places, |width| apart.
        wheels = {{value[4], l + half, false}, {value[5], l - half, false}};
    } else {
        wheels = {{value[0], l, false}};
    }
    // Carriageway limits count only when they enclose a width; an equal or reversed pair switches
    // the test off.
    const bool carriageway = a.carriageway_right < a.carriageway_left;
    const float share = wheels.size() == 2 ? 0.5f : 1.0f;
    for (Wheel wheel : wheels) {
        if (wheel.sized && carriageway && outside(wheel.offset, a.carriageway_left, a.carriageway_right)) {
            continue;
        }
        // LOAD_VAL judged the item by its span, not by where each wheel stands. A wheel beyond the
        // range limits takes P[8] here, and the ratio exchanges the phi[0] of a loaded span for
        // phi[1]. With P[8] = 0 the wheel is dropped.
        if (a.has_ranges() && (item.type & bit::range_factor) != 0 && outside(wheel.offset, at.left, at.right)) {
            wheel.value *= item.P[8];
            if ((item.type & bit::no_dynamic) == 0 && at.phi[0] != 0) {
                wheel.value *= at.phi[1] / at.phi[0];
            }
            if (wheel.value == 0) {
                continue;
            }
        }
        write_wheel(a, item, wheel, share);
    }
}

// The load lies on a line across the lane from limit to limit, with LOAD_VAL's edge values at its
// ends. A horizontal force is a total, so it is divided by the width to become a force per length.
void write_rail_line(Application& a) {
    const Placement& at = a.at;
    const LoadValues& value = a.values;
    const Vec3f left = at_offset(a, at.left), right = at_offset(a, at.right);
    const int down = 10000 * (a.iz + 1);
    if (value[4] != 0 || value[5] != 0) {
        write_record(a, form::line, vertical(a), true, {{value[4], left}, {value[5], right}});
    }
    const float width = at.left - at.right;
    for (const auto& [component, axis] : {std::pair{6, a.ix}, std::pair{7, a.iy}}) {
        const float v = value[static_cast<std::size_t>(component)];
        if (v != 0 && width != 0) {
            write_record(a, form::line, force_code(axis) + down, false, {{v / width, left}, {v / width, right}});
        }
    }
}

void write_rail_area(Application& a) {
    const Placement& at = a.at;
    const LoadValues& value = a.values;
    const float h = at.lever - at.rail[0], g = at.gradient;
    const float a1 = std::max(0.0f, h - at.right * g), a2 = std::max(0.0f, h + at.left * g);
    // Half the length over which the load spreads along the lane. With a1 = 0.6, rail[3] = 0.25
    // and rail[2] = 0.3, e1 is 0.3 and an edge value of 60 becomes 60 / 0.6 = 100 per area. The
    // depths are held at 0 or above, and write_concentrated comes here only with rail[2] other
    // than 0.
    const float e1 = a1 * at.rail[3] + at.rail[2] / 2, e2 = a2 * at.rail[3] + at.rail[2] / 2;
    const Vec3f left = at_offset(a, at.left), right = at_offset(a, at.right);
    const auto corners = [&](float at_left, float at_right) {
        return std::vector<LoadPoint>{{at_left / (2 * e1), left - e1 * at.along},
                                      {at_left / (2 * e1), left + e1 * at.along},
                                      {at_right / (2 * e2), right + e2 * at.along},
                                      {at_right / (2 * e2), right - e2 * at.along}};
    };
    if (value[4] != 0 || value[5] != 0) {
        write_record(a, form::polygon, vertical(a), true, corners(value[4], value[5]));
    }
    const float width = at.left - at.right;
    const int down = 10000 * (a.iz + 1);
    for (const auto& [component, axis] : {std::pair{6, a.ix}, std::pair{7, a.iy}}) {
        const float v = value[static_cast<std::size_t>(component)];
        if (v != 0 && width != 0) {
            write_record(a, form::polygon, force_code(axis) + down, false, corners(v / width, v / width));
        }
    }
}

// Moves an item by its transverse shift towards the lane's middle; false when it is not placed.
bool shift_item(const Application& a, const TrainRecord& item, float& offset) {
    const float wanted = item.P[15];
    if (wanted <= 0) {
        return true;
    }
    if (a.integer(word::lane_kind) >= 1) {
        return false;
    }
    const Placement& at = a.at;
    constexpr float narrowest = 5.4f;
    const float b = at.left - at.right;
    // The shift is at most half the width, so 3 in a lane of 5.6 becomes 2.8. Lanes narrower than
    // 5.4 take no shifted item.
    const float shift = std::min(wanted, b / 2);
    if (b < narrowest) {
        return false;
    }
    const float c = at.centre + a.real(word::eccentricity);
    // For limits 6 and 0 the middle is 3: c = 4 exceeds 3.06 and the item moves right, c = 1 is
    // below 2.94 and it moves left, and c = 3 meets neither test, so the item is not placed.
    if (c > 0.51f * (at.left + at.right)) {
        offset -= shift;
        return at.centre + offset >= at.right - tolerance;
    }
    if (c < 0.49f * (at.left + at.right)) {
        offset += shift;
        return at.centre + offset <= at.left + tolerance;
    }
    return false;
}

// The order matters: shift_item needs the limits SPUR_VAL finds, and LOAD_VAL needs the shifted
// offset. SPUR_VAL need not run again after the shift, because at.point does not include the
// item's offset, which at_offset adds later.
void write_concentrated(Application& a, const TrainRecord& item, float position, float width) {
    float offset = item.P[2];
    SPUR_VAL(a, -1, false, position, {offset, width});
    // Outside the loaded spans P[8] is the part of the vertical load that remains; with 0 the item
    // writes nothing, its horizontal forces included.
    if (a.at.span_state != 0 && item.P[8] == 0) {
        return;
    }
    if (!shift_item(a, item, offset)) {
        return;
    }
    a.at.lateral = a.at.centre + offset + (a.with_axis ? a.real(word::first_parameter + 1) : 0.0f);
    LOAD_VAL(a, item, {offset, width});
    // A rail[1] of 0 gives separate wheels; otherwise a rail[2] of 0 gives a line across the lane
    // and another value an area spread along it.
    if (a.at.rail[1] == 0) {
        write_road_item(a, item, width, offset);
    } else if (a.at.rail[2] == 0) {
        write_rail_line(a);
    } else {
        write_rail_area(a);
    }
}

// ---- Distributed items ----

struct Interval {
    float from, to;
};

// The stretches a distributed item loads: its extent (all lanes for a length of 0) less its partners'.
std::vector<Interval> coverage(const Application& a, float position, float length,
                               const std::vector<Interval>& partners) {
    Interval extent = length == 0 ? Interval{a.lanes.front().start, a.lanes.back().end}
                                  : Interval{std::min(position, position + length), std::max(position, position + length)};
    std::vector<Interval> cuts = partners;
    std::ranges::sort(cuts, {}, &Interval::from);
    std::vector<Interval> result;
    float from = extent.from;
    // One pass over the sorted cuts is enough. An extent of 0 to 100 with cuts 20 to 30 and 25 to
    // 40 leaves 0 to 20 and 40 to 100. A cut beginning past the extent adds the rest once and then
    // ends the loop.
    for (const Interval& cut : cuts) {
        if (cut.from > from) {
            result.push_back({from, std::min(cut.from, extent.to)});
        }
        from = std::max(from, cut.to);
        if (from >= extent.to) {
            break;
        }
    }
    if (from < extent.to) {
        result.push_back({from, extent.to});
    }
    constexpr std::size_t most_sweeps = 99;
    if (result.size() > most_sweeps) {
        result.resize(most_sweeps);
    }
    std::erase_if(result, [](const Interval& i) { return i.to - i.from < tolerance; });
    return result;
}

// An overlap strictly inside the lane gets one division less than its rounded steps: 30 by 5 gives
// 5. One that touches a lane end counts started steps, so 12 by 5 gives 3; the small addition to
// the step keeps 30 by 5 at 6 instead of 7.
int divisions(const Application& a, const Lane& lane, Interval overlap) {
    constexpr int most = 15;
    const float length = overlap.to - overlap.from;
    if (overlap.from > lane.start && overlap.to < lane.end) {
        int n = std::clamp(static_cast<int>(std::lround(length / lane.step)) - 1, 1, most);
        return a.max_curvature > curved ? std::max(n, 5) : n;
    }
    return std::min(most, static_cast<int>(length / (lane.step + 0.0001f) + 1));
}

struct Pair {
    LoadPoint first, second;
    LoadValues values;
};

void write_polyline(Application& a, int direction, bool named, std::vector<LoadPoint> points) {
    if (points.size() >= 2) {
        write_record(a, form::polyline, direction, named, points);
    }
}

void write_distributed_stretch(Application& a, const TrainRecord& item, int span, std::size_t lane_index,
                               Interval overlap, float width) {
    const Lane& lane = a.lanes[lane_index];
    const int n = divisions(a, lane, overlap);
    const float half = std::abs(width) / 2;
    std::vector<Pair> pairs;
    for (int j = 0; j <= n; ++j) {
        const float s = overlap.from + static_cast<float>(j) * (overlap.to - overlap.from) / static_cast<float>(n);
        // The lane is passed in, because at a common border the search by position would take the
        // next lane and mix its values into this stretch.
        SPUR_VAL(a, static_cast<int>(lane_index), true, s, {item.P[2], width});
        // The state likewise comes from the span being written, as at a support find_span may
        // answer for the neighbour. This has to stand between the two calls, since LOAD_VAL
        // chooses P[8] and phi by it.
        a.at.span_state = 1 - a.loaded[static_cast<std::size_t>(span)];
        LOAD_VAL(a, item, {item.P[2], width});
        const Placement& at = a.at;
        const float l = at.centre + item.P[2];
        const float r18 = at.rail[1];
        // A width of 0 puts both edges on one point, and this is tested ahead of the rail case.
        // Otherwise a rail load reaches from limit to limit and a road load half a width to each
        // side.
        const auto [first, second] = width == 0 ? std::pair{l, l}
                                     : r18 == 0 ? std::pair{l + half, l - half}
                                                : std::pair{at.left, at.right};
        pairs.push_back({{a.values[4], at_offset(a, first)}, {a.values[5], at_offset(a, second)}, a.values});
    }
    const bool centre_lines = (a.integer(word::options) & apply_option::centre_lines) != 0;
    const float r18 = a.at.rail[1];
    // Two wheel lines of a rail train are line loads: as a polygon their values would act per area.
    const bool lines = r18 <= 0 && (half == 0 || centre_lines || (width < 0 && r18 == 0));
    const bool loaded = std::any_of(pairs.begin(), pairs.end(),
                                    [](const Pair& p) { return p.first.value != 0 || p.second.value != 0; });
    if (loaded) {
        std::vector<LoadPoint> first, second;
        for (const Pair& p : pairs) {
            first.push_back(p.first);
            second.push_back(p.second);
        }
        if (!lines) {
            first.insert(first.end(), second.rbegin(), second.rend());
            write_record(a, form::polygon, vertical(a), true, first);
            ++a.count;
        } else if (width >= 0) {
            // The width is 0 here, as load_items passes no positive width with centre lines. Both
            // edges then hold the same value, and the first stands for both.
            std::vector<LoadPoint> middles;
            for (const Pair& p : pairs) {
                middles.push_back({p.first.value, 0.5f * (p.first.at + p.second.at)});
            }
            write_record(a, form::polyline, vertical(a), true, middles);
            ++a.count;
        } else {
            write_record(a, form::polyline, vertical(a), true, first);
            write_record(a, form::polyline, vertical(a), true, second);
            ++a.count;
        }
    }
    const int down = 10000 * (a.iz + 1);
    const std::array<int, 4> codes{force_code(a.ix) + down, force_code(a.iy) + down,
                                   moment_code(a.ix) + down, moment_code(a.iy) + down};
    for (std::size_t c = 0; c < codes.size(); ++c) {
        if (std::none_of(pairs.begin(), pairs.end(), [&](const Pair& p) { return p.values[6 + c] != 0; })) {
            continue;
        }
        std::vector<LoadPoint> middles;
        for (const Pair& p : pairs) {
            middles.push_back({p.values[6 + c], 0.5f * (p.first.at + p.second.at)});
        }
        write_polyline(a, codes[c], false, middles);
    }
}

void write_distributed(Application& a, TrainRecord item, float position, float width,
                       const std::vector<Interval>& partners) {
    // For types 31 and 38 P[3] becomes fa itself. For others it is a ratio of fa while its size is
    // below 10 and stays as given from 10 on: with fa = 800, 0.5 becomes 400 and 50 stays 50. The
    // item is a copy, so the next repetition starts from the stored values.
    if ((item.type & bit::spread_force) != 0) {
        if (a.type == 31 || a.type == 38) {
            item.P[3] = a.fa;
        } else if (std::abs(item.P[3]) < 10) {
            item.P[3] *= a.fa;
        }
    }
    bool first_sweep = true;
    for (const Interval& sweep : coverage(a, position, item.P[10], partners)) {
        // P[3] and P[4] go with the first stretch alone; stretches behind a partner's gap keep the
        // vertical load.
        if (!first_sweep) {
            item.P[3] = item.P[4] = 0;
        }
        first_sweep = false;
        for (int i = 0; i <= a.last_span(); ++i) {
            if (a.loaded[static_cast<std::size_t>(i)] == 0 && item.P[8] == 0) {
                continue;
            }
            for (std::size_t k = 0; k < a.lanes.size(); ++k) {
                const Lane& lane = a.lanes[k];
                const Interval overlap{std::max({sweep.from, a.X(i), lane.start}),
                                       std::min({sweep.to, a.X(i + 1), lane.end})};
                if (overlap.to - overlap.from >= tolerance) {
                    write_distributed_stretch(a, item, i, k, overlap, width);
                }
            }
        }
    }
}

// ---- Placement ----

/// An item of one placement with its position along the lanes.
struct Placed {
    TrainRecord item;
    float position;
    // Set when an earlier item has this one as its partner; load_items then skips it if it is
    // distributed.
    bool partner_taken = false;
};

float parameter(const Application& a, int k) {
    constexpr int last_parameter = 17;
    const int given = std::min(a.integer(word::parameter_count), last_parameter);
    return k <= given ? a.real(word::load_factor + k) : 0.0f;
}

bool has_parameter(const Application& a, int k) {
    return k <= std::min(a.integer(word::parameter_count), 17);
}

// Both position and k carry over from one call to the next: a repetition continues from where the
// last placement ended, and takes the parameters that follow those already used.
std::vector<Placed> place_items(Application& a, float& position, int& k) {
    const float start = a.real(word::start);
    std::vector<Placed> placed;
    for (int index = 1; index <= a.item_count; ++index) {
        TrainRecord item = a.entries[static_cast<std::size_t>(index)];
        if ((a.split_mode == 1 || a.split_mode == 2) && item.P[1] * item.P[2] < 0) {
            item.P[1] = item.P[2] = 0;
        }
        if ((item.type & bit::distributed) == 0) {
            // The sign gives the direction of a least distance: P[11] = 5 raises P[9] from 3 to 5,
            // and P[11] = -5 takes it from -3 to -5.
            if (item.P[11] < 0) {
                item.P[9] = std::min(item.P[9], item.P[11]);
            } else if (item.P[11] > 0) {
                item.P[9] = std::max(item.P[9], item.P[11]);
            }
            // P[10] is a least distance from the start of the application. At 8 from the start,
            // P[10] = 20 gives a limit of 12, so P[9] = 5 becomes 12 and the item lands at 20.
            const float limit = item.P[10] - (position - start);
            if (item.P[10] < 0) {
                item.P[9] = std::min(item.P[9], limit);
            } else if (item.P[10] > 0) {
                item.P[9] = std::max(item.P[9], limit);
            }
        }
        // The bit is tested first, so k moves on only for items that ask for a parameter. This
        // follows the limits above, which therefore do not bind a distance given as a parameter.
        if ((item.type & bit::variable_offset) != 0 && has_parameter(a, ++k)) {
            item.P[9] = parameter(a, k);
        }
        position += item.P[9];
        // The position has already moved, so a length given here changes where a distributed item
        // ends and not where it begins.
        if (item.P[10] != 0 && item.P[11] != 0 && has_parameter(a, ++k)) {
            item.P[10] = parameter(a, k);
        }
        placed.push_back({item, position});
        if ((item.type & bit::distributed) != 0) {
            position += item.P[10];
        }
    }
    return placed;
}

// The stretches of the later items that cancel distributed item `index`; marks them as taken.
std::vector<Interval> partners_of(std::vector<Placed>& placed, std::size_t index) {
    // Only later items are searched, since load_items works in order and is done with the earlier
    // ones. Loads of 80 and -80 match when the types agree and the later item has P[14] other than
    // 0.
    const TrainRecord& item = placed[index].item;
    std::vector<Interval> stretches;
    for (std::size_t m = index + 1; m < placed.size(); ++m) {
        const TrainRecord& other = placed[m].item;
        if (other.type == item.type && other.P[14] != 0 && std::abs(item.P[0] + other.P[0]) <= tolerance) {
            placed[m].partner_taken = true;
            const float from = placed[m].position, to = from + other.P[10];
            stretches.push_back({std::min(from, to), std::max(from, to)});
        }
    }
    return stretches;
}

void load_items(Application& a, std::vector<Placed>& placed) {
    const bool centre_lines = (a.integer(word::options) & apply_option::centre_lines) != 0;
    for (std::size_t index = 0; index < placed.size(); ++index) {
        TrainRecord item = placed[index].item;
        const bool distributed = (item.type & bit::distributed) != 0;
        if (distributed && placed[index].partner_taken && item.P[14] != 0) {
            continue;
        }
        // On centre lines positive widths shrink to 0, while negative ones, which stand for two
        // separate lines of load, stay.
        const float width = centre_lines ? std::min(0.0f, item.P[14]) : item.P[14];
        if ((item.type & bit::lane_factor_values) != 0) {
            item.P[0] *= a.fb;
            item.P[6] *= a.fb;
        }
        if (distributed) {
            // A load of 0 looks for no partners, because it would match other zero loads of its
            // type and take them out.
            const std::vector<Interval> partners =
                item.P[0] > 0 || item.P[0] < 0 ? partners_of(placed, index) : std::vector<Interval>{};
            write_distributed(a, item, placed[index].position, width, partners);
        } else {
            write_concentrated(a, item, placed[index].position, width);
        }
    }
}

// The signed step to the next placement; 0 when the train is placed once.
float repetition_step(const Application& a, float position) {
    // With more than 17 parameters the application's own distance holds, even a 0 that stops the
    // repetition; otherwise it is the train's P[16].
    const float d = a.integer(word::parameter_count) > 17 ? a.real(word::repetition) : a.head.P[16];
    if (d == 0) {
        return 0;
    }
    const float start = a.real(word::start);
    switch (a.side_bits) {
        case 1:
            return -std::abs(d);
        case 2:
            return std::abs(d);
        default:
            return position - start >= 0 ? std::abs(d) : -std::abs(d);
    }
}

void place_train(Application& a) {
    float position = a.real(word::start);
    int k = 0;
    for (int repetition = 0;; ++repetition) {
        std::vector<Placed> placed = place_items(a, position, k);
        load_items(a, placed);
        const float step = repetition_step(a, position);
        if (step == 0 || repetition >= largest_repetition) {
            return;
        }
        // The step counts from the end of the placement, not from its start: a train from 0 to 20
        // with a step of 25 begins again at 45.
        position += step;
        // Only the end of the lanes ahead in the direction of the step is tested, so a train begun
        // before the lanes can still step onto them.
        if ((step < 0 && position < a.lanes.front().start) || (step > 0 && position > a.lanes.back().end)) {
            return;
        }
    }
}

}  // namespace

void write_loads(Application& a) {
    write_remaining_area(a);
    place_train(a);
}

}  // namespace apply

// Nothing is placed when set_up returns false. A failed write ends the rest but keeps the records
// already written, and exceptions other than WriteFailed go on to the caller.
void QDB_LFT_APPLY(int target, ApplicationRecord& application, std::span<const LoadRange> ranges, int& count) {
    apply::Application state(target, application, ranges, count);
    if (!apply::set_up(state)) {
        return;
    }
    try {
        apply::write_loads(state);
    } catch (const apply::WriteFailed&) {
        // Reported where it happened; the count holds what was written.
    }
}

}  // namespace qvx::d
