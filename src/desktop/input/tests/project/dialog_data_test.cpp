#include <chrono>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>

#include "../library/growth_timing.h"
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

/// The first task of `project`.
QVX_H_ProjectTask firstTaskIn(QVX_H_ProjectFile& project) {
    std::vector<QVX_H_ProjectTaskGroup> groups;
    project.getGroups(groups);
    std::vector<QVX_H_ProjectTask> tasks;
    if (!groups.empty())
        groups.front().getTasks(tasks);
    return tasks.empty() ? QVX_H_ProjectTask() : tasks.front();
}

// A value of blanks alone, written and read again, was read back as empty: the reader dropped its text as the
// spacing between elements, also where another program wrote it as references. It reads back as written, and the
// spacing between elements stays out of the document.
TEST(DialogData, ReadsAValueOrANameOfBlanksBackAsWritten) {
    QTemporaryDir folder;
    const QString path = folder.filePath("blanks.quorvex");
    const QString values[] = {
        "   ", "\t", " \n ", QString(2, QChar(0x00A0)), QString(QChar(0x3000)), QString(QChar(0x2028)) + ' '};
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        Fixture fixture;
        fixture.task.getDialog("Main").getDialogPage("General").setEntry("k", value);
        ASSERT_TRUE(fixture.project.saveAs(path));
        QVX_H_ProjectFile read(path, "Project Test", "1");
        EXPECT_EQ(firstTaskIn(read).getDialog("Main").getDialogPage("General").getEntry("k", "dflt"), value);
    }
    const QByteArray saved = fileBytes(path);
    const qsizetype entry = saved.indexOf("<entry name=\"k\">") + int(std::strlen("<entry name=\"k\">"));
    const qsizetype after = saved.indexOf("</entry>", entry);
    const std::pair<QByteArray, QString> written[] = {
        {"&#32;&#xA0;", QString(" ") + QChar(0x00A0)},
        {"&#x3000;&#x20;", QString(QChar(0x3000)) + ' '},
        {" &amp; ", " & "},
        {"\t&lt; &gt;\t", "\t< >\t"},
        {"<![CDATA[ ]]>", " "},
    };
    for (const auto& [form, value] : written) {
        SCOPED_TRACE(form.toStdString());
        QByteArray bytes = saved;
        bytes.replace(entry, after - entry, form);
        bytes.replace(QByteArray("<name>T</name>"), "<name>&#32; &#x9;</name>");
        writeBytes(path, bytes);
        QVX_H_ProjectFile read(path, "Project Test", "1");
        const QVX_H_ProjectTask task = firstTaskIn(read);
        EXPECT_EQ(task.getName(), "  \t");
        EXPECT_EQ(task.getDialog("Main").getDialogPage("General").getEntry("k", "dflt"), value);
    }
    QVX_H_ProjectFile read(path, "Project Test", "1");
    ASSERT_TRUE(read.save());
    EXPECT_EQ(
        pythonReads(path,
                    "sorted({e.tag for e in r.iter() if len(e) == 0 and e.text is not None and not e.text.strip()})"),
        "['entry', 'name']");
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

