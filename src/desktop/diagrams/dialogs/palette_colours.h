#pragma once
// Palette colours (0x00BBGGRR) as Qt colours and device colour entries, and the colour dialog for one entry.

#include <QColor>
#include <optional>

class CGksDC;
class QWidget;

namespace qvx::g {

QColor colour_of(unsigned long word);
unsigned long palette_word(const QColor& colour);
/// Sets entry `index` of the device to the palette colour `word`.
void load_colour(CGksDC& device, int index, unsigned long word);
/// Opens the colour dialog on entry `entry` of the 16 colours `table`, which become its custom colours;
/// the chosen colour, or nothing when the user cancels.
std::optional<unsigned long> ask_colour(QWidget* parent, const unsigned long* table, int entry);

}  // namespace qvx::g
