#pragma once
// Palette colours (0x00BBGGRR) as Qt colours and device colour entries.

#include <QColor>

#include "qvx/g/gks_dc.h"

namespace qvx::g {

inline QColor colour_of(unsigned long word) {
    return QColor(static_cast<int>(word & 0xFF), static_cast<int>((word >> 8) & 0xFF),
                  static_cast<int>((word >> 16) & 0xFF));
}

inline unsigned long palette_word(const QColor& colour) {
    return static_cast<unsigned long>(colour.red()) | static_cast<unsigned long>(colour.green()) << 8 |
           static_cast<unsigned long>(colour.blue()) << 16;
}

inline void load_colour(CGksDC& device, int index, unsigned long word) {
    const QColor colour = colour_of(word);
    device.SetColor(index, colour.red(), colour.green(), colour.blue());
}

}  // namespace qvx::g
