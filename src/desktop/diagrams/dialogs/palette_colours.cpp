// Palette colours in Qt terms, and the colour dialog of the palette dialogs.

#include "dialogs/palette_colours.h"

#include <QColorDialog>

#include "qvx/g/gks_dc.h"

namespace qvx::g {

// Red sits in the lowest byte: 0x00336699 gives red 0x99, green 0x66 and blue 0x33. The top byte
// is ignored.
QColor colour_of(unsigned long word) {
    return QColor(static_cast<int>(word & 0xFF), static_cast<int>((word >> 8) & 0xFF),
                  static_cast<int>((word >> 16) & 0xFF));
}

// The inverse of colour_of(). Each channel is 0 to 255, so the shifted parts cannot overlap; alpha
// is dropped.
unsigned long palette_word(const QColor& colour) {
    return static_cast<unsigned long>(colour.red()) | static_cast<unsigned long>(colour.green()) << 8 |
           static_cast<unsigned long>(colour.blue()) << 16;
}

void load_colour(CGksDC& device, int index, unsigned long word) {
    const QColor colour = colour_of(word);
    device.SetColor(index, colour.red(), colour.green(), colour.blue());
}

std::optional<unsigned long> ask_colour(QWidget* parent, const unsigned long* table, int entry) {
    // Qt's custom colours are shared by the whole application, so they are set again for each
    // call.
    for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, colour_of(table[i]));
    QColorDialog dialog(colour_of(table[entry]), parent);
    if (dialog.exec() != QDialog::Accepted) return {};
    return palette_word(dialog.selectedColor());
}

}  // namespace qvx::g
