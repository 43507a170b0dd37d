#pragma once

// Entries that read single point and line records of the result database for other programs and turn them
// into geometry: a point's position, frame and rectangular extents, its plain record, a record of any key,
// and a line's record with its beam data and geometry class.
//
// The point and line records are read from the work database (index 0) and, where it has none, from the
// current database.

#include <array>
#include <cstdint>
#include <span>

#include "qvx/geo/builders/node_frames.h"
#include "qvx/q/key.h"

namespace qvx::geo {

/// A point's main record in its short form of 36 words (a longer stored record is mapped onto it).
inline constexpr std::size_t point_record_words = 36;
using PointRecord36 = std::array<q::Word, point_record_words>;

/// One extent layer of a point: a tag copied as it is stored, then the half extents along the local x and y
/// axes, positive then negative.
struct ExtentLayer {
    q::Word tag = 0;
    float e1_max = 0;
    float e2_max = 0;
    float e1_min = 0;
    float e2_min = 0;
};
static_assert(sizeof(ExtentLayer) == 5 * sizeof(q::Word));

/// What `QVX_FLIB_GPT` gives besides its status.
struct PointGeometry {
    int code = 0;  ///< the point code of word 1; -32768 for a point of sub-records 1, 3, 10 or 12 without one
    /// Layer 0: 0, or -2 for a square point with layers above it; layers 1 to 3: the section number of the
    /// layer's first sub-record, else minus the number of its sub-records, 0 without any.
    std::array<int, 4> counters{};
    std::array<ExtentLayer, 4> layers{};
};

/// Bits of the status of `QVX_FLIB_GPT`.
namespace point_geometry {
inline constexpr int reference_only = 1;   ///< a reference word 1 to 255: nothing else was done
inline constexpr int reaches_axis = 1;     ///< layer 0 comes within a quarter of the distance to the axis
inline constexpr int section_missing = 2;  ///< a layer's section record could not be read
}  // namespace point_geometry

/// The geometry of point `number`: its code, its frame and position into `frame`, the extents of its four
/// layers, and its text into `text` (blank-padded) when that holds more than one character.
///
/// `reference` = item 256 + kind 64: from 1 to 255 nothing is read (status 1). A negative reference names an
/// axis against which the layers are trimmed: a layer clear of the axis by more than half the point's
/// distance stays; one closer than that but not within a quarter becomes a square around the point with the
/// frame turned towards the axis; a layer within a quarter takes the extents of the layer below it (layer 0
/// sets status bit 1). A reference to an axis that does not exist becomes 0.
///
/// Answers 0 with the bits of `point_geometry`, or the read status (2 or more), or 2 for a record that is no
/// main point record; then the node frame of a reference with a kind is set as `QVX_FLIB_GSET_TGNODE` does.
/// A point whose position, axes or sizes, in its main record or a layer's sub-record, are no finite numbers,
/// or whose layers would reach beyond the largest float, is answered 2 in the same way, with nothing of it
/// written; a section whose extent is no finite number counts as one that cannot be read.
int QVX_FLIB_GPT(int number, int& reference, PointGeometry& geometry, NodeFrame& frame, std::span<char> text);

/// The main record of point `number` in its short form: 0 (or 1, truncated), the read status (2 or more),
/// or 2 for a record that is not a main point record.
int QVX_FLIB_GPTGET(int number, PointRecord36& buffer);

/// One record of key (`kwh`, `kwl`) into `buffer` at `position` (0 the first, 1 the next); `length` gives
/// the words read. With index 0 the work database is read and, where it holds no such key, the current one;
/// then -2 (or -1, truncated) answers a record, 2 the end of the key's records, 3 a key without records, and
/// 4 or more a read that failed (a failure of the work database is not taken for an absence).
/// Another index is read as it is, with its plain status.
int QVX_FLIB_GCDGET(int index, int kwh, int kwl, std::span<q::Word> buffer, int& length, int position);

/// The line record of a structural line with its beam data.
struct LineRecordEntry {
    /// The main record in words 0 to 38 (older records brought into that layout), the record of kind 0 in
    /// words 39 to 77 (word 39 -1 when there is none).
    std::array<q::Word, 78> records{};
    /// The beam record: from a sub-record of kind 100, or built from one of kind 101; else word 0 is 0 and
    /// every other byte blank.
    std::array<q::Word, 19> beam{};
    /// The geometry class: a negative reference kind, 1 straights, 2 with a value, 3 curves.
    int geometry_class = 0;
    std::array<float, 2> values{};
};

/// The line record of line `number` from the current database: 0, 1 when it has no beam data, or the
/// read status (2 or more) when it has no record, or of a read of its sub-records that failed (4 or more).
int QVX_FLIB_GAXP(int number, LineRecordEntry& entry);

}  // namespace qvx::geo
