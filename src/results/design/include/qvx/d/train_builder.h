#pragma once

// Building and storing a traffic load train: from a train head (its type and parameters, as the catalogue
// proposes them) to the ordered load items of the train, stored under the load case as the head record
// followed by the item records (see qvx/d/train_records.h for the layout).

#include <span>

#include "qvx/results/record_layouts.h"

namespace qvx::d {

using results::records::TrainRecord;

/// Builds and stores a train. `entries[0]` is the head; `entries[1]` on are the items.
/// - `count` 0 (or negative) on entry builds the items of the head's train type and leaves their number in
///   `count`; a positive `count` stores the caller's items 1 to `count` as they are (no more than `entries`
///   holds). A head of type 0 or below, or whose P[0] reads "USER", builds no item.
/// - `number` > 0 stores the head and the items under key (12, number), appended to what the key holds.
///   A failed write is reported (10910, "QDB_LFT_PUT", the status) and ends the storing.
/// - `number` <= 0 stores nothing: the head's flag bits 0-1 (2-3) are cleared unless an item has a
///   longitudinal (transverse) force value or -`number` holds the bit value 2 (4).
/// - `capacity` is the highest item index that may be written (below 0 counts as 0, beyond the entries as
///   their last). A build that needs more reports -101 "QDB_LFT_PUT:NEW" and stores nothing, as do the
///   families that find no class of the head ("QDB_LFT_PUT:UNKNOWN ...-TRAIN"). A type without a family
///   reports -101 "QDB_LFT_PUT:UNKNOWN TRAIN" and stores the head.
void QDB_LFT_PUT(int number, std::span<TrainRecord> entries, int& count, int capacity);

}  // namespace qvx::d
