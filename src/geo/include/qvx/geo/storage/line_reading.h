#pragma once

// Reading lines and axes from a slot's database into line items.
//
// A structural line (kind 31) is stored as records under key (31, number): a head, a header with its
// normal and box, attribute and property records, segments in single or double precision, a list record,
// or a reference to another line or an axis. An axis (kind 3) holds under key (3, number) a header with its
// plane code, segments, knots and control points, alignment and vertical tables, secondary axes and axis
// variables; older single-precision records are converted as they are read. Words past a record's end
// read as 0. The layouts are those of qvx/geo/storage/record_layouts.h; docs/geometry-storage.md
// describes them.
//
// Items read for keeping (bit 0 of the options, the default) enter the slot's table and octree, and are
// found there by later requests; others belong to the caller. A referred item is read with the options of
// the item referring to it. A read that fails leaves the failure status in the slot's state word when the
// database reported one.

#include <optional>
#include <span>
#include <vector>

#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {

/// The line `number` of `kind` (31 or 3) of slot `slot` (the current database's when absent): found in
/// the slot's table when `options` keep items, else read. Without a number, every line of the kind in the
/// database is fetched and the last one answered. Null for a slot outside 0..99, another kind, a number
/// below 1, or a line that cannot be read; a scan ends at the first line, or the first key step, that cannot
/// be read, and answers null.
LineHandle QDB_GEO_GET_GLN(std::optional<int> slot, int kind, std::optional<int> number = std::nullopt,
                           int options = line_option::defaults);

/// The axis `number` of slot `slot` read afresh for the caller, not kept, with every secondary axis whose
/// eccentricity is not finite left out (the letter indices of those go to `left_out`) where a read refuses
/// such an axis whole. Null, and `left_out` untouched, where the axis cannot be read for any other reason.
LineHandle read_axis_without_damaged_secondary_axes(int slot, int number, std::vector<int>& left_out);

/// Whether the line `number` of `kind` has records in the slot's database, which tells a line that does not
/// exist from one that cannot be read. None, with the failure in the slot's state word, where the records
/// cannot be fetched.
std::optional<bool> line_has_records(int slot, int kind, int number);

/// The line a descriptor names, kept in its slot's table: (number), (kind, number) or (slot, kind, number)
/// and more, the current database's slot when none is given. A kind of 0, or none, is 3 for a number above
/// 1,000,000 and 31 otherwise. A structural line n without records falls back to the axis n + 1,000,000,
/// whose local-axes rule becomes 15 when it is 0; one whose records cannot be read does not. Null for an empty
/// descriptor or a line not found.
LineHandle QDB_GEO_GET_GLN_ITEM(std::span<const int> descriptor);

/// Fills a new structural line `item` (slot, kind, number and options set) from its records. `failed`
/// when it has no records, no segments and no reference, an unreadable reference (also one that comes back
/// to a line being read, or whose own domain is not finite or runs backwards), or the database fails.
GeoStatus READ_GLN_31(Line& item);

/// Fills a new axis `item` from its records, as `READ_GLN_31` does.
GeoStatus READ_GLN_03(Line& item);

/// Writes the item to the line output: its kind and number, type, domain, the end of its reference chain,
/// and every segment of that end with its stations, points and tangents. Nothing for a null item.
void QDB_GEO_DUMP_GLN(const Line* item);

}  // namespace qvx::geo