// A reader going through a page in written order sees every change that another handle on the page makes between
// two of its reads: an entry renamed (removed and added under a new name), added, removed or given a new value, and
// a page of its own read in between.
TEST(DialogData, ReadsEntriesInOrderAsTheyStandAfterChangesBetweenReads) {
    Fixture fixture;
    QVX_H_ProjectDialog dialog = fixture.task.getDialog("Main");
    QVX_H_ProjectDialogPage reader = dialog.getDialogPage("General");
    QVX_H_ProjectDialogPage writer = dialog.getDialogPage("General");
    QVX_H_ProjectDialogPage other = dialog.getDialogPage("Loads");
    for (int i = 0; i < 6; ++i)
        writer.addEntry(QString("e%1").arg(i), QString::number(10 * i));
    for (int i = 0; i < 20; ++i)
        other.addEntry(QString("o%1").arg(i), QString::number(i));
    const struct Step {
        std::function<void()> change;
        const char* name;
        const char* expected;
    } steps[] = {
        {[] {}, "e0", "0"},
        {[&] { writer.setEntry("e1", "11"); }, "e1", "11"},
        {[&] {
             writer.deleteEntry("e2");
             writer.addEntry("f2", "22");
         },
         "e2", "gone"},
        {[] {}, "f2", "22"},
        {[] {}, "e3", "30"},
        {[&] { writer.deleteEntry("e0"); }, "e4", "40"},
        {[&] { writer.addEntry("e6", "60"); }, "e6", "60"},
        {[] {}, "e0", "gone"},
        {[&] { other.getEntry("o19", ""); }, "e5", "50"},
        {[&] { writer.deleteEntry("e5"); }, "e5", "gone"},
        {[&] { writer.addEntry("e5", "55"); }, "e5", "55"},
        {[] {}, "e1", "11"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(reader.getEntry(step.name, "gone"), step.expected);
    }
    std::vector<QString> values;
    reader.getEntrysLike("", values);
    EXPECT_EQ(values, (std::vector<QString>{"11", "30", "40", "22", "60", "55"}));
}

// Of two entries of one name, a read finds the first at or after the entry read last, on whichever page that was,
// else the first of the page.
TEST(DialogData, ReadsRepeatedNamesFromTheEntryReadLast) {
    Fixture fixture;
    QVX_H_ProjectDialog dialog = fixture.task.getDialog("Main");
    QVX_H_ProjectDialogPage page = dialog.getDialogPage("General");
    QVX_H_ProjectDialogPage other = dialog.getDialogPage("Loads");
    for (const auto& [name, value] :
         {std::pair{"a", "a"}, {"twice", "twice1"}, {"b", "b"}, {"c", "c"}, {"twice", "twice2"}, {"d", "d"}})
        page.addEntry(name, value);
    for (const char* name : {"o0", "o1", "o2", "o3", "o4", "o5"})
        other.addEntry(name, "");
    const struct Case {
        QVX_H_ProjectDialogPage* read_before;
        const char* name_before;
        const char* twice;
    } cases[] = {
        {&page, "a", "twice1"},   {&page, "c", "twice2"},   {&page, "d", "twice1"},
        {&other, "o2", "twice2"}, {&other, "o5", "twice1"}, {&other, "o0", "twice1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name_before);
        c.read_before->getEntry(c.name_before, "");
        EXPECT_EQ(page.getEntry("twice", ""), c.twice);
    }
}

// A dialog writes its values back in the order it wrote them first: each write looked for its entry from the start
// of the page, so 100,000 entries took 15 s where reading them took 0.06 s. A write still finds the first entry of
// its name, wherever the last read stopped.
TEST(DialogData, WritesAPageInTimeThatGrowsWithItsEntries) {
    const auto timed = [](int entries) {
        Fixture fixture;
        QVX_H_ProjectDialogPage page = fixture.task.getDialog("Main").getDialogPage("Table");
        for (int i = 0; i < entries; ++i)
            page.addEntry(QString::number(i), "0");
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < entries; ++i)
            page.setEntry(QString::number(i), QString::number(2 * i));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(page.getEntry(QString::number(entries - 1), ""), QString::number(2 * entries - 2));
        EXPECT_EQ(page.getEntry("0", ""), "0");
        return seconds;
    };
    const double ratio = qvx::h::testing::medianTimeRatio([&] { return timed(20000); }, [&] { return timed(2000); }, 3);
    std::cout << "20,000 against 2,000 entries written: " << ratio << "\n";
    EXPECT_LT(ratio, 30);

    Fixture fixture;
    QVX_H_ProjectDialogPage page = fixture.task.getDialog("Main").getDialogPage("General");
    for (const char* name : {"twice", "a", "twice", "b"})
        page.addEntry(name, name);
    page.getEntry("a", "");
    EXPECT_EQ(page.getEntry("twice", ""), "twice") << "the second, found from the entry read last";
    page.setEntry("twice", "written");
    page.deleteEntry("a");
    page.setEntry("b", "b2");
    std::vector<QString> values;
    page.getEntrysLike("", values);
    EXPECT_EQ(values, (std::vector<QString>{"written", "twice", "b2"}));
}

// Reading a page's entries in another order than they were written, and deleting them one by one, each looked
// through the page from the entry read last or from its start: 16,000 entries read backwards took 0.3 s, and 16,000
// deleted 36 s. What is read and what is left are those of a page searched from the start.
TEST(DialogData, ReadsAndDeletesEntriesInAnyOrderInTimeThatGrowsWithThem) {
    const auto timed = [](int entries, bool deleting) {
        Fixture fixture;
        QVX_H_ProjectDialogPage page = fixture.task.getDialog("Main").getDialogPage("Table");
        // Deleting takes the first entry of a name: each name stands twice there.
        const int names = deleting ? entries / 2 : entries;
        for (int i = 0; i < entries; ++i)
            page.addEntry(QString::number(i % names), QString::number(i));
        const auto start = std::chrono::steady_clock::now();
        int wrong = 0;
        for (int i = names - 1; i >= 0; --i) {
            if (deleting)
                page.deleteEntry(QString::number(i));
            else
                wrong += page.getEntry(QString::number(i), "") != QString::number(i);
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(wrong, 0);
        std::vector<QString> left;
        page.getEntrysLike("", left);
        EXPECT_EQ(left.size(), static_cast<std::size_t>(deleting ? entries / 2 : entries));
        EXPECT_EQ(left.front(), QString::number(deleting ? entries / 2 : 0));
        EXPECT_EQ(page.getEntry("0", "gone"), QString::number(deleting ? entries / 2 : 0));
        return seconds;
    };
    for (const bool deleting : {false, true}) {
        SCOPED_TRACE(deleting ? "deleting" : "reading");
        const int few = deleting ? 800 : 8000;
        const double ratio = qvx::h::testing::medianTimeRatio([&] { return timed(8 * few, deleting); },
                                                              [&] { return timed(few, deleting); }, 3);
        std::cout << (deleting ? "deleting " : "reading ") << 8 * few << " against " << few << " entries: " << ratio
                  << "\n";
        EXPECT_LT(ratio, 24);
    }
}

// A page may hold many entries of one name, as rows of a table: deleting them one by one moved the places of all
// that were left each time, so that deleting 64,000 of 128,000 took seven times as long as where each had a name of
// its own.
TEST(DialogData, DeletesTheEntriesOfOneNameOneByOneAsFastAsEntriesOfTheirOwnNames) {
    constexpr int entries = 128'000;
    const auto timed = [](bool one_name) {
        Fixture fixture;
        QVX_H_ProjectDialogPage page = fixture.task.getDialog("Main").getDialogPage("Table");
        const auto name = [&](int i) { return one_name ? QStringLiteral("row") : QStringLiteral("row%1").arg(i); };
        for (int i = 0; i < entries; ++i)
            page.addEntry(name(i), QString::number(i));
        page.addEntry("other", "last");
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < entries / 2; ++i)
            page.deleteEntry(name(i));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::vector<QString> left;
        page.getEntrysLike("", left);
        std::vector<QString> expected;
        for (int i = entries / 2; i < entries; ++i)
            expected.push_back(QString::number(i));
        expected.push_back("last");
        EXPECT_TRUE(left == expected) << "the first of the name went first";
        return seconds;
    };
    const double ratio = qvx::h::testing::medianTimeRatio([&] { return timed(true); }, [&] { return timed(false); }, 3);
    std::cout << "deleting entries of one name against entries of their own names: " << ratio << "\n";
    EXPECT_LT(ratio, 4);
}

// Another program may nest entries, pages or dialogs inside an entry: deleting the outer one takes them with it.
TEST(DialogData, ForgetsWhatAnotherProgramNestedInADeletedEntry) {
    QTemporaryDir folder;
    const QString path = folder.filePath("nested.quorvex");
    {
        Fixture fixture;
        QVX_H_ProjectDialogPage page = fixture.task.getDialog("Main").getDialogPage("General");
        page.addEntry("outer", "1");
        page.addEntry("next", "3");
        ASSERT_TRUE(fixture.project.saveAs(path));
    }
    QByteArray bytes = fileBytes(path);
    ASSERT_TRUE(bytes.contains(">1</entry>"));
    writeBytes(path, bytes.replace(">1</entry>",
                                   ">1<entry name=\"inner\">2</entry><page name=\"inner\" id=\"7\"/>"
                                   "<dlgdata name=\"Inner\" id=\"9\"/></entry>"));
    QVX_H_ProjectFile project(path, "Project Test", "1");
    std::vector<QVX_H_ProjectTaskGroup> groups;
    project.getGroups(groups);
    std::vector<QVX_H_ProjectTask> tasks;
    groups.at(0).getTasks(tasks);
    QVX_H_ProjectDialog dialog = tasks.at(0).getDialog("Main");
    QVX_H_ProjectDialogPage page = dialog.getDialogPage("General");
    EXPECT_EQ(page.getEntry("inner", "gone"), "2");
    EXPECT_EQ(dialog.getDialogPage("inner").getAttribut("id"), "7");
    EXPECT_EQ(tasks.at(0).getDialog("Inner").getAttribut("id"), "9");
    page.deleteEntry("outer");
    EXPECT_EQ(page.getEntry("inner", "gone"), "gone");
    EXPECT_EQ(dialog.getDialogPage("inner").getAttribut("id"), "");
    EXPECT_EQ(tasks.at(0).getDialog("Inner").getAttribut("id"), "");
    std::vector<QString> left;
    page.getEntrysLike("", left);
    EXPECT_EQ(left, std::vector<QString>{"3"});
}

// A program that reads or writes one page at a time looked for each page through the whole dialog, entries
// included: 16,000 pages read by name took 15 s.
TEST(DialogData, FindsPagesByNameInTimeThatGrowsWithThem) {
    const auto timed = [](int pages) {
        Fixture fixture;
        QVX_H_ProjectDialog dialog = fixture.task.getDialog("Main");
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < pages; ++i)
            dialog.getDialogPage(QString::number(i)).setEntry("value", QString::number(i));
        // As a program that asks the task for the dialog at each page.
        for (int i = pages - 1; i >= 0; --i)
            EXPECT_EQ(fixture.task.getDialog("Main").getDialogPage(QString::number(i)).getEntry("value", ""),
                      QString::number(i));
        for (int i = 0; i < pages; i += 2)
            fixture.task.getDialog("Main").deletePage(QString::number(i));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::vector<QVX_H_ProjectDialogPage> left;
        dialog.getDialogPagesLike("", left);
        EXPECT_EQ(left.size(), std::size_t(pages / 2));
        return seconds;
    };
    const double ratio = qvx::h::testing::medianTimeRatio([&] { return timed(4000); }, [&] { return timed(500); }, 3);
    std::cout << "4,000 against 500 pages read and written by name: " << ratio << "\n";
    EXPECT_LT(ratio, 24);
}

