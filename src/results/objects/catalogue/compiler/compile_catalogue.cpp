// Compiles the catalogue's text table into the catalogue database: qdbase_compiler TABLE OUTPUT.
// Refuses (exit 1, nothing written) a table that does not compile or whose items lie elsewhere than the
// record layouts say, and an output that is the table itself.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "catalogue_check.h"
#include "catalogue_file.h"
#include "qvx/dbo/catalogue_table.h"

namespace {

namespace catalogue = qvx::dbo::catalogue;

// A named pipe is read as the table it carries, as a shell's process substitution gives it.
std::string readFile(const std::filesystem::path& path) {
    // A folder opens, and then reads as an empty table with a fault for every item.
    if (std::error_code unknown; std::filesystem::is_directory(path, unknown)) {
        throw catalogue::TableError("cannot read " + path.string() + ": it is a folder");
    }
    std::ifstream file(path);
    if (!file) {
        throw catalogue::TableError("cannot read " + path.string());
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: qdbase_compiler TABLE OUTPUT\n";
        return 2;
    }
    try {
        const catalogue::CompiledCatalogue compiled = catalogue::compileCatalogueTable(readFile(argv[1]));
        if (const std::vector<std::string> faults = catalogue::checkRecordPositions(compiled); !faults.empty()) {
            for (const std::string& fault : faults) {
                std::cerr << argv[1] << ": " << fault << '\n';
            }
            return 1;
        }
        if (std::error_code unknown; std::filesystem::equivalent(argv[1], argv[2], unknown)) {
            std::cerr << argv[1] << ": the catalogue would take the place of its own table\n";
            return 1;
        }
        // An output named without a folder goes into the folder the program runs in.
        if (const std::filesystem::path folder = std::filesystem::path(argv[2]).parent_path(); !folder.empty()) {
            std::filesystem::create_directories(folder);
        }
        catalogue::writeCatalogueFile(compiled, argv[2]);
    } catch (const std::exception& error) {
        std::cerr << argv[1] << ": " << error.what() << '\n';
        return 1;
    }
    return 0;
}
