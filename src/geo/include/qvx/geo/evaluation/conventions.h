#pragma once

// What every evaluation of points, lines, axes and areas shares: the option word, the result codes, the
// results of a line or area evaluation, and the view of a line that an evaluation works on.
//
// Families of operations. Most operations come in members told apart by a number: 8 is the double-precision
// core on a line view; 1 (single precision) and 7 (double) name the line by a descriptor, 2 (single) takes
// an item, 3 (single) and 6 (double) an item and a secondary axis. A member other than 8 resolves its line
// (`view_line`), widens its inputs (`convert`, qvx/geo/numeric/vector.h), calls member 8 and narrows what it
// gives back. Vectors are 0-based; indices that are results or stored count from 1.

#include <memory>
#include <optional>
#include <span>

#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

struct Line;
struct LineCaches;

/// The result codes of the evaluation routines. 0 is done; 1 to 127 done with information bits, which the
/// routine that gives them defines and which are OR-ed together (so they are plain integers, not
/// exceptions); 128 failure, above all a missing line or area; above 128 a failure passed on unchanged.
namespace eval_code {
inline constexpr int done = 0;
inline constexpr int failed = 128;
}  // namespace eval_code

/// Whether `code` reports a failure (128 or more).
constexpr bool is_failure(int code) {
    return code >= eval_code::failed;
}

/// The code a routine reports for a failure it received as `code`: the larger of `code` and 128, so that
/// information bits become a plain failure and a failure from further down passes on unchanged.
constexpr int as_failure(int code) {
    return code > eval_code::failed ? code : eval_code::failed;
}

/// The option word of the line and area evaluations and of the searches built on them. Bits that these
/// accessors do not name are the searches' own (they hand them on to the solver).
class Options {
  public:
    /// Bit values of the word.
    static constexpr int extend = 1;               ///< extend linearly beyond the domain (with 3: as 1)
    static constexpr int unclamped = 2;            ///< hand the station to the geometry unchanged (alone)
    static constexpr int frame_from_tangent = 16;  ///< the frame from the tangent and z reference only
    static constexpr int start_value_mode = 32;    ///< the searches start from the caller's value

    constexpr Options() = default;
    constexpr explicit Options(int word) : word_(word) {}

    /// The word as callers pass it.
    constexpr int word() const { return word_; }
    /// Whether any of `bits` is set.
    constexpr bool has(int bits) const { return (word_ & bits) != 0; }

    /// Station handling 0 clamp, 1 clamp and extend, 2 no clamping, 3 as 1 (bits 0 and 1).
    constexpr int station_handling() const { return word_ & 3; }
    /// Whether the station (or parameter) is clamped to the domain before the geometry is evaluated.
    constexpr bool clamps() const { return station_handling() != unclamped; }
    /// Whether the result is extended linearly beyond the ends of the domain.
    constexpr bool extends() const { return has(extend); }

    /// The component (0 x, 1 y, 2 z) that the evaluation sets to 0 in the point and its derivatives, from
    /// k = (word / 4) AND 3: k = 1 suppresses z, 2 y, 3 x; none for k = 0.
    constexpr std::optional<int> suppressed_component() const {
        const int k = (word_ / 4) & 3;
        return k == 0 ? std::nullopt : std::optional<int>(3 - k);
    }

    friend constexpr bool operator==(Options, Options) = default;

  private:
    int word_ = 0;
};

/// What a line evaluation gives at one station. Which fields are filled depends on what was asked for
/// (`LineRequest`); the others stay as they were.
struct LinePoint {
    Vec3 point;              ///< the point on the line
    Vec3 tangent;            ///< first derivative by the station (not of unit length in general)
    Vec3 second_derivative;  ///< second derivative by the station
    double length = 0;       ///< length along the line from its start
    Frame frame{};           ///< local x, y and z axes
};

/// The outputs a caller of the line evaluation wants beyond the point.
struct LineRequest {
    bool tangent = false;
    bool second_derivative = false;
    bool length = false;
    bool frame = false;
};

/// The highest derivative a line evaluation must compute: 2 when the second derivative is wanted; 1 when the
/// tangent or the frame is wanted, the options extend beyond the ends, or a secondary axis is followed
/// (`secondary` not 0); else 0.
constexpr int derivative_count(const LineRequest& request, Options options, int secondary) {
    if (request.second_derivative) {
        return 2;
    }
    return request.tangent || request.frame || options.extends() || secondary != 0 ? 1 : 0;
}

/// What an area evaluation gives at one pair of parameters (u, v).
struct AreaPoint {
    Vec3 point;
    Vec3 du;             ///< derivative by u
    Vec3 dv;             ///< derivative by v
    Vec3 normal;         ///< du x dv for most types; a plane's stored normal
    double element = 0;  ///< the area element, the normal's length before any projection
    Vec3 duu;            ///< second derivatives
    Vec3 duv;
    Vec3 dvv;
};

/// A line as an evaluation sees it, without writing into shared items: the item the caller named (its
/// domain, local-axis rule and z reference), the end of that item's reference chain (type, segments,
/// NURBS data, secondary-axis table, axis variables) and the secondary axis followed for this call.
struct LineView {
    const Line* given = nullptr;     ///< null for a line that does not exist
    const Line* geometry = nullptr;  ///< null exactly when `given` is
    int secondary = 0;               ///< secondary-axis number; 0 (or below) the main axis
    /// What evaluations through this view and its copies work out once and keep (the running segment
    /// lengths, the axis-variable table), made on first use; the geometry must not change meanwhile.
    mutable std::shared_ptr<LineCaches> caches{};

    /// Whether the line exists.
    explicit operator bool() const { return given != nullptr; }
};

/// The view of `item` following its own secondary axis; empty for a null item.
LineView view_line(const Line* item);

/// The view of `item` following secondary axis `secondary` instead of its own; empty for a null item.
LineView view_line(const Line* item, int secondary);

/// The view of the line a descriptor names (qvx/geo/storage/line_reading.h: number; kind and number; slot,
/// kind and number), read into its slot on demand. A fourth entry selects the secondary axis for this view;
/// further entries are not read. Empty for an empty descriptor or a line not found. The item stays in its
/// slot's table until it is released there, so the view is good for the call that made it.
LineView view_line(std::span<const int> descriptor);

}  // namespace qvx::geo
