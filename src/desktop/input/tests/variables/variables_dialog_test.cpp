/*
 * Drives the variables dialog through its own buttons, tabs and cells, as a user would, and then
 * checks what reached the qdb. Each test gets a qdb from the fixture, works on a dialog over it
 * and ends that dialog with OK, Cancel or by leaving its block. What was saved is judged by a
 * second dialog on the same qdb, by the C functions or by the words of the stored record. Message
 * boxes are answered by the fixture, and modal windows by an answer object that has to exist
 * before the click or call that opens them.
 */
#include "qvx/h/variables_dialog.h"

#include <gtest/gtest.h>
#include <modal_answer.h>
#include <shown_text.h>
#include <qvx/qt/message_box_answers.h>

#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTranslator>
#include <map>
#include <optional>
#include <string>

#include "../library/qstring_printing.h"
#include "../qdb/qdb_fixture.h"
#include "qvx/q/c_api.h"
#include "qvx/q/databases.h"
#include "qvx/q/testkit/other_program.h"
#include "variables/var_list_dialog.h"
#include "variables/var_table_widget.h"
#include "variables/variables_dialog.h"
#include "variables/variables_panel.h"

namespace {

using Pairs = std::vector<std::pair<int, double>>;

/// The library's German catalogue, installed while it lives.
class GermanCatalogue {
  public:
    // The translator is installed whether or not the load succeeded, so a test has to check
    // loaded() first; with a missing catalogue the texts would just stay English. Build this
    // before the dialog, whose texts are expected in German right after its construction.
    GermanCatalogue() {
        loaded_ = catalogue_.load(QStringLiteral(QVX_RUN_DIR "/languages/de/qvx_h_dll.qm"));
        QCoreApplication::installTranslator(&catalogue_);
    }
    // The other tests of the process compare English texts, so the catalogue must be off the
    // application when the test ends.
    ~GermanCatalogue() { QCoreApplication::removeTranslator(&catalogue_); }
    // The application holds the address of catalogue_, so the object has to stay where it was
    // built.
    GermanCatalogue(const GermanCatalogue&) = delete;
    GermanCatalogue& operator=(const GermanCatalogue&) = delete;
    bool loaded() const { return loaded_; }

  private:
    QTranslator catalogue_;
    bool loaded_ = false;
};

// Fixture with one new qdb per test and an answerer for every message box shown meanwhile, so no
// box waits for a user. The helpers press the dialog's buttons by their object names.
class ScopeTabs : public QdbFixture {
  protected:
    ScopeTabs()
        : qdb_(newQdb("scopes.qdb")), answer_([this](const qvx::qt::ShownMessageBox& box) {
              boxes_ << box.title + ": " + box.text;
              return answer_with_;
          }) {}

    // Gives the titles in tab order and as the tab bar holds them, key marks included. Comparing
    // the whole list therefore also shows that no extra tab appeared.
    static QStringList tabs(VariablesDialog& dialog) {
        QStringList titles;
        for (int index = 0; index < dialog.tabs()->count(); ++index)
            titles << dialog.tabs()->tabText(index);
        return titles;
    }
    /// Presses "New Scope" and enters `name`.
    void addScope(VariablesDialog& dialog, const QString& name) {
        // The answer is set up before the click because the click does not return until the input
        // dialog is closed. The name is put in as a value and not typed, so the field's handling
        // of keys is bypassed; typeScope goes through the keys.
        const qvx::testing::ModalAnswer enter([name](QWidget* window) {
            auto* input = qobject_cast<QInputDialog*>(window);
            input->setTextValue(name);
            input->accept();
        });
        QTest::mouseClick(dialog.findChild<QPushButton*>("ADDSCOPE"), Qt::LeftButton);
    }
    /// Presses "New Scope", types `name` with keys and presses Return.
    static void typeScope(VariablesDialog& dialog, const QString& name) {
        // Capturing the name by reference is enough here: the lambda runs during the click below,
        // while the argument still exists.
        const qvx::testing::ModalAnswer enter([&name](QWidget* window) {
            QTest::keyClicks(window->findChild<QLineEdit*>(), name);
            QTest::keyClick(window->findChild<QLineEdit*>(), Qt::Key_Return);
        });
        QTest::mouseClick(dialog.findChild<QPushButton*>("ADDSCOPE"), Qt::LeftButton);
    }
    // Gives an empty text when no box was shown, so a comparison fails in place of last() being
    // called on an empty list. Boxes pile up during a test; one that expects the same text twice
    // clears boxes_ in between.
    QString lastBox() const { return boxes_.isEmpty() ? QString() : boxes_.last(); }

