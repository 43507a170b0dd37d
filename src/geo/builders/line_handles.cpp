// Line items behind opaque handles: each operation turns its handle back into the item and forwards to one
// routine of the line items, curve operations or evaluations.

#include "qvx/geo/builders/line_handles.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "exports/forward.h"
#include "qvx/geo/builders/alignment_records.h"
#include "qvx/geo/curves/line_cutting.h"
#include "qvx/geo/curves/line_from_points.h"
#include "qvx/geo/curves/line_interpolation.h"
#include "qvx/geo/curves/line_transforms.h"
#include "qvx/geo/curves/nurbs_conversion.h"
#include "qvx/geo/curves/nurbs_lines.h"
#include "qvx/geo/evaluation/alignment_setup.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/evaluation/line_plane_intersection.h"
#include "qvx/geo/evaluation/line_polygons.h"
#include "qvx/geo/evaluation/perpendicular_foot.h"
#include "qvx/geo/evaluation/synchronized_axes.h"
#include "qvx/geo/numeric/transforms.h"
#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/geo/storage/line_writing.h"
#include "qvx/q/text.h"

using namespace qvx::geo;
using exports::count_of;
using exports::guarded;

namespace {

constexpr int failed = eval_code::failed;
/// The options a private item carries: not kept in a table, so that freeing it releases it.
constexpr int private_item = 0;
/// The shortest z reference taken: 1e-6 as a single-precision value.
constexpr double shortest_z_reference = static_cast<double>(1e-6f);
/// The characters of a secondary axis's variable names.
constexpr std::size_t name_characters = 16;

Line* item_of(QvxLineHandle handle) {
    return static_cast<Line*>(handle);
}

/// The item as a handle the caller owns: it lives until the caller frees it (or its last referrer goes).
QvxLineHandle owned_by_caller(const LineHandle& item) {
    if (!item) {
        return nullptr;
    }
    item->exported_hold = item;
    return item.get();
}

/// `count` entries of `vector` as a record pointer and count; null and 0 for none.
template <class Entry>
void hand_out(const std::vector<Entry>& vector, std::size_t count, const void** records, int* size) {
    *records = nullptr;
    *size = 0;
    if (count > 0) {
        *records = vector.data();
        *size = static_cast<int>(count);
    }
}

/// The letter index 1 to 26 of an upper- or lower-case letter, else 0.
int letter_index(char letter) {
    const std::string upper = qvx::q::upper_case(std::string_view(&letter, 1));
    return upper[0] >= 'A' && upper[0] <= 'Z' ? upper[0] - 'A' + 1 : 0;
}

/// The first `length` bytes of `text` packed blank-padded into four words: as many whole characters as fit
/// in 16 bytes. The whole text is handed on so that a character the sixteenth byte cuts is left out, not
/// kept in part.
std::array<qvx::q::Word, 4> packed_name(const char* text, int length) {
    std::array<qvx::q::Word, 4> words{};
    qvx::q::pack_text(std::string_view(text ? text : "", text ? count_of(length) : 0), name_characters, words);
    return words;
}

/// Whether `line` is `follower` or a line that `follower` refers to for its geometry.
bool holds_geometry_of(const Line& line, const Line& follower) {
    for (const Line* on = &follower; on; on = on->ref.get()) {
        if (on == &line) {
            return true;
        }
    }
    return false;
}

/// Makes `secondary` follow the secondary axis `index` of `primary`, referring to it (and so keeping it).
void follow_secondary(Line& primary, Line& secondary, int index) {
    secondary.slot = primary.slot;
    secondary.kind = primary.kind;
    secondary.nr = primary.nr;
    secondary.type = primary.type;
    secondary.tnorm = primary.tnorm;
    secondary.orient = primary.orient;
    secondary.orient_value = primary.orient_value;
    secondary.orient_dir = primary.orient_dir;
    secondary.cbox = primary.cbox;
    secondary.nseg = primary.nseg;
    secondary.degree = primary.degree;
    secondary.plane = primary.plane;
    secondary.smin = primary.smin;
    secondary.smax = primary.smax;
    secondary.secondary = index;
    QDB_GEO_GLN_CONNECT_REF(secondary, primary.shared_from_this());
}

/// An item that refers to another for its geometry, and whether its domain was the whole of that geometry's.
struct Follower {
    Line* item;
    bool whole_domain;
};

/// The items from `item` up to the end of its chain, which carry copies of the end's form.
std::vector<Follower> followers_of_chain_end(Line& item) {
    const Line& end = chain_end(item);
    std::vector<Follower> followers;
    for (Line* at = &item; at != &end; at = at->ref.get()) {
        followers.push_back({at, at->smin == end.smin && at->smax == end.smax});
    }
    return followers;
}

/// A conversion or set-up through a referring item rebuilds the end of its chain: the followers take the
/// end's new form, and those that spanned its whole domain span the new one.
void follow_rebuilt_chain_end(const std::vector<Follower>& followers) {
    for (const Follower& follower : followers) {
        Line& at = *follower.item;
        const Line& end = chain_end(at);
        at.type = end.type;
        at.cbox = end.cbox;
        at.nseg = end.nseg;
        at.degree = end.degree;
        at.plane = end.plane;
        if (follower.whole_domain) {
            at.smin = end.smin;
            at.smax = end.smax;
        }
    }
}

/// Makes `item`, which has geometry of its own now, a line that no longer follows another.
void stand_alone(Line& item) {
    item.ref.reset();
    item.secondary = 0;
}

/// Whether a set-up answered that it built the item: 0 alone.
bool answered_built(int status, const Line&) {
    return status == 0;
}

/// Whether the alignment set-up built the item. Its 16 is both the note that a main point's record kind was put
/// right on an item built and the derivation's refusal of an element, which leaves the item as it was; a line
/// that follows another has no segments of its own until it is built.
bool alignment_built(int status, const Line& item) {
    return (status & ~setup_status::wrong_record_kind) == 0 && !item.geo.empty();
}

/// Runs `set_up` on the item's own geometry; where `built` holds for its answer, the item no longer follows
/// another line, so that it is evaluated as set up.
template <class SetUp>
int set_up_own_geometry(Line& item, SetUp set_up, bool (*built)(int, const Line&) = answered_built) {
    return guarded([&] {
        const int status = set_up(item);
        if (built(status, item)) {
            stand_alone(item);
        }
        return status;
    });
}

/// The secondary axis `letter` of `line`; null where it defines none.
const SecondaryAxis* secondary_of(const Line& line, int letter) {
    const auto found = std::find_if(line.sec.begin(), line.sec.end(),
                                    [letter](const SecondaryAxis& axis) { return axis.id == letter; });
    return found != line.sec.end() ? &*found : nullptr;
}

/// Whether the axis `end` is stored in `slot` with the secondary axis `letter` as `end` defines it.
bool stored_with_secondary(const Line& end, int slot, int letter) {
    const LineHandle stored = QDB_GEO_GET_GLN(slot, line_kind::axis, end.nr, private_item);
    const SecondaryAxis* kept = stored ? secondary_of(*stored, letter) : nullptr;
    const SecondaryAxis* wanted = secondary_of(end, letter);
    return kept && wanted && *kept == *wanted;
}

/// Whether records of `kind` written for `item` into `slot` read back as it. A line that follows another is
/// stored as a reference only by a structural line: as an axis it would be the line followed, under that
/// line's number. The reference keeps the letter of a secondary axis, which only an axis stored already in
/// `slot` defines, and only as it was stored; the axis written anew for any other line followed has none.
bool written_as_itself(const Line& item, int slot, int kind) {
    if (!item.ref) {
        return true;
    }
    if (kind != line_kind::structural) {
        return false;
    }
    if (!follows_secondary_axis(item)) {
        return true;
    }
    const Line& end = chain_end(item);
    return stores_axis_as_it_is(slot, end) && stored_with_secondary(end, slot, item.secondary);
}

}  // namespace

