#pragma once
// The open projects of a project manager: one service per project file, opened once.
//
//     qvx::store::OpenProjects<Project_Service_Impl> projects("quorvex.model.cad.Project");
//     reply.id = projects.open(request.filename);   // "quorvex.model.cad.Project:0", ":1"...

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace qvx::store {

/// `file_name` with its "." elements, empty elements and every name that a ".." follows (with that "..")
/// taken out, without looking at the file system. A ".." after the root or after another ".." stays, and so
/// do letter case and links: "/data/x/../p.db" is "/data/p.db", "/../p.db" stays, "a/b/" is "a/b". A name
/// that leaves nothing is ".".
std::string normalise_path(const std::string& file_name);

/// Where an open project is found: its service identifier and its normalised file name.
struct OpenProject {
    std::string identifier;
    std::string file_name;
};

/// The projects a manager has opened, in the order they were first opened. `Project` is a service
/// constructed from (identifier, normalised file name) that serves the file until it is destroyed, and says
/// with `serves_the_file_under_its_name()` whether the name still names the file it holds open.
/// Safe to use from several threads.
template <typename Project>
class OpenProjects {
  public:
    /// Identifiers are `service_name`, ":" and the project's position, from 0.
    explicit OpenProjects(std::string service_name) : service_name_(std::move(service_name)) {}
    ~OpenProjects() { close_all(); }
    OpenProjects(const OpenProjects&) = delete;
    OpenProjects& operator=(const OpenProjects&) = delete;

    /// The identifier of the project serving `file_name`, opening it if its normalised name is new or if its
    /// project no longer serves the file under that name (another program removed or replaced it): the name
    /// then gets a project of its own, while the first goes on for the clients that know it. Throws
    /// "Missing property: filename" for an empty name; a project that fails to open throws and leaves the
    /// list as it was.
    std::string open(const std::string& file_name) {
        if (file_name.empty()) {
            throw std::runtime_error("Missing property: filename");
        }
        const std::string normalised = normalise_path(file_name);
        const std::lock_guard lock(mutex_);
        if (closed_) {
            throw std::runtime_error("the project manager is stopping");
        }
        if (const auto known = positions_.find(normalised);
            known != positions_.end() && entries_[known->second].project->serves_the_file_under_its_name()) {
            return entries_[known->second].where.identifier;
        }
        OpenProject where{service_name_ + ":" + std::to_string(static_cast<std::int32_t>(entries_.size())), normalised};
        auto project = std::make_unique<Project>(where.identifier, where.file_name);
        positions_.insert_or_assign(normalised, entries_.size());
        entries_.push_back({std::move(project), std::move(where)});
        return entries_.back().where.identifier;
    }

    /// Every open project, in the order they were opened.
    std::vector<OpenProject> list() const {
        const std::lock_guard lock(mutex_);
        std::vector<OpenProject> projects;
        for (const Entry& entry : entries_) {
            projects.push_back(entry.where);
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
        positions_.clear();
    }

  private:
    struct Entry {
        std::unique_ptr<Project> project;
        OpenProject where;
    };

    const std::string service_name_;
    mutable std::mutex mutex_;
    bool closed_ = false;
    std::vector<Entry> entries_;
    std::map<std::string, std::size_t> positions_;
};

}  // namespace qvx::store