    int qdb_;
    QStringList boxes_;
    int answer_with_ = 0;  // the first button: "Delete" of the question
    // Declared last so that it is destroyed first: its callback writes to boxes_ and reads
    // answer_with_, which must both exist as long as a box can be answered.
    qvx::qt::ScopedMessageBoxAnswerer answer_;
};

TEST_F(ScopeTabs, AnEmptyQdbOpensWithTheGeneralScope) {
    VariablesDialog dialog(nullptr, qdb_);
    EXPECT_EQ(tabs(dialog), QStringList({"General"}));
}

TEST_F(ScopeTabs, RefusesReservedInvalidAndTakenScopeNames) {
    VariablesDialog dialog(nullptr, qdb_);
    dialog.show();
    // One name for each ground of refusal: a reserved word, a digit in front and no name at all.
    // All three get the same message.
    for (const char* refused : {"desi", "1abc", ""}) {
        addScope(dialog, refused);
        EXPECT_EQ(lastBox(), "Quorvex: Error: Scope name is not allowed!") << refused;
    }
    addScope(dialog, "Loads");
    // The exact list also proves that none of the three refused names left a tab behind.
    EXPECT_EQ(tabs(dialog), QStringList({"General", "Loads"}));
    addScope(dialog, "Loads");
    EXPECT_TRUE(lastBox().endsWith("Invalid Scope Name Loads, Name already exists...")) << lastBox().toStdString();

    // The box expected at the end has the same text as the one just checked, so the earlier one
    // must not be left to satisfy the comparison.
    boxes_.clear();
    // The button works on the current tab, which is the scope just added. The question it asks is
    // answered with button 0, "Delete".
    QTest::mouseClick(dialog.findChild<QPushButton*>("DELSCOPE"), Qt::LeftButton);
    EXPECT_EQ(tabs(dialog), QStringList({"General"}));
    addScope(dialog, "Loads");
    EXPECT_TRUE(lastBox().endsWith("Invalid Scope Name Loads, Name already exists...")) << "a deleted scope counts";
}

// The file keeps 32 bytes of a scope's name; its variables are found by the whole name.
TEST_F(ScopeTabs, AScopeNameLongerThanTheFileKeepsIsRefusedAndOneThatFitsIsSavedWhole) {
    // 5 letters and 27 "x" make 32 bytes, the longest name that is kept whole.
    const QString fits = "Loads" + QString(27, 'x');
    {
        VariablesDialog dialog(nullptr, qdb_);
        dialog.show();
        // These have 33 and 35 characters, and cut to 32 both would become `fits`. A dialog that
        // shortened names would thus show a tab here where a refusal is expected.
        for (const QString& typed : {fits + "y", fits + "_12"}) {
            typeScope(dialog, typed);
            EXPECT_EQ(lastBox(), "Quorvex: Error: Scope name is not allowed!") << typed.toStdString();
            EXPECT_EQ(tabs(dialog), QStringList({"General"}));
        }
        typeScope(dialog, fits);
        ASSERT_EQ(tabs(dialog), QStringList({"General", fits}));
        auto* panel = qobject_cast<VariablesWidget*>(dialog.tabs()->currentWidget());
        // The scope needs a variable so that the reopened dialog can show that it is found again
        // under the full name.
        ASSERT_TRUE(panel->addRecord(qvx::h::VariableKind::plain, "#A", 0, false));
        QTest::mouseClick(dialog.findChild<QPushButton*>("Button Ok"), Qt::LeftButton);
    }
    VariablesDialog dialog(nullptr, qdb_);
    ASSERT_EQ(tabs(dialog), QStringList({"General", fits}));
    // A single row means that the variable was read back under the 32-byte name and not lost to a
    // shortened one.
    EXPECT_EQ(qobject_cast<VariablesWidget*>(dialog.tabs()->widget(1))->table()->rowCount(), 1);
}

TEST_F(ScopeTabs, TheGeneralAndFunctionScopesCannotBeDeleted) {
    VariablesDialog dialog(nullptr, qdb_);
    dialog.show();
    // A new dialog opens on its first tab, so this tries to delete "General".
    QTest::mouseClick(dialog.findChild<QPushButton*>("DELSCOPE"), Qt::LeftButton);
    EXPECT_EQ(lastBox(), "Quorvex: No Accept: Scope 'General' can not be deleted!");
    addScope(dialog, "Functions");
    ASSERT_EQ(tabs(dialog), QStringList({"General", "Functions"}));
    // A scope entered as "Functions" gets the page for functions. The table's columns are name,
    // value, unit and comment, counted from 0, so 2 is the unit.
    EXPECT_TRUE(qobject_cast<VariablesWidget*>(dialog.tabs()->currentWidget())->table()->isColumnHidden(2))
        << "functions have no unit";
    QTest::mouseClick(dialog.findChild<QPushButton*>("DELSCOPE"), Qt::LeftButton);
    EXPECT_EQ(lastBox(), "Quorvex: No Accept: Scope 'Functions' can not be deleted!");
    EXPECT_EQ(tabs(dialog), QStringList({"General", "Functions"}));
}

// Three dialogs in turn on one qdb: the first saves with OK, the second checks that and cancels a
// further scope, the third shows that the cancelled scope left no trace.
TEST_F(ScopeTabs, OkSavesScopesAndVariablesAndCancelNothing) {
    {
        VariablesDialog dialog(nullptr, qdb_);
        dialog.show();
        addScope(dialog, "Loads");
        auto* panel = qobject_cast<VariablesWidget*>(dialog.tabs()->currentWidget());
        ASSERT_TRUE(panel->addRecord(qvx::h::VariableKind::plain, "#A", 0, false));
        // A value cell carries its number under Qt::UserRole beside the text it shows. Setting
        // both does here what the cell's editor does after typing.
        panel->table()->item(0, 1)->setData(Qt::UserRole, 2.0);
        panel->table()->item(0, 1)->setText("2");
        // Saving a picture does not create its directory. Neither result is checked, so a picture
        // that cannot be written does not fail the test.
        QDir().mkpath(QStringLiteral(QVX_SCREENSHOT_DIR));
        dialog.grab().save(QStringLiteral(QVX_SCREENSHOT_DIR "/variables-dialog.png"));
        QTest::mouseClick(dialog.findChild<QPushButton*>("Button Ok"), Qt::LeftButton);
    }
    {
        VariablesDialog dialog(nullptr, qdb_);
        EXPECT_EQ(tabs(dialog), QStringList({"General", "Loads"}));
        // 1 is the position of the tab, with "General" at 0, and not the number of the scope.
        auto* panel = qobject_cast<VariablesWidget*>(dialog.tabs()->widget(1));
        EXPECT_EQ(panel->table()->item(0, 0)->text(), "#A");
        EXPECT_EQ(panel->table()->item(0, 1)->text(), "2");
        addScope(dialog, "Other");
        QTest::mouseClick(dialog.findChild<QPushButton*>("Button Cancel"), Qt::LeftButton);
    }
    VariablesDialog dialog(nullptr, qdb_);
    EXPECT_EQ(tabs(dialog), QStringList({"General", "Loads"}));
}

// With the library's German catalogue the dialog, its scope pages and what it says read German.
TEST_F(ScopeTabs, ReadGermanWithTheGermanCatalogue) {
    const GermanCatalogue german;
    ASSERT_TRUE(german.loaded());
    {
        VariablesDialog dialog(nullptr, qdb_);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "Quorvex: Variablen");
        EXPECT_EQ(dialog.findChild<QPushButton*>("ADDSCOPE")->text(), "Neuer Bereich");
        EXPECT_EQ(dialog.findChild<QPushButton*>("DELSCOPE")->text(), "Bereich löschen");
        EXPECT_EQ(dialog.tabs()->currentWidget()->findChild<QPushButton*>("ADDVAR")->text(), "Neue &Variable");
        EXPECT_EQ(dialog.tabs()->currentWidget()->findChild<QPushButton*>("DELVAR")->text(), "Variable &löschen");
        // The box's title stays "Error" here while its text is German; the title of the box for a
        // name in use, checked below, is translated as well.
        typeScope(dialog, "desi");
        EXPECT_EQ(lastBox(), "Quorvex: Error: Der Bereichsname ist nicht zulässig!");
        typeScope(dialog, "Lasten");
        // The first entry makes the tab and the second one is refused, so the last box is the one
        // about the name in use.
        typeScope(dialog, "Lasten");
        EXPECT_EQ(lastBox(),
                  "Quorvex: Gleicher Bereichsname: Ungültiger Bereichsname Lasten, der Name existiert bereits...");
        QDir().mkpath(QStringLiteral(QVX_SCREENSHOT_DIR));
        dialog.grab().save(QStringLiteral(QVX_SCREENSHOT_DIR "/variables-dialog-de.png"));
    }
}

