// Structural lines as flagged polylines with section boxes.

#include "qvx/geo/evaluation/structural_line_polygons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "evaluation/line_geometry.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/item_basics.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/q/core_calls.h"
#include "qvx/q/record_view.h"

namespace qvx::geo {

namespace {

/// Record sizes: the first record of a line, its following records, the records of a section.
constexpr std::size_t first_record_words = 39;
constexpr std::size_t following_record_words = 26;
constexpr std::size_t section_record_words = 131;

/// Where the records keep what the polyline takes (words from 0).
constexpr std::size_t short_key_text_word = 6;
constexpr std::size_t structural_text_word = 22;
constexpr q::Word attributes_kind = 100;
constexpr q::Word properties_kind = 101;
constexpr q::Word width_kind = 102;
constexpr std::size_t width_word = 7;

/// The list of the section records, the kind of the record that holds the outline, and its words.
constexpr std::int32_t section_list = 9;
constexpr q::Word outline_kind = 4;
constexpr std::size_t outline_word = 4;
constexpr std::size_t least_outline_words = outline_word + 4;

/// Curvatures at most this are straight; a centre vector is scaled only when longer than the other.
constexpr float straight_curvature = 1e-12f;
constexpr float shortest_centre_direction = 1e-8f;
/// Segments within this of the domain's ends are passed over.
constexpr float station_margin = 1.0e-4f;
/// Interior points: the sag as hundredths of the chord.
constexpr float sag_scale = 100;

/// What the first and the following records give.
struct LineRecords {
    std::array<int, 6> header{};
    RecordText text{};
    float width = 0;
};

void take_following(LineRecords& records, const q::RecordView& record) {
    switch (record.word(0)) {
        case attributes_kind:
            records.header[3] = record.word(1);
            records.header[4] = record.word(2);
            break;
        case properties_kind:
            records.header[2] = record.word(2);
            records.header[3] = record.word(1);
            records.header[4] = record.word(3);
            break;
        case width_kind:
            records.width = record.real(width_word);
            break;
        default:
            break;
    }
}

/// The records of the line, or none when one of them cannot be read (`unreadable` then set) or the first
/// does not begin with 0.
std::optional<LineRecords> read_line_records(const Line& item, bool& unreadable) {
    const q::Key key{item.kind, item.nr};
    std::array<q::Word, first_record_words> first{};
    const q::ReadResult read = q::CORE_QDB_READ_WORDS(item.slot, key, first, 0);
    const q::RecordView record(std::span<const q::Word>(first.data(), read.delivered));
    if (!q::delivered(read.status) || record.word(0) != 0) {
        q::CORE_QDB_RELEASE_KEY(item.slot, key);
        unreadable = q::failed(read.status);
        return std::nullopt;
    }
    LineRecords records;
    std::size_t text_word = short_key_text_word;
    if (item.kind == line_kind::structural) {
        records.header[0] = record.word(1);
        records.header[1] = record.word(2);
        records.header[5] = record.word(5);
        text_word = structural_text_word;
        std::array<q::Word, following_record_words> buffer{};
        q::ReadResult next = q::CORE_QDB_READ_WORDS(item.slot, key, buffer, 1);
        for (; q::delivered(next.status); next = q::CORE_QDB_READ_WORDS(item.slot, key, buffer, 1)) {
            take_following(records, std::span<const q::Word>(buffer.data(), next.delivered));
        }
        // A record that cannot be read is not the end of the records: the header may lie beyond it.
        if (q::failed(next.status)) {
            q::CORE_QDB_RELEASE_KEY(item.slot, key);
            unreadable = true;
            return std::nullopt;
        }
    } else {
        for (std::size_t index = 0; index < 5; ++index) {
            records.header[index] = record.word(index + 1);
        }
    }
    for (std::size_t index = 0; index < records.text.size(); ++index) {
        records.text[index] = record.word(text_word + index);
    }
    q::CORE_QDB_RELEASE_KEY(item.slot, key);
    return records;
}

/// The outline box of section `section`: words of its second record when that is an outline record; none
/// when a record of the section cannot be read.
std::optional<SectionBox> section_outline(int slot, int section) {
    const q::Key key{section_list, section};
    std::array<q::Word, section_record_words> buffer{};
    SectionBox box = tiny_section_box;
    const q::ReadResult first = q::CORE_QDB_READ_WORDS(slot, key, buffer, 0);
    q::ReadResult next = first;
    if (q::delivered(first.status)) {
        next = q::CORE_QDB_READ_WORDS(slot, key, buffer, 1);
        const q::RecordView record(std::span<const q::Word>(buffer.data(), next.delivered));
        if (next.status == q::Status::ok && record.word(0) == outline_kind && next.length >= least_outline_words) {
            SectionBox outline{};
            for (std::size_t index = 0; index < outline.size(); ++index) {
                outline[index] = record.real(outline_word + index);
            }
            // An outline at no finite place is as unusable as none.
            if (std::all_of(outline.begin(), outline.end(), [](float value) { return std::isfinite(value); })) {
                box = outline;
            }
        }
    }
    q::CORE_QDB_RELEASE_KEY(slot, key);
    // A section whose records cannot be read may well have an outline.
    if (q::failed(next.status)) {
        return std::nullopt;
    }
    return box;
}

/// The section box of the line; none when the records of its section cannot be read.
std::optional<SectionBox> section_box(const Line& item, const LineRecords& records) {
    if (item.kind != line_kind::structural) {
        return tiny_section_box;
    }
    if (const int section = records.header[4]; section != 0) {
        return section_outline(item.slot, section);
    }
    // A width of no finite size is taken as no width.
    if (const float half = records.width / 2; records.width > 0 && std::isfinite(records.width)) {
        return SectionBox{-half, half, -half, half};
    }
    return tiny_section_box;
}

/// The centre vector of a point: `tangent` times the z reference, as long as the radius 1 / `curvature`.
Vec3f centre_vector(const Vec3& tangent, const Vec3& z_reference, float curvature) {
    Vec3f d = convert<float>(cross(tangent, z_reference));
    if (const float size = length(d); size > shortest_centre_direction) {
        d = d / (size * curvature);
    }
    return d;
}

StructuralPoint structural_point(int flag, float station = 0, const Vec3f& point = {},
                                 const SectionBox& section = tiny_section_box) {
    StructuralPoint result;
    result.flag = flag;
    result.station = station;
    result.point = point;
    result.section = section;
    return result;
}

class PolygonBuilder {
  public:
    PolygonBuilder(const Line& item, std::size_t capacity, int end_flag, const SectionBox& box,
                   std::vector<StructuralPoint>& points)
        : item_(item),
          z_reference_(chain_end(item).tnorm),
          capacity_(capacity),
          end_flag_(end_flag),
          box_(box),
          points_(points) {}

