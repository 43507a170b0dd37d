// The notional lanes of a carriageway by the rules of the road codes.

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>

#include "qvx/d/design_code.h"
#include "qvx/d/train_lanes.h"

namespace qvx::d {
namespace {

// Splits the cross section of a carriageway into lanes by the rule that a four-character code
// names. QDB_LFT_WIDTH gives the section to a Divider and, if its values are sound, lets divide
// choose the methods that append lanes; result then numbers them where needed and hands the
// division over. Positions grow from the lower to the upper edge. One list can hold several
// arrangements of the same carriageway, parted by marker entries without geometry. An unknown code
// or an unsound section yields no lanes, but the whole section is still reported.
constexpr std::array<std::string_view, 17> rule_names{
    "RQ7.5   ", "RQ9.5   ", "RQ10.5  ", "RQ15.5  ", "RQ20    ", "RQ26    ", "RQ33    ", "RQ29.5  ", "RQ35.5  ",
    "EN      ", "AS      ", "BS      ", "TMH7    ", "AASHTO  ", "CAN     ", "IRC     ", "JRA     "};

/// The tolerance of the comparisons of the general division.
constexpr float tolerance = 0.001f;

/// More lanes than any carriageway holds (one 30 km wide): a damaged width must not ask for more.
constexpr float most_lanes = 10'000.0f;

/// A number of lanes or steps truncated toward zero from a quotient of widths; 0 for a width that is no number.
int truncated_count(float quotient) {
    // Clamping passes NaN through, and converting NaN or a value beyond the range of int is
    // undefined, so both steps must come before the cast.
    if (std::isnan(quotient)) {
        return 0;
    }
    return static_cast<int>(std::clamp(quotient, -most_lanes, most_lanes));
}

/// A lane of a standard road cross section: centre and limits relative to the axis, or an edge of the
/// carriageway.
struct FixedLane {
    float centre;
    float upper;  ///< `upper_edge` for the carriageway's upper edge
    float lower;  ///< `lower_edge` for its lower edge
};
// The two edge values are compared for equality and never used as positions. The outermost lanes
// thus follow the real edge of the carriageway, however wide it is.
constexpr float upper_edge = 1e30f;
constexpr float lower_edge = -1e30f;

struct FixedLayout {
    // Compared as a prefix because a rule word holds four characters: "RQ10.5" arrives as "RQ10"
    // and "RQ7.5" as "RQ7.".
    std::string_view code;  ///< the leading characters that select it
    float half_width;       ///< the least half width of the cross section
    float half_carriageway;
    std::initializer_list<FixedLane> lanes;
};

// clang-format off
const FixedLayout fixed_layouts[] = {
    {"RQ7", 2.75f, 2.75f, {{1.375f, upper_edge, 0}, {-1.375f, 0, lower_edge}}},
    {"RQ9", 3.25f, 3.0f, {{1.625f, upper_edge, 0}, {-1.625f, 0, lower_edge}}},
    {"RQ10", 3.75f, 3.5f, {{1.875f, upper_edge, 0}, {-1.875f, 0, lower_edge}}},
    {"RQ15", 5.75f, 5.5f, {{3.625f, upper_edge, 1.75f}, {-0.375f, 1.25f, -2.0f}, {-3.75f, -2.0f, lower_edge}}},
    {"RQ20", 8.5f, 8.0f, {{6.375f, upper_edge, 4.75f}, {3.125f, 4.75f, 1.5f},
                          {-3.125f, -1.5f, -4.75f}, {-6.375f, -4.75f, lower_edge}}},
    {"RQ26", 11.5f, 9.0f, {{7.25f, upper_edge, 5.5f}, {3.75f, 5.5f, 2.0f},
                           {-3.75f, -2.0f, -5.5f}, {-7.25f, -5.5f, lower_edge}}},
    {"RQ29", 13.25f, 10.0f, {{8.125f, upper_edge, 6.25f}, {4.375f, 6.25f, 2.5f},
                             {-4.375f, -2.5f, -6.25f}, {-8.125f, -6.25f, lower_edge}}},
    {"RQ33", 15.0f, 12.5f, {{10.75f, upper_edge, 9.0f}, {7.25f, 9.0f, 5.5f}, {3.75f, 5.5f, 2.0f},
                            {-3.75f, -2.0f, -5.5f}, {-7.25f, -5.5f, -9.0f}, {-10.75f, -9.0f, lower_edge}}},
    {"RQ35", 16.25f, 13.25f, {{11.375f, upper_edge, 9.5f}, {7.75f, 9.5f, 6.0f}, {4.25f, 6.0f, 2.5f},
                              {-4.25f, -2.5f, -6.0f}, {-7.75f, -6.0f, -9.5f}, {-11.375f, -9.5f, lower_edge}}},
};
// clang-format on

/// Lane counts by carriageway width: one lane, and one more above each threshold.
struct CountRule {
    // Compared as a whole, so the padding blanks belong to the code.
    std::string_view code;
    bool inclusive;  ///< a width equal to a threshold counts as above it
    std::initializer_list<float> thresholds;
};
const CountRule count_rules[] = {
    {"BS  ", false, {5.001f, 7.501f, 10.951f, 14.601f, 18.251f, 21.901f}},
    {"TMH7", false, {4.799f, 7.399f, 10.999f, 14.799f, 18.499f, 21.999f}},
    {"IRC ", true, {5.3f, 9.6f, 13.1f, 16.6f, 20.1f, 23.6f}},
};

// "IRC " at a width of 9.6 passes 5.3 and, being inclusive, 9.6 itself, which gives 3 lanes. Six
// thresholds limit the count to 7.
int lane_count(const CountRule& rule, float width) {
    int count = 1;
    for (const float threshold : rule.thresholds) {
        if (width > threshold || (rule.inclusive && width == threshold)) {
            ++count;
        }
    }
    return count;
}

/// The general division: lanes of one width about a first lane, or packed from either edge.
struct GeneralDivision {
    float first_width;
    float lane_width;
    // Used by the arrangement about a first lane; the packed and the wide arrangements start from
    // the edges.
    float first_centre;
    bool absorb_edges;  ///< a lane that nearly reaches an edge takes the rest up to it
};

// Collects the lanes of one section. It works on its own copy of the section because a fixed
// layout may widen the edges before lanes are placed. The dividing methods append, so the order of
// their calls is the order of the entries, and result comes last because it moves the division
// out.
class Divider {
  public:
    explicit Divider(const CrossSection& section) : section_(section) {
        division_.whole = {section.reference, section.upper_limit, section.lower_limit, 0};
    }

