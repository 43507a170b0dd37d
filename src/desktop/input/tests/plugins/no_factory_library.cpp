// A library without a factory of its own that depends on one with a factory: the loader must not take the
// dependency's factory, which the system's look-up hands back, for this library's.

class QString;
class QVX_H_Plugin;
extern "C" QVX_H_Plugin* QVX_H_PluginFactory(const QString& name);

__attribute__((visibility("default"))) void* qvx_h_test_factory_of_the_dependency() {
    return reinterpret_cast<void*>(&QVX_H_PluginFactory);
}
