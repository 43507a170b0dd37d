#pragma once
// The sheets of a packing result, and the scene of all of them.

#include <span>
#include <vector>

#include "qvx/bin_packing/records.h"
#include "qvx/gs/vg/scene.h"

namespace qvx::bin_packing {

/// The runs of consecutive entries with the same sheet number, each one sheet.
std::vector<std::span<const quorvex::model::bin_packing::RectsOutput>> sheet_runs(
    const std::vector<quorvex::model::bin_packing::RectsOutput>& result);

/// One group with every sheet of `result` as a white rectangle holding its pieces, grey, each with a small
/// square at its corner and its name. Sheet 0 stands alone in the first row, then eight sheets a row.
gs::vg::Group distribution_group(const quorvex::model::bin_packing::ReferenceRectangle& sheet,
                                 const std::vector<quorvex::model::bin_packing::RectsOutput>& result);

}  // namespace qvx::bin_packing