    LaneDivision result() && {
        // Layouts that add lanes without identifiers clear the flag, and their entries are
        // numbered from 1 in the order added. Otherwise the identifiers, markers included, must
        // stay as they were set.
        if (!explicit_identifiers_) {
            for (std::size_t lane = 0; lane < division_.entries.size(); ++lane) {
                division_.entries[lane].identifier = static_cast<int>(lane + 1);
            }
        }
        return std::move(division_);
    }

    float width() const { return section_.upper_edge - section_.lower_edge; }

    void fixed(const FixedLayout& layout) {
        const float a = section_.axis;
        // Both widenings must precede the loop, which reads the edges. A section narrower than the
        // layout grows to it about the axis; a wider one keeps its edges. "RQ7" with edges at 4
        // and -4 about axis 0 gives lanes from 4 to 0 and 0 to -4, with centres still at 1.375 and
        // -1.375.
        widen(division_.whole.upper, division_.whole.lower, a, layout.half_width);
        widen(section_.upper_edge, section_.lower_edge, a, layout.half_carriageway);
        division_.whole.centre = a;
        for (const FixedLane& lane : layout.lanes) {
            add(a + lane.centre, lane.upper == upper_edge ? section_.upper_edge : a + lane.upper,
                lane.lower == lower_edge ? section_.lower_edge : a + lane.lower);
        }
        explicit_identifiers_ = false;
    }

