#pragma once
// Storing the palettes from a dialog's OK, against other copies of the program storing theirs at the same moment.

#include <chrono>
#include <functional>

class QWidget;

namespace qvx::g {

/// How long OK waits for another copy of the program that is storing palettes.
inline constexpr std::chrono::milliseconds store_patience{3000};

/// Runs `store` (a read of the stored palettes, the merge of the dialog's changes and the write; true when the write
/// succeeded) while no other copy of the program stores palettes, so that neither writes over what the other stored.
/// Where another copy keeps them longer than `store_patience`, or the write fails, tells the user on `dialog` and
/// answers false: the dialog then stays open, its changes kept for another try.
bool store_palettes(QWidget* dialog, const std::function<bool()>& store);

}  // namespace qvx::g
