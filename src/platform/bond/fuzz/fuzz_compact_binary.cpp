// Feeds arbitrary bytes to the compact binary reader: it may refuse them, but only with the library's own
// errors, and what it accepts must write and read back unchanged.

#include <cstdint>
#include <span>

#include "samples.h"
#include "seeds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qvx::bond_test::check_binary_reader<qvx::bond_test::AllTypes, bond::CompactBinary>(
        std::span<const uint8_t>(data, size));
    return 0;
}