// Another program holding the file locked when OK is pressed: the user is told the variables could not be saved
// and the dialog stays open with the edits, so that a second OK, once the file is free, saves them.
TEST_F(ScopeTabs, AnOkThatCannotSaveSaysSoAndKeepsTheEdits) {
    const std::string file = qvx_qdb_getname(qdb_);
    // A variable outside the edited scope, there to show at the end that neither the failed save
    // nor the repeated one touched it.
    ASSERT_EQ(qvx_var_putValue(qdb_, 0, "B", "", 27.0, 0), 0);
    VariablesDialog dialog(nullptr, qdb_);
    dialog.show();
    typeScope(dialog, "Loads");
    ASSERT_EQ(tabs(dialog), QStringList({"General", "Loads"}));
    auto* panel = qobject_cast<VariablesWidget*>(dialog.tabs()->currentWidget());
    ASSERT_TRUE(panel->addRecord(qvx::h::VariableKind::plain, "#A", 0, false));
    // The flush comes before the lock is taken, so that nothing written earlier is still waiting
    // when the other program holds the file.
    ASSERT_EQ(qvx_qdb_flush(qdb_), 0) << "another document of the program is saved meanwhile";
    {
        // The lock lasts to the end of this block, which frees the file for the second OK. If it
        // was not obtained the test stops, since the save would then succeed and prove nothing.
        const qvx::q::testkit::HeldLock lock(file);
        ASSERT_EQ(lock.failure(), "");
        QTest::mouseClick(dialog.findChild<QPushButton*>("Button Ok"), Qt::LeftButton);
    }
    EXPECT_TRUE(lastBox().contains("The variables could not be saved")) << lastBox().toStdString();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The same dialog is pressed again with nothing typed anew, so what is saved now can come only
    // from the edits it kept.
    QTest::mouseClick(dialog.findChild<QPushButton*>("Button Ok"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    VariablesDialog again(nullptr, qdb_);
    EXPECT_EQ(tabs(again), QStringList({"General", "Loads"}));
    // 32 bytes of name and a closing zero. The call answers the length of the name, 5 for "Loads".
    char name[33] = {};
    EXPECT_EQ(qvx_var_scopeName(1, name, 33), 5);
    EXPECT_STREQ(name, "Loads");
    double value = 0.0;
    // The "#" belongs to the name as the panel shows it; the C functions look the variable up as
    // "A".
    EXPECT_EQ(qvx_var_getValue(1, "A", 0, &value, nullptr), 0);
    EXPECT_EQ(qvx_var_getValue(0, "B", 0, &value, nullptr), 0);
    EXPECT_EQ(value, 27.0);
}

// Another program holding the file locked while the dialog opens: the user is told the variables could not be
// read, and an OK on a dialog that read none removes nothing from the file.
TEST_F(ScopeTabs, AnOpeningThatCannotReadTheVariablesSaysSoAndSavesNothing) {
    const std::string file = qvx_qdb_getname(qdb_);
    ASSERT_EQ(qvx_var_putValue(qdb_, 0, "B", "", 27.0, 0), 0);
    // The length 6 counts the closing zero of "Loads" too; the tab still reads the plain five
    // letters.
    ASSERT_EQ(qvx_var_putScopeName(qdb_, 2, "Loads", 6), 0);
    ASSERT_EQ(qvx_var_putValue(qdb_, 2, "A", "", 2.0, 0), 0);
    ASSERT_EQ(qvx_qdb_flush(qdb_), 0);
    {
        // An optional lets the dialog be built while the file is locked and yet outlive the lock,
        // so that its OK is pressed when writing is possible again.
        std::optional<VariablesDialog> unread;
        {
            const qvx::q::testkit::HeldLock lock(file);
            ASSERT_EQ(lock.failure(), "");
            // No answer for a modal window is set up here: the call has to report the failure in a
            // message box and return Rejected without opening the dialog.
            EXPECT_EQ(qvx_h_editVariables(nullptr, qdb_), QDialog::Rejected);
            EXPECT_TRUE(lastBox().contains("The variables could not be read")) << lastBox().toStdString();
            // Building the dialog directly goes round that early return and gives one that exists
            // without having read any variables.
            unread.emplace(nullptr, qdb_);
        }
        unread->show();
        // The file is free by now, so only the dialog's own knowledge that it read nothing keeps
        // this OK from writing an empty set over "B" and "Loads".
        QTest::mouseClick(unread->findChild<QPushButton*>("Button Ok"), Qt::LeftButton);
    }
    VariablesDialog dialog(nullptr, qdb_);
    EXPECT_EQ(tabs(dialog), QStringList({"General", "Loads"}));
    double value = 0.0;
    EXPECT_EQ(qvx_var_getValue(0, "B", 0, &value, nullptr), 0);
    EXPECT_EQ(value, 27.0);
}

/// The pairs the list editor shows for the row, read when it opens and then cancelled.
Pairs shownList(VariablesWidget& panel, int row) {
    Pairs pairs;
    // The lambda fills `pairs` while slotEditParameterInFrame below waits for the editor to close.
    // Rejecting the editor ends that wait and leaves the list as it was.
    const qvx::testing::ModalAnswer read([&pairs](QWidget* window) {
        ListTableWidget* table = qobject_cast<VarListDialog*>(window)->table();
        for (int at = 0; at < table->rowCount(); ++at)
            pairs.emplace_back(static_cast<int>(table->getLineEditItemValue(at, 0)),
                               table->getLineEditItemValue(at, 1));
        qobject_cast<QDialog*>(window)->reject();
    });
    panel.slotEditParameterInFrame(row);
    return pairs;
}

TEST_F(ScopeTabs, TheFileKeepsTheSavedScopesAndLosesADeletedOne) {
    // The name is copied before the qdb is closed, since it is needed to open the file again under
    // a new handle.
    const QString file = QString::fromUtf8(qvx_qdb_getname(qdb_));
    {
        VariablesDialog dialog(nullptr, qdb_);
        dialog.show();
        addScope(dialog, "Loads");
        auto* panel = qobject_cast<VariablesWidget*>(dialog.tabs()->currentWidget());
        ASSERT_TRUE(panel->addRecord(qvx::h::VariableKind::plain, "#A", 0, false));
        panel->table()->item(0, 1)->setData(Qt::UserRole, 2.0);
        panel->table()->item(0, 1)->setText("2");
        ASSERT_TRUE(panel->addRecord(qvx::h::VariableKind::list, "#H", 0, false));
        const qvx::testing::ModalAnswer edit([](QWidget* window) {
            auto* editor = qobject_cast<VarListDialog*>(window);
            // Index 1 is left out on purpose: the list has to come back with its gap, as the pairs
            // (0, 1.5) and (2, 3.0).
            editor->table()->fillTable({{0, 1.5}, {2, 3.0}});
            QTest::mouseClick(editor->findChild<QPushButton*>("Button Ok"), Qt::LeftButton);
        });
        // Lists stand below the plain variables, so "#H" is in row 1 under "#A". The call returns
        // once the editor is closed by its OK.
        panel->slotEditParameterInFrame(1);
        QTest::mouseClick(dialog.findChild<QPushButton*>("Button Ok"), Qt::LeftButton);
    }
    // Closing and opening again makes the next dialog read the file and not what the old handle
    // still held in memory.
    ASSERT_EQ(qvx_qdb_close(qdb_), 0);
    const int reopened = qvx_qdb_init(file.toUtf8().constData(), 99);
    ASSERT_GT(reopened, 0);
    {
        VariablesDialog dialog(nullptr, reopened);
        dialog.show();
        ASSERT_EQ(tabs(dialog), QStringList({"General", "Loads"}));
        // Makes "Loads" the current tab, which is the one the delete button further down acts on.
        dialog.tabs()->setCurrentIndex(1);
        auto* panel = qobject_cast<VariablesWidget*>(dialog.tabs()->currentWidget());
        ASSERT_EQ(panel->table()->rowCount(), 2);
        EXPECT_EQ(panel->table()->item(0, 0)->text(), "#A");
        EXPECT_EQ(panel->table()->item(0, 1)->text(), "2");
        EXPECT_EQ(panel->table()->item(1, 0)->text(), "#H");
        EXPECT_EQ(shownList(*panel, 1), Pairs({{0, 1.5}, {2, 3.0}}));

        QTest::mouseClick(dialog.findChild<QPushButton*>("DELSCOPE"), Qt::LeftButton);
        EXPECT_EQ(tabs(dialog), QStringList({"General"}));
        QTest::mouseClick(dialog.findChild<QPushButton*>("Button Ok"), Qt::LeftButton);
    }
    VariablesDialog dialog(nullptr, reopened);
    EXPECT_EQ(tabs(dialog), QStringList({"General"}));
    // Attaches the work database's variables and then those of the reopened file, so that the
    // look-up below is made in that file. An answer other than 0 means that the variable was not
    // found.
    qvx_var_attach(-1);
    qvx_var_attach(reopened);
    double value = 0;
    int unit = 0;
    EXPECT_NE(qvx_var_getValue(1, "A", 0, &value, &unit), 0) << "the deleted scope's variables are gone";
    qvx_qdb_close(reopened);
}

// Two panels of one dialog share a store. Adding many records through one must not leave the other
// writing to a place its record has moved from.
TEST_F(ScopeTabs, APanelEditsItsRecordAfterAnotherPanelAddedMany) {
    qvx_var_putScopeName(qdb_, 1, "Loads", 5);
    qvx_var_putValue(qdb_, 0, "A", "", 2.0, 0);
    qvx_var_putValue(qdb_, 1, "B", "", 1.0, 0);
    VariablesDialog dialog(nullptr, qdb_);
    ASSERT_EQ(dialog.tabs()->count(), 2);
    auto* general = qobject_cast<VariablesWidget*>(dialog.tabs()->widget(0));
    auto* loads = qobject_cast<VariablesWidget*>(dialog.tabs()->widget(1));
    for (int count = 0; count < 200; ++count)  // the store's records move in memory
        ASSERT_TRUE(loads->addRecord(qvx::h::VariableKind::plain, QString("#V%1").arg(count), 0, false));
    // Row 0 of the general scope is "A" and column 3 its comment. The text has to reach that
    // record even though the store has grown by 200 since the panel was filled.
    general->table()->item(0, 3)->setText("still mine");
    QTest::mouseClick(dialog.findChild<QPushButton*>("Button Ok"), Qt::LeftButton);
    VariablesDialog reopened(nullptr, qdb_);
    auto* shown = qobject_cast<VariablesWidget*>(reopened.tabs()->widget(0));
    EXPECT_EQ(shown->table()->item(0, 3)->text(), "still mine");
}

TEST_F(ScopeTabs, AMovedVariableIsWrittenUnderItsNewScope) {
    qvx_var_putScopeName(qdb_, 1, "Loads", 5);
    qvx_var_putValue(qdb_, 0, "A", "", 2.0, 0);
    qvx_var_putValue(qdb_, 1, "B", "", 1.0, 0);
    VariablesDialog dialog(nullptr, qdb_);
    dialog.show();
    QStringList offered;
    {
        // Notes the entries of the move menu, marking those that cannot be chosen, and then picks
        // the last one, "Loads", by Return. The handler must close the menu, because the emit
        // below waits for it.
        const auto answer = qvx::testing::ModalAnswer::popup(qvx::testing::answer_as<QMenu>([&](QMenu& menu) {
            for (QAction* action : menu.actions())
                if (!action->isSeparator())
                    offered << action->text() + (action->isEnabled() ? "" : " (disabled)");
            menu.setActiveAction(menu.actions().last());
            QTest::keyClick(&menu, Qt::Key_Return);
        }));
        auto* general = qobject_cast<VariablesWidget*>(dialog.tabs()->widget(0));
        emit general->signalMoveVar("#A");
    }
    // The first entry is a heading and cannot be chosen. The scope the variable is already in is
    // offered as well.
    EXPECT_EQ(offered, QStringList({"Move '#A' to scope: (disabled)", "General", "Loads"}));
    auto* loads = qobject_cast<VariablesWidget*>(dialog.tabs()->widget(1));
    // "B" was there from the start and "A" has joined it before anything is saved.
    EXPECT_EQ(loads->table()->rowCount(), 2);
    QTest::mouseClick(dialog.findChild<QPushButton*>("Button Ok"), Qt::LeftButton);

    qvx_var_attach(-1);
    qvx_var_attach(qdb_);
    double value = 0;
    int unit = 0;
    // Found under scope 1 with its value and no longer under 0: the save moved the variable and
    // did not copy it.
    EXPECT_EQ(qvx_var_getValue(1, "A", 0, &value, &unit), 0);
    EXPECT_EQ(value, 2.0);
    EXPECT_NE(qvx_var_getValue(0, "A", 0, &value, &unit), 0);
}

// Functions are written only from the functions' scope: one moved to a scope of variables showed there and was lost
// at the save, which answered success. The move offers no scope for a function, which stays and is saved.
TEST_F(ScopeTabs, AFunctionStaysInTheFunctionsScope) {
    VariablesDialog dialog(nullptr, qdb_);
    dialog.show();
    addScope(dialog, "Functions");
    auto* functions = qobject_cast<VariablesWidget*>(dialog.tabs()->currentWidget());
    ASSERT_TRUE(functions->addRecord(qvx::h::VariableKind::function, "#F", 0, false));
    QStringList offered;
    {
        const auto answer = qvx::testing::ModalAnswer::popup(qvx::testing::answer_as<QMenu>([&](QMenu& menu) {
            for (QAction* action : menu.actions())
                if (!action->isSeparator())
                    offered << action->text() + (action->isEnabled() ? "" : " (disabled)");
            // Picks a scope if one is offered and otherwise leaves by Escape. The menu is closed
            // in both cases, so a wrongly offered scope shows up as a failed check and not as a
            // test that hangs.
            if (menu.actions().last()->isEnabled())
                menu.setActiveAction(menu.actions().last());
            QTest::keyClick(&menu, menu.activeAction() ? Qt::Key_Return : Qt::Key_Escape);
        }));
        emit functions->signalMoveVar("#F");
    }
    // Fills the table anew from the store, so the row counted below stands for a record that is
    // still there and not for a leftover cell.
    functions->refresh();
    EXPECT_EQ(offered, QStringList({"Move '#F' to scope: (disabled)"}));
    EXPECT_EQ(functions->table()->rowCount(), 1);
    EXPECT_EQ(qobject_cast<VariablesWidget*>(dialog.tabs()->widget(0))->table()->rowCount(), 0);
    QTest::mouseClick(dialog.findChild<QPushButton*>("Button Ok"), Qt::LeftButton);

    qvx_var_attach(-1);
    qvx_var_attach(qdb_);
    constexpr int functions_scope = 99999;
    char name[32] = {};
    char comment[64] = {};
    int count = 0;
    int unit = 0;
    // The call answers the number of the scope that holds the first entry, and gives the entry's
    // name without its "#".
    EXPECT_EQ(qvx_var_enum(1, &count, name, sizeof name, comment, sizeof comment, &unit), functions_scope);
    EXPECT_STREQ(name, "F");
}

/// The scope names the file keeps, by number, read from its variables record word by word: after the layout
/// version, a scope name is (2, scope, 8 words of text padded with blanks), a variable (1, scope, flags, unit, value
/// count n, 4 words of name, 8 of comment, n doubles of 2 words).
std::map<int, std::string> namedScopesInTheFile(int qdb) {
    // 17 is the fixed part of a variable: 5 single words, 4 of name and 8 of comment. With one
    // value of 2 words it takes 19 words, and a scope name takes 10.
    constexpr int name_item = 2, name_words = 8, variable_words = 17;
    const std::vector<qvx::q::Record> records = qvx::q::databases().find(qdb)->records({0, 100});
    std::map<int, std::string> names;
    // A qdb without a variables record gives the same empty map as one whose record names no
    // scope.
    if (records.empty())
        return names;
    const qvx::q::Record& words = records.front();
    // Starts behind the layout version and steps from item to item. With two named scopes and no
    // variables the items begin at 1 and 11, and the walk ends at 21, the size of the record.
    for (std::size_t at = 1; at + 1 < words.size();) {
        if (words[at] == name_item) {
            std::string text(reinterpret_cast<const char*>(&words[at + 2]), name_words * sizeof(words[0]));
            // For a text of blanks alone nothing is found, and adding 1 to npos gives 0, so the
            // whole text is erased and the name comes out empty.
            text.erase(text.find_last_not_of(' ') + 1);
            names[words[at + 1]] = text;
            at += 2 + name_words;
        } else {
            at += variable_words + 2 * static_cast<std::size_t>(words[at + 4]);
        }
    }
    return names;
}

// A scope saved without variables keeps its name in the file: it shows again, a second scope of its name is
// refused, and once deleted it is gone from the file too.
TEST_F(ScopeTabs, AnEmptyScopeSavedComesBackAndIsNotMadeTwice) {
    {
        VariablesDialog dialog(nullptr, qdb_);
        dialog.show();
        addScope(dialog, "Loads");
        addScope(dialog, "Wind");
        QTest::mouseClick(dialog.findChild<QPushButton*>("Button Ok"), Qt::LeftButton);
    }
    EXPECT_EQ(namedScopesInTheFile(qdb_), (std::map<int, std::string>{{1, "Loads"}, {2, "Wind"}}));
    {
        VariablesDialog dialog(nullptr, qdb_);
        dialog.show();
        EXPECT_EQ(tabs(dialog), QStringList({"General", "Loads", "Wind"}));
        boxes_.clear();
        addScope(dialog, "Loads");
        EXPECT_TRUE(lastBox().endsWith("Invalid Scope Name Loads, Name already exists...")) << lastBox().toStdString();
        addScope(dialog, "Snow");
        // Adding "Snow" made its tab the current one, so "Loads" has to be chosen again before the
        // delete button is pressed.
        dialog.tabs()->setCurrentIndex(1);
        QTest::mouseClick(dialog.findChild<QPushButton*>("DELSCOPE"), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton*>("Button Ok"), Qt::LeftButton);
    }
    // "Snow" was added while "Loads" still had number 1 and "Wind" number 2, so it got 3. The
    // later deletion frees 1 but renumbers nothing.
    EXPECT_EQ(namedScopesInTheFile(qdb_), (std::map<int, std::string>{{2, "Wind"}, {3, "Snow"}}))
        << "the deleted scope's name is gone, and the new one's number is none the file named";
    VariablesDialog dialog(nullptr, qdb_);
    EXPECT_EQ(tabs(dialog), QStringList({"General", "Wind", "Snow"}));
}

// The file keeps the general scope without a name, which each reader shows in its own language: a scope named as
// the general one is in English would load as that one there.
TEST_F(ScopeTabs, AScopeNamedAsTheGeneralOneInEnglishIsRefusedInGerman) {
    const GermanCatalogue german;
    ASSERT_TRUE(german.loaded());
    {
        VariablesDialog dialog(nullptr, qdb_);
        dialog.show();
        const QString general = tabs(dialog).value(0);
        // If the catalogue left the name as "General", the loop below would try one name twice and
        // show nothing about the other language.
        ASSERT_NE(general, "General");
        for (const QString& name : {QStringLiteral("General"), general}) {
            boxes_.clear();
            typeScope(dialog, name);
            // The word occurs in both German refusals, the one for a name not allowed and the one
            // for a name in use, so either is accepted here.
            EXPECT_TRUE(lastBox().contains("Bereichsname")) << name.toStdString() << ": " << lastBox().toStdString();
            EXPECT_EQ(tabs(dialog), QStringList({general}));
        }
    }
}

// A scope another program named with an "&" shows that name on its tab and in the move menu as written, where the
// "&" marks a key; a variable moved there and the scope deleted find it.
TEST_F(ScopeTabs, AScopeNamedWithAKeyMarkIsShownAsWrittenAndFound) {
    qvx_var_putScopeName(qdb_, 1, "R&D", 4);
    qvx_var_putValue(qdb_, 1, "B", "", 1.0, 0);
    qvx_var_putValue(qdb_, 0, "A", "", 2.0, 0);
    VariablesDialog dialog(nullptr, qdb_);
    dialog.show();
    ASSERT_EQ(dialog.tabs()->count(), 2);
    // The tab's raw text has to carry the "&" in a form that is not taken for a key mark; the
    // helper turns it into what the user sees.
    EXPECT_EQ(qvx::testing::shown_with_key_marks(dialog.tabs()->tabText(1)), "R&D");
    QStringList offered;
    {
        const auto answer = qvx::testing::ModalAnswer::popup(qvx::testing::answer_as<QMenu>([&](QMenu& menu) {
            for (QAction* action : menu.actions())
                if (!action->isSeparator())
                    offered << qvx::testing::shown_with_key_marks(action->text());
            menu.setActiveAction(menu.actions().last());
            QTest::keyClick(&menu, Qt::Key_Return);
        }));
        emit qobject_cast<VariablesWidget*>(dialog.tabs()->widget(0))->signalMoveVar("#A");
    }
    EXPECT_EQ(offered, QStringList({"Move '#A' to scope:", "General", "R&D"}));
    auto* scope = qobject_cast<VariablesWidget*>(dialog.tabs()->widget(1));
    EXPECT_EQ(scope->table()->rowCount(), 2) << "the moved variable shows on the tab";
    // The delete button needs the scope's tab to be current. The scope must then be found by its
    // real name and not by the marked text of the tab.
    dialog.tabs()->setCurrentIndex(1);
    QTest::mouseClick(dialog.findChild<QPushButton*>("DELSCOPE"), Qt::LeftButton);
    EXPECT_TRUE(lastBox().endsWith("Are you sure to delete:R&D")) << lastBox().toStdString();
    EXPECT_EQ(dialog.tabs()->count(), 1);
    QTest::mouseClick(dialog.findChild<QPushButton*>("Button Ok"), Qt::LeftButton);
    // The general scope is kept without a name, so once "R&D" is gone the record names no scope at
    // all.
    EXPECT_EQ(namedScopesInTheFile(qdb_), (std::map<int, std::string>{}));
    double value = 0;
    int unit = 0;
    EXPECT_NE(qvx_var_getValue(1, "A", 0, &value, &unit), 0) << "moved into the scope deleted";
}

}  // namespace
