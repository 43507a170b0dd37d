#pragma once
// The attributes that a segment carries for everything in it and in its subsegments, unless a subsegment sets
// its own. Every field of an attribute set is optional: unset means inherited.

#include <map>
#include <optional>
#include <string>

#include "qvx/kit3d/geometry.h"

namespace qvx::kit3d {

/// Unit of a line weight, edge weight or text size.
enum class SizeUnit {
    ScaleFactor,  ///< a multiple of the thinnest line (one pixel); for texts, of 12 pixels
    Pixels,
    Points,  ///< 1/72 inch at 96 pixels per inch
    World,   ///< in model units, so the size follows the zoom
};

struct Size {
    float value = 1;
    SizeUnit unit = SizeUnit::ScaleFactor;
    friend bool operator==(const Size&, const Size&) = default;
};

/// What a visibility switch shows or hides.
enum class Visibility {
    Lines,            ///< lines and polylines
    Faces,            ///< the inside of polygons and circles
    Edges,            ///< the outline of polygons and circles
    Text,
    CuttingSections,  ///< accepted and kept; the kit draws no cutting planes
    CutGeometry,      ///< accepted and kept; the kit draws no cutting planes
};

/// Which colour a colour attribute sets.
enum class Colored { Lines, Faces, Edges, Text };

/// Where a text's anchor lies on the text's box.
enum class TextAlignment {
    TopLeft,
    TopCentre,
    TopRight,
    CentreLeft,
    Centre,
    CentreRight,
    BottomLeft,
    BottomCentre,
    BottomRight,
};

/// The frame that a text alignment is read in: the window's axes, or the text's path.
enum class TextReferenceFrame { WorldAligned, PathAligned };

/// How the lines of a text of several lines line up with each other.
enum class TextJustification { Left, Centre, Right };

/// How the characters of a text turn.
enum class TextRotation {
    None,        ///< upright on the screen
    Rotate,      ///< by the angle given, counter-clockwise on the screen
    FollowPath,  ///< along the text path, plus the angle given
};

/// Whether a text turns with the modelling transform of its segment (by the turn that transform shows on the
/// screen, from whichever side the camera looks), or only its anchor moves.
enum class TextTransform { Transformable, NonTransformable };

struct TextAnchor {
    TextAlignment alignment = TextAlignment::BottomLeft;
    TextReferenceFrame frame = TextReferenceFrame::WorldAligned;
    TextJustification justification = TextJustification::Left;
    friend bool operator==(const TextAnchor&, const TextAnchor&) = default;
};

struct TextTurn {
    TextRotation rotation = TextRotation::None;
    float degrees = 0;
    friend bool operator==(const TextTurn&, const TextTurn&) = default;
};

/// The text attributes; unset fields are inherited. The defaults at the root are font "sans-serif", size 1
/// scale factor (12 pixels), bottom left, path (1, 0, 0), no rotation, transformable, black.
struct TextAttributes {
    std::optional<std::string> font;
    std::optional<Size> size;
    std::optional<TextAnchor> anchor;
    std::optional<Vector> path;
    std::optional<TextTurn> turn;
    std::optional<TextTransform> transform;

    /// Takes every field that `other` sets.
    void merge(const TextAttributes& other);
    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

/// Where along a region a text sits.
enum class RegionAlignment { Start, Centre, End };

/// A text laid along the line from `start` to `end` instead of at its position.
struct TextRegion {
    Point start;
    Point end;
    RegionAlignment alignment = RegionAlignment::Start;
    bool fitting = false;           ///< stretch or shrink the text to the region's length
    bool adjust_direction = false;  ///< turn a text that would read upside down by half a turn
    bool relative_coordinates = false;  ///< `start` and `end` are offsets from the text's position
    bool window_space = false;      ///< `start` and `end` are window coordinates, not world coordinates
    friend bool operator==(const TextRegion&, const TextRegion&) = default;
};

/// The line patterns that every model knows by these names: "solid", "dotted", "dashed", "dash_dot",
/// "dash_dot_dot", "long_dash", "centre", "phantom". A model may define further names for them.
enum class BuiltInLinePattern { Solid, Dotted, Dashed, DashDot, DashDotDot, LongDash, Centre, Phantom };

}  // namespace qvx::kit3d
