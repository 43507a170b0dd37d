// Feeds arbitrary bytes to the fast binary reader: it may refuse them, but only with the library's own
// errors, and what it accepts must write and read back unchanged.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "samples.h"
#include "seeds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qvx::bond_test;
    const std::span<const uint8_t> input(data, size);
    AllTypes record;
    try {
        bond::deserialize<bond::FastBinary>(input, record);
    } catch (const bond::Exception&) {
        return 0;
    }
    if (!rewrites_stably<AllTypes, bond::FastBinary>(record)) {
        std::abort();
    }
    return 0;
}
