// A plug-in library for the loader's tests: its factory knows the plug-in "sample".

#include "qvx/h/plugin.h"

namespace {

class SamplePlugin : public QVX_H_Plugin {
  public:
    SamplePlugin() : QVX_H_Plugin(1) {}

    int function(SupportedFunctions code, QVX_H_PluginParameter* parameter) override {
        if (code == PossibleActions) {
            return Move | UserDefinedDatfile;
        }
        return QVX_H_Plugin::function(code, parameter);
    }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) QVX_H_Plugin* QVX_H_PluginFactory(const QString& name) {
    return name == QLatin1String("sample") ? new SamplePlugin : nullptr;
}
