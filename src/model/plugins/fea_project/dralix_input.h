#pragma once
// The input texts of the Dralix analysis programs made from a project's cross sections and structure.
//
// Three texts: PROJECT_odr.dat for the cross-section program, PROJECT_msh.dat for the mesh generator (with
// the structural points, lines and areas) and PROJECT.dat, which includes both. Numbers are written without
// the process's locale: reals in fixed notation with 4 decimals. Names never add input lines: control
// characters, and quotes inside a section title, are written as blanks.

#include <span>
#include <string>

#include "fea_types.h"

namespace quorvex::model::fea {

/// The number and title of one stored cross section.
struct SectionTitle {
    std::int32_t number = 0;
    std::string name;
};

/// The files in the order PROJECT_odr.dat, PROJECT_msh.dat (only when `with_structure`), PROJECT.dat; the
/// main file includes the mesh file either way. `entities` are read only with `with_structure`.
DralixFiles dralix_files(const std::string& project, std::span<const SectionTitle> sections,
                         std::span<const Entity> entities, bool with_structure);

}  // namespace quorvex::model::fea
