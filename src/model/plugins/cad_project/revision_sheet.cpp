/*
 * Gives the sheet a revision is filed under, refusing a request that names a different one.
 */
#include "quorvex/cad_project/revision_sheet.h"

#include <stdexcept>
#include <string>

namespace quorvex::model::cad {

std::int32_t sheet_of_revision(std::int32_t sheet_id, const Revision& revision) {
    // With no_sheet nothing is compared, and the revision's own sheet is the answer.
    if (sheet_id != no_sheet && sheet_id != revision.sheet_id) {
        throw std::runtime_error("The revision " + std::to_string(revision.id) + " is of sheet " +
                                 std::to_string(revision.sheet_id) + ", not of sheet " + std::to_string(sheet_id));
    }
    return revision.sheet_id;
}

}  // namespace quorvex::model::cad
