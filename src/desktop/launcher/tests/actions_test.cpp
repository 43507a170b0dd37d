#include <bounded_wait.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/qt/action.h>
#include <qvx/qt/application.h>
#include <qvx/qt/main_window.h>
#include <qvx/qt/mdi_area.h>
#include <qvx/qt/mdi_sub_window.h>
#include <qvx/qt/menu.h>
#include <qvx/qt/print_dialog.h>
#include <qvx/qt/tool_bar.h>
#include <qvx/t/actions.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <vector>

#include "qt_tests.h"
#include "tests/stub_records.h"
#include "tests/viewer_stand_in.h"

using ::testing::ElementsAre;
using namespace std::chrono_literals;

namespace {

// The entries of a menu: their texts, "-" for a separator.
QStringList entries(const QMenu& menu) {
    QStringList texts;
    for (QAction* action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Triggers the action and answers the message box it shows with OK; the box's text, empty when none showed.
QString message_of(QAction& action) {
    QString text;
    const auto answer = qvx::testing::ModalAnswer::each([&text](QWidget* window) {
        if (auto* box = qobject_cast<QMessageBox*>(window)) {
            text = box->text();
            box->accept();
        }
    });
    action.trigger();
    return text;
}

class ProgramActions : public ::testing::Test {
  protected:
    void SetUp() override {
        qputenv("QVX_STUB_RECORDS", records_.path().toLocal8Bit());
        window_.setFileName(document("house.dat"));
    }

    QString document(const char* name) const { return QDir(documents_.path()).absoluteFilePath(name); }

    // The arguments that the stand-in for `program` recorded, without its folder.
    QStringList recorded(const char* program) const { return stub_record(records_, suite_program(program)).mid(1); }

    QTemporaryDir records_;
    QTemporaryDir documents_;
    QVX_QT_MainWindow window_;
    QVX_T_QuorvexActions actions_{0, &window_, "actions"};
};

TEST_F(ProgramActions, MakesEachActionOnceWithItsGroupsAndShortcut) {
    QVX_QT_Action* archive = actions_.newAction(23);
    ASSERT_TRUE(archive);
    EXPECT_EQ(actions_.newAction(-23), archive);
    EXPECT_TRUE(actions_.getMDIActions()->actions().contains(archive));
    EXPECT_EQ(archive->objectName(), QStringLiteral("qvxact_&Archive..."));
    QVX_QT_Action* calculate = actions_.newAction(114);
    EXPECT_EQ(calculate->shortcut(), QKeySequence(Qt::Key_F12));
    // Qt keeps an action in one group: the programs stand in the executables group.
    EXPECT_TRUE(actions_.getExecutables()->actions().contains(calculate));
    EXPECT_TRUE(actions_.newAction(31, QVX_T_QuorvexActions::NoShortcut)->shortcut().isEmpty());
    EXPECT_FALSE(actions_.newAction(999));
    EXPECT_TRUE(actions_.isActionUsed(31));
    EXPECT_FALSE(actions_.isActionUsed(32));
}

// A program that deletes an action it was given (clearing a menu with qDeleteAll, say) gets a new one the next
// time it asks, never the deleted one; menus, tool bars and the enabling pass it by meanwhile.
TEST_F(ProgramActions, MakesAnActionAgainThatTheProgramDeleted) {
    auto* area = new QVX_QT_MdiArea(&window_, "area");
    window_.setCentralWidget(area);
    delete actions_.newAction(23);
    delete actions_.newAction(103);
    EXPECT_FALSE(actions_.isActionUsed(23));
    actions_.updateGUI();
    QVX_QT_ToolBar bar(nullptr, "bar");
    actions_.addToQuorvexToolBar(&bar, 0);
    EXPECT_TRUE(bar.actions().size() == 1 && bar.actions().front()->isSeparator());
    QMenu& sections = *actions_.flyoutAction(156)->menu();
    sections.popup(QPoint(0, 0));
    ASSERT_TRUE(qvx::testing::exposed(&sections));
    sections.hide();

    QVX_QT_Action* again = actions_.newAction(103);
    ASSERT_TRUE(window_.findChildren<QVX_QT_Action*>().contains(again));
    EXPECT_TRUE(actions_.isActionUsed(103));
    again->trigger();
    EXPECT_THAT(recorded("notaro"), ElementsAre(document("house.dat")));
}

TEST_F(ProgramActions, StartsProgramsOnAbsoluteDocumentsWithoutAShell) {
    window_.setFileName(document("-x.dat"));
    actions_.newAction(103)->trigger();
    EXPECT_THAT(recorded("notaro"), ElementsAre(document("-x.dat")));
    actions_.setQdbName(document("a b;$(x).qdb"));
    actions_.newAction(109)->trigger();
    EXPECT_THAT(recorded("dbsurvey"), ElementsAre(document("a b;$(x).qdb")));
}

// A "\" in a name given on this system is a character of it: no program is handed another file.
TEST_F(ProgramActions, HandsEveryProgramTheDocumentsNameAsWritten) {
    window_.setFileName(document("back\\slash.dat"));
    struct Case {
        int action;
        const char* program;
        QStringList arguments;
    };
    const std::vector<Case> cases = {
        {103, "notaro", {document("back\\slash.dat")}},
        {114, "hlv", {document("back\\slash.dat")}},
        {108, "pagora", {"-r", document("back\\slash.rpq")}},
        {105, "vistro", {document("back\\slash.qdb")}},
        {106, "velmora", {"-g", document("back\\slash.qdb")}},
        {111, "qdbexport", {document("back\\slash.dat"), document("back\\slash_exp.dat")}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.program);
        actions_.newAction(each.action)->trigger();
        EXPECT_EQ(recorded(each.program), each.arguments);
    }
}

TEST_F(ProgramActions, OffersTheSectionDatabasesOfTheDocument) {
    QDir(documents_.path()).mkdir(QStringLiteral("house_sections"));
    for (const char* name : {"section_0003.qdb", "section_0000.qdb", "section_12.qdb"}) {
        QFile file(document("house_sections/") + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QVX_QT_Action* graphics = actions_.flyoutAction(156);
    ASSERT_TRUE(graphics->menu());
    emit graphics->menu()->aboutToShow();
    EXPECT_THAT(entries(*graphics->menu()), ElementsAre("Main System", "-", "Section 3"));
    graphics->menu()->actions().last()->trigger();
    EXPECT_THAT(recorded("velmora"), ElementsAre("-g", document("house_sections/section_0003.qdb")));
}

// A file whose name only resembles a section database ("section_ 005.qdb", another letter case, a copy behind the
// number) is no entry: its entry would start the program on the database of that number, another file or none. So
// is a folder or a link to nothing of a database's name; a link to a database is one.
// Shown again and again, the menu holds one entry for each database, clicked as the user does.
TEST_F(ProgramActions, OffersOnlyTheSectionDatabasesItsEntriesOpen) {
    QDir(documents_.path()).mkdir(QStringLiteral("house_sections"));
    for (const char* name : {"section_0003.qdb", "section_ 005.qdb", "section_+004.qdb", "SECTION_0006.QDB",
                             "section_0007_old.qdb", "section_0007.qdb", "section_0008 copy.qdb"}) {
        QFile file(document("house_sections/") + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir().mkdir(document("house_sections/section_0004.qdb")));
    ASSERT_TRUE(QFile::link(document("house_sections/gone.qdb"), document("house_sections/section_0005.qdb")));
    ASSERT_TRUE(QFile::link(document("house_sections/section_0003.qdb"), document("house_sections/section_0009.qdb")));
    QVX_QT_Action* visualisation = actions_.flyoutAction(155);
    QMenu& sections = *visualisation->menu();
    for (int shown = 0; shown < 20; ++shown) {
        sections.popup(QPoint(0, 0));
        ASSERT_TRUE(qvx::testing::exposed(&sections));
        sections.hide();
    }
    EXPECT_THAT(entries(sections), ElementsAre("Main System", "-", "Section 3", "Section 7", "Section 9"));
    EXPECT_EQ(window_.findChildren<QAction*>(QStringLiteral("sect_qdb")).size(), 3);
    for (const char* chosen : {"Section 3", "Section 7", "Section 9"}) {
        SCOPED_TRACE(chosen);
        QFile::remove(records_.filePath(suite_program("vistro")));
        sections.popup(QPoint(0, 0));
        ASSERT_TRUE(qvx::testing::exposed(&sections));
        const auto listed = sections.actions();
        const auto entry =
            std::find_if(listed.begin(), listed.end(), [chosen](QAction* a) { return a->text() == chosen; });
        ASSERT_NE(entry, listed.end());
        QTest::mouseClick(&sections, Qt::LeftButton, {}, sections.actionGeometry(*entry).center());
        const QStringList started = recorded("vistro");
        ASSERT_EQ(started.size(), 1);
        EXPECT_TRUE(QFile::exists(started.front())) << started.front().toStdString();
    }
}

// A program menu that the frame clears and fills again on each showing keeps one "Database Tools" menu, which
// still starts its commands; the program may delete it, and the next filling makes it again.
TEST_F(ProgramActions, KeepsOneDatabaseToolsMenuHoweverOftenTheProgramMenuIsFilled) {
    QVX_QT_Menu programs(&window_, "programs");
    QObject::connect(&programs, &QMenu::aboutToShow, &programs, [this, &programs] {
        programs.clear();
        actions_.addToMenu(&programs, 6, 0x400000);
    });
    const auto tools = [&programs]() -> QMenu* {
        for (QAction* action : programs.actions())
            if (action->menu())
                if (auto* menu = qobject_cast<QMenu*>(action->menu()); menu->title() == "Database Tools")
                    return menu;
        return nullptr;
    };
    for (int shown = 0; shown < 20; ++shown) {
        programs.popup(QPoint(0, 0));
        ASSERT_TRUE(qvx::testing::exposed(&programs));
        programs.hide();
    }
    EXPECT_EQ(window_.findChildren<QMenu*>(QStringLiteral("menu_dbtools")).size(), 1);
    ASSERT_NE(tools(), nullptr);
    EXPECT_THAT(entries(*tools()), ElementsAre("Database &Information", "Database &Backup...", "&Clean Locks"));
    delete tools();
    programs.popup(QPoint(0, 0));
    ASSERT_TRUE(qvx::testing::exposed(&programs));
    ASSERT_NE(tools(), nullptr);
    EXPECT_EQ(window_.findChildren<QMenu*>(QStringLiteral("menu_dbtools")).size(), 1);
    tools()->actions().front()->trigger();
    EXPECT_THAT(recorded("dbsurvey"), ElementsAre(document("house.qdb")));
}

TEST_F(ProgramActions, SkipsDatabaseCommandsForTheNoDatabaseName) {
    QSignalSpy asked(&actions_, &QVX_T_QuorvexActions::signalSetQdbName);
    actions_.setQdbName(QStringLiteral("."));
    actions_.newAction(105)->trigger();
    EXPECT_EQ(asked.count(), 1);
    qvx::testing::let_events_run(500ms);
    EXPECT_FALSE(QFile::exists(records_.filePath(suite_program("vistro"))));
}

TEST_F(ProgramActions, FillsTheFileProgramAndHelpMenus) {
    QVX_QT_Menu file(nullptr, "file");
    EXPECT_TRUE(actions_.addToMenu(&file, 1, 0));
    EXPECT_THAT(entries(file),
                ElementsAre("&Archive...", "&Clean...", "E&xplorer", "C&ommand Shell", "-", "Pa&ge Setup...",
                            "Printer Set&up...", "&Print...", "Print Pre&view...", "-", "&Exit"));
    const struct {
        int flags;
        QStringList expected;
    } program_cases[] = {
        {0,
         {"&System Visualisation", "VelMORA", "-", "Database Tools", "-", "&User Options...", "&Project Options..."}},
        {0x400000, {"&System Visualisation", "VelMORA", "-", "Database Tools"}},
        {0x1400000, {"&System Visualisation", "VelMORA", "-", "Database Tools", "-", "&Project Options..."}},
        {0x800004, {"&User Options..."}},
    };
    for (const auto& each : program_cases) {
        SCOPED_TRACE(each.flags);
        QVX_QT_Menu programs(nullptr, "programs");
        EXPECT_TRUE(actions_.addToMenu(&programs, 6, each.flags));
        EXPECT_EQ(entries(programs), each.expected);
    }
    QVX_QT_Menu help(nullptr, "help");
    actions_.setKoltMode(true);
    EXPECT_TRUE(actions_.addToMenu(&help, 8, 0));
    EXPECT_THAT(entries(help), ElementsAre("Quorvex Tutorials", "Quorvex Lumesk", "Quorvex Support Wizard...",
                                           "Remote Support Session", "-", "Diagnosis...", "-",
                                           "Associate Quorvex file extensions", "-", "Info About..."));
    EXPECT_FALSE(actions_.addToMenu(&help, 5, 0));
    const QString keep = qEnvironmentVariable("QVX_KEEP_FILE_MENU");
    if (!keep.isEmpty()) {
        file.adjustSize();
        file.grab().save(keep);
    }
}

TEST_F(ProgramActions, ListsAndActivatesTheWindowsInCreationOrder) {
    auto* area = new QVX_QT_MdiArea(&window_, "area");
    window_.setCentralWidget(area);
    window_.show();
    QVX_QT_Menu empty(nullptr, "windows");
    EXPECT_FALSE(actions_.addToMenu(&empty, 7, 0));
    for (const char* title : {"/p/one.dat", "/p/two.dat", "/p/three.dat"}) {
        auto* sub = new QMdiSubWindow;
        sub->setWidget(new QWidget);
        sub->setWindowTitle(QString::fromLatin1(title));
        area->addSubWindow(sub);
        sub->show();
    }
    QVX_QT_Menu windows(nullptr, "windows");
    EXPECT_TRUE(actions_.addToMenu(&windows, 7, 0));
    EXPECT_THAT(entries(windows), ElementsAre("&Cascade", "Arrange &horizontal", "Arrange &vertical", "-", "Close",
                                              "Close all", "-", "one.dat", "two.dat", "three.dat"));
    EXPECT_TRUE(windows.actionId(-2));
    windows.actionId(-2)->trigger();
    EXPECT_EQ(area->activeSubWindow(), area->subWindowList(QMdiArea::CreationOrder).at(1));
}

// A window's file name is shown as it is: a "&" is not taken for the mark of the entry's key, and a tab or a line
// break, which would start the column of the entry's shortcut, shows as a blank.
TEST_F(ProgramActions, ShowsAWindowsNameAsItIs) {
    auto* area = new QVX_QT_MdiArea(&window_, "area");
    window_.setCentralWidget(area);
    window_.show();
    struct Row {
        const char* title;
        const char* shown;
    };
    const Row rows[] = {{"/p/R&D/a&b&&c.dat", "a&b&&c.dat"},
                        {"/p/a&", "a&"},
                        {"/p/a\tb&\t.dat", "a b& .dat"},
                        {"/p/a\nb.dat", "a b.dat"}};
    for (const Row& row : rows) {
        auto* sub = new QMdiSubWindow;
        sub->setWidget(new QWidget);
        sub->setWindowTitle(row.title);
        area->addSubWindow(sub);
        sub->show();
    }
    QVX_QT_Menu windows(nullptr, "windows");
    ASSERT_TRUE(actions_.addToMenu(&windows, 7, 0));
    for (int index = 0; index < static_cast<int>(std::size(rows)); ++index) {
        SCOPED_TRACE(rows[index].title);
        const QString text = windows.actionId(-(index + 1))->text();
        EXPECT_TRUE(QKeySequence::mnemonic(text).isEmpty());
        QString shown = text;
        shown.replace("&&", QChar(0x1)).remove('&').replace(QChar(0x1), '&');
        EXPECT_EQ(shown, rows[index].shown);
    }
}

// A sub-window writes a "[*]" of its file name twice into its title, so that the title shows it; the menu lists the
// name as the title shows it.
TEST_F(ProgramActions, ListsAWindowWhoseNameHoldsTheModifiedMarksPlace) {
    auto* area = new QVX_QT_MdiArea(&window_, "area");
    window_.setCentralWidget(area);
    window_.show();
    const QStringList names{"/p/R[*]D.pgr", "/p/[*][*].pgr"};
    for (const QString& name : names) {
        auto* sub = new QVX_QT_MdiSubWindow(nullptr, "sub");
        sub->setWidget(new QWidget);
        sub->setWindowTitle(name, false);
        area->addSubWindow(sub);
        sub->show();
    }
    QVX_QT_Menu windows(nullptr, "windows");
    ASSERT_TRUE(actions_.addToMenu(&windows, 7, 0));
    EXPECT_EQ(windows.actionId(-1)->text(), "R[*]D.pgr");
    EXPECT_EQ(windows.actionId(-2)->text(), "[*][*].pgr");
}

TEST_F(ProgramActions, OpensTheManualsFoundAlongTheSearchPathAndNamesTheMissingOnes) {
    const QString user_folder = qEnvironmentVariable("XDG_CONFIG_HOME") + "/Quorvex/" QVX_RELEASE_YEAR_TEXT;
    ASSERT_TRUE(QDir().mkpath(user_folder));
    for (const char* name : {"proofbook_design.pdf", "quorvex.pdf"}) {
        QFile file(user_folder + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const ViewerStandIn viewer;
    EXPECT_TRUE(message_of(*actions_.newAction(314)).isEmpty());
    EXPECT_TRUE(message_of(*actions_.newAction(315)).isEmpty());
    EXPECT_THAT(viewer.opened, ElementsAre(user_folder + "/proofbook_design.pdf", user_folder + "/quorvex.pdf"));
    EXPECT_THAT(message_of(*actions_.newAction(316)).toStdString(),
                ::testing::StartsWith("proofbook_mechanics.pdf\ndoes not exist."));
    EXPECT_EQ(viewer.opened.size(), 2);
    for (const char* name : {"proofbook_design.pdf", "quorvex.pdf"})
        QFile::remove(user_folder + "/" + name);
}

// A command that starts a program which is nowhere says so, as a missing manual does, rather than doing nothing.
TEST_F(ProgramActions, NamesAProgramThatCannotBeStarted) {
    EXPECT_THAT(message_of(*actions_.newAction(305)).toStdString(),
                ::testing::StartsWith("sysprobe.exe\ndoes not exist."));
}

TEST_F(ProgramActions, SetsUpTheApplicationsPrinterInTheSetUpDialog) {
    auto shown = std::make_shared<QString>();
    const qvx::testing::ModalAnswer reject([shown](QWidget* modal) {
        if (auto* dialog = qobject_cast<QVX_QT_PrintDialog*>(modal))
            *shown = dialog->objectName();
        qobject_cast<QDialog*>(modal)->reject();
    });
    actions_.newAction(33)->trigger();
    EXPECT_EQ(*shown, QStringLiteral("dlg_printersetup"));
}

TEST_F(ProgramActions, SaysTheOptionDialogsAreNotAvailableAndReportsNoChange) {
    QSignalSpy changed(&actions_, &QVX_T_QuorvexActions::signalOptionsChanged);
    for (const int number : {201, 203, 204}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(message_of(*actions_.newAction(number)),
                  QStringLiteral("This function is not available in this version."));
    }
    EXPECT_EQ(changed.count(), 0);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    // The program frame's application, whose printer the set-up edits and whose messages are boxes.
    auto* application = new QVX_QT_Application("Program Actions", argc, argv, 0x007);
    const int result = qvx::testing::run_qt_tests(argc, argv);
    delete application;
    return result;
}
