// The factory of this library's own plug-ins, found by the loader like that of any plug-in library.

#include <map>

#include "qvx/h/builtin_plugins.h"

namespace {

// Each call makes a new object, which nothing here keeps or deletes.
template <class Plugin>
QVX_H_Plugin* make() {
    return new Plugin;
}

const std::map<QString, QVX_H_Plugin* (*)()>& builtinPlugins() {
    static const std::map<QString, QVX_H_Plugin* (*)()> plugins{
        {QStringLiteral("velmora"), &make<VelmoraPlugin>},
        {QStringLiteral("obsolete"), &make<ObsoletePlugin>},
        {QStringLiteral("qa_test_plugin"), &make<QaPlugin>},
        {QStringLiteral("helpline"), &make<HelplinePlugin>},
        {QStringLiteral("tusko"), &make<VariablesPlugin>},
        {QStringLiteral("hlib_unittest"), &make<HlibUnitTestPlugin>},
    };
    return plugins;
}

}  // namespace

// C linkage keeps the name unmangled, so the loader finds it by its plain text; default visibility
// exports it.
extern "C" __attribute__((visibility("default"))) QVX_H_Plugin* QVX_H_PluginFactory(const QString& name) {
    // Another library serves this name: LoadPlugin takes "torvessa" as the plug-in and "qvx_p" as
    // the library, and reports a failure itself.
    if (name == QLatin1String("torvessa")) {
        return LoadPlugin(QStringLiteral("torvessa::qvx_p"));
    }
    const auto found = builtinPlugins().find(name);
    return found != builtinPlugins().end() ? found->second() : nullptr;
}
