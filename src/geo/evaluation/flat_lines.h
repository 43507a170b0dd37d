#pragma once

// How the flat entry points find their line: by number, or defined on the spot from the caller's records.

#include <span>

#include "qvx/geo/evaluation/conventions.h"
#include "qvx/geo/evaluation/flat_entry_points.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo::flat_lines {

/// The data slot whose database takes the lines defined on the spot.
inline constexpr int definition_slot = 0;

/// Whether control word `control` asks the entry point to clamp the station itself.
constexpr bool clamps(int control) {
    return (control & Options::unclamped) != 0;
}

/// The option word that control word `control` hands on: its bits 0 to 5, without the station handling
/// when the entry point clamps.
constexpr Options option_word(int control) {
    const int word = control & 63;
    return Options(clamps(control) ? word & ~3 : word);
}

/// What becomes of a line defined on the spot once the entry point is done.
enum class Definition {
    removed,  ///< its item leaves slot 0 and its records the database
    kept,     ///< it stays in slot 0 and in the database
};

/// The line an entry point works on. A line defined on the spot is written to slot 0's database as line
/// `number` of kind 31 (the item that slot may hold under that number dropped first) and read back.
class FlatLine {
  public:
    FlatLine(int number, int control, std::span<const DefinitionRecord> records, Definition definition);
    ~FlatLine();
    FlatLine(const FlatLine&) = delete;
    FlatLine& operator=(const FlatLine&) = delete;

    /// Null when there is no such line, the control word names none, or its records could not be written.
    const Line* item() const { return item_.get(); }

  private:
    int number_;
    bool written_ = false;
    Definition definition_;
    LineHandle item_;
};

}  // namespace qvx::geo::flat_lines
