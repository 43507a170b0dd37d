// Feeds arbitrary text to the Simple JSON reader: it may refuse it, but only with the library's own
// errors, and what it accepts must write and read back unchanged.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "samples.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qvx::bond_test;
    AllTypes record;
    try {
        bond::from_json(std::string_view(reinterpret_cast<const char*>(data), size), record);
    } catch (const bond::Exception&) {
        return 0;
    }
    const std::string once = bond::to_json(record);
    if (bond::to_json(bond::from_json<AllTypes>(once)) != once) {
        std::abort();
    }
    return 0;
}
