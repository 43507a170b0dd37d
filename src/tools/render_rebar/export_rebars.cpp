#include <bond/comm/error.h>
#include <qvx/tools/model_server_launcher.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "actions.h"
#include "cad_services_services.h"
#include "json_files.h"

namespace app {

namespace {

namespace fs = std::filesystem;
using namespace quorvex::model;

// The server was seen serving projects a moment ago, so one that has ended since is reported, not awaited.
std::string open_project(const fs::path& file) {
    cad::ProjectManagerComm::SyncClient manager(cad::ProjectManagerComm::Metadata::GlobalInstanceID,
                                                qvx::rpc3::named_service_wait);
    OpenProjectRequest request;
    request.filename = fs::absolute(file).string();  // the server's own folder may be another
    return manager.open(request).id;
}

void write_revisions(const fs::path& file, const fs::path& folder) {
    cad::ProjectComm::SyncClient project(open_project(file), qvx::rpc3::named_service_wait);
    for (const auto& revision : project.list_revisions(cad::ListRevisions{}).data) {
        cad::RevisionRef reference;
        reference.id = revision.id;
        reference.uid = revision.uid;
        const auto rebars = project.get_all_rebars_for_revision(reference).rebars;
        const fs::path revision_folder = folder / ("rev-" + std::to_string(revision.id));
        create_folder(revision_folder);
        for (std::size_t n = 0; n < rebars.size(); ++n) {
            const fs::path path = revision_folder / (std::to_string(n) + ".json");
            if (!app::write_json_file(path, rebars[n], true))
                throw std::runtime_error("Cannot write file: " + path.string());
        }
    }
}

// Whether `failure` is the transport's own, as where the connection ended during a call ("Request failed: connection
// closed"): its text says nothing of the project that was being read.
bool is_transport_failure(const std::runtime_error& failure) {
    const auto* reply = dynamic_cast<const bond::comm::CommException*>(&failure);
    return reply != nullptr && reply->code() == static_cast<std::int32_t>(bond::comm::ErrorCode::TRANSPORT_ERROR);
}

void export_project(const fs::path& file, const fs::path& folder) {
    std::error_code error;
    if (!fs::exists(file, error))
        throw std::runtime_error("File does not exist: " + file.string());
    create_folder(folder);
    try {
        write_revisions(file, folder);
    } catch (const std::runtime_error& failure) {
        if (is_transport_failure(failure))
            throw std::runtime_error("Could not export " + file.string() + ": " + failure.what());
        // The store answers most of its failures, such as a file that is no project, without a text.
        if (*failure.what() != '\0')
            throw;
        throw std::runtime_error("The CAD project store could not read " + file.string() + ".");
    }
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
            export_project(file, output / file.stem());
    }
}

}  // namespace app
