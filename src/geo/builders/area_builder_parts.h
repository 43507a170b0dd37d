#pragma once

// The kinds behind `QDB_GEO_GARA`, each completing the record in place (qvx/geo/builders/area_builder.h).

#include "qvx/geo/builders/area_definition.h"

namespace qvx::geo {

/// The frame, ranges and box of a plane area; `area_build::failed` leaves the record as it was.
int complete_plane_area(tagQDB_AREA& area);

/// The axis, frame, parametrisation and box of an area of rotation over a line of slot `slot`.
int complete_rotation_area(int slot, tagQDB_AREA& area, int axis_code);

/// The raw NURBS records of a swept area, written under (`kwh`, `kwl`) of the work database, and the
/// surface set up from them into slot `slot`'s database.
int complete_swept_area(int slot, int kwh, int kwl, const tagQDB_AREA& area);

}  // namespace qvx::geo
