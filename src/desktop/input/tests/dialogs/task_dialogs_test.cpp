#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/qt/application.h>
#include <qvx/qt/button_row.h>
#include <qvx/qt/check_box.h>
#include <qvx/qt/message_box_answers.h>
#include <qvx/t/help.h>

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <utility>

#include "../plugins/sample_dialog.h"
#include "qvx/h/project_file.h"
#include "qvx/h/tab_dialog.h"

namespace {

// A project with one task, and the parameter block that names it.
class TaskDialogs : public ::testing::Test {
  protected:
    void SetUp() override {
        project = std::make_unique<QVX_H_ProjectFile>("test", "1");
        task = project->newGroup("piers", -1, -1).newTask(1, -1, -1);
        task.setName("Pier 12");
        parameter.task = &task;
        parameter.projectFile = project.get();
    }
    QVX_H_ProjectDialogPage samplePage() { return task.getDialog("pier").getDialogPage("sample"); }

    QTemporaryDir folder;
    std::unique_ptr<QVX_H_ProjectFile> project;
    QVX_H_ProjectTask task;
    QVX_H_PluginParameter parameter;
};

// A tabbed dialog with one page and a check box on it, kept in the page "sample" of the dialog "tabs".
class SampleTabDialog : public QVX_H_TabDialog {
  public:
    explicit SampleTabDialog(QVX_H_PluginParameter* parameter, bool check = true)
        : QVX_H_TabDialog(parameter, "tabs", "sample"), check_(check) {}
    QVX_QT_CheckBox* joints = nullptr;
    int saves = 0;

  protected:
    QVX_H_Plugin::ReturnVal createContents() override {
        auto* first = new QWidget;
        joints = new QVX_QT_CheckBox("joints", first, "joints");
        (new QVBoxLayout(first))->addWidget(joints);
        addTab(first, "Joints");
        addTab(new QLabel("second page"), "Bearings");
        return QVX_H_Plugin::Accepted;
    }
    void initContents() override { joints->readXMLstring(page().getEntry("joints", QString())); }
    bool checkContents() override { return check_; }
    void saveContents() override {
        ++saves;
        page().setEntry("joints", joints->writeXMLstring());
    }
    void commitContents() override {}

  private:
    bool check_;
};

// The same, answering its message boxes without showing them.
class SilentTabDialog : public SampleTabDialog {
  public:
    explicit SilentTabDialog(QVX_H_PluginParameter* parameter) : SampleTabDialog(parameter) {
        preInit(parameter, true, "tabs", "sample", true, true, QRect());
    }
};

void setProgramSetting(const QString& value) {
    static_cast<QVX_QT_Application*>(QCoreApplication::instance())
        ->setAppSettings("Settings", "ProcessImmediately", value);
}

void saveScreenshot(QWidget& dialog, const char* name) {
    dialog.show();
    QTest::qWait(50);
    QDir().mkpath(QStringLiteral(QVX_SCREENSHOT_DIR));
    dialog.grab().save(QStringLiteral(QVX_SCREENSHOT_DIR "/%1.png").arg(name));
    dialog.hide();
}

// Shows `dialog` active and answers the widget it opens in and those that `count` - 1 presses of Tab go to.
std::vector<QWidget*> tab_through(QWidget& dialog, std::size_t count) {
    dialog.show();
    dialog.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    std::vector<QWidget*> visited{QApplication::focusWidget()};
    while (visited.size() < count) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    return visited;
}

TEST_F(TaskDialogs, KeepTheirValuesAndTheProcessChoiceInTheTasksPage) {
    const QString file = folder.filePath("pier.quorvex");
    {
        SampleDialog dialog(&parameter, true, true, QRect());
        ASSERT_EQ(dialog.initDialog(), QVX_H_Plugin::Accepted);
        EXPECT_EQ(dialog.windowTitle(), "Quorvex: Pier 12");
        QVX_QT_CheckBox* process = dialog.getQVX_QT_Ok()->cmdCalc();
        EXPECT_TRUE(process->isChecked()) << "checked while the page holds no state";
        saveScreenshot(dialog, "task-dialog");
        dialog.thickness->setText("2.5");
        dialog.bearings->setChecked(true);
        process->setChecked(false);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QVX_H_Plugin::Accepted);
        ASSERT_TRUE(project->saveAs(file));
    }
    QVX_H_ProjectFile reloaded(file, "test", "1");
    std::vector<QVX_H_ProjectTaskGroup> groups;
    reloaded.getGroups(groups);
    std::vector<QVX_H_ProjectTask> tasks;
    groups.front().getTasks(tasks);
    parameter.task = &tasks.front();
    SampleDialog again(&parameter, true, true, QRect());
    ASSERT_EQ(again.initDialog(), QVX_H_Plugin::Accepted);
    EXPECT_FALSE(again.getQVX_QT_Ok()->cmdCalc()->isChecked()) << "the stored state wins";
    EXPECT_EQ(again.thickness->text(), "2.500 m");
    EXPECT_TRUE(again.bearings->isChecked());
    again.getQVX_QT_Ok()->cmdCalc()->setChecked(true);
    QTest::mouseClick(again.getQVX_QT_Ok()->cmdOk(), Qt::LeftButton);
    EXPECT_EQ(again.result(), QVX_H_Plugin::AcceptedAndProcess);
}