QVX_GEO_BRIDGE void Y_QDB_GEO_GLN_ALLOCATE(QvxLineHandle* handle) {
    *handle = nullptr;
    guarded([&] {
        const LineHandle item = QDB_GEO_GLN_ALLOCATE(0, 0, 0);
        item->options = private_item;
        *handle = owned_by_caller(item);
        return 0;
    });
}

QVX_GEO_BRIDGE void Y_QDB_GEO_GET_GLN(const int* slot, const int* kind, const int* number, QvxLineHandle* handle,
                                      char use_table) {
    *handle = nullptr;
    guarded([&] {
        if (use_table != 0) {
            *handle = QDB_GEO_GET_GLN(*slot, *kind, *number, line_option::defaults).get();
        } else {
            *handle = owned_by_caller(QDB_GEO_GET_GLN(*slot, *kind, *number, private_item));
        }
        return 0;
    });
}

QVX_GEO_BRIDGE void Y_QDB_GEO_GLN_FREE(QvxLineHandle handle) {
    Line* item = item_of(handle);
    if (item && (item->options & line_option::keep) == 0) {
        // Referrers hold the item through their counted references; it goes with the last of them.
        LineHandle released = std::move(item->exported_hold);
        QDB_GEO_GLN_DEALLOCATE(released);
    }
}

