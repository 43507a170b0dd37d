/*
 * Drives the insert-task dialog through its tree, keys and buttons, and checks which task kinds it
 * offers and which kind it hands back. The fixture owns a project with one group and a parameter
 * that points to it; a test puts tasks into the project first and then opens a dialog on it. Two
 * tests point the parameter at projects local to a loop and set it back afterwards. The last test
 * calls the functions that run the dialog modally, so its answer has to be in place before the
 * call.
 */
#include "qvx/h/insert_task_dialog.h"

#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/qt/message_box_answers.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "qvx/h/plugin.h"
#include "qvx/h/project_dialog.h"
#include "qvx/h/project_file.h"

namespace {

using Kinds = std::vector<QVX_H_Task>;

class InsertTask : public ::testing::Test {
  protected:
    InsertTask() : project_("Insert Test", "1") {
        // The parameter holds a plain pointer. As a member, project_ outlives the dialogs, which
        // are locals of the test bodies.
        parameter_.projectFile = &project_;
        group_ = project_.newGroup(90001, 0, 0);
    }

    QVX_H_ProjectTask add(QVX_H_Task kind) { return group_.newTask(kind, 0, 0); }

    /// The dialog, shown and active so that its keys and clicks arrive.
    std::unique_ptr<InsertTaskDlg> open(bool text_editor = false) {
        auto dialog = std::make_unique<InsertTaskDlg>(&parameter_, text_editor);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(qvx::testing::active(dialog.get()));
        return dialog;
    }

    // Both widgets are found by object name, so these names are part of what the dialog has to
    // keep. An unknown name gives null, which the helpers below dereference.
    static QTreeWidget* tree(InsertTaskDlg& dialog) { return dialog.findChild<QTreeWidget*>("task_tree"); }
    static QPushButton* ok(InsertTaskDlg& dialog) { return dialog.findChild<QPushButton*>("Button Ok"); }

    static QStringList headings(InsertTaskDlg& dialog) {
        QStringList names;
        for (int index = 0; index < tree(dialog)->topLevelItemCount(); ++index)
            names << tree(dialog)->topLevelItem(index)->text(0);
        return names;
    }
    // Without MatchRecursive the search covers top-level items only, so a task named like its
    // heading is not mistaken for one. An unknown heading gives an empty list, the same as a
    // heading without rows.
    static QStringList section(InsertTaskDlg& dialog, const QString& heading) {
        QStringList names;
        for (QTreeWidgetItem* top : tree(dialog)->findItems(heading, Qt::MatchExactly))
            for (int index = 0; index < top->childCount(); ++index)
                names << top->child(index)->text(0);
        return names;
    }
    // Takes the last match because a heading and a task below it can share a name: "Linear
    // Analysis" is both, and the heading comes first in the tree. Null means that the dialog does
    // not offer the name.
    static QTreeWidgetItem* item(InsertTaskDlg& dialog, const QString& name) {
        const auto found = tree(dialog)->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.last();
    }
    static void doubleClick(InsertTaskDlg& dialog, QTreeWidgetItem* item) {
        QTreeWidget* view = tree(dialog);
        // An item scrolled out of view has a rectangle outside the viewport, where the clicks
        // would miss it.
        view->scrollToItem(item);
        const QPoint centre = view->visualItemRect(item).center();
        // The plain click makes this the pressed item. An item view treats a double click on an
        // item that was not pressed before as an ordinary press.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
    }