TEST_F(TaskDialogs, StayOpenAndWriteNothingWhenTheContentsAreRefused) {
    SampleDialog dialog(&parameter, false, true, QRect());
    ASSERT_EQ(dialog.initDialog(), QVX_H_Plugin::Accepted);
    dialog.thickness->setText("9");
    dialog.open();
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.saves, 0);
    EXPECT_EQ(samplePage().getEntry("CalcCheck", "none"), "none");
    QTest::mouseClick(dialog.getQVX_QT_Ok()->cmdCancel(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QVX_H_Plugin::Rejected);
}

// The sample dialog refusing its first input, as a check that finds an error does.
class OnceRefusingDialog : public SampleDialog {
  public:
    using SampleDialog::SampleDialog;

  protected:
    bool checkContents() override { return !std::exchange(refuse_, false); }

  private:
    bool refuse_ = true;
};

// Refused by its check, the dialog gives the focus back to the field the user was in, where the input is mended and
// accepted by keys alone: the dialog itself kept the focus, so that the keys typed next went nowhere.
TEST_F(TaskDialogs, GiveTheFocusBackWhenTheContentsAreRefused) {
    OnceRefusingDialog dialog(&parameter, true, true, QRect());
    ASSERT_EQ(dialog.initDialog(), QVX_H_Plugin::Accepted);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    for (const char* typed : {"2", "3"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (dialog.isVisible()) {
            EXPECT_EQ(QApplication::focusWidget(), dialog.thickness) << "refused " << typed;
        }
    }
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QVX_H_Plugin::AcceptedAndProcess);
    EXPECT_EQ(samplePage().getEntry("thickness", QString()), " thickness_lineeditVal(3)");
}

// The tabbed sample with a field on a page of its own, whose check refuses once and does what `refusal` does to the
// dialog, as a check does to show the control at fault.
class OnceRefusingTabDialog : public SampleTabDialog {
  public:
    using Refusal = std::function<void(OnceRefusingTabDialog&)>;
    OnceRefusingTabDialog(QVX_H_PluginParameter* parameter, Refusal refusal)
        : SampleTabDialog(parameter), refusal_(std::move(refusal)) {}
    QGroupBox* span_group = nullptr;
    QLineEdit* span = nullptr;
    QTabWidget* tabs() const { return findChild<QTabWidget*>(); }