QVX_GEO_BRIDGE void Y_QDB_GEO_GLN_COPY(QvxLineHandle source, QvxLineHandle target) {
    if (source && target) {
        guarded([&] {
            Line& copy = *item_of(target);
            QDB_GEO_GLN_COPY(*item_of(source), copy);
            // The secondary axes copied name the lines that define them in the slot of the geometry copied.
            if (copy.kind != line_kind::axis && copy.kind != line_kind::structural) {
                copy.slot = chain_end(*item_of(source)).slot;
            }
            return 0;
        });
    }
}

QVX_GEO_BRIDGE int Y_QDB_GEO_GLN_TYPE(QvxLineHandle handle) {
    return handle ? item_of(handle)->type : 0;
}

QVX_GEO_BRIDGE void Y_QDB_GEO_GLN_IAG(QvxLineHandle handle, int* values) {
    std::fill_n(values, 3, 0);
    if (const Line* item = item_of(handle)) {
        values[0] = item->nseg;
        values[1] = item->degree;
        values[2] = item->plane;
    }
}

QVX_GEO_BRIDGE void Y_QDB_GEO_GLN_DOMAIN(QvxLineHandle handle, double* start, double* end) {
    if (const Line* item = item_of(handle)) {
        *start = item->smin;
        *end = item->smax;
    }
}

QVX_GEO_BRIDGE void Y_QDB_GEO_GLN_SET_LOCALZ(QvxLineHandle handle, const double* z) {
    Line* item = item_of(handle);
    const Vec3 given = load3(z);
    // Normalised by its largest component first, a reference whose length overflows keeps its direction;
    // one that is not finite has none.
    const std::optional<Vec3> direction = direction_of(given);
    if (item && direction && length(given) > shortest_z_reference) {
        item->tnorm = *direction;
    }
}

QVX_GEO_BRIDGE int Y_QDB_GEO_GLN_GET_BBOX(QvxLineHandle handle, double* centre, double* half_size) {
    const Line* item = item_of(handle);
    if (!item) {
        return -1;
    }
    store3(item->cbox.centre, centre);
    store3(item->cbox.half_extents, half_size);
    return 0;
}

QVX_GEO_BRIDGE void Y_QDB_GEO_GLN_GET_PRP(QvxLineHandle handle, const void** records, int* count) {
    static const std::vector<AxisVariableEntry> none;
    const Line* item = item_of(handle);
    const auto& entries = item ? item->var : none;
    hand_out(entries, entries.size(), records, count);
}

QVX_GEO_BRIDGE void Y_QDB_GEO_GLN_GET_KNOTS(QvxLineHandle handle, const double** knots, int* count) {
    *knots = nullptr;
    *count = 0;
    const Line* item = item_of(handle);
    if (!item || item->knot.empty()) {
        return;
    }
    const auto used = static_cast<std::size_t>(std::max(item->nseg + item->degree - 1, 0));
    *knots = item->knot.data();
    *count = static_cast<int>(std::min(item->knot.size(), used));
}

QVX_GEO_BRIDGE void Y_QDB_GEO_GLN_GET_CPT(QvxLineHandle handle, const double** points, int* rows, int* count) {
    *points = nullptr;
    *rows = 0;
    *count = 0;
    const Line* item = item_of(handle);
    if (!item) {
        return;
    }
    const Line& root = chain_end(*item);
    if (root.cpt.empty()) {
        return;
    }
    *points = root.cpt.data();
    *rows = root.cpt_rows;
    *count = std::min(root.nseg, root.cpt_columns());
}

