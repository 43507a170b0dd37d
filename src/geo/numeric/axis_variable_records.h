#pragma once

// What the axis-variable routines share: the records of an axis key, their names and the variables they
// publish.

#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qvx/geo/storage/record_layouts.h"
#include "qvx/q/database.h"
#include "qvx/q/key.h"
#include "qvx/q/record_view.h"
#include "qvx/q/variables.h"

namespace qvx::geo::axis_variables {

/// The index a database argument names: a negative one is the current database.
int resolved_index(int database);

/// The database open under `index`, or null.
q::Database* database_at(int index);

/// The key of the axis's records.
inline q::Key axis_key(int axis) {
    return {records::axis_key_high, axis};
}

using records::layout_of;
using records::record_of;

/// Whether the record is a variable record.
inline bool is_variable(const q::Record& record) {
    return !record.empty() && record[0] == records::axis_kind::variable;
}

/// A packed 16-character name as it is published: without the trailing blanks and zero bytes that pad it (other
/// programs pad with zero bytes, also after blanks, where this library pads with blanks).
std::string published_name(std::span<const q::Word, 4> name);

/// The name of a variable record as it is published.
std::string name_of(const records::AxisVariable& variable);

/// The text of a formula field.
std::string formula_text(std::span<const q::Word> field);

/// Sets the variable `name` of owner 0 and `axis` (element 0 is its base value).
void publish(int axis, std::string_view name, double value, std::optional<std::size_t> element = 0);

/// The section stations of the placement records met in key order, published as "S_XI": the base value the
/// lowest station seen before the first marking record, element i the i-th marked station, and one element
/// more the station of every later record (the end of the last section).
class SectionStations {
  public:
    /// `spacing_checked`: a record less than 0.001 above the previous one (in record order) does not count.
    SectionStations(int axis, bool spacing_checked) : axis_(axis), spacing_checked_(spacing_checked) {}
    void offer(float station, bool marks_section);

  private:
    int axis_;
    bool spacing_checked_;
    int section_ = -1;
    // No station yet: infinities, so that stations of any size, beyond a million million too, take part.
    float minimum_ = std::numeric_limits<float>::infinity();
    float previous_ = -std::numeric_limits<float>::infinity();
};

/// A placement record as the section stations and the inclinations read it.
struct Placement {
    float station = 0;
    float right = 0;
    float left = 0;  ///< as used: negated for placement records, as stored for the older inclination records
    q::Word side_flags = 0;
    bool marks_section = false;
    bool gives_inclinations = true;
};

/// The placement or older inclination record, converted when it has the older layout; empty for other kinds,
/// and for a damaged record whose station is not finite or that is cut before its left inclination. An
/// inclination that is not finite counts as none.
std::optional<Placement> placement_of(const q::Record& record);

}  // namespace qvx::geo::axis_variables