  protected:
    QVX_H_Plugin::ReturnVal createContents() override {
        SampleTabDialog::createContents();
        auto* page = new QWidget;
        span_group = new QGroupBox("span", page);
        span_group->setCheckable(true);
        span = new QLineEdit(span_group);
        (new QVBoxLayout(span_group))->addWidget(span);
        (new QVBoxLayout(page))->addWidget(span_group);
        addTab(page, "Span");
        return QVX_H_Plugin::Accepted;
    }
    bool checkContents() override {
        if (!std::exchange(refuse_, false))
            return true;
        refusal_(*this);
        return false;
    }

  private:
    Refusal refusal_;
    bool refuse_ = true;
};

// A check that shows another page leaves the field the user was in out of sight: the focus goes to the dialog's first
// control, where it went back to the hidden field, so that the keys typed next changed what the user could not see.
TEST_F(TaskDialogs, GiveTheFocusToTheirFirstControlWhenTheCheckHidTheField) {
    OnceRefusingTabDialog dialog(&parameter,
                                 [](OnceRefusingTabDialog& refused) { refused.tabs()->setCurrentIndex(0); });
    ASSERT_EQ(dialog.initDialog(), QVX_H_Plugin::Accepted);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.tabs()->setCurrentIndex(2);
    dialog.span->setFocus();
    QTest::keyClicks(dialog.span, "12");
    QTest::keyClick(dialog.span, Qt::Key_Return);
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dialog.findChild<QTabBar*>());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog.joints);
    QTest::keyClicks(QApplication::focusWidget(), "3");
    EXPECT_EQ(dialog.span->text(), "12");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
}

// A check may put the focus out of sight itself: in a field on a page in the back, where the keys typed next changed
// what the user could not see, or, having disabled the tabs, in the tab widget, which hands it to them. Nor may it
// go back to a field in a group the check switched off, which left it on the dialog, where keys went nowhere. The
// first control in sight takes the focus then, else the dialog, from which Tab and Return go on.
TEST_F(TaskDialogs, KeepTheFocusInSightWhereTheCheckPutItOutOfSight) {
    const struct {
        const char* name;
        bool user_in_span;
        OnceRefusingTabDialog::Refusal refusal;
        bool tabs_take_it;
    } cases[] = {
        {"a field on a page in the back", false, [](OnceRefusingTabDialog& refused) { refused.span->setFocus(); },
         true},
        {"the tab widget of disabled tabs", false,
         [](OnceRefusingTabDialog& refused) {
             refused.tabs()->tabBar()->setEnabled(false);
             refused.joints->setEnabled(false);
             refused.tabs()->setFocus();
         },
         false},
        {"a group switched off", true, [](OnceRefusingTabDialog& refused) { refused.span_group->setChecked(false); },
         true},
    };
    for (const auto& refusing : cases) {
        SCOPED_TRACE(refusing.name);
        OnceRefusingTabDialog dialog(&parameter, refusing.refusal);
        ASSERT_EQ(dialog.initDialog(), QVX_H_Plugin::Accepted);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QWidget* const field = refusing.user_in_span ? static_cast<QWidget*>(dialog.span) : dialog.joints;
        dialog.tabs()->setCurrentIndex(refusing.user_in_span ? 2 : 0);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_TRUE(dialog.isVisible());
        QWidget* const focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(focus->isVisible() && focus->isEnabled()) << focus->metaObject()->className();
        EXPECT_EQ(focus, refusing.tabs_take_it ? static_cast<QWidget*>(dialog.tabs()->tabBar()) : &dialog);
        QTest::keyClicks(focus, "3");
        EXPECT_EQ(dialog.span->text(), "");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    }
}

// The sample dialog whose check refuses once and disables the thickness, as a check does that finds it not wanted.
class DisablingDialog : public SampleDialog {
  public:
    using SampleDialog::SampleDialog;

  protected:
    bool checkContents() override {
        if (!thickness->isEnabled())
            return true;
        thickness->setEnabled(false);
        return false;
    }
};

