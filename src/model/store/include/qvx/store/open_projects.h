#pragma once
// The open projects of a project manager: one service per project file, opened once.
//
//     qvx::store::OpenProjects<Project_Service_Impl> projects("quorvex.model.cad.Project");
//     reply.id = projects.open(request.filename);   // "quorvex.model.cad.Project:0", ":1"...

#include <qvx/os/paths.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "qvx/store/project_file.h"

namespace qvx::store {

using qvx::os::normalise_path;

/// Where an open project is found: its service identifier and its normalised file name.
struct OpenProject {
    std::string identifier;
    std::string file_name;
};

/// The projects a manager has opened, in the order they were first opened, one for each file however it is
/// named (a link, another path through the folders, a hard link): the project's one connection keeps the order
/// of the file's queries. `Project` is a service constructed from (identifier, normalised file name) that serves
/// the file until it is destroyed, says with `serves_the_file_under_its_name()` whether the name still names
/// the file it holds open and gives that name with `served_file_name()`. Safe to use from several threads.
template <typename Project>
class OpenProjects {
  public:
    /// Identifiers are `service_name`, ":" and the project's position, from 0.
    explicit OpenProjects(std::string service_name) : service_name_(std::move(service_name)) {}
    ~OpenProjects() { close_all(); }
    OpenProjects(const OpenProjects&) = delete;
    OpenProjects& operator=(const OpenProjects&) = delete;

    /// The identifier of the project serving the file that `file_name` names, opening it if no project serves
    /// that file under the name it was opened by (it is new, or another program removed or replaced it: the file
    /// there now then gets a project of its own, while the first goes on for the clients that know it). Throws
    /// "Missing property: filename" for an empty name, and refuses a relative one, which would be taken in the
    /// server's own folder; a project that fails to open throws and leaves the list as it was.
    std::string open(const std::string& file_name) {
        if (file_name.empty()) {
            throw std::runtime_error("Missing property: filename");
        }
        if (!file_name.starts_with('/')) {
            throw std::runtime_error("The project file name " + file_name +
                                     " is relative; a project is opened by its full path");
        }
        const std::string normalised = normalise_path(file_name);
        const std::lock_guard lock(mutex_);
        if (closed_) {
            throw std::runtime_error("the project manager is stopping");
        }
        if (const Entry* serving = serving_the_file(normalised)) {
            return serving->where.identifier;
        }
        OpenProject where{service_name_ + ":" + std::to_string(static_cast<std::int32_t>(entries_.size())), normalised};
        auto project = std::make_unique<Project>(where.identifier, where.file_name);
        entries_.push_back({std::move(project), std::move(where), file_identity(normalised)});
        return entries_.back().where.identifier;
    }

    /// Every open project, in the order they were opened, by the name it was opened by, or where a link in that
    /// name leads elsewhere since, or is gone, by the name of the file it serves.
    std::vector<OpenProject> list() const {
        const std::lock_guard lock(mutex_);
        std::vector<OpenProject> projects;
        for (const Entry& entry : entries_) {
            projects.push_back(entry.where);
            const bool name_leads_elsewhere = file_identity(entry.where.file_name) != entry.file;
            if (name_leads_elsewhere && entry.project->serves_the_file_under_its_name()) {
                projects.back().file_name = entry.project->served_file_name();
            }
        }
        return projects;
    }

    /// Destroys every project, the first opened first; later calls of open() throw.
    void close_all() {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        for (Entry& entry : entries_) {
            entry.project.reset();
        }
        entries_.clear();
    }

  private:
    struct Entry {
        std::unique_ptr<Project> project;
        OpenProject where;
        std::optional<FileIdentity> file;  // nothing where no file was there once the project opened
    };

    // The project that still serves the file `normalised` names, found by the file itself, or by the name where
    // nothing is there.
    const Entry* serving_the_file(const std::string& normalised) const {
        const std::optional<FileIdentity> file = file_identity(normalised);
        for (const Entry& entry : entries_) {
            const bool same = file ? entry.file == file : !entry.file && entry.where.file_name == normalised;
            if (same && entry.project && entry.project->serves_the_file_under_its_name()) {
                return &entry;
            }
        }
        return nullptr;
    }

    const std::string service_name_;
    mutable std::mutex mutex_;
    bool closed_ = false;
    std::vector<Entry> entries_;
};

}  // namespace qvx::store