// Every handle of a dialog finds the first page of a name as the document holds it, whatever another handle of
// the dialog or of a page added, renamed or deleted since its last look.
TEST(DialogData, FindsTheFirstPageOfANameAfterAddsRenamesAndDeletesThroughOtherHandles) {
    Fixture fixture;
    QVX_H_ProjectDialog reader = fixture.task.getDialog("Main");
    QVX_H_ProjectDialog writer = fixture.task.getDialog("Main");
    const auto mark = [](QVX_H_ProjectDialogPage page, const char* id) { page.setAttribut("id", id); };
    const auto idOf = [&reader](const char* name) { return reader.getDialogPage(name).getAttribut("id"); };
    mark(writer.getDialogPage("a"), "1");
    mark(writer.addDialogPage("b"), "2");
    EXPECT_EQ(idOf("a"), "1");
    EXPECT_EQ(idOf("b"), "2");

    mark(writer.addDialogPage("a"), "3");
    writer.getDialogPage("b").setAttribut("name", "a");
    EXPECT_EQ(idOf("a"), "1") << "the first of three named so";
    EXPECT_EQ(idOf("b"), "") << "renamed away, so made anew";
    writer.deletePage("a");
    EXPECT_EQ(idOf("a"), "2") << "the renamed one comes first now";
    writer.deletePagesLike("a");
    EXPECT_EQ(idOf("a"), "");
    reader.getDialogPage("a").setAttribut("name", "c");
    mark(writer.getDialogPage("c"), "4");
    EXPECT_EQ(idOf("c"), "4");
    writer.deletePages();
    EXPECT_EQ(idOf("c"), "");

    std::vector<QVX_H_ProjectDialogPage> pages;
    reader.getDialogPagesLike("", pages);
    std::vector<QString> names;
    for (const QVX_H_ProjectDialogPage& page : pages)
        names.push_back(page.getName());
    EXPECT_EQ(names, std::vector<QString>{"c"}) << "made by the last look";

    mark(reader.getDialogPage("d"), "5");
    fixture.task.getDialog("Main").setName("Old");
    EXPECT_EQ(fixture.task.getDialog("Main").getDialogPage("d").getAttribut("id"), "") << "a new dialog";
    EXPECT_EQ(fixture.task.getDialog("Old").getDialogPage("d").getAttribut("id"), "5");
    fixture.task.getDialog("Main").setName("Old");
    EXPECT_EQ(fixture.task.getDialog("Old").getDialogPage("d").getAttribut("id"), "5") << "the first of two";
    fixture.task.deleteDialog("Old");
    EXPECT_EQ(fixture.task.getDialog("Old").getDialogPage("d").getAttribut("id"), "") << "the second, without it";
    fixture.task.deleteDialog("Old");
    fixture.task.deleteDialog("Old");
    EXPECT_EQ(fixture.task.getDialog("Old").getDialogPage("d").getAttribut("id"), "");
}

