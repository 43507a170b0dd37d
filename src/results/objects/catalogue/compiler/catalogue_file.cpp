#include "catalogue_file.h"

#include <qvx/q/database.h>

#include <variant>

namespace qvx::dbo::catalogue {

namespace {

// The rename at the end would put the catalogue in place of a named pipe, socket or device for good.
void refuseWhatIsNoFile(const std::filesystem::path& output) {
    std::error_code unknown;
    const std::filesystem::file_status there = std::filesystem::status(output, unknown);
    if (std::filesystem::exists(there) && !std::filesystem::is_regular_file(there)) {
        throw TableError("cannot write " + output.string() + ", which is no file");
    }
}

// Where the catalogue goes: the file that a link under `output` leads to, so that the link stays and leads to
// the new catalogue. A link that leads nowhere is replaced.
std::filesystem::path placeOf(const std::filesystem::path& output) {
    std::error_code unknown;
    const bool linked = std::filesystem::is_symlink(output, unknown) && std::filesystem::exists(output, unknown);
    return linked ? std::filesystem::canonical(output) : output;
}

}  // namespace

void writeCatalogueFile(const CompiledCatalogue& compiled, const std::filesystem::path& named) {
    refuseWhatIsNoFile(named);
    const std::filesystem::path output = placeOf(named);
    std::filesystem::path partial = output;
    partial += ".partial";
    std::filesystem::remove(partial);
    {
        auto opened = q::Database::open(partial, q::Access::read_write);
        if (!std::holds_alternative<std::unique_ptr<q::Database>>(opened)) {
            throw TableError("cannot create " + partial.string());
        }
        q::Database& database = *std::get<std::unique_ptr<q::Database>>(opened);
        for (const auto& [key, records] : catalogueRecords(compiled)) {
            database.replace(key, records);
        }
        database.flush();
    }
    std::filesystem::rename(partial, output);
}

}  // namespace qvx::dbo::catalogue
