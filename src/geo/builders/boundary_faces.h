#pragma once

// The in-memory face of a boundary area: its records, and its boundary edges grouped into loops.

#include <array>
#include <bit>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "qvx/geo/numeric/vector.h"
#include "qvx/geo/storage/area_record.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/q/key.h"

namespace qvx::geo::boundary {

/// Record types under an area key.
namespace record {
inline constexpr q::Word older_area = 0;
inline constexpr q::Word first_line_edge = 1;
inline constexpr q::Word last_line_edge = 2;
inline constexpr q::Word first_other_edge = 3;
inline constexpr q::Word last_other_edge = 6;
inline constexpr q::Word plane = 10;
inline constexpr q::Word coons = 12;
inline constexpr q::Word area = 200;
inline constexpr q::Word shape = 212;
}  // namespace record

/// Whether `record` is the area record, in its present form or an older one. The area builders' definition
/// record begins with the older form's type word 0 and is told apart by its length.
inline bool is_area_record(std::span<const q::Word> record) {
    return !record.empty() &&
           (record[0] == record::area || (record[0] == record::older_area && !is_area_definition(record)));
}

/// Adds an area's definition record to `records`, which hold none: behind an area record standing first, which
/// the thickness and the boundary builder read there, else first.
inline void add_definition(std::vector<q::Record>& records, q::Record definition) {
    const bool behind_area_record = !records.empty() && is_area_record(records.front());
    records.insert(records.begin() + (behind_area_record ? 1 : 0), std::move(definition));
}

inline constexpr std::size_t area_words = 48;
inline constexpr std::size_t older_short_words = 34;
inline constexpr std::size_t plane_words = 41;
inline constexpr std::size_t coons_words = 70;
inline constexpr std::size_t shape_words = 6;
inline constexpr std::size_t edge_words = 11;

/// Loop kinds: the outer boundary, the second boundary kind, edges that are not chained, a chain that did
/// not close.
namespace loop_kind {
inline constexpr int open_chain = 0;
inline constexpr int outer = 1;
inline constexpr int second = 2;
inline constexpr int unchained = 3;
}  // namespace loop_kind

/// One boundary edge: its record, and for an edge along a line its stations, end tangents and polygon.
struct Edge {
    q::Record record;  ///< the edge's 11 words
    bool forward = true;
    double length = 0;  ///< of its polygon
    float start = 0;    ///< stations on its line
    float end = 0;
    Vec3f start_tangent;
    Vec3f end_tangent;
    std::vector<Vec3f> polygon;
    LineHandle line;

    q::Word type() const { return record[0]; }
    q::Word number() const { return record[1]; }
    /// The first and last polygon point in the direction of traversal.
    Vec3f first() const { return forward ? polygon.front() : polygon.back(); }
    Vec3f last() const { return forward ? polygon.back() : polygon.front(); }
};

struct Loop {
    int kind = loop_kind::open_chain;
    std::vector<Edge> edges;  ///< in ring order
    double length = 0;
};

struct Face {
    int slot = 0;
    int number = 0;
    std::array<int, 7> edge_counts{};  ///< by loop kind
    int point_count = 0;               ///< boundary polygon points
    std::array<Vec3f, 3> axes{};       ///< of the shape analysis: first axis, second, normal
    std::vector<Vec3f> points;         ///< the collected boundary points
    std::optional<int> surface;        ///< the number k of the surface (5, k) the area refers to
    std::vector<int> side_lines;       ///< the axes the patch's set-up built for its sides
    std::vector<Loop> loops;
    q::Record area = q::Record(area_words, 0);
    q::Record plane = q::Record(plane_words, 0);
    q::Record coons = q::Record(coons_words, 0);
    q::Record shape = q::Record(shape_words, 0);
    std::vector<q::Record> others;    ///< records not interpreted, kept whole
    std::vector<q::Record> unusable;  ///< edge records whose line or polygon is missing, kept whole
};

/// A real word of a record.
inline float real(const q::Record& words, std::size_t at) {
    return std::bit_cast<float>(words[at]);
}
inline void set_real(q::Record& words, std::size_t at, float value) {
    words[at] = std::bit_cast<q::Word>(value);
}
inline Vec3f real3(const q::Record& words, std::size_t at) {
    return {real(words, at), real(words, at + 1), real(words, at + 2)};
}
inline void set_real3(q::Record& words, std::size_t at, const Vec3f& value) {
    set_real(words, at, value.x);
    set_real(words, at + 1, value.y);
    set_real(words, at + 2, value.z);
}

/// Reads the records of key (32, `number`) of slot `slot`; empty when they, or those of an edge's line or end
/// points, cannot be read.
std::optional<Face> read_face(int slot, int number);

/// The records of the face, in the order they are written back.
std::vector<q::Record> face_records(const Face& face);

/// Collects the boundary points of the loops of kinds 1 and 2 and the axes of the face; the flatness ratio.
float analyse_shape(Face& face);

/// Fills the plane record of a plane face for axis code `axis_code` (1 to 3). False, with the record left as
/// it was, where the plane's origin, ranges, area or thickness would not be finite in single precision.
bool set_plane(Face& face, int axis_code);

/// Chains the edges into loops; bit (kind - 1) set for each kind of loop that did not close.
int sort_edges(Face& face);

/// Builds the patch of a curved face whose outer loop is closed and has 3 or more edges: 0, or the bits of
/// `QDB_GEO_GARB`'s results; `failed`, with nothing built, for a loop along one straight.
int set_coons(Face& face, int axis_code);

/// Lets go of the kept items of the surface and the side lines that `set_coons` built for the face, once
/// their records were taken back for an area that was not written to name them.
void release_patch(const Face& face);

}  // namespace qvx::geo::boundary
