#include "catalogue_file.h"

#include <qvx/os/read_file.h>
#include <qvx/os/replace_file.h>
#include <qvx/q/database.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <variant>

namespace qvx::dbo::catalogue {

namespace {

// The rename at the end would put the catalogue in place of a named pipe, socket or device for good.
void refuseWhatIsNoFile(const std::filesystem::path& output) {
    if (output.filename().empty()) {
        throw TableError("cannot write \"" + output.string() + "\", which names no file");
    }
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

// A hidden folder of a name no other file has, beside the catalogue's place, that holds the catalogue while it
// is written (with the journal the database keeps beside it); removed with whatever is left in it.
class PartialFolder {
  public:
    explicit PartialFolder(const std::filesystem::path& output) {
        std::string pattern = (output.parent_path() / ("." + output.filename().string() + ".XXXXXX")).string();
        if (!mkdtemp(pattern.data())) {
            throw TableError("cannot create a folder beside " + output.string() + ": " + std::strerror(errno));
        }
        folder_ = pattern;
    }
    ~PartialFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    PartialFolder(const PartialFolder&) = delete;
    PartialFolder& operator=(const PartialFolder&) = delete;

    std::filesystem::path file() const { return folder_ / "catalogue.qdb"; }

  private:
    std::filesystem::path folder_;
};

void writeRecords(const CompiledCatalogue& compiled, const std::filesystem::path& file) {
    auto opened = q::Database::open(file, q::Access::read_write);
    if (!std::holds_alternative<std::unique_ptr<q::Database>>(opened)) {
        throw TableError("cannot create " + file.string());
    }
    q::Database& database = *std::get<std::unique_ptr<q::Database>>(opened);
    for (const auto& [key, records] : catalogueRecords(compiled)) {
        database.replace(key, records);
    }
    database.flush();
}

}  // namespace

void writeCatalogueFile(const CompiledCatalogue& compiled, const std::filesystem::path& output) {
    refuseWhatIsNoFile(output);
    const std::filesystem::path place = placeOf(output);
    const PartialFolder partial(place);
    try {
        writeRecords(compiled, partial.file());
        const std::optional<std::string> written = qvx::os::read_file_contents(partial.file());
        if (!written) {
            throw TableError("cannot read back " + partial.file().string());
        }
        // A catalogue written before keeps its owner, group, mode and access list: whoever could read it still can.
        qvx::os::replace_file_contents(place, *written, {.keep_target_mode = true});
    } catch (const std::exception& error) {
        // A full disk or a folder that cannot be written, as the database or the file system reports it.
        throw TableError("cannot write " + output.string() + ": " + error.what());
    }
}

}  // namespace qvx::dbo::catalogue
