#pragma once

// The items of the train an application places, read from the train's load case and fitted into the lanes'
// transverse region. An analysis program applies one train at many start positions along one axis, so the
// last reading is kept and used again while the train's key holds the same records and the region, the read
// options and the room for items are the same.

#include <span>

#include "qvx/d/train_records.h"

namespace qvx::d::apply {

/// As `QDB_LFT_GET(loadcase, entries, region, options)`, on `entries` that hold no values yet; copies what
/// the last read of the same train gave when nothing it depends on has changed since. A reading that failed is
/// not kept; one whose key stamp cannot be read answers as a failed read.
int read_train_items(int loadcase, std::span<TrainRecord> entries, const TrainRegion& region, int options);

}  // namespace qvx::d::apply
