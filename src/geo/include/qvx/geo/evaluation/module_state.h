#pragma once

// The state that geometry evaluation keeps between calls, and nothing else: the data slots of the geometry
// store (qvx/geo/storage/geometry_store.h) with the axis convention each was initialised with, the kernel's
// tolerances (qvx/geo/numeric/tolerances.h) and the trace switches with their output unit. Every other value
// is local to a call. The state is process-wide and without locks: one thread at a time.

#include <array>
#include <optional>
#include <string_view>

#include "qvx/geo/numeric/vector.h"
#include "qvx/q/printer.h"

namespace qvx::geo {

/// The core library's option group that holds the trace switches.
inline constexpr int trace_option_group = 18;

/// Whether any of the trace switches `bits` (`debug_bit`, qvx/geo/storage/geometry_store.h) is on.
bool tracing(int bits);

/// The axis convention of a data slot as frames use it.
struct FrameSettings {
    int axis_first = 1;     ///< 1..3: the first horizontal axis
    int axis_second = 2;    ///< 1..3: the second horizontal axis
    int axis_vertical = 3;  ///< 1..3: the vertical (gravity) axis
    int system_kind = 0;    ///< 0 a spatial system; 1 a plane system with line frames y along global Z
    int plane_sense = 0;    ///< 0..3: the sign of the fixed direction in plane systems
    int frame_mode = 1;     ///< 0..15: the frame mode taken when a caller asks for the default (-1)
};

/// The settings of slot `slot`, or of the current database's slot when absent; the defaults of a slot
/// initialised without arguments (axes 1, 2, 3, a spatial system, sense 0, mode 1) when there is no such slot.
FrameSettings frame_settings(std::optional<int> slot = std::nullopt);

/// The axis record of the slot initialisation: the signed axis convention code (±1 to ±3, the axis of the
/// default direction), then the first, second and vertical axis (1..3, or 0 for the default).
using AxisRecord = std::array<int, 4>;

/// Sets up data slot `slot` (0..99; nothing happens otherwise) for evaluation and empties it.
///
/// An axis record whose code is ±1 to ±3 gives the convention and the axes; any other record is ignored
/// whole (code 3). Axes that are 0 or above 3 are completed in turn: vertical |code|, first the axis after
/// the vertical one, second the axis after the first (so code 3 gives 1, 2, 3 and code -2 gives 3, 1, 2);
/// given axes stay, even when they repeat one another. `system_kind` is kept as given (0 when absent).
/// `frame_flags` f gives the plane sense f AND 3 and, when f has bit value 4, the frame mode (f / 8) AND 15,
/// else 1. The trace switches and their unit are read anew from the core library for every slot.
void QDB_GEO_INITIALIZE(int slot, std::optional<AxisRecord> axes = std::nullopt,
                        std::optional<int> system_kind = std::nullopt, std::optional<int> frame_flags = std::nullopt);

/// Frees the geometry of slot `slot` (0..99), or of every slot when `slot` is absent or negative; a slot
/// above 99 is left alone. Items still held elsewhere live on, but are no longer the slot's.
void QDB_GEO_FINALIZE(std::optional<int> slot = std::nullopt);

/// One trace line of an evaluation routine: the routine's name in 16 characters, ": ", the item label and
/// "=" with the 8-character item name, " TYP=" with the type and " MODE=" with the option word in 3 digits,
/// then the routine's own fields. Written to the core library's line output by `write`.
class TraceLine {
  public:
    TraceLine(std::string_view routine, std::string_view item_label, int number, int type, int options);
    /// The routine's name and the item alone, for lines whose fields follow in an order of their own.
    TraceLine(std::string_view routine, std::string_view item_label, int number);

    /// The line of a search: as above without the type, the mode followed by ":" (so that the search's first
    /// field reads "MODE=  0: XYZ=").
    static TraceLine search(std::string_view routine, std::string_view item_label, int number, int options);

    /// A line that continues a list: `number` right-aligned in the routine name's width and ":".
    static TraceLine row(int number);
    /// A line that continues a list under fields of the line before: `indent` blanks.
    static TraceLine indented(int indent);

    /// " <label>=" and the item name of `number`, for a second item.
    TraceLine& item(std::string_view label, int number);
    /// `text` as it stands.
    TraceLine& text(std::string_view text);
    /// " <label>" and `value` in fixed point, 10 wide with 3 decimals.
    TraceLine& real(std::string_view label, double value);
    /// " <label>" and `value` in the core library's fixed-point `format` (12.5: 12 wide with 5 decimals).
    TraceLine& real(std::string_view label, double value, double format);
    /// " <label>" and the three components, each 10 wide with 3 decimals.
    TraceLine& vector(std::string_view label, const Vec3& value);
    /// " <label>" and `value` right-aligned in `width` digits.
    TraceLine& integer(std::string_view label, int value, int width);
    /// Hands the line to the line output.
    void write();

  private:
    TraceLine() = default;

    q::LinePrinter printer_;
};

}  // namespace qvx::geo