    void european() {
        const float a = section_.axis;
        const float upper = section_.upper_edge, lower = section_.lower_edge;
        division_.whole = {a, std::max(division_.whole.upper, upper), std::min(division_.whole.lower, lower), 0};
        const float w = width();
        if (w <= 3.69f) {
            add(a, upper, lower, 1);
        } else if (w <= 5.39f) {
            // One lane in three alternative positions: about the axis and half a lane from either
            // edge. Edges at 2.5 and -2.5 about axis 0 give the centres 0, 1 and -1, each with the
            // full carriageway as its limits.
            constexpr float half_lane = 1.5f;
            add(a, upper, lower, 1);
            marker(lane_id::upper_marker);
            add(upper - half_lane, upper, lower, lane_id::upper_packed);
            marker(lane_id::lower_marker);
            add(lower + half_lane, upper, lower, lane_id::lower_packed);
        } else if (w <= 6.0f) {
            add((upper + a) / 2, upper, a, 1);
            add((lower + a) / 2, a, lower, 2);
        } else {
            general({3.0f, 3.0f, a, true});
        }
    }

    // A count of 0 or below adds no lanes. Limits are computed from the upper edge each time and
    // not summed up, so rounding errors do not accumulate.
    void equal(int count) {
        const float step = width() / static_cast<float>(count);
        for (int lane = 1; lane <= count; ++lane) {
            const float upper = section_.upper_edge - static_cast<float>(lane - 1) * step;
            const float lower = section_.upper_edge - static_cast<float>(lane) * step;
            add((upper + lower) / 2, upper, lower, lane);
        }
    }

    void tmh7_extra_lanes() {
        constexpr float extra_width = 2.4f;
        constexpr int extra_per_side = 4;
        constexpr int first_upper = 11, last_lower = 19;
        marker(lane_id::extra_marker);
        const float c = section_.reference, w = width();
        // The lane u needs a width of (2u + 1) times 2.4 for both sides together: a width of 8
        // passes 2.4 and 7.2 and so gets two lanes per side, numbered 11 and 12 from the top and
        // 19 and 18 from the bottom.
        for (int u = 0; u < extra_per_side && w >= static_cast<float>(2 * u + 1) * extra_width; ++u) {
            const float step = static_cast<float>(u) * extra_width;
            add(c + w / 2 - step - extra_width / 2, c + w / 2 - step, std::max(0.0f, c + w / 2 - step - extra_width),
                first_upper + u);
        }
        for (int u = 0; u < extra_per_side && w >= static_cast<float>(2 * u + 1) * extra_width; ++u) {
            const float step = static_cast<float>(u) * extra_width;
            add(c - w / 2 + step + extra_width / 2, std::min(0.0f, c - w / 2 + step + extra_width), c - w / 2 + step,
                last_lower - u);
        }
    }

    void one_lane_of_whole() {
        // The lane spans the limits of the whole section, not just the carriageway between its
        // edges.
        division_.whole.centre = section_.axis;
        add(section_.axis, division_.whole.upper, division_.whole.lower);
        explicit_identifiers_ = false;
    }

    void general(const GeneralDivision& rule);

  private:
    static void widen(float& upper, float& lower, float centre, float half_width) {
        upper = std::max(upper, centre + half_width);
        lower = std::min(lower, centre - half_width);
    }
    // An identifier of 0 is a placeholder that result replaces, provided that the caller clears
    // explicit_identifiers_.
    void add(float centre, float upper, float lower, int identifier = 0) {
        division_.entries.push_back({centre, upper, lower, identifier});
    }
    // The zeros are no position: a reader of the entries has to recognise a marker by its
    // identifier.
    void marker(int identifier) { division_.entries.push_back({0, 0, 0, identifier}); }

    void wide_carriageway(const GeneralDivision& rule, int count);
    void about_first_lane(const GeneralDivision& rule, int steps);
    void packed_from_edges(const GeneralDivision& rule, int count);