QVX_GEO_BRIDGE void Y_QDB_GEO_GLN_GET_ATB(QvxLineHandle handle, const void** records, int* count) {
    static const std::vector<AlignmentEntry> none;
    const Line* item = item_of(handle);
    const auto& entries = item ? item->atb : none;
    hand_out(entries, entries.size(), records, count);
}

QVX_GEO_BRIDGE void Y_QDB_GEO_GLN_GET_VTB(QvxLineHandle handle, const void** records, int* count) {
    static const std::vector<VerticalEntry> none;
    const Line* item = item_of(handle);
    const auto& entries = item ? item->vtb : none;
    hand_out(entries, entries.size(), records, count);
}

QVX_GEO_BRIDGE int Y_QDB_GEO_GLN_ADD_SECONDARY_AXIS(QvxLineHandle primary, char letter, const double* offset1,
                                                    const double* offset2, const char* name, int name_length,
                                                    const char* text, int text_length) {
    const int index = letter_index(letter);
    if (!primary || index == 0) {
        return -1;
    }
    SecondaryAxis entry;
    entry.id = index;
    entry.dy = *offset1;
    entry.dz = *offset2;
    entry.text1 = packed_name(name, name_length);
    entry.text2 = packed_name(text, text_length);
    int position = -1;
    guarded([&] {
        position = QDB_GEO_GLN_ADD_SECONDARY_AXIS(*item_of(primary), entry);
        return 0;
    });
    return position;
}

QVX_GEO_BRIDGE int Y_QDB_GEO_GLN_SET_SECONDARY_AXIS(QvxLineHandle primary, QvxLineHandle secondary, int letter) {
    if (!primary || !secondary) {
        return -1;
    }
    Line& source = *item_of(primary);
    Line& target = *item_of(secondary);
    // A line cannot be the secondary of itself or of a line that follows it: clearing it first would wipe
    // the geometry of the caller's primary.
    if (holds_geometry_of(target, source)) {
        return -1;
    }
    // Cleared, the target follows nothing until it is made a secondary again, so that a refusal leaves no
    // reference to the line it followed before. That may be `primary`, held by nothing else.
    const LineHandle keep_primary = source.shared_from_this();
    QDB_GEO_GLN_CLEAR(target);
    stand_alone(target);
    const int index = letter_index(static_cast<char>(letter & 0xff));
    // The secondary is evaluated with the letters of the line whose geometry it takes: where `primary` follows
    // another line, its own letters take no part.
    if (index == 0 || !secondary_of(chain_end(source), index)) {
        return -1;
    }
    follow_secondary(source, target, index);
    return index;
}

QVX_GEO_BRIDGE int Y_QDB_GEO_GLN_CREATE_SYNCHRONIZED(QvxLineHandle primary, QvxLineHandle reference,
                                                     QvxLineHandle target) {
    if (!primary || !reference || !target) {
        return -1;
    }
    return QDB_GEO_GAX_CREATE_SYNCHRONIZED(*item_of(primary), *item_of(reference), item_of(target));
}

QVX_GEO_BRIDGE int Y_QDB_GEO_GLN_WRITE(QvxLineHandle handle, const int* slot, const int* kind, const int* number) {
    Line* item = item_of(handle);
    if (!item) {
        return failed;
    }
    if (guarded([&] { return written_as_itself(*item, *slot, *kind) ? 0 : failed; }) != 0) {
        return failed;
    }
    const int saved[] = {item->slot, item->kind, item->nr};
    item->slot = *slot;
    item->kind = *kind;
    item->nr = *number;
    const int status = guarded([&] { return to_int(QDB_GEO_WRITE_GLN(*item)); });
    item->slot = saved[0];
    item->kind = saved[1];
    item->nr = saved[2];
    return status;
}