    /// Adds the points of `segment` within [lo, hi]; false once the capacity is reached. A full polyline is
    /// left as it is: its last point stays the end of the segment before, with that segment's centre vector.
    bool add_segment(const LineSegment& segment, float lo, float hi) {
        if (full()) {
            return false;
        }
        const float a = std::max(static_cast<float>(segment.s0), lo);
        const float b = std::min(static_cast<float>(segment.s1), hi);
        const Vec3f p1 = at(a);
        const Vec3f p2 = at(b);
        if (a == b) {
            if (!points_.empty() && !full()) {
                StructuralPoint repeated = points_.back();
                repeated.flag = end_flag_;
                points_.push_back(repeated);
            }
            return true;
        }
        const std::size_t interior = interior_count(a, b, p1, p2, lo, hi);
        if (points_.empty()) {
            points_.push_back(structural_point(end_flag_));
        }
        mark_curvature_start(segment);
        StructuralPoint& start = points_.back();
        start.station = a;
        start.point = p1;
        start.section = box_;
        const float step = (b - a) / static_cast<float>(interior + 1);
        for (std::size_t j = 1; j <= interior; ++j) {
            if (full()) {
                return false;
            }
            const float station = a + static_cast<float>(j) * step;
            points_.push_back(structural_point(structural_flag::inserted, station, at(station), box_));
        }
        if (full()) {
            return false;
        }
        StructuralPoint end = structural_point(end_flag_, b, p2, box_);
        curvature_ = static_cast<float>(segment_end_curvatures(segment)[1]);
        if (std::fabs(curvature_) > straight_curvature) {
            end.flag += structural_flag::centre;
            end.centre = centre_vector(segment.t1, z_reference_, curvature_);
        }
        points_.push_back(end);
        return true;
    }

    /// Whether a point could not be evaluated, as beyond the largest float.
    bool unevaluated() const { return unevaluated_; }

