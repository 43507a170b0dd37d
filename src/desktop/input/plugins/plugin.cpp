#include "qvx/h/plugin.h"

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
                parameter->icon = &icon_;
            }
            return Accepted;
        case Query:
        case AfterExecute:
        case Notify:
            return Accepted;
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
    return answer & static_cast<int>(0xFFFF00FFu);
}
