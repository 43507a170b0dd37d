// Writes the seed corpus of the QDB fuzz target into the folder given: small sound QDB files with a few keys,
// records of several lengths and an erased key, in pages of 512 bytes.

#include <sqlite3.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <variant>

#include "qvx/q/database.h"

namespace {

using namespace qvx::q;

bool write_seed(const std::filesystem::path& path, int keys) {
    std::filesystem::remove(path);
    {
        auto opened = Database::open(path, Access::read_write);
        auto* database = std::get_if<std::unique_ptr<Database>>(&opened);
        if (!database) {
            return false;
        }
        for (int key = 0; key < keys; ++key) {
            for (int record = 0; record <= key; ++record) {
                (*database)->append({key % 3 - 1, key * 7 - 10}, Record(static_cast<std::size_t>(record), key));
            }
        }
        (*database)->erase({-1, -10});
    }
    sqlite3* connection = nullptr;
    const bool compacted = sqlite3_open(path.c_str(), &connection) == SQLITE_OK &&
                           sqlite3_exec(connection, "PRAGMA page_size = 512; VACUUM;", nullptr, nullptr, nullptr) ==
                               SQLITE_OK;
    sqlite3_close(connection);
    return compacted;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: qvx_q_fuzz_qdb_seeds <corpus folder>\n";
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    for (const int keys : {0, 1, 4, 9}) {
        if (!write_seed(folder / ("seed-" + std::to_string(keys) + ".qdb"), keys)) {
            std::cerr << "cannot write the seed of " << keys << " keys\n";
            return 1;
        }
    }
    return 0;
}
