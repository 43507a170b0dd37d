/*
 * Checks qvx_MDB_SelectPath by its return value and by the path it writes to its second argument.
 * Tests that expect a dialog go through select_path, whose callback finds widgets by object name,
 * reads or changes them and then clicks a button. What a callback reads goes into locals of the
 * test, which are mostly compared after the call has returned.
 */
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/project/database_path.h>
#include <qvx/qt/translations.h>
#include <shown_text.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>

namespace {

// Runs qvx_MDB_SelectPath on `path`, which waits in its dialog's event loop, and acts on the dialog once it
// shows, as a user would; fails at the caller's line when no dialog shows.
bool select_path(const QString& path, QString& chosen, const std::function<void(QWidget&)>& act,
                 qvx::testing::CallSite where = qvx::testing::CallSite::here()) {
    // Must exist before the next line, which blocks until the dialog ends. Holding `act` by
    // reference is enough, since the callback runs while this function is still waiting.
    const qvx::testing::ModalAnswer answer([&act](QWidget* dialog) { act(*dialog); }, where);
    return qvx_MDB_SelectPath(path, chosen);
}

QTreeWidget& tree_of(QWidget& dialog) { return *dialog.findChild<QTreeWidget*>("tree_folders"); }

void click(QWidget& dialog, const char* button) {
    QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
}

// The texts from the top item down to the deepest, following first children.
QStringList chain_of(QTreeWidget& tree) {
    // child(0) is null at a leaf, which ends the loop; an empty tree gives an empty list. Siblings
    // of a first child are not visited.
    QStringList texts;
    for (QTreeWidgetItem* item = tree.topLevelItem(0); item; item = item->child(0)) {
        texts.append(item->text(0));
    }
    return texts;
}

TEST(DatabasePath, APathInTheRootNeedsNoDialog) {
    // The starting text differs from both expected results, so a call that returned true without
    // writing the path would fail here.
    QString chosen = "before";
    EXPECT_TRUE(qvx_MDB_SelectPath("/f.mdb", chosen));
    EXPECT_EQ(chosen, "/f.mdb");
    EXPECT_TRUE(qvx_MDB_SelectPath("f.mdb", chosen));
    EXPECT_EQ(chosen, "f.mdb");
}

TEST(DatabasePath, TheTreeShowsTheChainWithTheDeepestFolderSelected) {
    QStringList chain;
    QString selected;
    QString title;
    QString chosen;
    EXPECT_TRUE(select_path("/a/b/f.mdb", chosen, [&](QWidget& dialog) {
        EXPECT_EQ(dialog.objectName(), "dlg_selmdbpath");
        title = dialog.windowTitle();
        chain = chain_of(tree_of(dialog));
        // Read before anything is clicked, so this is the dialog's own initial selection;
        // confirming it unchanged must give back the path passed in.
        selected = tree_of(dialog).currentItem()->text(0);
        const QString folder = QStringLiteral(QVX_RUN_DIR "/../screenshots");
        // Image saving does not create folders, so the missing ones are made first.
        QDir().mkpath(folder);
        dialog.grab().save(folder + "/project_database_location.png");
        click(dialog, "Button Ok");
    }));
    EXPECT_EQ(chain, (QStringList{"/", "a", "b"}));
    EXPECT_EQ(selected, "b");
    EXPECT_EQ(chosen, "/a/b/f.mdb");
    EXPECT_TRUE(title.startsWith("Quorvex"));
}

// The label names the file as it is named: a name that looks like markup, with runs of blanks, is no rich text,
// which showed "x<b>y<i>  z.mdb" as "xy z.mdb" in bold and italics.
TEST(DatabasePath, TheLabelNamesTheFileAsItIsNamed) {
    const QString name = "x<b>y<i>  z.mdb";
    const QString written = QString("Create the project database \"%1\" in the folder:").arg(name);
    QString shown;
    bool asWritten = false;
    QString chosen;
    EXPECT_FALSE(select_path("/a/b/" + name, chosen, [&](QWidget& dialog) {
        auto* label = dialog.findChild<QLabel*>("label_folder");
        shown = label->text();
        // QLabel::text() returns the string as it was set, even when it is rendered as rich text,
        // so comparing `shown` alone would miss lost tags and blanks.
        asWritten = qvx::testing::shown_in_label(*label) == written;
        click(dialog, "Button Cancel");
    }));
    EXPECT_EQ(shown, written);
    EXPECT_TRUE(asWritten);
}

// The result is the chain down to the chosen folder plus the file name: choosing "a" for
// "/a/b/f.mdb" drops "b" and gives "/a/f.mdb". Backslashes and doubled slashes come back as single
// forward slashes, and a relative path stays relative.
TEST(DatabasePath, TheChosenFolderLevelMakesThePath) {
    struct Case {
        QString path;
        QString choose;
        QString chosen;
    };
    const Case cases[] = {
        {"/a/b/f.mdb", "a", "/a/f.mdb"},
        {"/a/b/f.mdb", "/", "/f.mdb"},
        {"\\a\\b\\f.mdb", "b", "/a/b/f.mdb"},
        {"/a//b/f.mdb", "b", "/a/b/f.mdb"},
        {"rel/sub/f.mdb", "rel", "rel/f.mdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString chosen;
        EXPECT_TRUE(select_path(c.path, chosen, [&](QWidget& dialog) {
            QTreeWidget& tree = tree_of(dialog);
            // Without MatchRecursive only top-level items would be searched, and nested folders
            // such as "b" would not be found.
            const auto found = tree.findItems(c.choose, Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_EQ(found.size(), 1);
            tree.setCurrentItem(found.first());
            click(dialog, "Button Ok");
        }));
        EXPECT_EQ(chosen, c.chosen);
    }
}

TEST(DatabasePath, CancelLeavesTheChosenPathAlone) {
    QString chosen = "unchanged";
    // A false result must leave the output argument untouched, so a caller's earlier value
    // survives.
    EXPECT_FALSE(select_path("/a/b/f.mdb", chosen, [](QWidget& dialog) { click(dialog, "Button Cancel"); }));
    EXPECT_EQ(chosen, "unchanged");
}

TEST(DatabasePath, SpeaksGermanWithTheLibrarysCatalogue) {
    // Asserted, because without the catalogue the German texts compared below could not appear.
    ASSERT_TRUE(qvx_installTranslator(0, "DE", "qvxprojectcommon", QVX_RUN_DIR));
    QString title;
    QString label;
    QString chosen;
    EXPECT_FALSE(select_path("/a/b/f.mdb", chosen, [&](QWidget& dialog) {
        title = dialog.windowTitle();
        label = dialog.findChild<QLabel*>("label_folder")->text();
        const QString folder = QStringLiteral(QVX_RUN_DIR "/../screenshots");
        dialog.grab().save(folder + "/project_database_location_de.png");
        click(dialog, "Button Cancel");
    }));
    EXPECT_TRUE(title.endsWith("Ort der Projektdatenbank"));
    // The label carries the bare file name, without its folders.
    EXPECT_EQ(label, "Die Projektdatenbank \"f.mdb\" anlegen im Ordner:");
}

}  // namespace
