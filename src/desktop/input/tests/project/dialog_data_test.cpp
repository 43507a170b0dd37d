#include "project_fixture.h"
#include "qvx/h/project_dialog.h"
#include "qvx/h/project_file.h"

namespace {

struct Fixture {
    QVX_H_ProjectFile project{"Project Test", "1"};
    QVX_H_ProjectTask task = project.newGroup("G", 0, 0).newTask("T", "x::y", 0, 0);
};

TEST(DialogData, StoresEmptyValuesAsTheEmptyMarker) {
    QTemporaryDir folder;
    Fixture fixture;
    QVX_H_ProjectDialogPage page = fixture.task.getDialog("Main").getDialogPage("General");
    page.setEntry("span", "");
    page.setEntry("width", "1.5");
    page.setEntry("width", "2.5");
    EXPECT_EQ(page.getEntry("span", "x"), "");
    EXPECT_EQ(page.getEntry("width", ""), "2.5");
    EXPECT_EQ(page.getEntry("missing", "[-]"), "");
    EXPECT_EQ(page.getEntry("missing", "7"), "7");
    const QString path = folder.filePath("d.quorvex");
    ASSERT_TRUE(fixture.project.saveAs(path));
    EXPECT_EQ(pythonReads(path, "[(e.get('name'), e.text) for e in r.iter('entry')]"),
              "[('span', '[-]'), ('width', '2.5')]");
}

TEST(DialogData, AddsListsAndRemovesEntries) {
    Fixture fixture;
    QVX_H_ProjectDialogPage page = fixture.task.getDialog("Main").getDialogPage("General");
    page.addEntry("bar", "1");
    page.addEntry("bar", "2");
    page.addEntry("load", "3");
    EXPECT_EQ(page.getEntry("load", ""), "3");
    EXPECT_EQ(page.getEntry("bar", ""), "1") << "the first of two, once the search starts again";
    std::vector<QString> values{"before"};
    page.getEntrysLike("", values);
    EXPECT_EQ(values, (std::vector<QString>{"before", "1", "2", "3"}));
    values.clear();
    page.getEntrysLike("ba", values);
    EXPECT_EQ(values, (std::vector<QString>{"1", "2"}));
    page.deleteEntry("bar");
    EXPECT_EQ(page.getEntry("bar", ""), "2");
    page.setAttribut("kind", "beam");
    EXPECT_EQ(page.getAttribut("kind"), "beam");
    EXPECT_EQ(page.getName(), "General");
}

TEST(DialogData, MakesDialogsAndPagesOnDemand) {
    Fixture fixture;
    QVX_H_ProjectDialog dialog = fixture.task.getDialog("Main");
    EXPECT_EQ(dialog.getName(), "Main");
    dialog.setAttribut("version", "2");
    for (const char* name : {"load_1", "load_2", "Load_3", "span"})
        dialog.getDialogPage(name);
    std::vector<QVX_H_ProjectDialogPage> pages;
    dialog.getDialogPagesLike("load", pages);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].getName(), "load_2");
    dialog.deletePagesLike("load");
    dialog.getDialogPagesLike("", pages);
    EXPECT_EQ(pages.size(), 2u);
    dialog.deletePage("span");
    dialog.getDialogPagesLike("", pages);
    ASSERT_EQ(pages.size(), 1u);
    dialog.deletePages();
    dialog.getDialogPagesLike("", pages);
    EXPECT_TRUE(pages.empty());
    EXPECT_EQ(fixture.task.getDialog("Main").getAttribut("version"), "2") << "the same dialog is found again";
    fixture.task.deleteDialog("Main");
    EXPECT_EQ(fixture.task.getDialog("Main").getAttribut("version"), "");
}

// Two handles on one page see each other's entries: neither reads a removed entry, writes into it or adds a
// second entry of a name the other added.
TEST(DialogData, ShareEntriesBetweenHandlesOfOnePage) {
    QTemporaryDir folder;
    Fixture fixture;
    QVX_H_ProjectDialogPage first = fixture.task.getDialog("Main").getDialogPage("General");
    QVX_H_ProjectDialogPage second = fixture.task.getDialog("Main").getDialogPage("General");
    first.setEntry("span", "10");
    EXPECT_EQ(second.getEntry("span", ""), "10");
    second.setEntry("width", "2");
    EXPECT_EQ(first.getEntry("width", "none"), "2");
    first.setEntry("width", "3");
    EXPECT_EQ(second.getEntry("width", ""), "3");
    second.deleteEntry("span");
    EXPECT_EQ(first.getEntry("span", "gone"), "gone");
    first.setEntry("span", "12");
    EXPECT_EQ(second.getEntry("span", ""), "12");
    const QString path = folder.filePath("shared.quorvex");
    ASSERT_TRUE(fixture.project.saveAs(path));
    EXPECT_EQ(pythonReads(path, "[(e.get('name'), e.text) for e in r.iter('entry')]"),
              "[('width', '3'), ('span', '12')]");
}

TEST(DialogData, AnswersUnassignedForNullHandles) {
    QVX_H_ProjectDialog dialog;
    QVX_H_ProjectDialogPage page;
    EXPECT_EQ(dialog.getName(), "unassigned");
    EXPECT_EQ(dialog.getAttribut("x"), "unassigned");
    EXPECT_TRUE(dialog.getDialogPage("p").isNull());
    EXPECT_EQ(page.getEntry("x", "d"), "unassigned");
    EXPECT_EQ(page.getName(), "unassigned");
    page.setEntry("x", "1");
    EXPECT_TRUE(QVX_H_ProjectTask().getDialog("x").isNull());
}

}  // namespace
