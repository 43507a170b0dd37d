#pragma once
// What the value combo boxes share: keeping the focus while the typed input is refused, reading the typed
// line edit, and reading a saved state.

#include <QString>

class QLineEdit;
class QVX_QT4_ComboBox;

namespace qvx::h::combos {

/// The error of a read with nothing to read from.
inline constexpr int nothing_to_read = 9;

/// The combo takes the focus back (`slotLostFocus`) whenever the user leaves it with Tab, a click or a shortcut, or
/// its line edit reports the end of editing; Qt reports none while the input is only intermediate.
void keepFocusWhileRefused(QVX_QT4_ComboBox* combo, QLineEdit* edit);

/// Reads the combo's typed line edit: its value when its state after the read is 0 or below, else -99999,
/// with that state in `error` (9 without a typed line edit). `error` may be null.
double readTypedValue(const QVX_QT4_ComboBox& combo, int* error);

/// Reads a saved state into the combo as every combo box reads one. A typed text that the combo's line edit
/// refuses typed is damaged and leaves the combo as it was.
void readTypedState(QVX_QT4_ComboBox& combo, const QString& text);

/// The combo's saved state as every combo box writes it, but a typed length shown rounded to its unit's decimals
/// ("0.46 ft") is written whole ("0.458333333333333 ft"), and a bare number with the unit it was read in ("0.005"
/// as "0.005 ft"), so that it reads back as the value it holds under any unit set. `entryReadByField`: the current
/// entry is read by the field too, and is saved as the value it stands for in place of its id.
QString writeTypedState(const QVX_QT4_ComboBox& combo, bool entryReadByField = false);

/// The state of a combo whose typed field holds a value no unit of the field's kind shows, which no text reads back
/// as: the value's number in a part of its own. Null for every other combo.
QString unshownValueState(const QVX_QT4_ComboBox& combo);

/// Reads a state that `unshownValueState` wrote and answers true; answers false, and reads nothing, for any other
/// state. A number that is no finite one, or one the field refuses, leaves the combo as it was.
bool readUnshownValueState(QVX_QT4_ComboBox& combo, const QString& text);

/// A value as the combos write it without a line edit: six significant digits.
QString valueText(double value);

}  // namespace qvx::h::combos
