#include "plugin/kolt_export.h"
#include "plugin/kolt_module_plugin.h"

/// A new plug-in object; the module globals point at the newest one.
extern "C" KOLT_EXPORT KOLT_Plugin* kolt_get_plugin() {
    return KOLT_ModulePlugin::create();
}
