#pragma once
// Loads the model server's service plug-ins, starts their services and, at the end, stops and unloads
// them.

#include <memory>

namespace qvx::app {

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
    /// naming the file. Services
    /// started before the failure stay with the manager.
    void load();

    /// Stops every service in the order they were started, releases them, and unloads the containers in
    /// the order they were loaded.
    void shutdown();

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace qvx::app