// A task moved into another project file takes its dialogs along. The dialog the task handed out before kept the
// first file: once that was closed the pages and values written were lost, and a handle kept from before the move
// made a second page of a name and read values written since as they were.
TEST(DialogData, KeepsTheDialogsOfATaskMovedIntoAnotherFile) {
    QTemporaryDir folder;
    auto first = std::make_unique<QVX_H_ProjectFile>("Project Test", "1");
    QVX_H_ProjectFile second("Project Test", "1");
    QVX_H_ProjectTask task = first->newGroup("G", 0, 0).newTask("T", "x::y", 0, 0);
    QVX_H_ProjectDialog before = task.getDialog("Main");
    QVX_H_ProjectDialogPage kept = before.getDialogPage("one");
    kept.setEntry("v", "1");
    second.newGroup("H", 0, 0).moveTask(task, 0, 0);
    first.reset();

    task.getDialog("Main").getDialogPage("two").setEntry("v", "2");
    task.getDialog("Main").getDialogPage("one").setEntry("v", "3");
    EXPECT_EQ(task.getDialog("Main").getDialogPage("two").getEntry("v", "none"), "2");
    EXPECT_EQ(kept.getEntry("v", ""), "3") << "a page handle from before the move";
    std::vector<QVX_H_ProjectDialogPage> pages;
    before.getDialogPage("two");
    before.getDialogPagesLike("", pages);
    EXPECT_EQ(pages.size(), 2u) << "no second page \"two\"";

    const QString path = folder.filePath("moved.quorvex");
    ASSERT_TRUE(second.saveAs(path));
    EXPECT_EQ(pythonReads(path, "[(p.get('name'), e.text) for p in r.iter('page') for e in p.iter('entry')]"),
              "[('one', '3'), ('two', '2')]");

    second.deleteTask(task);
    task.getDialog("Main").getDialogPage("three");
    task.getDialog("Main").getDialogPagesLike("", pages);
    EXPECT_EQ(pages.size(), 2u) << "a deleted task belongs to no file and makes no page";
    task.getDialog("Main").getDialogPage("one").setEntry("v", "4");
    EXPECT_EQ(kept.getEntry("v", ""), "4") << "a value of a deleted task";
}

