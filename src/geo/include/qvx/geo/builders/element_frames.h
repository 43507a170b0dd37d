#pragma once

// The local frames of structural elements: of a beam or line from its tangent, and of a quad from its
// normal. A frame is three unit axes, local x, y and z, the columns of a `Frame3` (stored flat as x, then y,
// then z). The frames follow the axis convention of a data slot (qvx/geo/evaluation/module_state.h), by
// default the current database's slot.
//
// Both frames are computed in single precision, as the suite's programs expect them to the last bit; angles
// are in full turns (0.25 is a quarter turn), and whole turns, however many, turn nothing (a non-finite angle
// gives a non-finite frame).

#include <optional>

#include "qvx/geo/evaluation/module_state.h"
#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

/// Bits of the code word of a beam or quad frame.
namespace element_code {
inline constexpr int direction = 15;  ///< the direction code 0..15
inline constexpr int rotate = 16;     ///< turn y and z about x by the angle (beams in spatial systems only)
}  // namespace element_code

/// The frame mode that stands for the slot's own (`FrameSettings::frame_mode`).
inline constexpr int default_frame_mode = -1;

/// The frame of a beam or line whose local x axis is `frame`'s x column, a unit tangent t. Its y column is
/// the reference vector of direction codes 13 to 15; its z column is not read.
///
/// Plane systems (`system_kind` 1): y is global -Z for plane sense 0, else +Z, whatever the tangent.
/// Spatial systems (`system_kind` 0) with a code word not 0: the direction code L picks a reference r:
///   1..6  t x Z, t x X, t x Y, Z x t, X x t, Y x t;   7..9 X, Y, Z;   10..12 -X, -Y, -Z;   13..15 y handed in.
/// r stands for z when L is 14, or when the mode is odd and L is neither 13 nor 15 (then y = r x t); else for
/// y. y is r's part across t, normalised when that is longer than 0.005. A shorter part, a code word of 0
/// and any other system kind take the default of the mode m (the slot's `frame_mode` for mode -1, else the
/// mode's bits 0 and 1), with a the vertical and b, c the horizontal axes:
///   m 0, 1: y = (t_c, -t_b) / |(t_b, t_c)| in the (b, c) plane. A vertical tangent (|t_a| > 0.999) gets a
///           fixed horizontal y: for mode 0 the axis after a (X for the default axes, whichever way t
///           points), for mode 1 y = -Y (default axes, t along +Z).
///   m >= 2: y = (-t2, t1, 0) / |(t1, t2)| around global Z; a vertical tangent gets y = -Y (m = 2) or +X
///           (m >= 3) when t points up, the opposite when it points down.
/// A tangent with no horizontal part at all (shorter than 1e-10) is taken as the first horizontal axis (modes
/// 0 and 1; the returned x axis then changes) or as global X (modes 2 and up).
/// z = t x y; then, in spatial systems with the rotation bit, y and z turn about x by `angle` full turns.
///
/// The x axis comes back as handed in, unrounded, unless the zero-tangent fallback above replaced it.
/// An absent angle counts as 0. A reference beyond the largest float is taken by its direction.
Frame QVX_FLIB_GSET_TGBEAM8(const Frame& frame, int code, std::optional<double> angle, int mode,
                            const FrameSettings& settings = frame_settings());

/// `QVX_FLIB_GSET_TGBEAM8` in single precision; an absent angle turns nothing.
Framef QVX_FLIB_GSET_TGBEAM(const Framef& frame, int code, std::optional<float> angle, int mode,
                            const FrameSettings& settings = frame_settings());

/// The frame of a quad. Only the direction code L of `code` is read.
///
/// Spatial systems (`system_kind` 0 or below): z is `frame`'s z column, the quad's normal, reversed for
/// plane senses 0 and 1; x and y are chosen in the quad's plane by `QVX_FLIB_GSET_TG` with code L and the
/// hint in `frame`'s x column.
/// Plane systems (`system_kind` 1 and above): z is the vertical axis, negative for plane sense 1, positive
/// otherwise. x is `frame`'s x column with the components L names replaced: for L 0..6 the lower of the two
/// horizontal axes set to 1; for L 7..12 component (L - 7) mod 3 set to -1 (L 7, 8) or +1 (L 9..12); for L
/// 13..15 the whole column normalised, and for L 14 turned a quarter turn in the horizontal plane (against
/// the clock for a positive plane sense, with it otherwise). y is x turned a quarter turn in the horizontal
/// plane, with the clock for plane senses 0 and 1 and against it for 2 and 3; its vertical component is
/// kept from `frame`'s y column (for L 14, from the normalised x). So plane sense 0 gives a left-handed
/// frame, senses 1 to 3 right-handed ones.
/// A present angle other than 0 then turns x and y about z by `angle` full turns.
Framef QVX_FLIB_GSET_TGQUAD(const Framef& frame, int code, std::optional<float> angle,
                            const FrameSettings& settings = frame_settings());

}  // namespace qvx::geo
