#pragma once
// Loads the model server's service plug-ins, starts their services and, at the end, stops and unloads
// them.

#include <memory>

namespace qvx::app {

/// The text of a failure that is no standard exception.
inline constexpr const char* unknown_failure_text = "an exception of no known kind";

class PluginManager {
  public:
    PluginManager();
    /// Releases the services (without stopping them) and then unloads the libraries.
    ~PluginManager();

    PluginManager(const PluginManager&) = delete;
    PluginManager& operator=(const PluginManager&) = delete;

    /// Loads the program itself as the first container, then every regular file with the extension ".so"
    /// in "model.server/plugins" beside the program, in sorted order, and starts the service of every
    /// factory listed in a container's section "modsvc". Throws on any failure: a folder that cannot be
    /// read, a library that does not load, a missing symbol, a factory or start() that throws; a library that
    /// does not load, a listing that cannot be read or a factory that makes no object fails with an error
    /// naming the file. A failure of a plug-in's own code is thrown as a std::runtime_error with its text
    /// (unknown_failure_text for one that is no standard exception), which outlives the plug-in's library.
    /// Services started before the failure stay with the manager.
    void load();

    /// Stops every service in the order they were started, releases them, and unloads the containers in
    /// the order they were loaded. A stop that fails is thrown as load() throws a failed start.
    void shutdown();

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace qvx::app
