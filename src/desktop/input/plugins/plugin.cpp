/*
 * Gives plug-ins the behaviour they share: function() answers a request code with a result code
 * or, for the possible actions, with a set of flags. A derived class handles its own codes and
 * passes the others on to it, as VelmoraPlugin does. The parameter block carries the request's
 * data in and results such as the icon out.
 */
#include "qvx/h/plugin.h"

#include <qvx/qt/line_edit.h>

#include "qvx/h/plugin_properties_dialog.h"
#include "qvx/h/project_task.h"

namespace {

// The properties dialog of the parameter block's task; an accepted dialog renames the task.
int editTaskProperties(QVX_H_Plugin* plugin, QVX_H_PluginParameter* parameter) {
    if (parameter == nullptr || parameter->task == nullptr) {
        return QVX_H_Plugin::NothingDone;
    }
    PluginPropDlg dialog(plugin, parameter);
    if (dialog.exec() != QDialog::Accepted) {
        return QVX_H_Plugin::Rejected;
    }
    parameter->task->setName(dialog.nameEdit()->text());
    return QVX_H_Plugin::Accepted;
}

}  // namespace

// Only forgets the pointers: nothing they point to is deleted.
void QVX_H_PluginParameter::init() {
    qdbDoc = nullptr;
    task = nullptr;
    projectFile = nullptr;
    parent = nullptr;
    mdiArea = nullptr;
    input = nullptr;
    icon = nullptr;
    variablesDoc = nullptr;
    window.clear();
}

QVX_H_Plugin::QVX_H_Plugin(QVX_H_Task kind) : icon_(qvx_h_getTaskPixmap(kind)) {}

QVX_H_Plugin::QVX_H_Plugin() = default;

QVX_H_Plugin::~QVX_H_Plugin() = default;

int QVX_H_Plugin::function(SupportedFunctions code, QVX_H_PluginParameter* parameter) {
    switch (code) {
        case GetIcon:
        case GetTreeIcon:
            if (parameter != nullptr) {
                // The block gets the address of this plug-in's own pixmap, not a copy, so it must
                // not be used once the plug-in is gone.
                parameter->icon = &icon_;
            }
            return Accepted;
        case Query:
        case AfterExecute:
        case Notify:
            return Accepted;
        case Properties:
            return editTaskProperties(this, parameter);
        case PossibleActions:
            return Move | Copy | Delete;
        default:
            return NothingDone;
    }
}

const QPixmap& QVX_H_Plugin::icon() const {
    return icon_;
}

void QVX_H_Plugin::emitSignal(PluginSignal which) {
    switch (which) {
        case ModifiedXml:
            emit signalModifiedXml();
            break;
        case ModifiedQdb:
            emit signalModifiedQdb();
            break;
        case CheckShadow:
            emit signalCheckShadow();
            break;
        case ExecuteTask:
            emit signalExecute();
            break;
    }
}

int QVX_H_Plugin::cleanedReturnVal(int answer) {
    // Clears bits 8 to 15 and keeps the others: 0x201 becomes 0x001.
    return answer & static_cast<int>(0xFFFF00FFu);
}
