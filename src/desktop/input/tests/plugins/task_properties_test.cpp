#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/qt/line_edit.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "../library/qstring_printing.h"
#include "qvx/h/plugin.h"
#include "qvx/h/plugin_properties_dialog.h"
#include "qvx/h/project_file.h"
#include "qvx/h/project_task.h"

namespace {

// The properties call on task 7 of a saved project, with the dialog handled by `handle` once it shows.
class TaskProperties : public ::testing::Test {
  protected:
    void SetUp() override {
        const QString path = folder_.filePath("bridge.xml");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "<project><info/><accesses/><qdbase/><groups><group><name id=\"1\" internal_id=\"90001\">[-]</name>"
            "<tasks><task><name>Model</name><function id=\"7\" internal_id=\"7\">notaroview::notaroview"
            "</function></task></tasks></group></groups></project>");
        file.close();
        project_ = std::make_unique<QVX_H_ProjectFile>(path, "Properties Test", "1");
        std::vector<QVX_H_ProjectTaskGroup> groups;
        project_->getGroups(groups);
        std::vector<QVX_H_ProjectTask> tasks;
        groups.at(0).getTasks(tasks);
        task_ = tasks.at(0);
        parameter_.projectFile = project_.get();
        parameter_.task = &task_;
    }

    int callProperties(const std::function<void(PluginPropDlg&)>& handle,
                       qvx::testing::CallSite where = qvx::testing::CallSite::here()) {
        const qvx::testing::ModalAnswer answer(qvx::testing::answer_as(handle), where);
        return plugin_.function(QVX_H_Plugin::Properties, &parameter_);
    }

    QTemporaryDir folder_;
    std::unique_ptr<QVX_H_ProjectFile> project_;
    QVX_H_ProjectTask task_;
    QVX_H_PluginParameter parameter_;
    QVX_H_Plugin plugin_;
};

}  // namespace

TEST_F(TaskProperties, AnAcceptedDialogRenamesTheTask) {
    const int answer = callProperties([](PluginPropDlg& dialog) {
        dialog.nameEdit()->setText("Superstructure");
        dialog.accept();
    });
    EXPECT_EQ(answer, QVX_H_Plugin::Accepted);
    EXPECT_EQ(task_.getName(), "Superstructure");
}

TEST_F(TaskProperties, ACancelledDialogKeepsTheName) {
    const int answer = callProperties([](PluginPropDlg& dialog) {
        dialog.nameEdit()->setText("Superstructure");
        dialog.reject();
    });
    EXPECT_EQ(answer, QVX_H_Plugin::Rejected);
    EXPECT_EQ(task_.getName(), "Model");
}

TEST_F(TaskProperties, NoTaskOpensNoDialog) {
    parameter_.task = nullptr;
    EXPECT_EQ(plugin_.function(QVX_H_Plugin::Properties, &parameter_), QVX_H_Plugin::NothingDone);
    EXPECT_EQ(plugin_.function(QVX_H_Plugin::Properties, nullptr), QVX_H_Plugin::NothingDone);
}
