// The plug-ins of this library's own task kinds.

#include "qvx/h/builtin_plugins.h"

namespace {

constexpr QVX_H_Task interactive_graphic = 31;
constexpr QVX_H_Task qa_plugin = 1000;

}  // namespace

HelplinePlugin::HelplinePlugin() : QVX_H_Plugin(interactive_graphic) {}

HlibUnitTestPlugin::HlibUnitTestPlugin() : QVX_H_Plugin(qa_plugin) {}

ObsoletePlugin::ObsoletePlugin() = default;

QaPlugin::QaPlugin() = default;
