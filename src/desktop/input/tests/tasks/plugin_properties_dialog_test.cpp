/*
 * Checks what the properties dialog shows for a task: its report file with date, its state and
 * icon, the allowed actions and the plug-in with its numbers. The fixture writes a small project
 * file into a temporary folder, then loads it, picks a task by id and opens the dialog with a
 * plug-in whose actions the test chooses. The file has to be written before the dialog is opened,
 * because opening reads it again. Opening also replaces the project and plug-in that an earlier
 * dialog was given, so that dialog must no longer be used.
 */
#include "qvx/h/plugin_properties_dialog.h"

#include <gtest/gtest.h>
#include <qvx/qt/line_edit.h>
#include <qvx/t/string.h>
#include <shown_text.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include "../library/qstring_printing.h"
#include "qvx/h/builtin_plugins.h"
#include "qvx/h/project_file.h"
#include "qvx/h/project_task.h"

namespace {

/// A plug-in that allows the actions of a given mask.
class ActionsPlugin : public QVX_H_Plugin {
  public:
    explicit ActionsPlugin(int mask) : mask_(mask) {}
    // Answers the question about possible actions with the mask and leaves every other code to the
    // base class.
    int function(SupportedFunctions code, QVX_H_PluginParameter* parameter) override {
        return code == PossibleActions ? mask_ : QVX_H_Plugin::function(code, parameter);
    }