// A task or group that goes into another file and comes back brings the changes made to its pages while it was
// away: the handles that listed its pages and entries before it left made their lists again, where they showed
// an entry added away as missing and made a second page of a name added away.
TEST(DialogData, KeepsTheListsOfATaskOrGroupMovedIntoAnotherFileAndBack) {
    QVX_H_ProjectFile home("Project Test", "1");
    QVX_H_ProjectFile away("Project Test", "1");
    QVX_H_ProjectTaskGroup group = home.newGroup("G", 0, 0);
    QVX_H_ProjectTask task = group.newTask("T", "x::y", 0, 0);
    QVX_H_ProjectDialog dialog = task.getDialog("Main");
    QVX_H_ProjectDialogPage page = dialog.getDialogPage("one");
    page.setEntry("v", "1");
    std::vector<QVX_H_ProjectDialogPage> pages;
    const std::pair<const char*, std::function<void()>> moves[] = {
        {"task",
         [&] {
             away.newGroup("H", 0, 0).moveTask(task, 0, 0);
             task.getDialog("Main").getDialogPage("one").addEntry("w", "away");
             task.getDialog("Main").getDialogPage("two");
             group.moveTask(task, 0, 0);
         }},
        {"group",
         [&] {
             home.deleteGroup(group);
             away.newGroup(group, 0, 0);
             task.getDialog("Main").getDialogPage("one").addEntry("w", "away");
             task.getDialog("Main").getDialogPage("two");
             away.deleteGroup(group);
             home.newGroup(group, 0, 0);
         }},
    };
    for (const auto& [name, move] : moves) {
        SCOPED_TRACE(name);
        page.getEntry("w", "");
        dialog.getDialogPagesLike("", pages);
        move();
        EXPECT_EQ(page.getEntry("w", "missing"), "away");
        page.deleteEntry("w");
        dialog.getDialogPage("two");
        dialog.getDialogPagesLike("", pages);
        EXPECT_EQ(pages.size(), 2u) << "no second page \"two\"";
        dialog.deletePage("two");
    }
}