QVX_GEO_BRIDGE int Y_QDB_GEO_GAXIS_8(QvxLineHandle handle, const int* mode, const double* station, double* point,
                                     double* tangent, double* second, double* length, double* axes) {
    if (!handle) {
        return failed;
    }
    return guarded([&] {
        const LineRequest request{.tangent = tangent != nullptr,
                                  .second_derivative = second != nullptr,
                                  .length = length != nullptr,
                                  .frame = axes != nullptr};
        LinePoint result;
        const int status = QDB_GEO_GAXIS8(view_line(item_of(handle)), Options(*mode), *station, request, result);
        store3(result.point, point);
        if (tangent) {
            store3(result.tangent, tangent);
        }
        if (second) {
            store3(result.second_derivative, second);
        }
        exports::store_optional(length, result.length);
        if (axes) {
            store9(result.frame, axes);
        }
        return status;
    });
}

QVX_GEO_BRIDGE int Y_QDB_GEO_GAXLOT_8(QvxLineHandle handle, const int* mode, const double* point, double* station,
                                      double* distance) {
    *station = 0;
    if (!handle) {
        return failed;
    }
    return guarded([&] {
        return QDB_GEO_GAXLOT8(view_line(item_of(handle)), Options(*mode), load3(point), *station, distance);
    });
}

QVX_GEO_BRIDGE int Y_QDB_GEO_GAXPLANE_8(QvxLineHandle handle, const int* mode, const double* plane_point,
                                        const double* normal, double* station, double* distance) {
    if (!handle) {
        return failed;
    }
    return guarded([&] {
        return QDB_GEO_GAXPLANE8(view_line(item_of(handle)), Options(*mode), load3(plane_point), load3(normal),
                                 *station, distance);
    });
}

QVX_GEO_BRIDGE int Y_QDB_GEO_GLN_POLYAPPROX(QvxLineHandle handle, const int* mode, int* flags, double* points,
                                            int* count, double* start, const double* tolerance,
                                            const double* range) {
    const std::size_t capacity = count_of(*count);
    *count = 0;
    if (!handle) {
        return failed;
    }
    return guarded([&] {
        LinePolygon<double> polygon;
        polygon.points.reserve(capacity);
        const int status = QDB_GEO_GAX8(view_line(item_of(handle)), Options(*mode), capacity, polygon, *start,
                                        *tolerance, std::array<double, 2>{range[0], range[1]});
        if (status != 0) {
            return status;
        }
        for (const PolygonPoint<double>& vertex : polygon.points) {
            double* out = points + 4 * *count;
            out[0] = vertex.station;
            store3(vertex.point, out + 1);
            flags[*count] = vertex.flag;
            ++*count;
        }
        *start = polygon.station;
        return status;
    });
}

QVX_GEO_BRIDGE int Y_QDB_GEO_GLN_SETUPARC(QvxLineHandle handle, const int* kind, const double* point1,
                                          const double* point2, const double* point3, const double* normal,
                                          const double* stations) {
    if (!handle) {
        return failed;
    }
    // The normal and the station pair may be left out (null).
    std::optional<std::array<double, 2>> station_pair;
    if (stations) {
        station_pair = std::array<double, 2>{stations[0], stations[1]};
    }
    return set_up_own_geometry(*item_of(handle), [&](Line& item) {
        return to_int(QDB_GEO_GLN_SETUPARC(item, *kind, load3(point1), load3(point2), load3(point3),
                                           exports::optional_vector(normal), station_pair));
    });
}

QVX_GEO_BRIDGE int Y_QDB_GEO_GLN_SETUPNURBS(QvxLineHandle handle, const int* type, const int* degree,
                                            const double* points, const int* rows, const int* count,
                                            const double* knots, const int* knot_count) {
    if (!handle) {
        return failed;
    }
    return set_up_own_geometry(*item_of(handle), [&](Line& item) {
        const std::span<const double> values(points, points ? count_of(*rows) * count_of(*count) : 0);
        const std::span<const double> knot_values(knots, knots ? count_of(*knot_count) : 0);
        return to_int(QDB_GEO_GLN_SETUPNURBS(item, *type, *degree, PointList{values, *rows}, knot_values));
    });
}