    CrossSection section_;
    LaneDivision division_;
    bool explicit_identifiers_ = true;
};

void Divider::general(const GeneralDivision& rule) {
    const float f = rule.first_width, b = std::abs(rule.lane_width), w = width();
    const float q = (w - f) / b;
    // Counts the full lanes that fit beside the first. The tolerance keeps a width that falls just
    // short through rounding from losing a lane: 1.9995 still counts as 2.
    const int m = truncated_count(q + tolerance);
    constexpr int wide_from = 6;
    constexpr float near = 0.3f;
    // With seven or more lanes a single arrangement is given, without the packed alternatives.
    if (m >= wide_from) {
        wide_carriageway(rule, m + 1);
        return;
    }
    // A remainder below 0.3 is shared out: a width of 9.2 with lanes of 3 becomes three lanes of
    // about 3.07. The first lane must be about as wide as the others, since equal makes no
    // difference between them.
    if (std::abs((w - f) - static_cast<float>(m) * b) < near && std::abs(f - b) < near) {
        equal(m + 1);
        return;
    }
    const float reach = std::max(section_.upper_edge, -section_.lower_edge);
    // Without absorbed edges one step more is made, so that a strip too narrow for a full lane
    // still gets an entry. Surplus steps do no harm, because about_first_lane adds nothing on a
    // side that has reached its edge.
    const float steps = (reach - f / 2) / b + (rule.absorb_edges ? tolerance : 1 + tolerance);
    about_first_lane(rule, truncated_count(steps));
    constexpr std::size_t enough_lanes = 7;
    if (division_.entries.size() >= enough_lanes) {
        return;
    }
    constexpr int most_packed = 9;
    // Follows the same choice as the steps: a width of 10 with lanes of 3.2 has m = 2, but gets 4
    // packed lanes, the last of them 0.4 wide. The cap keeps each packed series to 10 lanes.
    packed_from_edges(rule, 1 + std::min(most_packed, rule.absorb_edges ? m : truncated_count(q + 1 + tolerance)));
}

void Divider::wide_carriageway(const GeneralDivision& rule, int count) {
    const float b = std::abs(rule.lane_width);
    const float rest = width() - static_cast<float>(count) * b;
    float upper = section_.upper_edge;
    // The lanes form a band in the middle of the carriageway, and the outer two take the rest in
    // their limits but not in their centres. Edges at 11 and -11 with seven lanes of 3 leave a
    // rest of 1: the first lane runs from 11 to 7.5 with its centre at 9.
    float band_top = section_.upper_edge - rest / 2;
    for (int lane = 1; lane <= count; ++lane) {
        const float lower = lane == count ? section_.lower_edge : band_top - b;
        add(band_top - b / 2, upper, lower, lane);
        upper = lower;
        band_top -= b;
    }
    division_.whole.centre = 0;
}

void Divider::about_first_lane(const GeneralDivision& rule, int steps) {
    const float b = std::abs(rule.lane_width), h = rule.first_width / 2, c0 = rule.first_centre;
    const float top = section_.upper_edge, bottom = section_.lower_edge;
    float up = c0 + h, lo = c0 - h;
    int number = 1;
    // There is no room for a neighbour, so the one lane covers the carriageway while its centre
    // stays where the rule puts it.
    if (steps < 1) {
        add(c0, top, bottom, number);
        return;
    }
    if (rule.absorb_edges) {
        // Where no full lane fits beyond the first, the first takes the strip up to the edge. The
        // loop then finds that side filled and adds nothing there, so this must happen before the
        // first lane is added.
        if (up + b > top + tolerance) {
            up = top;
        }
        if (lo - b < bottom - tolerance) {
            lo = bottom;
        }
    }
    add(c0, up, lo, number);
    for (int step = 0; step < steps; ++step) {
        if (up < top) {
            // A lane keeps its normal width only if another full one fits behind it; otherwise it
            // runs to the edge. With edges at 5 and -5 and a first lane from 1.5 to -1.5, the next
            // lane reaches from 1.5 to 5.
            const float upper = up + 2 * b <= top - tolerance ? up + b : top;
            // The minimum keeps the centre half a lane from the inner limit when the lane is
            // widened, here at 3 and not 3.25, and takes the middle when the lane is narrower than
            // normal. Numbers alternate between the sides, upper first, until one is full.
            add(std::min(up + b / 2, (up + upper) / 2), upper, up, ++number);
            up = upper;
        }
        if (bottom < lo) {
            const float lower = bottom + tolerance <= lo - 2 * b ? lo - b : bottom;
            add(std::max(lo - b / 2, (lo + lower) / 2), lo, lower, ++number);
            lo = lower;
        }
    }
}

void Divider::packed_from_edges(const GeneralDivision& rule, int count) {
    const float b = std::abs(rule.lane_width), f = rule.first_width;
    const float top_edge = section_.upper_edge, bottom_edge = section_.lower_edge;
    marker(lane_id::upper_marker);
    float top = top_edge;
    for (int lane = 0; lane < count; ++lane) {
        const float lane_width = lane == 0 ? f : b;
        // The last lane takes whatever is left down to the opposite edge. From 5 to -5 with three
        // lanes of 3 the limits are 5, 2, -1 and -5, and the last centre is at -2.5, half a lane
        // below its upper limit.
        const float lower = lane + 1 == count ? bottom_edge : top - lane_width;
        add(std::max(top - lane_width / 2, (top + lower) / 2), top, lower, lane_id::upper_packed + lane);
        top = lower;
    }
    marker(lane_id::lower_marker);
    float bottom = bottom_edge;
    // The mirror image from the lower edge: here `bottom` moves up, and the minimum holds the
    // centre near the lower limit.
    for (int lane = 0; lane < count; ++lane) {
        const float lane_width = lane == 0 ? f : b;
        const float upper = lane + 1 == count ? top_edge : bottom + lane_width;
        add(std::min(bottom + lane_width / 2, (bottom + upper) / 2), upper, bottom, lane_id::lower_packed + lane);
        bottom = upper;
    }
}

const FixedLayout* fixed_layout(const std::string& code) {
    for (const FixedLayout& layout : fixed_layouts) {
        if (code.starts_with(layout.code)) {
            return &layout;
        }
    }
    return nullptr;
}

const CountRule* count_rule(const std::string& code) {
    for (const CountRule& rule : count_rules) {
        if (code == rule.code) {
            return &rule;
        }
    }
    return nullptr;
}

/// Whether a division of the cross section can mean anything: every value a finite number, and the carriageway
/// narrower than the most lanes. A division of any other would hold NaN or be cut at the most lanes.
bool is_sound(const CrossSection& section) {
    const float values[] = {section.reference, section.upper_limit, section.lower_limit,
                            section.axis,      section.upper_edge,  section.lower_edge};
    constexpr float narrowest_lane = 3.0f;
    // Two finite edges can still differ by more than a float holds; the infinite width then fails
    // the second test.
    return std::ranges::all_of(values, [](float value) { return std::isfinite(value); }) &&
           section.upper_edge - section.lower_edge <= most_lanes * narrowest_lane;
}

void divide(const std::string& code, const CrossSection& section, Divider& divider) {
    const float w = divider.width();
    if (const FixedLayout* layout = fixed_layout(code)) {
        divider.fixed(*layout);
    } else if (code.starts_with("EC") || code.starts_with("EN")) {
        divider.european();
    } else if (code == "AASH") {
        constexpr float aashto_lane = 3.657f;
        // Rounds down and shares the rest: 7.4 gives two lanes of 3.7, while a width below one
        // lane gives none.
        divider.equal(truncated_count(w / aashto_lane));
    } else if (code == "AS  ") {
        divider.general({3.2f, 3.2f, section.reference, false});
    } else if (const CountRule* rule = count_rule(code)) {
        divider.equal(lane_count(*rule, w));
        // The extra lanes must follow the equal ones, because their marker separates them from the
        // entries before it.
        if (code == "TMH7") {
            divider.tmh7_extra_lanes();
        }
    } else if (code == "CAN ") {
        constexpr int most_canadian_lanes = 8;
        constexpr float canadian_lane = 3.5f;
        int count = w > 6.001f ? 2 : 1;
        if (w > 10.001f) {
            // The added 0.499 grants a lane a little before its full width is there: 13.6 becomes
            // 14.099 and gives 4 lanes instead of 3.
            count = std::min(most_canadian_lanes, truncated_count((w + 0.499f) / canadian_lane));
        }
        divider.equal(count);
    } else if (code == "JRA ") {
        constexpr float japanese_lane = 5.5f;
        if (w > 5.6f) {
            divider.general({japanese_lane, japanese_lane, section.reference, false});
        } else {
            divider.one_lane_of_whole();
        }
    }
}

}  // namespace

std::span<const std::string_view> QDB_LFT_WIDTH_INFO() {
    return rule_names;
}

LaneDivision QDB_LFT_WIDTH(Word rule, const CrossSection& section) {
    Divider divider(section);
    // The Divider has already recorded the whole section, so a rejected section returns that and
    // an empty list of lanes.
    if (is_sound(section)) {
        divide(word_chars(rule), section, divider);
    }
    return std::move(divider).result();
}

}  // namespace qvx::d