// A field the check disabled cannot take the focus back: the first control still enabled takes it, where the dialog
// kept it and the keys went nowhere.
TEST_F(TaskDialogs, GiveTheFocusToTheirFirstControlWhenTheCheckDisabledTheField) {
    DisablingDialog dialog(&parameter, true, true, QRect());
    ASSERT_EQ(dialog.initDialog(), QVX_H_Plugin::Accepted);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_EQ(QApplication::focusWidget(), dialog.thickness);
    QTest::keyClick(dialog.thickness, Qt::Key_Return);
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dialog.bearings);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(dialog.bearings->isChecked());
}

TEST_F(TaskDialogs, CallTheirHelpFromTheButtonAndF1OnlyWhenAsked) {
    SampleDialog with_help(&parameter, true, false, QRect());
    ASSERT_EQ(with_help.initDialog(), QVX_H_Plugin::Accepted);
    QTest::mouseClick(with_help.getQVX_QT_Ok()->cmdHelp(), Qt::LeftButton);
    ASSERT_EQ(with_help.actions().size(), 1);
    with_help.actions().first()->trigger();
    EXPECT_EQ(with_help.help_calls, 2);
    EXPECT_EQ(with_help.actions().first()->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(with_help.getQVX_QT_Ok()->cmdCalc(), nullptr);

    SampleDialog without_help(&parameter, false, false, QRect());
    ASSERT_EQ(without_help.initDialog(), QVX_H_Plugin::Accepted);
    EXPECT_EQ(without_help.getQVX_QT_Ok()->cmdHelp(), nullptr);
    EXPECT_TRUE(without_help.actions().isEmpty());
    EXPECT_EQ(without_help.getQVX_QT_Ok()->cmdOk()->nextInFocusChain(), without_help.getQVX_QT_Ok()->cmdCancel());
}

// The dialog opens in its first control, from which Tab goes through its controls and then the button row: the row is
// made before the controls, so that the dialog opened in "Process immediately", or in OK without it, and a number
// typed at once went nowhere.
TEST_F(TaskDialogs, OpenInTheirFirstControlWhichTabLeavesForTheButtonRow) {
    for (const bool calc : {true, false}) {
        SCOPED_TRACE(calc);
        SampleDialog dialog(&parameter, true, calc, QRect());
        ASSERT_EQ(dialog.initDialog(), QVX_H_Plugin::Accepted);
        const QVX_QT_Ok& row = *dialog.getQVX_QT_Ok();
        std::vector<QWidget*> expected{dialog.thickness, dialog.bearings};
        if (calc)
            expected.push_back(row.cmdCalc());
        expected.insert(expected.end(), {row.cmdOk(), row.cmdCancel(), row.cmdHelp(), dialog.thickness});
        EXPECT_EQ(tab_through(dialog, expected.size()), expected);
        dialog.hide();
    }
}

// A tabbed one opens in its tabs, from which Tab goes through the page shown and then "Process immediately", OK, Cancel
// and Help: the row stood between the tabs and the page, so that the box led to the page's controls and they to OK.
TEST_F(TaskDialogs, TabbedOnesTabThroughTheirPageBeforeTheButtonRow) {
    SampleTabDialog dialog(&parameter);
    ASSERT_EQ(dialog.initDialog(), QVX_H_Plugin::Accepted);
    auto* tabs = dialog.findChild<QTabBar*>();
    const std::vector<QWidget*> expected{tabs,
                                         dialog.joints,
                                         dialog.getCalcCheck(),
                                         dialog.getOkButton(),
                                         dialog.getCancelButton(),
                                         dialog.getHelpButton(),
                                         tabs};
    EXPECT_EQ(tab_through(dialog, expected.size()), expected);
}

TEST_F(TaskDialogs, RestoreTheGeometryAsRequested) {
    const struct {
        QRect requested;
        QSize size;
    } cases[] = {
        {QRect(-1, -1, 400, 300), QSize(400, 300)},
        {QRect(10, 20, 420, 310), QSize(420, 310)},
    };
    int number = 0;
    for (const auto& [requested, size] : cases) {
        SCOPED_TRACE(number);
        SampleDialog dialog(&parameter, true, true, requested, QStringLiteral("geometry%1").arg(++number));
        ASSERT_EQ(dialog.initDialog(), QVX_H_Plugin::Accepted);
        EXPECT_EQ(dialog.size(), size);
    }
}

TEST_F(TaskDialogs, StopBuildingWhenTheContentsAnswerOtherThanOne) {
    SampleDialog dialog(&parameter, true, true, QRect());
    dialog.contents_answer = QVX_H_Plugin::Rejected;
    EXPECT_EQ(dialog.initDialog(), QVX_H_Plugin::Rejected);
    EXPECT_TRUE(dialog.actions().isEmpty()) << "nothing connected";
    EXPECT_EQ(dialog.layout()->count(), 0);
}

// Without a task a dialog has no project dialog, and its page reads every entry as its default and keeps nothing.
TEST_F(TaskDialogs, WithoutATaskReadDefaultsAndKeepNothing) {
    QVX_H_PluginParameter no_task;
    SampleDialog plain(&no_task, true, true, QRect());
    SampleTabDialog tabs(&no_task);
    const std::pair<QVX_H_ProjectDialog, QVX_H_ProjectDialogPage> handles[] = {{plain.dialog(), plain.page()},
                                                                              {tabs.dialog(), tabs.page()}};
    for (auto [dialog, page] : handles) {
        EXPECT_TRUE(dialog.isNull());
        EXPECT_EQ(page.getEntry("thickness", "2.5"), "2.5");
        page.setEntry("thickness", "3");
        EXPECT_EQ(page.getEntry("thickness", "2.5"), "2.5");
    }
    ASSERT_EQ(plain.initDialog(), QVX_H_Plugin::Accepted);
    EXPECT_TRUE(plain.getQVX_QT_Ok()->cmdCalc()->isChecked());
    plain.accept();
    EXPECT_EQ(plain.result(), QVX_H_Plugin::AcceptedAndProcess);
}

TEST_F(TaskDialogs, AnswerTheirMessageBoxesWithCancelInSilentOutput) {
    std::vector<qvx::qt::ShownMessageBox> shown;
    const qvx::qt::ScopedMessageBoxAnswerer answerer([&shown](const qvx::qt::ShownMessageBox& box) {
        shown.push_back(box);
        return int(QMessageBox::No);
    });
    QVX_H_PluginParameter no_task;
    SampleDialog loud(&no_task, true, true, QRect());
    EXPECT_TRUE(loud.dialog().isNull());
    EXPECT_EQ(loud.messageBoxCriticalNoButton("Pier", "The pier is too thin."), QMessageBox::No);
    EXPECT_EQ(loud.messageBoxQuestion3Buttons("Pier", "Go on?"), QMessageBox::No);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "The pier is too thin.\nShould the action be continued ?");
    EXPECT_EQ(shown[0].icon, QMessageBox::Critical);

    SampleTabDialog tabs(&parameter);
    EXPECT_EQ(tabs.messageBoxCriticalNoButton("Pier", "The pier is too thin."), QMessageBox::No);
    EXPECT_EQ(shown.size(), 3u);

    SilentTabDialog silent(&parameter);
    EXPECT_TRUE(silent.silentOutput());
    EXPECT_EQ(silent.messageBoxCriticalNoButton("Pier", "text"), QMessageBox::Cancel);
    EXPECT_EQ(silent.messageBoxQuestion3Buttons("Pier", "text"), QMessageBox::Cancel);
    EXPECT_EQ(shown.size(), 3u) << "nothing shown";
}

