#pragma once
// The point types and pen modes of the drawing devices that interpret stored drawing items.

#include "qvx/q/gks_items.h"  // VDI_Koord, the point of an item

/// A plane point of the devices' direct drawing operations, in world units.
struct tagKoord2D {
    float x = 0;
    float y = 0;
};
static_assert(sizeof(tagKoord2D) == 8);

/// How a device of a device context draws dashed lines: 0 with the system's pen styles, 1 with cosmetic
/// dashes in pixels, 2 with geometric dashes in logical units.
enum penstyles { PenStyleSystem = 0, PenStyleCosmetic = 1, PenStyleGeometric = 2 };
