// The exported section save.

#include "qvx/h/save_section.h"
#include "qvx/h/sections/reference_state.h"
#include "qvx/h/sections/section_save.h"
#include "qvx/q/messages.h"
#include "qvx/q/status.h"

// The arguments come by pointer, and a null one is answered with bad_argument before anything is
// dereferenced. Both kinds of allocation failure are turned into the same status, so they reach a
// C caller as a number instead of an exception.
extern "C" int qvx_h_save_section_raw(const int* source_index, const int* source_section, const int* target_section) {
    if (!source_index || !source_section || !target_section) {
        return qvx::q::to_int(qvx::q::Status::bad_argument);
    }
    try {
        int result = 0;
        qvx::h::sections::OND_REF_SAVE_RAW(qvx::h::sections::module_state(), *source_index, *source_section,
                                           *target_section, result);
        return result;
    } catch (const std::bad_alloc&) {
        return qvx::q::allocation_failed_status;
    } catch (const qvx::q::AllocationFailed&) {
        return qvx::q::allocation_failed_status;
    }
}
