// The check of a stored axis: segments that join, stations that run on.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "builders/axis_record_writing.h"
#include "qvx/geo/builders/axis_builders.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/geo/storage/record_layouts.h"
#include "qvx/geo/storage/release.h"
#include "qvx/q/record_view.h"
#include "qvx/q/text.h"

namespace qvx::geo {
namespace {

/// Gaps up to this distance between consecutive segments count as joined.
constexpr double largest_joint_gap = static_cast<double>(1e-4f);

/// A segment record with its layout; words beyond the layout are kept as they were read.
template <class Layout>
struct StoredSegment {
    Layout fields;
    q::Record words;
};

template <class Layout>
StoredSegment<Layout> stored(const q::Record& record) {
    return {records::layout_of<Layout>(record), record};
}

template <class Layout>
q::Record words_of(const StoredSegment<Layout>& segment) {
    q::Record words = segment.words;
    words.resize(std::max(words.size(), sizeof(Layout) / sizeof(q::Word)));
    std::memcpy(words.data(), &segment.fields, sizeof(Layout));
    return words;
}

Vec3 start_of(const records::SegmentRecord& record) {
    return convert<double>(load3(record.p0));
}
Vec3 end_of(const records::SegmentRecord& record) {
    return convert<double>(load3(record.p1));
}
Vec3 start_of(const LineSegment& record) {
    return record.p0;
}
Vec3 end_of(const LineSegment& record) {
    return record.p1;
}

/// The connecting straight from the end of `before` to the start of `after`, `gap` long, its other words
/// blank as in a fresh record.
records::SegmentRecord connecting(const records::SegmentRecord& before, const records::SegmentRecord& after,
                                  double gap) {
    const q::Record blank(sizeof(records::SegmentRecord) / sizeof(q::Word), q::blank_word);
    auto record = records::layout_of<records::SegmentRecord>(blank);
    record.kind = axis_segment::single_gap;
    record.du = static_cast<float>(gap);
    record.s0 = 0;
    record.s1 = static_cast<float>(gap);
    std::copy_n(before.p1, 3, record.p0);
    std::copy_n(after.p0, 3, record.p1);
    std::copy_n(before.t1, 3, record.t0);
    std::copy_n(after.t0, 3, record.t1);
    return record;
}

LineSegment connecting(const LineSegment& before, const LineSegment& after, double gap) {
    const q::Record blank(sizeof(LineSegment) / sizeof(q::Word), q::blank_word);
    auto record = records::layout_of<LineSegment>(blank);
    record.type = axis_segment::double_gap;
    record.du = gap;
    record.s0 = 0;
    record.s1 = gap;
    record.p0 = before.p1;
    record.p1 = after.p0;
    record.t0 = before.t1;
    record.t1 = after.t0;
    return record;
}

/// Closes the gaps between consecutive segments, or answers false when one stays open.
template <class Layout>
bool join(std::vector<StoredSegment<Layout>>& segments, bool close_gaps) {
    std::vector<StoredSegment<Layout>> joined;
    for (std::size_t index = 0; index < segments.size(); ++index) {
        joined.push_back(segments[index]);
        if (index + 1 == segments.size()) {
            break;
        }
        const Layout& before = segments[index].fields;
        const Layout& after = segments[index + 1].fields;
        const double gap = length(start_of(after) - end_of(before));
        // A joint at a point that is no number, or at infinity, is a gap no straight can close.
        if (!std::isfinite(gap)) {
            return false;
        }
        if (gap > largest_joint_gap) {
            if (!close_gaps) {
                return false;
            }
            const Layout link = connecting(before, after, gap);
            joined.push_back({link, records::record_of(link)});
        }
    }
    segments = std::move(joined);
    return true;
}

/// Makes each segment start at the end station of the one before, keeping its station length. False where a
/// station is no number or running on leaves the range of numbers: such stations cannot be run on.
template <class Layout>
bool run_on(std::vector<StoredSegment<Layout>>& segments) {
    if (!segments.empty() &&
        !(std::isfinite(segments.front().fields.s0) && std::isfinite(segments.front().fields.s1))) {
        return false;
    }
    for (std::size_t index = 1; index < segments.size(); ++index) {
        Layout& segment = segments[index].fields;
        const auto span = segment.s1 - segment.s0;
        segment.s0 = segments[index - 1].fields.s1;
        segment.s1 = segment.s0 + span;
        if (!std::isfinite(segment.s1)) {
            return false;
        }
    }
    return true;
}

/// What an axis's records hold, sorted by kind.
struct SortedAxis {
    std::optional<q::Record> zero_record;
    std::optional<q::Record> head;
    std::vector<StoredSegment<records::SegmentRecord>> singles;
    std::vector<StoredSegment<LineSegment>> doubles;
    std::vector<q::Record> others;  ///< in their stored order
    bool older_segments = false;
    /// A double-precision segment cut short of its values: rewriting it whole would store them as zeros.
    bool cut_segment = false;
};

/// Segment types the check does not rewrite: the older single-precision kinds, the single-precision full
/// circle and the double-precision kinds other than the plain segment.
bool is_other_segment(q::Word type) {
    constexpr q::Word single_full_circle = 11;
    return (type >= 2 && type <= 8) || type == single_full_circle ||
           (records::line_record::is_double_segment(type) && type != axis_segment::double_arc);
}

SortedAxis sorted(const std::vector<q::Record>& records) {
    SortedAxis axis;
    for (const q::Record& record : records) {
        const q::Word type = q::RecordView(record).word(0);
        if (type == 0 && !axis.zero_record) {
            axis.zero_record = record;
        } else if (type == axis_segment::head && !axis.head) {
            axis.head = record;
        } else if (type == axis_segment::single_arc) {
            axis.singles.push_back(stored<records::SegmentRecord>(record));
        } else if (type == axis_segment::double_arc) {
            axis.cut_segment = axis.cut_segment || !q::RecordView(record).holds(0, records::double_segment_words);
            axis.doubles.push_back(stored<LineSegment>(record));
        } else if (is_other_segment(type)) {
            axis.older_segments = true;
        } else {
            axis.others.push_back(record);
        }
    }
    return axis;
}

std::vector<q::Record> records_of(const SortedAxis& axis) {
    std::vector<q::Record> records;
    for (const auto& single : {axis.zero_record, axis.head}) {
        if (single) {
            records.push_back(*single);
        }
    }
    for (const auto& segment : axis.singles) {
        records.push_back(words_of(segment));
    }
    for (const auto& segment : axis.doubles) {
        records.push_back(words_of(segment));
    }
    records.insert(records.end(), axis.others.begin(), axis.others.end());
    return records;
}

}  // namespace

int QDB_GEO_GAXB_CHECK(int slot, int kwh, int kwl, int options) {
    const q::Key key{kwh, kwl};
    const std::optional<std::vector<q::Record>> records = read_axis_records(slot, key);
    if (!records) {
        return axis_check::failed;
    }
    if (records->empty()) {
        return 0;
    }
    SortedAxis axis = sorted(*records);
    if (axis.older_segments) {
        return axis_check::older_segments;
    }
    // A cut segment leaves the axis as it was; its missing ends would be judged as gaps.
    if (axis.cut_segment) {
        return axis_check::failed;
    }
    const bool close_gaps = (options & axis_check::close_gaps) != 0;
    if (!join(axis.singles, close_gaps) || !join(axis.doubles, close_gaps)) {
        return axis_check::open_gap;
    }
    // Stations that are no number, or run on beyond the range of numbers, leave the axis as it was.
    if (!run_on(axis.singles) || !run_on(axis.doubles)) {
        return axis_check::failed;
    }
    if (!replace_axis_records(slot, key, records_of(axis))) {
        return axis_check::failed;
    }
    release_rewritten_line(slot, key.high, key.low);
    return 0;
}

}  // namespace qvx::geo
