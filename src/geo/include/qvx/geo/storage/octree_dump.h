#pragma once

// A printed picture of a slot's octree, for inspection.

#include "qvx/geo/spatial/octree.h"

namespace qvx::geo {

/// Prints the octree of slot `slot` through the core library's line printer: a header with the top cell;
/// with `level` 1 or more a table of nodes and items per depth; with 2 or more also every item key met in
/// `query` (radius and centre), grouped by node. Nothing for a slot outside 0..99 or without octree.
void QDB_GEO_OCT_DUMP(int slot, int level, const OctCube& query);

}  // namespace qvx::geo
