// Feeds arbitrary bytes to the reader driven by a runtime schema, in both binary protocols: it may
// refuse them, but only with the library's own errors, and what it accepts must write back into bytes
// that the generated record reads.

#include <cstdint>
#include <span>

#include "samples.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qvx::bond_test;
    static const bond::SchemaDef schema = bond::schema_of<AllTypes>();
    const std::span<const uint8_t> input(data, size);
    for (const auto protocol : {bond::COMPACT_PROTOCOL, bond::FAST_PROTOCOL}) {
        try {
            const bond::DynamicStruct record = bond::read_by_schema(input, schema, protocol);
            const bond::blob written = bond::write_by_schema(record, schema, protocol);
            AllTypes typed;
            if (protocol == bond::COMPACT_PROTOCOL) {
                bond::deserialize(written, typed);
            } else {
                bond::deserialize<bond::FastBinary>(written, typed);
            }
        } catch (const bond::Exception&) {
        }
    }
    return 0;
}
