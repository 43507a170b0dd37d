#pragma once

// Rounded and chamfered polygon corners, arcs through two vertices and the subdivision of long edges, as the
// section save writes a polygon's vertex records (type 101) in fillet mode.

#include <array>
#include <functional>
#include <span>

#include "qvx/h/sections/record_stream.h"
#include "qvx/h/sections/reference_state.h"

namespace qvx::h::sections {

/// A point of the section plane.
struct PlanePoint {
    float y = 0;
    float z = 0;
};

/// The vertex flags (low byte of word 2 of a vertex record) the fillets read.
namespace vertex_flag {
inline constexpr Word corner = 32;  ///< a fillet radius in word 6; negative: a chamfer
inline constexpr Word generated = 64;
inline constexpr Word closing = 128;  ///< the polygon's first corner, met again at its end
}  // namespace vertex_flag

/// What the save does with a vertex record after the fillet step.
enum class VertexAction { write, hold, drop };

/// The fillet state of one polygon at a time.
class PolygonFillets {
  public:
    using Writer = std::function<void(std::span<const Word> record)>;

    /// `state` keeps the segment factor across saves; `maximum_segment` (0 or less: none) and
    /// `chord_tolerance` are the save's controls; `write` appends a record to the target section, which
    /// `target_section` numbers for the messages.
    PolygonFillets(ReferenceState& state, float maximum_segment, float chord_tolerance, int target_section,
                   Writer write)
        : state_(state),
          maximum_segment_(maximum_segment),
          chord_tolerance_(chord_tolerance),
          target_section_(target_section),
          write_(std::move(write)) {}

    /// Starts a polygon at its first vertex.
    void start_polygon(PlanePoint first);

    /// Decides for the vertex record `vertex` of `length` words whether the save writes it now, keeps it back
    /// (an edge marker or a corner) or drops it, writing the generated vertices of the edge it ends.
    /// `marked`: the vertex is a generated one of the polygon's own marking (its flags AND the vertex mask).
    VertexAction vertex_step(const RecordBuffer& vertex, int length, bool marked, Word vertex_mask);

    /// The circular fillet or chamfer of the held corner (mode bit 0), or the arc through two vertices held by
    /// an edge marker; bit 7 a closing corner, bit 8 a corner at the polygon's second vertex.
    void ADD_FILLET(int mode);
    /// Subdivides the straight edge from (y0, z0) to (y1, z1) into pieces no longer than the maximum segment,
    /// though into no more than a bounded number of them: an edge that would need more is divided into that
    /// many and reported (message 10513 with the pieces and the target section).
    void ADD_VERTIC(float y0, float z0, float y1, float z1);

  private:
    struct Segmentation {
        int count = 2;
        float step = 0;
    };
    /// The unit edges into and out of a corner, their lengths and the outer bisector.
    struct CornerEdges {
        PlanePoint incoming;
        PlanePoint outgoing;
        PlanePoint bisector;
        float incoming_length = 0;
        float outgoing_length = 0;
    };
    Segmentation segmentation(float half_angle, float radius) const;
    void arc_through_vertices();
    void corner_fillet(int mode);
    void round_corner(int mode, const CornerEdges& edges);
    VertexAction step(const RecordBuffer& vertex, int length, bool marked, Word vertex_mask);
    void write_held();
    void write_held_at(PlanePoint point, float radius_value);
    void write_record(const RecordBuffer& record, int length);

    ReferenceState& state_;
    float maximum_segment_;
    float chord_tolerance_;
    int target_section_;
    Writer write_;

    int pending_ = 0;
    int arc_flag_ = 0;
    RecordBuffer held_{};
    int held_length_ = 0;
    PlanePoint corner_;
    Word corner_name_ = 0;
    float radius_ = 0;
    PlanePoint first_;
    PlanePoint second_;
    PlanePoint previous_;
    PlanePoint current_;
    PlanePoint last_written_;
    int vertex_counter_ = 0;
    RecordBuffer last_vertex_{};
    int last_vertex_length_ = 0;
    /// The vertex record being stepped; it becomes the last vertex record once a fillet has written.
    const RecordBuffer* source_ = nullptr;
    int source_length_ = 0;
};

}  // namespace qvx::h::sections
