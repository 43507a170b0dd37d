#pragma once
// The steps of one copy of a QDB into an FEA project.

#include <quorvex/model/fea_agent_interface.h>

#include <ostream>
#include <string>

namespace qdb_to_model {

/// Which copy steps run.
namespace steps {
inline constexpr int finite_elements = 2;
inline constexpr int loadcases_and_results = 4;
inline constexpr int access_infos = 8;
inline constexpr int all = 15;
}  // namespace steps

struct CopyRequest {
    std::string qdb_path;
    std::string project_path;
    int steps = steps::all;
    /// Timing lines around each step on `out`.
    bool verbose = false;
    /// Merge into the project as it stands.
    bool join = false;
};

/// Opens the project, attaches the QDB and only then empties the project (unless joining), so that a QDB
/// that cannot be opened leaves the project as it was; then copies access infos, materials, cross sections,
/// elements, finite elements, load cases and results. Failed access infos, materials or cross sections are
/// reported on standard error and passed over; every other failure throws std::runtime_error, leaving
/// what was copied before. The agent's progress lines go to `out`.
void copy_qdb(quorvex::model::IFeaAgent& agent, const CopyRequest& request, std::ostream& out);

}  // namespace qdb_to_model
