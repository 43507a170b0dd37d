// The state the library's exports share.

#include "qvx/h/sections/reference_state.h"

namespace qvx::h::sections {

ReferenceState& module_state() {
    static ReferenceState state;
    return state;
}

}  // namespace qvx::h::sections
