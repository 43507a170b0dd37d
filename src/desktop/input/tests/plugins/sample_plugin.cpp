// A plug-in library for the loader's tests: its factory knows the plug-in "sample", whose execution runs its
// dialog over the task.

#include "qvx/h/plugin.h"
#include "sample_dialog.h"

namespace {

class SamplePlugin : public QVX_H_Plugin {
  public:
    SamplePlugin() : QVX_H_Plugin(1) {}

    int function(SupportedFunctions code, QVX_H_PluginParameter* parameter) override {
        if (code == PossibleActions) {
            return Move | UserDefinedDatfile;
        }
        if (code == Execute) {
            SampleDialog dialog(parameter, true, true, QRect());
            return dialog.initDialog() == Accepted ? dialog.exec() : Rejected;
        }
        return QVX_H_Plugin::function(code, parameter);
    }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) QVX_H_Plugin* QVX_H_PluginFactory(const QString& name) {
    return name == QLatin1String("sample") ? new SamplePlugin : nullptr;
}
