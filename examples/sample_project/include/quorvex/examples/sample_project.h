#pragma once
// The sample reinforcement project that the examples, the demonstration and the end-to-end tests share.
//
// Project "Demo" (number "P-7", code set "iso") with one sheet, "S1", of two revisions, "Rev A" and the
// newer "Rev B". The bars, all of member "Wall W1" and stored in the order of the marks 10, 2a, 2b, 1:
//
// | mark | revision | bars | Ø     | length | kg/m  | shape                               | shape code |
// |------|----------|------|-------|--------|-------|-------------------------------------|------------|
// | 10   | Rev A    | 2    | 16 mm | 2.5 m  | 1.578 | straight                            | 00         |
// | 2 a  | Rev B    | 1    | 16 mm | 2.5 m  | 1.578 | 1.0 m, 90°, 1.5 m                   | 11         |
// | 2 b  | Rev B    | 1    | 16 mm | 2.5 m  | 1.578 | 1.5 m, 90°, 1.0 m                   | 11         |
// | 1    | Rev A    | 10   | 12 mm | 1.0 m  | 0.888 | 0.4 m, 90°, 0.6 m; property colour  | 11         |
//
// All of B500B (7850 kg/m³) with a mandrel of 48 mm: 10 x 1.0 m x 0.888 plus 4 x 2.5 m x 1.578 is
// 24.66 kg of bars, 7.89 kg of them straight. Beside them, in Rev A, a fabric row "F1" of three 1 x 1 m
// pieces of the fabric type "Q1" (1 x 1 m sheets of 3.5 kg, B500A), and four spacer chairs "S" of 0.2 m and 250 g.

#include <cstdint>

#include "cad_services_services.h"

namespace quorvex::examples {

/// What build_sample_project made.
struct SampleProject {
    std::int32_t sheet_id = -1;
    std::int32_t first_revision_id = -1;   ///< "Rev A"
    std::int32_t newest_revision_id = -1;  ///< "Rev B"
};

/// Adds the sample project to the project behind `project`, which should be empty; returns the ids that
/// the store gave. A call that fails throws std::runtime_error naming what could not be added, and why
/// (qvx::tools::run_step).
SampleProject build_sample_project(quorvex::model::cad::ProjectComm::SyncClient& project);

}  // namespace quorvex::examples