QVX_GEO_BRIDGE int Y_QDB_GEO_GLN_LOCALINTER(QvxLineHandle handle, int option, const double* points, int rows,
                                            int count, const double* tangents, int tangent_rows, int tangent_count,
                                            const double* parameters, int parameter_count) {
    if (!handle) {
        return failed;
    }
    return guarded([&] {
        // The interpolation drops close points in place: it works on copies of the caller's columns.
        std::vector<double> point_values(points, points + (points ? count_of(rows) * count_of(count) : 0));
        std::vector<double> tangent_values(
            tangents, tangents + (tangents ? count_of(tangent_rows) * count_of(tangent_count) : 0));
        std::optional<PointColumns> given_tangents;
        if (!tangent_values.empty()) {
            given_tangents = PointColumns{tangent_values, tangent_rows};
        }
        std::optional<std::span<const double>> given_parameters;
        if (parameters && parameter_count > 0) {
            given_parameters = std::span<const double>(parameters, count_of(parameter_count));
        }
        const std::vector<Follower> followers = followers_of_chain_end(*item_of(handle));
        const GeoStatus status = QDB_GEO_GLN_LOCALINTER(*item_of(handle), option, PointColumns{point_values, rows},
                                                        given_tangents, given_parameters);
        if (status == GeoStatus::ok) {
            follow_rebuilt_chain_end(followers);
        }
        return to_int(status);
    });
}

QVX_GEO_BRIDGE int Y_QDB_GEO_GLN_SETUPALIGNMENT(QvxLineHandle handle, const void* main_points, const int* main_count,
                                                const void* vertical_points, const int* vertical_count,
                                                const int* axis) {
    if (!handle) {
        return failed;
    }
    return set_up_own_geometry(
        *item_of(handle),
        [&](Line& item) {
            const auto* atb = static_cast<const tagQDB_GAXD_ATB*>(main_points);
            const auto* vtb = static_cast<const tagQDB_GAXD_VTB*>(vertical_points);
            return QDB_GEO_GLN_SETUPALIGNMENT(&item, std::span(atb, atb ? count_of(*main_count) : 0),
                                              std::span(vtb, vtb ? count_of(*vertical_count) : 0), *axis);
        },
        alignment_built);
}

QVX_GEO_BRIDGE int Y_QDB_GEO_GLN_REVERSE(QvxLineHandle handle) {
    // The reversal leaves a line that follows another as it is, which is no reversal of it.
    if (!handle || item_of(handle)->ref) {
        return failed;
    }
    return to_int(QDB_GEO_GLN_REVERTSENSE(*item_of(handle)));
}

QVX_GEO_BRIDGE int Y_QDB_GEO_GLN_TRIM(QvxLineHandle handle, QvxLineHandle target, const double* start,
                                      const double* end) {
    if (!handle || !target) {
        return failed;
    }
    return set_up_own_geometry(
        *item_of(target), [&](Line& part) { return to_int(QDB_GEO_GLN_TRIM(*item_of(handle), part, *start, *end)); });
}

QVX_GEO_BRIDGE int Y_QDB_GEO_GLN_SPLIT(QvxLineHandle handle, QvxLineHandle first, QvxLineHandle second,
                                       const double* station) {
    if (!handle || !first || !second) {
        return failed;
    }
    return guarded([&] {
        const int status = to_int(QDB_GEO_GLN_SPLIT(*item_of(handle), *item_of(first), *item_of(second), *station));
        if (status == 0) {
            stand_alone(*item_of(first));
            stand_alone(*item_of(second));
        }
        return status;
    });
}

QVX_GEO_BRIDGE void Y_QDB_GEO_GLN_TRANS(QvxLineHandle handle, const double* matrix) {
    if (handle) {
        Transform values{};
        std::copy_n(matrix, values.size(), values.begin());
        guarded([&] {
            QDB_GEO_GLN_TRANS(*item_of(handle), values);
            return 0;
        });
    }
}

QVX_GEO_BRIDGE int Y_QDB_GEO_GLN_TONURBS(QvxLineHandle handle) {
    if (!handle) {
        return failed;
    }
    return guarded([&] {
        const std::vector<Follower> followers = followers_of_chain_end(*item_of(handle));
        QDB_GEO_GLN_TONURBS(*item_of(handle));
        follow_rebuilt_chain_end(followers);
        return item_of(handle)->type >= line_type::nurbs ? 0 : failed;
    });
}

QVX_GEO_BRIDGE int Y_QDB_GEO_GLN_APPEND(QvxLineHandle handle, QvxLineHandle appended) {
    if (!handle || !appended) {
        return failed;
    }
    return guarded([&] { return to_int(QDB_GEO_GLN_APPEND(*item_of(handle), *item_of(appended))); });
}
