/*
 * Builds the seeds from one filled and one default record, encoded in the form that the named
 * reader takes.
 */
#include "seeds.h"

#include "samples.h"

namespace qvx::bond_test {

std::vector<bond::blob> seeds_for(const std::string& reader) {
    const AllTypes full = sample_all_types();
    const AllTypes empty;
    if (reader == "fast_binary") {
        return {bond::serialize<bond::FastBinary>(full), bond::serialize<bond::FastBinary>(empty)};
    }
    if (reader == "simple_json") {
        const std::string compact = bond::to_json(full);
        const std::string pretty = bond::to_json(empty, {.pretty = true});
        return {bond::blob(compact.data(), static_cast<uint32_t>(compact.size())),
                bond::blob(pretty.data(), static_cast<uint32_t>(pretty.size()))};
    }
    // Any name not matched above ends here. The third seed starts with the protocol header, so it
    // is not a bare struct like the other two.
    return {bond::serialize(full), bond::serialize(empty), bond::marshal(full)};
}

}  // namespace qvx::bond_test