    QVX_H_ProjectFile project_;
    QVX_H_PluginParameter parameter_;
    QVX_H_ProjectTaskGroup group_;
};

// Kind 1 disappears from the list once the project holds it, while kind 14 may be there twice and
// Linear Analysis is still offered. Materials stays because its kind, 2, is never added.
TEST_F(InsertTask, HidesSingleInstanceKindsTheProjectHolds) {
    auto before = open();
    EXPECT_TRUE(section(*before, "System").contains("System Information"));
    EXPECT_TRUE(section(*before, "System").contains("Materials"));

    add(1);
    add(14);
    add(14);
    auto after = open();
    EXPECT_FALSE(section(*after, "System").contains("System Information"));
    EXPECT_TRUE(section(*after, "System").contains("Materials"));
    EXPECT_TRUE(section(*after, "Linear Analysis").contains("Linear Analysis"));
}

// Kind 9 hides Define Combinations although no such task was added. Materials goes because kind 2
// is present, and Variables because 57 is found in the second group, so the search has to cover
// more than the group that holds the superpositioning.
TEST_F(InsertTask, SuperpositioningAnywhereInTheProjectHidesTheCombinations) {
    add(9);
    add(2);
    QVX_H_ProjectTaskGroup other = project_.newGroup(90002, 0, 0);
    other.newTask(57, 0, 0);  // behind the superpositioning of another group
    auto dialog = open();
    const QStringList system = section(*dialog, "System");
    EXPECT_FALSE(system.contains("Define Combinations"));
    EXPECT_FALSE(system.contains("Materials"));
    EXPECT_FALSE(system.contains("Variables"));
}

TEST_F(InsertTask, DeveloperRowsOnlyAfterControlShiftT) {
    auto dialog = open();
    // Saving an image does not create missing folders, so the folder is made first.
    QDir().mkpath(QStringLiteral(QVX_SCREENSHOT_DIR));
    dialog->grab().save(QStringLiteral(QVX_SCREENSHOT_DIR "/insert-task-dialog.png"));
    EXPECT_FALSE(headings(*dialog).contains("ALPHA - Developers only"));
    EXPECT_EQ(item(*dialog, "Column System"), nullptr);

    QTest::keyClick(dialog.get(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    // Compares everything from the developers' heading to the end, so these three headings must
    // come last and in this order. Without that heading indexOf gives -1, mid returns the whole
    // list and the comparison fails.
    EXPECT_EQ(headings(*dialog).mid(headings(*dialog).indexOf("ALPHA - Developers only")),
              QStringList({"ALPHA - Developers only", "Quality assurance plugin", "Generated Isolated Foundation"}));
    EXPECT_NE(item(*dialog, "Column System"), nullptr);
    // These names stay out of the tree even with the developer rows shown. The task table may
    // still know them: "Calculation of Tendons" is the name it gives for kind 47.
    for (const char* withdrawn : {"Beam Design Macro", "Define Superpositioning. TO BECOME OBSOLETE", "Tendons",
                                  "Slab Bridge", "TOVRIN", "Calculation of Tendons"})
        EXPECT_EQ(item(*dialog, withdrawn), nullptr) << withdrawn;
}

// The choice filters twice: whole headings such as "System" are gone, and a heading that stays can
// lose rows, as "Additional Modules" loses "Interactive Graphic".
TEST_F(InsertTask, TheTextEditorChoiceOffersItsKindsAlone) {
    auto dialog = open(true);
    EXPECT_EQ(headings(*dialog), QStringList({"Linear Analysis", "Design Area Elements", "Design Beams",
                                              "Non-linear Analysis", "Prestressed Structures", "Additional Modules",
                                              "Reinforced Concrete Column", "Isolated Foundation"}));
    EXPECT_EQ(section(*dialog, "Linear Analysis"), QStringList({"Linear Analysis"}));
    EXPECT_TRUE(section(*dialog, "Design Beams").contains("Steel - Buckling Resistance of Members"));
    EXPECT_EQ(section(*dialog, "Isolated Foundation"), QStringList({"Foundation"}));
    EXPECT_EQ(section(*dialog, "Reinforced Concrete Column"), QStringList({"Column Design"}));
    EXPECT_FALSE(section(*dialog, "Additional Modules").contains("Interactive Graphic"));
}

// The row depends on an entry stored in the project's task of kind 1. The value has to match as a
// whole: "2.5" is refused although it begins with an accepted 2, and a missing entry counts as a
// refusal.
TEST_F(InsertTask, ColumnFireDesignFollowsTheStartTasksPreprocessing) {
    struct Case {
        const char* preprocessing;  // null: no entry
        bool offered;
    } const cases[] = {{"2", true}, {"5", true}, {"3", false}, {"2.5", false}, {nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preprocessing ? c.preprocessing : "none");
        QVX_H_ProjectFile project("Insert Test", "1");
        QVX_H_ProjectTask start = project.newGroup(90001, 0, 0).newTask(1, 0, 0);
        if (c.preprocessing)
            start.getDialog("StartDlg").getDialogPage("Firstpage").setEntry("Preprocessing", c.preprocessing);
        parameter_.projectFile = &project;
        // Reading the tree needs no events, so the dialog is not shown. Declared after the
        // project, it is destroyed before it.
        InsertTaskDlg dialog(&parameter_, false);
        EXPECT_EQ(section(dialog, "Reinforced Concrete Column").contains("Column Fire Design"), c.offered);
    }
    // The loop's projects are gone by now, so the parameter must not go on pointing to one.
    parameter_.projectFile = &project_;
}

TEST_F(InsertTask, AMissingPrerequisiteIsNamedAndTheDialogStaysOpen) {
    struct Case {
        Kinds project;
        const char* chosen;
        QVX_H_Task kind;
        const char* warning;  // null: accepted
    } const cases[] = {
        {{},
         "ZKM Bridge Design - Beams",
         91,
         "Insert task \"ZKM Bridge Design - Beams\"\nrequires to insert task \"ZKM Bridge Design - Superpositioning\" "
         "before."},
        {{90}, "ZKM Bridge Design - Area Elements", 92, nullptr},
        {{},
         "Soil-Structure-Interaction",
         20,
         "Insert task \"Soil-Structure-Interaction\"\nrequires to insert task \"Bore Profile\" before."},
        {{4}, "Soil-Structure-Interaction", 20, nullptr},
        {{}, "Eigenvalues", 15, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        QVX_H_ProjectFile project("Insert Test", "1");
        QVX_H_ProjectTaskGroup group = project.newGroup(90001, 0, 0);
        for (QVX_H_Task kind : c.project)
            group.newTask(kind, 0, 0);
        // Has to come before open(), which builds the dialog from parameter_.
        parameter_.projectFile = &project;
        QStringList boxes;
        // Answers the warning in place of a user, so that its box does not hold up the click, and
        // keeps the text for comparison.
        qvx::qt::ScopedMessageBoxAnswerer answer([&](const qvx::qt::ShownMessageBox& box) {
            boxes << box.text;
            return QMessageBox::Ok;
        });
        auto dialog = open();
        QTreeWidgetItem* chosen = item(*dialog, c.chosen);
        ASSERT_NE(chosen, nullptr);
        tree(*dialog)->setCurrentItem(chosen);
        QTest::mouseClick(ok(*dialog), Qt::LeftButton);
        // Holds for refused choices too: chosenTask() reports the kind last tried, so a caller
        // needs the dialog's result to know whether it was accepted.
        EXPECT_EQ(dialog->chosenTask(), c.kind);
        if (c.warning) {
            EXPECT_EQ(boxes, QStringList({c.warning}));
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_TRUE(ok(*dialog)->isEnabled());
            EXPECT_NE(dialog->result(), QDialog::Accepted);
        } else {
            EXPECT_TRUE(boxes.isEmpty());
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
        }
    }
    parameter_.projectFile = &project_;
}

// Double-clicking a heading leaves the kind at 0 and OK disabled. The same dialog then accepts
// Materials, so the refused attempt has not blocked it.
TEST_F(InsertTask, AHeadingIsNeverAccepted) {
    auto dialog = open();
    QTreeWidgetItem* heading = tree(*dialog)->topLevelItem(0);
    doubleClick(*dialog, heading);
    EXPECT_FALSE(ok(*dialog)->isEnabled());
    EXPECT_EQ(dialog->chosenTask(), 0);
    EXPECT_TRUE(dialog->isVisible());

    doubleClick(*dialog, item(*dialog, "Materials"));
    EXPECT_EQ(dialog->chosenTask(), 2);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(InsertTask, TheSelectionAnswersTheAcceptedKindOnly) {
    // Registered before the call below, which does not return until the dialog has been answered.
    const qvx::testing::ModalAnswer materials([](QWidget* window) {
        auto* tree = window->findChild<QTreeWidget*>("task_tree");
        tree->setCurrentItem(tree->findItems("Materials", Qt::MatchExactly | Qt::MatchRecursive).first());
        QTest::mouseClick(window->findChild<QPushButton*>("Button Ok"), Qt::LeftButton);
    });
    EXPECT_EQ(qvx_h_selectNewTask(&parameter_), 2);

    const qvx::testing::ModalAnswer cancel(
        [](QWidget* window) { QTest::mouseClick(window->findChild<QPushButton*>("Button Cancel"), Qt::LeftButton); });
    // Cancelling gives 0, a number for which the task table has no row, so callers can tell it
    // from a chosen kind.
    EXPECT_EQ(qvx_h_selectNotaroTask(&parameter_), 0);
}

}  // namespace