// Each file counts the changes of its own pages, so that copying a page value by value into another file leaves
// the list of the page read from standing.
TEST(DialogData, CopiesAPageIntoAnotherFileInTimeThatGrowsWithIt) {
    const auto timed = [](int entries) {
        Fixture from;
        Fixture into;
        QVX_H_ProjectDialogPage source = from.task.getDialog("Main").getDialogPage("General");
        for (int i = 0; i < entries; ++i)
            source.addEntry(QString::number(i), QString::number(i));
        QVX_H_ProjectDialogPage target = into.task.getDialog("Main").getDialogPage("General");
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < entries; ++i)
            target.setEntry(QString::number(i), source.getEntry(QString::number(i), ""));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(target.getEntry(QString::number(entries - 1), ""), QString::number(entries - 1));
        return seconds;
    };
    const double ratio = qvx::h::testing::medianTimeRatio([&] { return timed(8000); }, [&] { return timed(1000); }, 3);
    std::cout << "8,000 against 1,000 entries copied into another file: " << ratio << "\n";
    EXPECT_LT(ratio, 24);
}

// Undoing a change of a group or task puts a copy of its element back in the document. The dialog and page handles
// made before find their elements again in the copy, as the task handles do; a page that the copy lacks, made
// after the copy was taken, is gone, and its handle answers as one of nothing. They stayed on the old elements,
// read the values undone and wrote where no save reached.
TEST(DialogData, FindsItsPagesAgainWhereAnUndoPutACopyOfTheirTaskBack) {
    QTemporaryDir folder;
    const QString path = folder.filePath("undo.quorvex");
    QVX_H_ProjectFile project(path, "Project Test", "1");
    QVX_H_ProjectTaskGroup group = project.newGroup("G", 0, 0);
    QVX_H_ProjectTask task = group.newTask("T", "x::y", 0, 0);
    // Each takes the copy and gives the undo that puts it back.
    const std::pair<const char*, std::function<std::function<void()>()>> copies[] = {
        {"group", [&] { return [&, saved = group.clone()]() mutable { EXPECT_TRUE(group.replace(saved)); }; }},
        {"task", [&] { return [&, saved = task.clone()]() mutable { EXPECT_TRUE(task.replace(saved)); }; }},
    };
    for (const auto& [kind, copy] : copies) {
        SCOPED_TRACE(kind);
        task.deleteDialog("Main");
        QVX_H_ProjectDialog dialog = task.getDialog("Main");
        QVX_H_ProjectDialogPage first = dialog.getDialogPage("one");
        first.setEntry("v", "1");
        QVX_H_ProjectDialogPage second = dialog.addDialogPage("one");
        second.setEntry("v", "a");
        const auto undo = copy();
        first.setEntry("v", "2");
        second.setEntry("v", "b");
        QVX_H_ProjectDialogPage later = dialog.getDialogPage("later");
        later.setEntry("v", "x");
        QVX_H_ProjectDialog later_dialog = task.getDialog("Later");
        undo();

        EXPECT_EQ(first.getEntry("v", ""), "1") << "the value undone";
        EXPECT_EQ(second.getEntry("v", ""), "a") << "the second page of the name";
        first.setEntry("v", "3");
        second.setEntry("v", "c");
        dialog.getDialogPage("new").setEntry("v", "4");
        EXPECT_EQ(later.getEntry("v", "none"), "unassigned");
        EXPECT_EQ(later.getName(), "unassigned");
        later.setEntry("v", "y");
        later.addEntry("w", "y");
        std::vector<QString> values;
        later.getEntrysLike("", values);
        EXPECT_TRUE(values.empty());
        EXPECT_EQ(later_dialog.getName(), "unassigned");
        EXPECT_TRUE(later_dialog.getDialogPage("p").isNull());
        EXPECT_EQ(task.getDialog("Main").getDialogPage("one").getEntry("v", ""), "3");

        ASSERT_TRUE(project.save());
        EXPECT_EQ(pythonReads(path,
                              "[(p.get('name'), [(e.get('name'), e.text) for e in p.iter('entry')]) "
                              "for p in r.iter('page')]"),
                  "[('one', [('v', '3')]), ('one', [('v', 'c')]), ('new', [('v', '4')])]");
    }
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
