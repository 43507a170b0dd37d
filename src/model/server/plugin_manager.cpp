#include "plugin_manager.h"

#include <qvx/app/service.h>
#include <qvx/log/log.h>
#include <qvx/os/library_file.h>
#include <qvx/os/paths.h>

#include <algorithm>
#include <boost/dll/library_info.hpp>
#include <boost/dll/shared_library.hpp>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qvx::app {
namespace {

const std::filesystem::path plugin_folder = std::filesystem::path("model.server") / "plugins";
const std::string plugin_extension = ".so";

struct Container {
    std::filesystem::path path;
    boost::dll::shared_library library;
};

// A path as the log shows it: in double quotes, with "&" before every double quote and ampersand in it.
std::string quoted(const std::filesystem::path& path) {
    std::string text = "\"";
    for (const char character : path.string()) {
        if (character == '"' || character == '&')
            text += '&';
        text += character;
    }
    return text + "\"";
}

// The library at `path`, loaded. The system loader names a missing dependency but not the library that
// needs it, so the error ends with the container's name.
boost::dll::shared_library loaded_library(const std::filesystem::path& path) {
    if (const auto fault = qvx::os::library_layout_fault(path))
        throw std::runtime_error("The plug-in container " + quoted(path) + " cannot be read: " + *fault);
    try {
        return boost::dll::shared_library(boost::dll::fs::path(path.string()));
    } catch (const std::exception& failure) {
        throw std::runtime_error(std::string(failure.what()) + " (plug-in container " + quoted(path) + ")");
    }
}

// The names of the factories that the container lists; a listing that cannot be read names the file.
std::vector<std::string> listed_factories(const std::filesystem::path& container) {
    try {
        boost::dll::library_info listing(boost::dll::fs::path(container.string()));
        return listing.symbols("modsvc");
    } catch (const std::exception& failure) {
        throw std::runtime_error("The plug-in container " + quoted(container) + " cannot be read: " + failure.what());
    }
}

// The plug-in libraries of `folder`, sorted, so that services start in the same order on every machine.
std::vector<std::filesystem::path> plugin_files(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == plugin_extension)
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// What `action`, code of a plug-in, answers. Its failure is thrown again as a standard error holding its text: the
// exception may be of a class of the plug-in's own, whose what() and destructor would be called after its library
// is unloaded, as the manager goes before the failure is reported.
template <typename Action>
auto in_plugin_code(Action&& action) -> decltype(action()) {
    try {
        return action();
    } catch (const std::exception& failure) {
        throw std::runtime_error(failure.what());
    } catch (...) {
        throw std::runtime_error(unknown_failure_text);
    }
}

}  // namespace

struct PluginManager::Impl {
    ~Impl() {
        release_services();  // the services go before the code they run on
        unload_containers();
    }

    void release_services() {
        for (auto& service : services)
            service.reset();
        services.clear();
    }

    void unload_containers() {
        for (auto& container : containers)
            container.library.unload();
        containers.clear();
    }

    void add_container(const std::filesystem::path& path) { containers.push_back({path, loaded_library(path)}); }

    void start_services(Container& container) {
        QVX_LOG(0) << "Plugin container: " << quoted(container.path);
        for (const std::string& name : listed_factories(container.path)) {
            QVX_LOG(0) << "Init service ...";
            auto& factory = container.library.get_alias<PluginServiceFactory>(name);
            std::shared_ptr<IService> service = in_plugin_code(factory);
            if (!service)
                throw std::runtime_error("The plug-in container " + quoted(container.path) + " made no service for \"" +
                                         name + "\"");
            in_plugin_code([&service] { service->start(); });
            services.push_back(std::move(service));
            QVX_LOG(0) << "Service loaded.";
        }
    }

    std::vector<Container> containers;
    std::vector<std::shared_ptr<IService>> services;  // in the order they were started
};

PluginManager::PluginManager() : impl_(std::make_shared<Impl>()) {}

PluginManager::~PluginManager() = default;

void PluginManager::load() {
    QVX_LOG(0) << "Load embedded plugin...";
    const std::filesystem::path program = qvx::os::executable_path();
    impl_->add_container(program);
    QVX_LOG(0) << "Looking for plugins...";
    for (const auto& file : plugin_files(program.parent_path() / plugin_folder)) {
        QVX_LOG(0) << "Load dynamic plugin container: " << quoted(file);
        impl_->add_container(file);
    }
    for (Container& container : impl_->containers)
        impl_->start_services(container);
}

void PluginManager::shutdown() {
    QVX_LOG(0) << "Stopping services...";
    for (const auto& service : impl_->services)
        in_plugin_code([&service] { service->stop(); });
    QVX_LOG(0) << "Destroying services...";
    impl_->release_services();
    QVX_LOG(0) << "Unloading plugins...";
    impl_->unload_containers();
    QVX_LOG(0) << "Services stopped.";
}

}  // namespace qvx::app
