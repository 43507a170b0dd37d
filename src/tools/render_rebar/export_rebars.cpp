#include <qvx/os/paths.h>
#include <qvx/os/sqlite_reader.h>
#include <qvx/tools/model_server_launcher.h>
#include <qvx/tools/server_step.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "actions.h"
#include "cad_services_services.h"
#include "json_files.h"

namespace app {

namespace {

namespace fs = std::filesystem;
using namespace quorvex::model;

// The server was seen serving projects a moment ago, so one that has ended since is reported, not awaited. Gives
// the id of the project's service.
std::string open_project(const fs::path& file) {
    cad::ProjectManagerComm::SyncClient manager(cad::ProjectManagerComm::Metadata::GlobalInstanceID,
                                                qvx::rpc3::named_service_wait);
    OpenProjectRequest request;
    request.filename = fs::absolute(file).string();  // the server's own folder may be another
    return manager.open(request).id;
}

// The name the store gives the file in its reasons: the name it was asked to open, normalised.
std::string named_by_the_store(const fs::path& file) {
    return qvx::os::normalise_path(fs::absolute(file).string());
}

// Runs `call` of the server for the export of `file`. The store answers most of its failures, such as a file that
// is no project, without a text, and the transport's own ("Request failed: connection closed") says nothing of
// the project: each names the file and the reason. Other programs may use the same server at once, so the
// reason the server logged is taken only where it holds `mention`.
template <class Call>
auto read_project(const fs::path& file, Call&& call, const std::string& mention) {
    return qvx::tools::run_step("Could not export " + file.string(), std::forward<Call>(call), mention);
}

void write_revisions(const fs::path& file, const fs::path& folder) {
    const std::string id = read_project(
        file, [&] { return open_project(file); }, named_by_the_store(file));
    const std::string served = qvx::tools::logged_by(id);
    auto project = read_project(
        file, [&] { return cad::ProjectComm::SyncClient(id, qvx::rpc3::named_service_wait); }, served);
    const auto revisions = read_project(
        file, [&] { return project.list_revisions(cad::ListRevisions{}).data; }, served);
    for (const auto& revision : revisions) {
        cad::RevisionRef reference;
        reference.id = revision.id;
        reference.uid = revision.uid;
        const auto rebars = read_project(
            file, [&] { return project.get_all_rebars_for_revision(reference).rebars; }, served);
        const fs::path revision_folder = folder / ("rev-" + std::to_string(revision.id));
        create_folder(revision_folder);
        for (std::size_t n = 0; n < rebars.size(); ++n) {
            const fs::path path = revision_folder / (std::to_string(n) + ".json");
            if (!app::write_json_file(path, rebars[n], true))
                throw std::runtime_error("Cannot write file: " + path.string());
        }
    }
}

void export_project(const fs::path& file, const fs::path& folder) {
    std::error_code error;
    if (!fs::exists(file, error))
        throw std::runtime_error("File does not exist: " + file.string());
    // The store would make an empty project of it, writing into the file the export only reads.
    if (qvx::os::holds_empty_database(file.string()))
        throw std::runtime_error("Could not export " + file.string() + ": it holds no project; it is left as it is");
    create_folder(folder);
    write_revisions(file, folder);
}

// The regular ".rdb" files of the folder itself, in the order they are listed.
std::vector<fs::path> project_files(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".rdb")
            files.push_back(entry.path());
    }
    return files;
}

// The folder of a project's bars below `output`: its file's name without ".rdb", or the whole name where that
// leaves "." or "..", which would be the output folder itself or the one above it.
fs::path project_folder(const fs::path& output, const fs::path& file) {
    const fs::path stem = file.stem();
    return output / (stem == "." || stem == ".." ? file.filename() : stem);
}

}  // namespace

void export_rebars(const ProgramOptions& options) {
    auto server = qvx::tools::start_model_server();
    qvx::tools::wait_for_service(server, cad::ProjectManagerComm::Metadata::GlobalInstanceID);
    const fs::path source = fs::u8path(options.rdb_file);
    const fs::path output = fs::u8path(options.directory);
    std::error_code error;
    const auto status = fs::status(source, error);
    if (error || !fs::exists(status))
        throw std::runtime_error("File or directory does not exist: " + source.string());
    create_folder(output);
    if (fs::is_regular_file(status)) {
        export_project(source, output);
    } else if (fs::is_directory(status)) {
        for (const auto& file : project_files(source))
            export_project(file, project_folder(output, file));
    }
}

}  // namespace app
