// Writes the seed corpus of every fuzz target below the folder given: <folder>/<reader>/seed-N.

#include <filesystem>
#include <fstream>
#include <iostream>

#include "seeds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: qvx_bond_fuzz_seeds <corpus folder>\n";
        return 2;
    }
    for (const char* reader : {"compact_binary", "fast_binary", "simple_json", "runtime_schema"}) {
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / reader;
        // Folders that already exist are no error, so a second run writes over the seeds of the
        // same name.
        std::filesystem::create_directories(folder);
        // Numbering starts again for each reader: fast_binary gets seed-0 and seed-1,
        // compact_binary also seed-2.
        int index = 0;
        for (const bond::blob& seed : qvx::bond_test::seeds_for(reader)) {
            // Binary mode keeps the encoded bytes from being translated as line ends.
            std::ofstream file(folder / ("seed-" + std::to_string(index++)), std::ios::binary);
            file.write(reinterpret_cast<const char*>(seed.data()), seed.size());
        }
    }
    return 0;
}
