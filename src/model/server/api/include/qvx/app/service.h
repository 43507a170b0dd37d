#pragma once
// The contract between the model server and its service plug-ins.
//
// A plug-in is a shared library in the server's folder "model.server/plugins". It lists one factory per
// service in the section "modsvc", each under the plug-in's name:
//
//     QVX_MODEL_SERVER_PLUGIN(qvx::app::make_service_plugin<Bvbs_Service_Impl>, cad_bvbs)
//
// The server calls the factory, then start() at once; at shut-down stop(), then it releases the object
// and only then unloads the library. A plug-in library must not be stripped: the server finds the names
// of the section through the library's symbol table.

#include <boost/dll/alias.hpp>
#include <memory>

namespace qvx::app {

/// One plug-in's service object.
class IService {
  public:
    virtual ~IService() = default;

    /// Creates and registers the plug-in's service, replacing one started before. A failure is thrown and
    /// ends the server's start.
    virtual void start() = 0;

    /// Destroys the plug-in's service, which unregisters it. Must not throw.
    virtual void stop() = 0;
};

/// A factory that a plug-in lists: makes a new, not yet started plug-in object.
using PluginServiceFactory = std::shared_ptr<IService>();

/// The plug-in object of one service constructed without arguments: start() makes the service, stop() and
/// the destructor destroy it. A service started before goes first: both would be announced under the same
/// identifier.
template <typename Service>
class ServicePlugin : public IService {
  public:
    ~ServicePlugin() override { stop(); }

    void start() override {
        service_.reset();
        service_ = std::make_unique<Service>();
    }

    void stop() override { service_.reset(); }

  private:
    std::unique_ptr<Service> service_;
};

/// The factory of a ServicePlugin, for QVX_MODEL_SERVER_PLUGIN.
template <typename Service>
std::shared_ptr<IService> make_service_plugin() {
    return std::make_shared<ServicePlugin<Service>>();
}

}  // namespace qvx::app

/// Lists `factory` (a PluginServiceFactory) in the plug-in's section "modsvc" under `name`.
#define QVX_MODEL_SERVER_PLUGIN(factory, name) BOOST_DLL_ALIAS_SECTIONED(factory, name, modsvc)
