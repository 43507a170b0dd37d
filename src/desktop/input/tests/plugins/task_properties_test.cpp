/*
 * Drives the Properties function of the plug-in base class against a project file written afresh
 * for each test. A test hands callProperties() a handler that types into the modal dialog and
 * closes it, then checks the returned answer and the name left in the task. The blank-name test
 * also saves the project and reads it back from disk, and the last test passes no task, where no
 * dialog may open.
 */
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/qt/button_row.h>
#include <qvx/qt/line_edit.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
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
        // Closing flushes the bytes, so the project opened next on this path finds the whole file.
        file.close();
        project_ = std::make_unique<QVX_H_ProjectFile>(path, "Properties Test", "1");
        std::vector<QVX_H_ProjectTaskGroup> groups;
        project_->getGroups(groups);
        std::vector<QVX_H_ProjectTask> tasks;
        groups.at(0).getTasks(tasks);
        // The task is copied into the fixture because the local vectors end with SetUp(), while
        // parameter_ keeps a pointer to it.
        task_ = tasks.at(0);
        parameter_.projectFile = project_.get();
        parameter_.task = &task_;
    }

    int callProperties(const std::function<void(PluginPropDlg&)>& handle,
                       qvx::testing::CallSite where = qvx::testing::CallSite::here()) {
        // The call below blocks while the dialog is open, so the handler is set up first, and as a
        // named object it lasts until the call has returned.
        const qvx::testing::ModalAnswer answer(qvx::testing::answer_as(handle), where);
        return plugin_.function(QVX_H_Plugin::Properties, &parameter_);
    }

    // Members are destroyed in reverse order, so the folder outlives the project whose file it
    // holds.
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

// The same edit as in the accepted case, so the way the dialog is closed is what decides whether
// the name changes.
TEST_F(TaskProperties, ACancelledDialogKeepsTheName) {
    const int answer = callProperties([](PluginPropDlg& dialog) {
        dialog.nameEdit()->setText("Superstructure");
        dialog.reject();
    });
    EXPECT_EQ(answer, QVX_H_Plugin::Rejected);
    EXPECT_EQ(task_.getName(), "Model");
}

// A name a project file cannot hold, pasted or typed, is refused while the dialog is open: the message says so,
// the text stays to be mended and the dialog waits for it. It closed as accepted before, the name then refused
// and the text gone.
TEST_F(TaskProperties, RefusesANameAProjectFileCannotHoldWhileTheDialogIsOpen) {
    QStringList messages;
    bool stayed_open = false;
    QString kept;
    const int answer = callProperties([&](PluginPropDlg& dialog) {
        QVX_QT_LineEdit& edit = *dialog.nameEdit();
        edit.setFocus();
        // Selecting everything first lets the typed "A" replace "Model" instead of adding to it.
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&edit, "A");
        // U+0001, "B" and U+FFFE go in by the clipboard. The literal is split after \x01 because
        // "B" is a hex digit and would be read as part of the escape.
        QApplication::clipboard()->setText(
            QString::fromUtf8("\x01"
                              "B\xEF\xBF\xBE"));
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClicks(&edit, "C");
        {
            // Return is expected to raise a message box on top of the open dialog. The block
            // limits this answer to that one key press, before the dialog is used again.
            const qvx::testing::ModalAnswer box(qvx::testing::keeping_message_texts(messages));
            QTest::keyClick(&edit, Qt::Key_Return);
        }
        // State is copied out here, while the dialog is open, and checked after the call has
        // returned.
        stayed_open = dialog.isVisible();
        kept = edit.text();
        // The refused text is replaced by a valid name, so that OK can accept the dialog and end
        // the blocking call.
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&edit, "Deck");
        QTest::mouseClick(dialog.findChild<QVX_QT_Ok*>()->cmdOk(), Qt::LeftButton);
    });
    // An assertion that stops the test, since front() below needs a message in the list.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains("cannot hold")) << messages.front().toStdString();
    EXPECT_TRUE(stayed_open);
    // All five characters are still there, in the order they were entered.
    EXPECT_EQ(kept, QString::fromUtf8("A\x01"
                                      "B\xEF\xBF\xBE"
                                      "C"));
    EXPECT_EQ(answer, QVX_H_Plugin::Accepted);
    EXPECT_EQ(task_.getName(), "Deck");
}

// A name of blanks alone, typed or pasted, is taken as it stands and read back as written, as any other name.
TEST_F(TaskProperties, TakesANameOfBlanksAloneAndReadsItBackAsWritten) {
    const struct {
        const char* what;
        QString typed;
        QString pasted;
    } cases[] = {
        {"typed spaces", QStringLiteral("   "), QString()},
        {"a pasted tab", QString(), QStringLiteral("\t")},
        {"pasted no-break spaces", QString(), QString(2, QChar(0x00A0))},
        {"a typed space and a pasted ideographic space", QStringLiteral(" "), QString(QChar(0x3000))},
    };
    for (const auto& [what, typed, pasted] : cases) {
        SCOPED_TRACE(what);
        QStringList messages;
        // typed and pasted are captured by copies of their own because C++17 lambdas cannot
        // capture structured bindings.
        const int answer = callProperties([&, typed = typed, pasted = pasted](PluginPropDlg& dialog) {
            QVX_QT_LineEdit& edit = *dialog.nameEdit();
            edit.setFocus();
            QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
            // The field is emptied explicitly, since a case such as "a pasted tab" types nothing
            // that would replace the old name.
            QTest::keyClick(&edit, Qt::Key_Delete);
            QTest::keyClicks(&edit, typed);
            // Without this check, a case that pastes nothing would insert whatever the clipboard
            // still held.
            if (!pasted.isEmpty()) {
                QApplication::clipboard()->setText(pasted);
                QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
            }
            const auto box = qvx::testing::ModalAnswer::each(qvx::testing::keeping_message_texts(messages));
            QTest::keyClick(&edit, Qt::Key_Return);
        });
        // A refusal would leave its text here, so an empty list shows that the blanks raised no
        // message.
        EXPECT_EQ(messages, QStringList());
        EXPECT_EQ(answer, QVX_H_Plugin::Accepted);
        ASSERT_TRUE(project_->save());
        std::vector<QVX_H_ProjectTaskGroup> groups;
        // A second project object reads the saved path, so the name compared below comes from disk
        // and not from memory.
        QVX_H_ProjectFile(project_->getFileName(), "Properties Test", "1").getGroups(groups);
        std::vector<QVX_H_ProjectTask> tasks;
        groups.at(0).getTasks(tasks);
        // In the last case this is a space followed by U+3000, so trimming at either end would
        // show.
        EXPECT_EQ(tasks.at(0).getName(), typed + pasted) << "as read back";
    }
}

TEST_F(TaskProperties, NoTaskOpensNoDialog) {
    parameter_.task = nullptr;
    // No handler is set up here: both the null task and the null parameter have to return before a
    // dialog opens.
    EXPECT_EQ(plugin_.function(QVX_H_Plugin::Properties, &parameter_), QVX_H_Plugin::NothingDone);
    EXPECT_EQ(plugin_.function(QVX_H_Plugin::Properties, nullptr), QVX_H_Plugin::NothingDone);
}
