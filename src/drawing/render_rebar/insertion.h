#pragma once
// Placing hooks and end treatments, drawn by their templates, at the ends of a bar.

#include <string>
#include <vector>

#include "cad_types.h"
#include "qvx/geo/v2/curves.h"
#include "qvx/gs/vg/scene.h"
#include "template_cache.h"

namespace qvx::model::cad {

/// What the placement of one picture's hooks and end treatments reads.
struct InsertionContext {
    double dpi = 0;
    double dots_per_metre = 0;
    std::string code_folder;
    float scale_x = 1;  ///< the size of one template unit in scene units
    float scale_y = 1;
    gs::vg::PolyCurve2d master_curve;  ///< after its fillets
    gs::vg::PolyCurve2d drawn_curve;   ///< before its corners were rounded: which bends the rounding made
    gs::vg::Scene* scene = nullptr;    ///< receives the placed groups
};

/// Draws the hook's template, scales it and appends it, turned outwards, at the start or end of the bar. A hook
/// whose angle is no number or beyond a full turn either way is left out, with a warning in the log.
void insert_hook(const InsertionContext& context, const ::quorvex::model::cad::Hook& hook, bool at_start);

/// The same for the end treatment of that name; its template does not learn which end it is at.
void insert_end_treatment(const InsertionContext& context, const std::string& name, bool at_start);

/// The hook template's globals: `ANGLE` (the hook's angle in radians, negated at the start, so that a template
/// draws every hook as at the end) and `TYPE` (the hook's type).
std::vector<TemplateGlobal> hook_globals(const ::quorvex::model::cad::Hook& hook, bool at_start);

}  // namespace qvx::model::cad
