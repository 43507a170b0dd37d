/*
 * Keeps the process-wide path groups and special paths in one lazily made object, with a mutex
 * around each map access.
 */
#include "qvx/environment/environment.h"

#include <mutex>
#include <unordered_map>

namespace qvx::app {

struct Environment::State {
    std::mutex mutex;
    // Node-based, so references to a group stay valid as the map grows.
    std::unordered_map<std::string, PathGroup> path_groups;
    std::unordered_map<std::string, std::filesystem::path> special_paths;
};

Environment& Environment::instance() {
    static Environment the_environment;
    return the_environment;
}

Environment::Environment() : state_(std::make_shared<State>()) {
    // If this throws, the static in instance() stays unmade and the next call tries again.
    state_->special_paths["/"] = executable_directory();
}

Environment::~Environment() = default;

PathGroup& Environment::getPaths(const std::string& name) const {
    const std::lock_guard lock(state_->mutex);
    // The lock ends on return, so it guards the lookup but not what callers do with the group's
    // directories.
    return state_->path_groups[name];
}

std::filesystem::path Environment::getSpecialPath(const std::string& name) const {
    const std::lock_guard lock(state_->mutex);
    const auto found = state_->special_paths.find(name);
    return found == state_->special_paths.end() ? std::filesystem::path() : found->second;
}

void Environment::setSpecialPath(const std::string& name, const std::filesystem::path& path) {
    const std::lock_guard lock(state_->mutex);
    state_->special_paths[name] = path;
}

}  // namespace qvx::app
