#pragma once
// Structural symbols drawn at once through a borrowed drawer from a caller-owned record. Each function returns
// 0 when the symbol was drawn or there was nothing to draw, and a negative code for a request it cannot serve.
// With the record's mode bit 0x10000 nothing is drawn: the record's boxMin and boxMax receive the box that the
// symbol would cover. An older record layout is drawn through a current copy and only its outputs are written
// back.

#include "qvx/g/symbol_records.h"

class CQvxBaseDraw;

/// A support symbol: spatial solids (kind 0 or 1), plan symbols (2), reaction arrows (3) or a text label (4).
/// −1 for another kind. A current record gets its coordinates cleaned (magnitudes below 1.1920929e-05 become
/// 0) and an out-of-range `preferredAxis` reset to 0.
int qvx_DrawBoundaryCond(tagAuflager* support, CQvxBaseDraw* drawer);

/// A coordinate-system symbol: two or three arrows with labels, each in a segment of its own. Always 0; a
/// record older than version 2 draws nothing.
int qvx_DrawCS(tagDrawCoordSys& system, CQvxBaseDraw* drawer);

/// A spring, ring, coupling, joint-end or bedding symbol by the record's `type` 0 to 9; −1 for another type.
/// Type 8 writes `endPointA` and `endPointB`, where the element's line meets its end symbols.
int qvx_DrawFeder(tagFeder* spring, CQvxBaseDraw* drawer);

/// The cross-section of a cable as circles around the origin in the x-y plane: a strand outline for every
/// strand and a circle for every wire. Sets no attributes. 1 when the diameter is not positive, the record's
/// strand count is out of range or the cable would take more than 1 000 000 circles (nothing drawn), else 0.
int qvx_DrawCable(tagDrawCable* cable, CQvxBaseDraw* drawer);

/// A cross-section of the QDB `database`: mode 1 the outline of `sectionA` (closed polylines, plates as
/// rectangles), or only its box with `options2` 0x10000, and its placed points into the caller's list; mode 0
/// the solid from `sectionA` to `sectionB` as one shell. −1 for another mode or two sections that cannot be
/// joined (one thin-walled, or different plate counts), else 0.
int qvx_DrawSection(tagSectionVisualize& section, CQvxBaseDraw* drawer);
