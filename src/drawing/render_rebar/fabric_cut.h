#pragma once
// The scene of a fabric cut plan: the sheet in white, each placed piece in grey with its name in a framed
// label at its corner of smallest coordinates.

#include <vector>

#include "qvx/bin_packing/records.h"
#include "qvx/gs/vg/scene.h"

namespace qvx::model::cad {

/// One group: the sheet first, then the piece, its label frame and its label for each piece in order.
gs::vg::Scene fabric_cut_scene(const ::quorvex::model::bin_packing::ReferenceRectangle& sheet,
                               const std::vector<::quorvex::model::bin_packing::RectsOutput>& pieces);

}  // namespace qvx::model::cad