TEST_F(TaskDialogs, TabbedOnesTakeTheProgramsChoiceUnlessTheTaskHasOne) {
    for (const auto& [setting, checked] : {std::pair{"1", true}, {"0", false}, {"", true}}) {
        SCOPED_TRACE(setting);
        setProgramSetting(setting);
        SampleTabDialog dialog(&parameter);
        ASSERT_EQ(dialog.initDialog(), QVX_H_Plugin::Accepted);
        ASSERT_TRUE(dialog.hasHelpButton());
        EXPECT_EQ(dialog.getCalcCheck()->isChecked(), checked);
    }
    setProgramSetting("1");
    {
        SampleTabDialog dialog(&parameter);
        ASSERT_EQ(dialog.initDialog(), QVX_H_Plugin::Accepted);
        EXPECT_EQ(dialog.windowTitle(), "Quorvex: Pier 12");
        saveScreenshot(dialog, "task-tab-dialog");
        dialog.getCalcCheck()->setChecked(false);
        dialog.joints->setChecked(true);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QVX_H_Plugin::Accepted);
    }
    SampleTabDialog dialog(&parameter);
    ASSERT_EQ(dialog.initDialog(), QVX_H_Plugin::Accepted);
    EXPECT_FALSE(dialog.getCalcCheck()->isChecked()) << "the task's state wins over the program's";
    EXPECT_TRUE(dialog.joints->isChecked());
    dialog.getCalcCheck()->setChecked(true);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QVX_H_Plugin::AcceptedAndProcess);

    SampleTabDialog refusing(&parameter, false);
    ASSERT_EQ(refusing.initDialog(), QVX_H_Plugin::Accepted);
    refusing.accept();
    EXPECT_EQ(refusing.saves, 0);
    setProgramSetting(QString());
}

