// The plug-ins of this library's own task kinds.

#include "qvx/h/builtin_plugins.h"

#include <qvx/qt/file_names.h>
#include <qvx/t/environment_dialogs.h>
#include <qvx/t/string.h>

#include <QDir>

#include "plugins/qa_dialog.h"
#include "qvx/h/project_file.h"
#include "qvx/h/qdb_doc.h"
#include "qvx/h/variables_dialog.h"
#include "self_test/checks.h"
#include "self_test/test_runner.h"

namespace {

// VelmoraPlugin and HelplinePlugin hand this same value to the base constructor, so the kind alone
// does not tell the two classes apart.
constexpr QVX_H_Task interactive_graphic = 31;
constexpr QVX_H_Task variables = 57;
constexpr QVX_H_Task qa_plugin = 1000;

// The table self test's log file, in the temporary folder.
QString unitTestLog() {
    return qvx_qt_temporaryFolder() + QStringLiteral("/QvxHlibUnitTest.log");
}

}  // namespace

VelmoraPlugin::VelmoraPlugin() : QVX_H_Plugin(interactive_graphic) {}

HelplinePlugin::HelplinePlugin() : QVX_H_Plugin(interactive_graphic) {}

// Answers two codes itself; any other code, or an Execute without a project file, goes on to the
// base class.
int HelplinePlugin::function(SupportedFunctions code, QVX_H_PluginParameter* parameter) {
    if (code == PossibleActions) {
        return Move | Delete | GenerateNoDatfile;
    }
    // The order matters: parameter is tested for null before its projectFile is read.
    if (code != Execute || parameter == nullptr || parameter->projectFile == nullptr) {
        return QVX_H_Plugin::function(code, parameter);
    }
    // The input is the project's own file name with its extension changed to ".dat".
    const QString input = qvx_qt_changeExtension(parameter->projectFile->getFileName(), QStringLiteral(".dat"), qvx_qt_as_written);
    qvx_t_HelpLine(parameter->parent, QVX_T_String(input), nullptr, QVX_T_String(QString()));
    // The outcome of the call above is not looked at, so Execute ends as Rejected in every case.
    return Rejected;
}

VariablesPlugin::VariablesPlugin() : QVX_H_Plugin(variables) {}

int VariablesPlugin::function(SupportedFunctions code, QVX_H_PluginParameter* parameter) {
    if (code == PossibleActions) {
        return Delete | GenerateNoDatfile;
    }
    if (code != Execute || parameter == nullptr) {
        return QVX_H_Plugin::function(code, parameter);
    }
    // Without a variables document the index falls back to 0.
    const int database = parameter->variablesDoc != nullptr ? parameter->variablesDoc->index() : 0;
    constexpr int accepted_and_saved = 0x401;
    // Exactly 1 from the editor yields 0x401, which is 0x400 plus 1, so comparing the result with
    // plain 1 does not match. Everything else becomes Rejected.
    return qvx_h_editVariables(parameter->parent, database) == 1 ? accepted_and_saved : Rejected;
}

HlibUnitTestPlugin::HlibUnitTestPlugin() : QVX_H_Plugin(qa_plugin) {}

int HlibUnitTestPlugin::function(SupportedFunctions code, QVX_H_PluginParameter* parameter) {
    // Unlike the other plug-ins here, this one never reads parameter itself, so Execute also runs
    // with null.
    if (code != Execute) {
        return QVX_H_Plugin::function(code, parameter);
    }
    TableWidgetUnitTest checks;
    return qvx::h::self_test::runChecks(checks, QStringLiteral("HLIB"), unitTestLog());
}

ObsoletePlugin::ObsoletePlugin() = default;

QaPlugin::QaPlugin() = default;

int QaPlugin::function(SupportedFunctions code, QVX_H_PluginParameter* parameter) {
    if (code != Execute || parameter == nullptr) {
        return QVX_H_Plugin::function(code, parameter);
    }
    QA_Dialog dialog(parameter);
    return dialog.exec();
}
