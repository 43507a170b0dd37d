// The records of a structural line (key high 31).

#include <algorithm>
#include <cmath>

#include "qvx/geo/numeric/tolerances.h"
#include "storage/line_record_reading.h"

namespace qvx::geo::line_reading {

namespace {

namespace kind = records::line_record;

/// The first kind of the obsolete segment forms, whose start parameters follow from the lengths before.
constexpr q::Word first_obsolete_segment = 5;
constexpr q::Word last_obsolete_segment = 7;

/// Segment, largest segment type and box gathered from a line's records.
struct Gathered {
    std::vector<LineSegment> segments;
    int largest_type = 0;
    double obsolete_parameter = 0;
    Bounds bounds;
};

void take_single_segment(Gathered& gathered, q::RecordView record) {
    auto layout = records::layout_of<records::SegmentRecord>(record.words());
    layout.extra2 = 0;
    const q::Word segment_kind = layout.kind;
    if (segment_kind == 1 && record.word(2) != 0) {
        layout.kind = 2;
    }
    LineSegment segment = segment_of(layout);
    gathered.largest_type = std::max(gathered.largest_type, segment.type);
    if (segment_kind >= first_obsolete_segment) {
        // An older form: its start parameter is the parameter length of the older segments before it.
        GEO_ASSERT1(false, "QDB_GEO_GET_GLN_", "OBSOLETE TYPE ENCOUNTERD");
        segment.u0 = gathered.obsolete_parameter;
        gathered.obsolete_parameter += segment.du;
    } else {
        gathered.bounds.widen(segment);
    }
    gathered.segments.push_back(segment);
}

void take_double_segment(Gathered& gathered, q::RecordView record) {
    LineSegment segment = double_segment_of(record);
    segment.type -= kind::double_segment_offset;
    gathered.largest_type = std::max(gathered.largest_type, segment.type);
    gathered.bounds.widen(segment);
    gathered.segments.push_back(segment);
}

void take_header(Line& item, q::RecordView record) {
    const auto header = records::layout_of<records::LineHeader>(record.words());
    // A normal or box that is not finite, or that the record holds only in part, is damage, and is taken as
    // none given.
    const Vec3f normal = load3(header.normal);
    if (record.holds(0, records::header_normal_words) && all_finite_vectors(normal) && length(normal) > no_vector) {
        item.tnorm = convert<double>(normal);
    }
    const Vec3f centre = load3(header.centre);
    const Vec3f half_extents = load3(header.half_extents);
    if (record.holds(0, records::header_box_words) && all_finite_vectors(centre, half_extents) &&
        length(half_extents) > no_vector) {
        item.cbox = {convert<double>(centre), convert<double>(half_extents)};
    }
}

void take_attributes(Line& item, q::RecordView record) {
    const auto attributes = records::layout_of<records::LineAttributes>(record.words());
    for (int index = 0; index < 2; ++index) {
        if (attributes.attributes[index] > 0) {
            item.attr[static_cast<std::size_t>(index)] = attributes.attributes[index];
        }
    }
}

void take_properties(Line& item, q::RecordView record) {
    const auto properties = records::layout_of<records::LineProperties>(record.words());
    const bool rule_given = properties.orient > 0 && properties.orient < static_cast<float>(1 << 30);
    item.orient = rule_given ? static_cast<int>(properties.orient) : default_orient;
    // A rotation or reference direction that is not finite is damage, and is taken as none given: every beam
    // frame of the line would be NaN.
    if (std::isfinite(properties.orient_value)) {
        item.orient_value = properties.orient_value;
    }
    // A direction the record holds only in part would be turned towards the components that remain.
    const Vec3f direction = load3(properties.orient_dir);
    if (!record.holds(0, sizeof(records::LineProperties) / sizeof(q::Word)) || !all_finite_vectors(direction)) {
        return;
    }
    item.orient_dir = convert<double>(direction);
    const double direction_length = length(item.orient_dir);
    if (direction_length > no_vector) {
        item.orient_dir = item.orient_dir / direction_length;
    }
}

void take_list(Line& item, q::RecordView record) {
    const auto words = record.words();
    item.list.emplace(words.begin() + std::min<std::size_t>(1, words.size()), words.end());
}

/// Whether a segment is cut short of its values, and so is passed over; the obsolete forms read their missing
/// words as zeros, as older files hold them.
bool cut_short(q::RecordView record) {
    const q::Word record_kind = record.word(0);
    if (record_kind >= 1 && record_kind <= line_type::largest_segment_type) {
        return record.size() < records::line_segment_words;
    }
    return kind::is_double_segment(record_kind) && record.size() < records::double_segment_words;
}

// Takes one record other than a reference.
void take_record(Line& item, Gathered& gathered, q::RecordView record, bool first) {
    const q::Word record_kind = record.word(0);
    if (cut_short(record)) {
        return;
    }
    if (record_kind >= 1 && record_kind <= last_obsolete_segment) {
        take_single_segment(gathered, record);
    } else if (kind::is_double_segment(record_kind)) {
        take_double_segment(gathered, record);
    } else if (record_kind == kind::head) {
        if (first && record.size() == sizeof(records::LineHead) / sizeof(q::Word)) {
            const auto head = records::layout_of<records::LineHead>(record.words());
            item.attr = {head.attributes[0], head.attributes[1]};
        }
    } else if (record_kind == kind::header) {
        take_header(item, record);
    } else if (record_kind == kind::attributes) {
        if (record.size() == sizeof(records::LineAttributes) / sizeof(q::Word)) {
            take_attributes(item, record);
        }
    } else if (record_kind == kind::properties) {
        take_properties(item, record);
    } else if (record_kind == kind::list) {
        take_list(item, record);
    }
}

void set_geometry(Line& item, Gathered& gathered) {
    item.type = gathered.largest_type;
    item.nseg = static_cast<int>(gathered.segments.size());
    item.degree = 0;
    item.geo = std::move(gathered.segments);
    item.smin = item.geo.front().s0;
    item.smax = item.geo.back().s1;
    if (item.type == line_type::arcs && item.geo.size() == 1 && item.geo.front().radius == 0) {
        item.type = line_type::straight;
    } else if (item.type > line_type::largest_segment_type) {
        // The obsolete segment forms are evaluated as type 3.
        item.type = 3;
    }
    if (item.plane == 0 || std::abs(item.plane) > 3) {
        item.plane = 3;
    }
    if (length(item.cbox.half_extents) < no_vector && !gathered.bounds.empty()) {
        for (const LineSegment& segment : item.geo) {
            widened_in_pieces(item, segment, 0, gathered.bounds);
        }
        item.cbox = gathered.bounds.box();
    }
}

}  // namespace

bool passed_over_in_line(const q::Record& stored) {
    return cut_short(q::RecordView(stored));
}

GeoStatus read_structural_line(Line& item, ReadChain& chain) {
    const Slot* slot = geometry_store().slot(item.slot);
    if (!slot) {
        return GeoStatus::failed;
    }
    item.orient = default_orient;
    item.closed = 0;
    item.tnorm = default_normal(*slot);
    const auto key_records_read = key_records(item.slot, {item.kind, item.nr});
    if (!key_records_read || key_records_read->empty()) {
        return GeoStatus::failed;
    }
    Gathered gathered;
    bool first = true;
    for (const q::Record& words : *key_records_read) {
        const q::RecordView record(words);
        const q::Word record_kind = record.word(0);
        if (record_kind < 0) {
            if (record_kind != -item.nr &&
                take_reference(item, record, ReferenceTarget::by_number, chain) != GeoStatus::ok) {
                return GeoStatus::failed;
            }
        } else {
            take_record(item, gathered, record, first);
        }
        first = false;
    }
    if (item.ref) {
        return GeoStatus::ok;
    }
    if (gathered.segments.empty() || !sound_segments(gathered.segments)) {
        return GeoStatus::failed;
    }
    set_geometry(item, gathered);
    return GeoStatus::ok;
}

}  // namespace qvx::geo::line_reading