  private:
    int mask_;
};

class PluginProperties : public ::testing::Test {
  protected:
    /// "bridge.xml" in the folder with tasks 7 (state `state`), 12 of kind 14 and 1000.
    void writeProject(int state) {
        // The local QFile closes when the function returns, which writes out its buffer. The
        // project loaded afterwards therefore finds the whole text.
        QFile file(folder_.filePath("bridge.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The second task has id 12 but internal id 14, so that a mix-up of the two numbers shows.
        // Only task 7 carries a state.
        file.write(
            "<project><info/><accesses/><qdbase/><groups><group><name id=\"1\" internal_id=\"90001\">[-]</name>"
            "<tasks><task><name>Model</name><function id=\"7\" internal_id=\"7\" state=\"" +
            QByteArray::number(state) +
            "\">notaroview::notaroview</function></task>"
            "<task><name>Analysis</name><function id=\"12\" internal_id=\"14\">calculation::qvx_analysis"
            "</function></task>"
            "<task><name>QA</name><function id=\"1000\" internal_id=\"1000\">qa_test_plugin::qvx_h"
            "</function></task></tasks></group></groups></project>");
    }

    // The id must be one that writeProject writes: 7, 12 or 1000. The dialog receives pointers to
    // the fixture's members, which is why project, task and plug-in are kept there and not in
    // locals.
    std::unique_ptr<PluginPropDlg> open(int task_id, int mask = QVX_H_Plugin::Move | QVX_H_Plugin::Copy) {
        project_ = std::make_unique<QVX_H_ProjectFile>(folder_.filePath("bridge.xml"), "Properties Test", "1");
        std::vector<QVX_H_ProjectTaskGroup> groups;
        project_->getGroups(groups);
        std::vector<QVX_H_ProjectTask> tasks;
        groups.at(0).getTasks(tasks);
        for (const QVX_H_ProjectTask& task : tasks)
            if (task.id() == task_id)
                task_ = task;
        EXPECT_TRUE(task_.isValid());
        parameter_.projectFile = project_.get();
        parameter_.task = &task_;
        plugin_ = std::make_unique<ActionsPlugin>(mask);
        return std::make_unique<PluginPropDlg>(plugin_.get(), &parameter_);
    }

    static QString labelText(QWidget& dialog, const char* name) { return dialog.findChild<QLabel*>(name)->text(); }

    // An action is a CheckBox made of a QCheckBox and a separate QLabel, so tick and caption come
    // from different children. The captions are returned unchanged, with their trailing spaces. On
    // the way it checks that no box can be changed by the user.
    static QStringList ticked(QWidget& dialog) {
        QStringList labels;
        for (CheckBox* box : dialog.findChildren<CheckBox*>()) {
            auto* check = box->findChild<QCheckBox*>();
            EXPECT_FALSE(check->isEnabled());
            if (check->isChecked())
                labels << box->findChild<QLabel*>()->text();
        }
        return labels;
    }

    // Members are destroyed in reverse order: plug-in, parameter and task go before the project,
    // and the folder with its files is removed last.
    QTemporaryDir folder_;
    std::unique_ptr<QVX_H_ProjectFile> project_;
    QVX_H_ProjectTask task_;
    QVX_H_PluginParameter parameter_;
    std::unique_ptr<QVX_H_Plugin> plugin_;
};

// The report name is the project's base name plus the task id filled up to three digits: id 7 of
// bridge.xml gives bridge_007.rpq.
TEST_F(PluginProperties, NamesTheReportFileBesideTheProjectWithItsDate) {
    writeProject(QVX_H_ProjectTask::Ok);
    const QString report = folder_.filePath("bridge_007.rpq");
    // An empty file is enough, since only its name and date are shown. The temporary QFile closes
    // at the end of the statement.
    QFile(report).open(QIODevice::WriteOnly);

    auto dialog = open(7);
    EXPECT_EQ(dialog->nameEdit()->text(), "Model");
    EXPECT_EQ(dialog->nameEdit()->objectName(), "edit_name");
    EXPECT_EQ(labelText(*dialog, "result_file"), "bridge_007.rpq");
    QVX_T_String date;
    date.InsertFileDate(0, report);
    QVX_T_String time;
    time.InsertFileTime(0, report);
    // Without this check the comparison below could hold with both dates empty.
    EXPECT_FALSE(date.GetQString().isEmpty());
    EXPECT_EQ(labelText(*dialog, "file_date"), date.GetQString() + "   " + time.GetQString());
    EXPECT_EQ(labelText(*dialog, "state_text"), "is ok");

    QDir().mkpath(QStringLiteral(QVX_SCREENSHOT_DIR));
    dialog->grab().save(QStringLiteral(QVX_SCREENSHOT_DIR "/task-properties-dialog.png"));
}

// A project or a function named like markup: the dialog shows the names as they stand.
TEST(PluginPropertiesOfNames, ShowsAReportAndAFunctionThatLookLikeMarkupAsTheyAre) {
    QTemporaryDir folder;
    // The "&amp;" is meant literally here: the file name contains these five characters, and the
    // label has to show them undecoded.
    const QString project_name = folder.filePath("<b>bridge&amp;.xml");
    QFile file(project_name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<project><info/><accesses/><qdbase/><groups><group><name id=\"1\" internal_id=\"90001\">[-]</name>"
               "<tasks><task><name>Model</name><function id=\"7\" internal_id=\"7\">&lt;i&gt;x&lt;/i&gt;::y"
               "</function></task></tasks></group></groups></project>");
    // Closed by hand because the project is loaded in this same scope, before the destructor would
    // write out the buffer.
    file.close();
    QFile(folder.filePath("<b>bridge&amp;_007.rpq")).open(QIODevice::WriteOnly);
    QVX_H_ProjectFile project(project_name, "Properties Test", "1");
    std::vector<QVX_H_ProjectTaskGroup> groups;
    project.getGroups(groups);
    std::vector<QVX_H_ProjectTask> tasks;
    groups.at(0).getTasks(tasks);
    QVX_H_PluginParameter parameter;
    parameter.projectFile = &project;
    parameter.task = &tasks.at(0);
    ActionsPlugin plugin(0);
    PluginPropDlg dialog(&plugin, &parameter);
    // By default a QLabel guesses whether its text is rich text. A name with tags would then be
    // rendered, and the tags would vanish from what the user sees.
    EXPECT_EQ(qvx::testing::shown_in_label(*dialog.findChild<QLabel*>("result_file")), "<b>bridge&amp;_007.rpq");
    EXPECT_TRUE(qvx::testing::shown_in_label(*dialog.findChild<QLabel*>("function")).startsWith("<i>x</i>::y, id = 7"));
}

// Id 1000 does not fit three digits, so the project's own bridge.rpq is taken. Task 12 does not
// fall back to that file, although it exists: the name stays empty and the date label keeps only
// its three separating spaces.
TEST_F(PluginProperties, ATaskBeyondThreeDigitsLooksForTheProjectsOwnReport) {
    writeProject(0);
    QFile(folder_.filePath("bridge.rpq")).open(QIODevice::WriteOnly);
    EXPECT_EQ(labelText(*open(1000), "result_file"), "bridge.rpq");
    auto missing = open(12);
    EXPECT_EQ(labelText(*missing, "result_file"), "");
    EXPECT_EQ(labelText(*missing, "file_date"), "   ");
}

TEST_F(PluginProperties, TicksTheAllowedActionsOnly) {
    writeProject(0);
    // 261 is 256 + 4 + 1, three bits for the three ticks expected.
    EXPECT_EQ(ticked(*open(7, 261)), QStringList({"move   ", "delete   ", "generate no datfile   "}));
    writeProject(0);
    // Asks a plain base-class plug-in for its mask, so this row covers the actions allowed by
    // default.
    EXPECT_EQ(ticked(*open(7, QVX_H_Plugin().function(QVX_H_Plugin::PossibleActions, nullptr))),
              QStringList({"move   ", "copy   ", "delete   "}));
    EXPECT_EQ(ticked(*open(7, 0x1C810)), QStringList()) << "bits 4, 11, 14, 15 and 16 are not shown";
}

// A state's icon is compared with the one a dialog shows for the state in icon_of; state 5 has to
// reuse the icon of 0. State 6 has neither text nor icon. The end of the test makes sure that
// states 0 and 1 look different.
TEST_F(PluginProperties, ShowsTheStateWithItsIcon) {
    struct Case {
        int state;
        const char* text;
        int icon_of;  // the state whose icon is shown; -1 for none
    } const cases[] = {
        {0, "is created", 0}, {2, "is invalid", 2}, {4, "has warnings", 4}, {5, "has to calculate", 0}, {6, "", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        writeProject(c.icon_of < 0 ? 0 : c.icon_of);
        // The pixmap is fetched by value because the dialog it comes from is destroyed at the end
        // of this statement.
        const QPixmap expected =
            c.icon_of < 0 ? QPixmap() : open(7)->findChild<QLabel*>("state_icon")->pixmap(Qt::ReturnByValue);
        writeProject(c.state);
        auto dialog = open(7);
        EXPECT_EQ(labelText(*dialog, "state_text"), c.text);
        const QPixmap shown = dialog->findChild<QLabel*>("state_icon")->pixmap(Qt::ReturnByValue);
        EXPECT_EQ(shown.isNull(), c.icon_of < 0);
        if (c.icon_of >= 0) {
            EXPECT_EQ(shown.toImage(), expected.toImage());
        }
    }
    writeProject(0);
    writeProject(1);
    const QImage ok = open(7)->findChild<QLabel*>("state_icon")->pixmap(Qt::ReturnByValue).toImage();
    writeProject(0);
    EXPECT_NE(open(7)->findChild<QLabel*>("state_icon")->pixmap(Qt::ReturnByValue).toImage(), ok);
}

// Task 12 shows that id and internal id are printed separately. Its order is 0, as the lookup
// tests expect for kind 14.
TEST_F(PluginProperties, NamesThePluginAndTheTasksNumbers) {
    writeProject(0);
    EXPECT_EQ(labelText(*open(12), "function"), "calculation::qvx_analysis, id = 12, internal = 14, order = 0");
    EXPECT_EQ(labelText(*open(7), "function"), "notaroview::notaroview, id = 7, internal = 7, order = 15");
}

TEST(BuiltinPlugins, CarryTheIconsOfTheirTasks) {
    // Compared as images, since QPixmap has no equality operator.
    EXPECT_EQ(HelplinePlugin().icon().toImage(), qvx_h_getTaskPixmap(31).toImage());
    EXPECT_EQ(HlibUnitTestPlugin().icon().toImage(), qvx_h_getTaskPixmap(1000).toImage());
    EXPECT_FALSE(HelplinePlugin().icon().isNull());
    EXPECT_TRUE(ObsoletePlugin().icon().isNull());
    EXPECT_TRUE(QaPlugin().icon().isNull());
}

}  // namespace
