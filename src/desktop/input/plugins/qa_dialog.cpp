#include "plugins/qa_dialog.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "qvx/h/plugin.h"

namespace {

// Each button's object name is the identifier of the test plug-in it runs.
struct TestButton {
    const char* text;
    const char* plugin;
};
constexpr std::array<TestButton, 3> test_buttons{{
    {"Tendons Test", "tendons_test::qvx_bridge"},
    {"Ref Axis Test", "torvessa_test::qvx_p"},
    {"Tables Test", "hlib_unittest::qvx_h"},
}};

}  // namespace

QA_Dialog::QA_Dialog(QVX_H_PluginParameter* parameter)
    : QVX_QT_Dialog(parameter->parent, "QA_Dialog"), parameter_(parameter) {
    auto* layout = new QVBoxLayout(this);
    for (const TestButton& each : test_buttons) {
        auto* button = new QPushButton(QString::fromLatin1(each.text), this);
        button->setObjectName(QString::fromLatin1(each.plugin));
        connect(button, &QPushButton::clicked, this, &QA_Dialog::slot_buttonClicked);
        layout->addWidget(button);
    }
}

void QA_Dialog::slot_buttonClicked() {
    auto* button = qobject_cast<QPushButton*>(sender());
    if (button == nullptr) {
        return;
    }
    // The plug-in stays alive: a window it opened may still refer to it.
    if (QVX_H_Plugin* plugin = LoadPlugin(button->objectName())) {
        plugin->function(QVX_H_Plugin::Execute, parameter_);
    }
}