// Help and F1 ask for the help of the page in front: its own topic, else the dialog's. Without help files
// each ask ends in the message naming the catalogue's missing file.
TEST_F(TaskDialogs, TabbedOnesShowTheHelpOfThePageInFront) {
    std::vector<qvx::qt::ShownMessageBox> shown;
    const qvx::qt::ScopedMessageBoxAnswerer answerer([&shown](const qvx::qt::ShownMessageBox& box) {
        shown.push_back(box);
        return int(QMessageBox::Ok);
    });
    SampleTabDialog dialog(&parameter);
    ASSERT_EQ(dialog.initDialog(), QVX_H_Plugin::Accepted);
    QWidget* bearings = dialog.widget(1);
    QVX_T_Help::add(bearings, "bearings", "bearing_help");
    QTest::mouseClick(dialog.getHelpButton(), Qt::LeftButton);
    dialog.showPage(bearings);
    ASSERT_EQ(dialog.actions().size(), 1);
    EXPECT_EQ(dialog.actions().first()->shortcut(), QKeySequence(Qt::Key_F1));
    dialog.actions().first()->trigger();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].text.startsWith("quorvex.pdf\n")) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[1].text.startsWith("bearing_help.pdf\n")) << shown[1].text.toStdString();
}

TEST_F(TaskDialogs, OfTheSamplePluginRunOverTheTask) {
    const std::unique_ptr<QVX_H_Plugin> plugin(LoadPlugin("sample::qvx_h_test_plugin"));
    ASSERT_NE(plugin, nullptr);
    const qvx::testing::ModalAnswer calculate([](QWidget* window) {
        auto* dialog = qobject_cast<QVX_H_Dialog*>(window);
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->getQVX_QT_Ok()->cmdOk(), Qt::LeftButton);
    });
    EXPECT_EQ(plugin->function(QVX_H_Plugin::Execute, &parameter), QVX_H_Plugin::AcceptedAndProcess);
    const qvx::testing::ModalAnswer accept([](QWidget* window) {
        auto* dialog = qobject_cast<QVX_H_Dialog*>(window);
        ASSERT_NE(dialog, nullptr);
        dialog->getQVX_QT_Ok()->cmdCalc()->setChecked(false);
        QTest::mouseClick(dialog->getQVX_QT_Ok()->cmdOk(), Qt::LeftButton);
    });
    EXPECT_EQ(plugin->function(QVX_H_Plugin::Execute, &parameter), QVX_H_Plugin::Accepted);
}

}  // namespace