  private:
    bool full() const { return points_.size() >= capacity_; }

    Vec3f at(float station) const {
        LinePointf point;
        if (is_failure(QDB_GEO_GAXIS2(&item_, Options(Options::extend), station, {}, point))) {
            unevaluated_ = true;
        }
        return point.point;
    }

    /// The interior points of [a, b]: the sag in hundredths of the chord, rounded, within the segment's share
    /// of the capacity and the room left for them and the end.
    std::size_t interior_count(float a, float b, const Vec3f& p1, const Vec3f& p2, float lo, float hi) const {
        const float chord = length(p2 - p1);
        if (chord == 0) {
            return 0;
        }
        const float sag = length(at((a + b) / 2) - (p1 + p2) / 2.0f);
        // In single precision, as the share decides the count.
        const double share = std::floor((b - a) * static_cast<float>(capacity_) / (hi - lo));
        const double room = static_cast<double>(capacity_) - static_cast<double>(points_.size()) - 2;
        const double count = std::min({std::round(static_cast<double>(sag * sag_scale / chord)), share, room});
        return count > 0 ? static_cast<std::size_t>(count) : 0;
    }

    /// Where a curved segment begins with another curvature than the last one ended with, the joint carries
    /// the centre vector: the last point when coming from a straight, a point of its own after a curve.
    void mark_curvature_start(const LineSegment& segment) {
        const auto k = static_cast<float>(segment_end_curvatures(segment)[0]);
        if (!(std::fabs(k) > straight_curvature) || k == curvature_) {
            return;
        }
        if (std::fabs(curvature_) > straight_curvature) {
            if (!full()) {
                points_.push_back(structural_point(structural_flag::centre));
            }
        } else {
            points_.back().flag += structural_flag::centre;
        }
        points_.back().centre = centre_vector(segment.t0, z_reference_, k);
    }

    const Line& item_;
    Vec3 z_reference_;
    std::size_t capacity_;
    int end_flag_;
    SectionBox box_;
    std::vector<StructuralPoint>& points_;
    float curvature_ = 0;
    mutable bool unevaluated_ = false;  ///< set by any evaluation, the sag's among them
};

int end_flag(const std::array<int, 6>& header) {
    const std::int64_t flag = std::int64_t{header[3]} * structural_flag::per_fourth_header +
                              std::int64_t{header[4]} * structural_flag::per_section + structural_flag::segment_end;
    return static_cast<int>(static_cast<std::uint32_t>(flag));  // wraps as 32-bit arithmetic does
}

}  // namespace

int QDB_GEO_GAX1(std::span<const int> descriptor, std::size_t capacity, StructuralPolygon& result) {
    result.header = {};
    result.points.clear();
    result.unreadable = false;
    const LineHandle item = QDB_GEO_GET_GLN_ITEM(descriptor);
    if (!item) {
        // A line whose records cannot be read is not a line that does not exist.
        const std::optional<ItemIdentity> named = identity_named(descriptor, q::CORE_QDB_INDEX(-1));
        result.unreadable = named && ASSERT_QDB_STATE(named->slot);
        return result.unreadable ? structural_code::no_head : structural_code::no_line;
    }
    const std::optional<LineRecords> records = read_line_records(*item, result.unreadable);
    if (!records) {
        return structural_code::no_head;
    }
    const std::optional<SectionBox> box = section_box(*item, *records);
    if (!box) {
        result.unreadable = true;
        return structural_code::no_head;
    }
    result.header = records->header;
    result.text = records->text;

    const Line& geometry = chain_end(*item);
    const int type = GLN_TYPE(geometry);
    if (type < line_type::straight || type > line_type::rational_nurbs_7 || capacity == 0) {
        return structural_code::done;
    }
    const auto lo = static_cast<float>(item->smin);
    const auto hi = static_cast<float>(item->smax);
    PolygonBuilder builder(*item, capacity, end_flag(records->header), *box, result.points);
    for (const LineSegment& segment : geometry.geo) {
        if (static_cast<float>(segment.s0) > hi - station_margin ||
            static_cast<float>(segment.s1) < lo + station_margin) {
            continue;
        }
        if (!builder.add_segment(segment, lo, hi)) {
            break;
        }
    }
    if (builder.unevaluated()) {
        result.points.clear();
        return structural_code::unevaluated;
    }
    return structural_code::done;
}

}  // namespace qvx::geo
