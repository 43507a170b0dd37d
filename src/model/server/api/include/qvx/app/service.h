#pragma once
// The contract between the model server and its service plug-ins.
//
// A plug-in is a shared library in the server's folder "model.server/plugins". It lists one factory per
// service in the section "modsvc", each under the plug-in's name:
//
//     std::shared_ptr<qvx::app::IService> make_plugin() { return std::make_shared<BvbsPlugin>(); }
//     QVX_MODEL_SERVER_PLUGIN(make_plugin, cad_bvbs)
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

}  // namespace qvx::app

/// Lists `factory` (a PluginServiceFactory) in the plug-in's section "modsvc" under `name`.
#define QVX_MODEL_SERVER_PLUGIN(factory, name) BOOST_DLL_ALIAS_SECTIONED(factory, name, modsvc)
