#pragma once
// Whether a variant of a position is bent as the picture that its record is sent with: the values and slopes the
// picture takes from the shape line or the first variant, compared in the steps in which their bends are sent.

#include <cstddef>

#include "export/bvbs_record_source.h"
#include "reader/records.h"

namespace kolt::bvbs {

/// The slot from which the picture takes the value that a variant gives in slot `given`.
std::size_t drawnSlot(const BIEGEFORM& shape, std::size_t given);

/// Whether a variant gives another value or slope than the one its picture, which bends it, is drawn with.
bool leavesItsDrawnValues(const RecordSource& source);

/// Whether a variant gives, beside one of its values, a radius below zero for the arc of "67", "D3A" or "E3" that its
/// record sends as chords.
bool givesChordRadiusBelowZero(const RecordSource& source);

}  // namespace kolt::bvbs
