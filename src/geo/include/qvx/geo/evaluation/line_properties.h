#pragma once

// What kind of line a descriptor names and its summary properties: type, domain, end points, length, z
// reference and segment count; and the structural-line data stored under the same key (header values,
// section values, the local-axes values and the descriptive text).

#include <array>
#include <optional>
#include <span>

#include "qvx/geo/evaluation/record_text.h"
#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

/// The type code of the line a descriptor names (`line_type`), or -1 when it does not exist.
int QDB_GEO_GLN_TYPE1(std::span<const int> descriptor);

/// The summary of a line: its domain, its end points (qvx/geo/evaluation/line_queries.h), its length, its z
/// reference and the number of its own segments (none for a line without segments of its own).
template <class Real>
struct LineSummary {
    Real start = 0;
    Real end = 0;
    Vector3<Real> start_point;
    Vector3<Real> end_point;
    Real length = 0;
    Vector3<Real> z_reference;
    std::optional<int> segments;
};

/// The summary of the line a descriptor names: 0, or 128 (`result` untouched) when it does not exist.
int QDB_GEO_GLN_PROPERTIES8(std::span<const int> descriptor, LineSummary<double>& result);

/// The same in single precision, set in `result` whenever the line exists. A fourth descriptor entry that is
/// positive must name one of the line's secondary axes: the summary is given all the same, but the answer is
/// then 128. A line with a value that is not finite as a float, as beyond the largest float, has no summary
/// in single precision: 128, `result` untouched.
int QDB_GEO_GLN_PROPERTIES1(std::span<const int> descriptor, std::optional<LineSummary<float>>& result);

/// What a structural line's records hold besides its geometry. Values the records do not give are 0.
struct StructuralLineData {
    std::array<int, 4> header{};
    std::array<int, 9> sections{};
    int axis_code = 0;  ///< the local-axes rule as stored, truncated to an integer
    float axis_value = 0;
    Vec3f axis_direction;  ///< as stored, not normalised
    RecordText text{};
};

/// The structural-line data of the line a descriptor names, from the records under its key. The first
/// record gives the header values and the text by its form: for kind 31 a record of 42 words beginning
/// with 0 or 100 (new form) or another beginning with 0 (old form), for kind 3 one beginning with 0; lines of
/// other kinds answer zeros. The following records of a kind-31 line, read only when `with_axis_data` is set,
/// give the section and local-axes values (kind 101; the last one counts) and a second section value
/// (kind 102, while none is set). 0, or 128 for a line that does not exist, has no records, has a first
/// record of another form or a record that cannot be read; `result` is then untouched.
int QDB_GEO_SLN_PROPERTIES1(std::span<const int> descriptor, bool with_axis_data, StructuralLineData& result);

}  // namespace qvx::geo
