// A steel-list module for the tests: it records each call it gets in its property "calls" ("name:argument").

#include <QMenu>

#include "pgrview/kolt_plugin.h"
#include "qvx/qt/tool_bar.h"

namespace {

// Nothing here acts on the files it is given. A test reads the calls back from the object's
// property, in the order they came.
class RecordingPlugin : public KOLT_Plugin {
  public:
    bool initialize(const QString& commandLine) override { return record("initialize", commandLine); }
    bool terminate() override { return record("terminate", {}); }
    bool openFile(const QString& file) override { return record("openFile", file); }
    bool closeFile(const QString& file) override { return record("closeFile", file); }
    bool activateFile(const QString& file) override { return record("activateFile", file); }
    bool isOwnFile(const QString& file) override { return record("isOwnFile", file); }
    // The null argument is recorded as an empty one, so the entry is "createToolBar:".
    QVX_QT_ToolBar* createToolBar(QWidget* mainWindow) override {
        record("createToolBar", {});
        return new QVX_QT_ToolBar(QStringLiteral("Steel list"), mainWindow, "kolt_toolbar");
    }
    bool addToMenu(QWidget* menu, int number, int) override {
        // The cast is unchecked, so the caller must pass a QMenu.
        static_cast<QMenu*>(menu)->addAction(QStringLiteral("Bending schedule"));
        return record("addToMenu", QString::number(number));
    }
    bool reloadFile(const QString& file) override { return record("reloadFile", file); }

  private:
    bool record(const char* call, const QString& argument) {
        // Before the first call the property is unset and reads as an empty list.
        QStringList calls = property("calls").toStringList();
        calls << QString::fromLatin1(call) + QLatin1Char(':') + argument;
        setProperty("calls", calls);
        // The constant true also makes isOwnFile claim whatever file it is asked about.
        return true;
    }
};

}  // namespace

// C linkage keeps the name unmangled for a lookup by name. Each call creates another plugin with
// an empty record.
extern "C" __attribute__((visibility("default"))) KOLT_Plugin* kolt_get_plugin() {
    return new RecordingPlugin;
}
