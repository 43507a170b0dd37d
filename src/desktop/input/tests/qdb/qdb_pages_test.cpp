/*
 * Checks the copying of records between a QDB and the pages of a project file or of one of its
 * tasks: qdb2xml fills pages from the QDB, xml2qdb writes them back. A page is named after its
 * key, "high/low", and each entry holds one record as words that each end in "|". The tests fill
 * keys with put(), copy through pages and compare with get(), often in a second QDB so that old
 * records cannot pass for copied ones. Others damage page names, inject read and write failures or
 * time the work.
 */
#include <bounded_wait.h>

#include <QProcess>
#include <chrono>
#include <iostream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../library/growth_timing.h"
#include "../project/project_fixture.h"
#include "qdb_fixture.h"
#include "qvx/h/project_dialog.h"
#include "qvx/h/project_file.h"
#include "qvx/q/testkit/faults.h"

namespace {

// Adds to QdbFixture the pages of a task and the list of write forms, so that one test body can
// hold the file and the task to the same rules.
class QdbPages : public QdbFixture {
  protected:
    /// The task that keeps its pages in the dialog "qdbase".
    static QVX_H_ProjectTask firstTask(QVX_H_ProjectFile& project) {
        return project.newGroup("piers", -1, -1).newTask(1, -1, -1);
    }
    // Tests add entries to the answer at once, so a name without a page must yield a usable page
    // too.
    static QVX_H_ProjectDialogPage taskPage(QVX_H_ProjectTask& task, const QString& name) {
        return task.getDialog("qdbase").getDialogPage(name);
    }

    using WriteForm = std::pair<const char*, std::function<bool()>>;
    /// The ways pages reach `qdb`: all of the file's, the task's, and the task's under high key 5.
    static std::vector<WriteForm> writeForms(QVX_H_ProjectFile& project, QVX_H_ProjectTask& task, int qdb) {
        // The callables refer to the caller's project and task and must not outlive them; the
        // index is copied.
        return {{"file", [&project, qdb] { return project.xml2qdb(qdb); }},
                {"task", [&task, qdb] { return task.xml2qdb(qdb); }},
                {"task, high key", [&task, qdb] { return task.xml2qdb(qdb, 5); }}};
    }
};

// Reads one entry with Python's parser, so the saved XML is judged without the code that wrote it.
// A missing page or entry makes the script fail on [0], which leaves the output empty and the
// comparison false. The empty `end` keeps a line break out of the answer.
QString pythonReadsEntry(const QString& file, const QString& page, const QString& entry) {
    QProcess python;
    python.start("python3", {"-c",
                             "import sys, xml.etree.ElementTree as E\n"
                             "r = E.parse(sys.argv[1]).getroot()\n"
                             "p = [p for p in r.find('qdbase') if p.get('name') == sys.argv[2]][0]\n"
                             "print([e.text for e in p if e.get('name') == sys.argv[3]][0], end='')",
                             file, page, entry});
    EXPECT_TRUE(qvx::testing::finishes(python, "python reading the page"));
    return QString::fromUtf8(python.readAllStandardOutput());
}

TEST_F(QdbPages, KeepRecordsThroughASavedAndReloadedFile) {
    const int qdb = newQdb("pier.qdb");
    const Records key_1{{12, 0, -3}, qvx::q::Record(1250, -7), {1}};  // the second of 5,000 bytes
    put(qdb, 12, 1, key_1);
    put(qdb, 12, -4, {{5}});
    // This key has another high part than the 12 copied below and must not turn up in the copy.
    put(qdb, 13, 1, {{6}});
    const QString file = path("pier.quorvex");
    {
        // The project is gone before the file is loaded again, so the records below can come from
        // the file alone.
        QVX_H_ProjectFile project("test", "1");
        ASSERT_TRUE(project.qdb2xml(qdb, 12));
        ASSERT_TRUE(project.saveAs(file));
    }
    EXPECT_EQ(pythonReadsEntry(file, "12/1", "0"), "12|0|-3|");
    EXPECT_EQ(pythonReadsEntry(file, "12/-4", "0"), "5|");

    const int other = newQdb("copy.qdb");
    QVX_H_ProjectFile reloaded(file, "test", "1");
    ASSERT_TRUE(reloaded.xml2qdb(other));
    EXPECT_EQ(get(other, 12, 1), key_1);
    EXPECT_EQ(get(other, 12, -4), Records({{5}}));
    EXPECT_TRUE(get(other, 13, 1).empty());
}

TEST_F(QdbPages, ReadWordsFieldByFieldAndStopAtAnEmptyEntry) {
    const int qdb = newQdb("pier.qdb");
    QVX_H_ProjectFile project("test", "1");
    QVX_H_ProjectTask task = firstTask(project);
    // A field counts once its "|" is there: "1|2|3" gives {1, 2}. A leading space or plus sign is
    // accepted and letters after the digits are dropped, so "7y" is 7. A field without digits, an
    // empty one or one outside the range of int gives 0, which is why 2147483648 reads as 0 while
    // 2147483647 stays.
    const struct {
        const char* text;
        qvx::q::Record words;
    } cases[] = {
        {"12|0|-3|", {12, 0, -3}},
        {" -5|+3|x|7y|", {-5, 3, 0, 7}},
        {"2147483647|-2147483648|2147483648|99999999999|", {2147483647, -2147483647 - 1, 0, 0}},
        {"1|2|3", {1, 2}},
        {"||", {0, 0}},
    };
    for (const auto& [text, words] : cases) {
        SCOPED_TRACE(text);
        QVX_H_ProjectDialogPage page = taskPage(task, "7/1");
        page.addEntry("0", text);
        // The empty entry ends the page: "4|" after it must not become a record.
        page.addEntry("1", "");
        page.addEntry("2", "4|");
        ASSERT_TRUE(task.xml2qdb(qdb, 7, 1));
        // All cases write to the same key, so finding a single record also shows that this form
        // replaces what the key held.
        EXPECT_EQ(get(qdb, 7, 1), Records({words}));
        // The next case adds its entries to the same page name and must not find these before
        // them.
        task.getDialog("qdbase").deletePages();
    }
}

TEST_F(QdbPages, KeepOnlyTheFirstRecordOfTheKey0_99WithItsNinthWordCleared) {
    const int qdb = newQdb("pier.qdb");
    QVX_H_ProjectFile project("test", "1");
    QVX_H_ProjectTask task = firstTask(project);
    QVX_H_ProjectDialogPage page = taskPage(task, "0/99");
    // Ten words go in and the ninth, 9, comes back as 0, while the tenth stays. Entry "1" is
    // dropped, though under other keys it would be a second record.
    page.addEntry("0", "1|2|3|4|5|6|7|8|9|10|");
    page.addEntry("1", "11|");
    taskPage(task, "12").addEntry("0", "3|");
    ASSERT_TRUE(task.xml2qdb(qdb));
    EXPECT_EQ(get(qdb, 0, 99), Records({{1, 2, 3, 4, 5, 6, 7, 8, 0, 10}}));
    EXPECT_EQ(get(qdb, 12, 0), Records({{3}})) << "a name without \"/\" is the key n/0";
}

// A page whose name is no key would write over the key it was read as: 0/100 holds every variable of the QDB.
TEST_F(QdbPages, PassOverAndReportPagesThatNameNoKey) {
    // Read carelessly, each name would land on a real key: a high part too large for int as 0,
    // "abc" as 0, a missing part as 0, and 4294967297, which is 2 to the 32nd plus 1, cut to 32
    // bits as 1. The keys filled below are these targets in the same order.
    const QString damaged[] = {"99999999999/100", "5/abc", "99999999999/2", "abc", "12/", "/3", "4/4294967297"};
    const int qdb = newQdb("pier.qdb");
    const Records kept{{1, 2, 3}};
    for (const auto& [high, low] : {std::pair{0, 100}, {5, 0}, {0, 2}, {0, 0}, {12, 0}, {0, 3}, {4, 1}})
        put(qdb, high, low, kept);
    QByteArray file = "<project><qdbase>";
    for (const QString& name : damaged)
        file += "<page name=\"" + name.toUtf8() + "\"><entry name=\"0\">9|</entry></page>";
    file += "<page name=\"7/1\"><entry name=\"0\">7|</entry></page></qdbase><groups/></project>";
    // The file's pages have to be loaded from XML, while the task's are added in memory; both get
    // the same damaged names.
    writeBytes(path("damaged.quorvex"), file);
    QVX_H_ProjectFile project(path("damaged.quorvex"), "test", "1");
    QVX_H_ProjectTask task = firstTask(project);
    for (const QString& name : damaged)
        taskPage(task, name).addEntry("0", "9|");
    // One sound page under high key 5, so that each of the task's forms has something to write
    // besides the damaged pages.
    taskPage(task, "5/1").addEntry("0", "51|");

    for (const auto& [form, write] : writeForms(project, task, qdb)) {
        SCOPED_TRACE(form);
        BoxRecorder boxes;
        // The answer must be arranged before the write, because the message box appears during the
        // call.
        boxes.answerNext();
        EXPECT_FALSE(write());
        ASSERT_EQ(boxes.texts.size(), 1);
        // Of the damaged names this is the one with high part 5, so even the form limited to high
        // key 5 meets it.
        EXPECT_TRUE(boxes.texts[0].contains("\"5/abc\"")) << boxes.texts[0].toStdString();
        for (const auto& [high, low] : {std::pair{0, 100}, {5, 0}, {0, 2}, {0, 0}, {12, 0}, {0, 3}, {4, 1}})
            EXPECT_EQ(get(qdb, high, low), kept) << high << "/" << low;
    }
    // Page 7/1 exists in the file's pages and page 5/1 in the task's, so the two checks cover both
    // sources.
    EXPECT_EQ(get(qdb, 7, 1), Records({{7}})) << "the other pages are written";
    EXPECT_EQ(get(qdb, 5, 1), Records({{51}}));
}

// Two pages that name one key ("5/3" and "+5/3") would write it one after the other, the later silently winning.
TEST_F(QdbPages, WriteEachKeyFromOnePageAndReportTheOthersThatNameIt) {
    // Four names stand for key 5/3 and two for 7/0, while "8" and "+9/1" are alone on theirs. The
    // word tells which page was written. The exact name "5/3" comes third, so neither taking the
    // first page nor taking the last would give the expected 3.
    const std::pair<QString, qvx::q::Word> pages[] = {{"+5/3", 1}, {"05/3", 2}, {"5/3", 3}, {"5/+3", 4},
                                                      {"7", 5},    {"7/0", 6},  {"8", 7},   {"+9/1", 8}};
    QByteArray file = "<project><qdbase>";
    for (const auto& [name, word] : pages)
        file +=
            "<page name=\"" + name.toUtf8() + "\"><entry name=\"0\">" + QByteArray::number(word) + "|</entry></page>";
    writeBytes(path("twice.quorvex"), file + "</qdbase><groups/></project>");
    QVX_H_ProjectFile project(path("twice.quorvex"), "test", "1");
    QVX_H_ProjectTask task = firstTask(project);
    for (const auto& [name, word] : pages)
        taskPage(task, name).addEntry("0", QString::number(word) + '|');

    const int qdb = newQdb("pier.qdb");
    for (const auto& [form, write] : writeForms(project, task, qdb)) {
        SCOPED_TRACE(form);
        // Emptied before each form, so the record found afterwards was written by this form and
        // not by the one before.
        put(qdb, 5, 3, {});
        BoxRecorder boxes;
        boxes.answerNext();
        EXPECT_FALSE(write());
        ASSERT_EQ(boxes.texts.size(), 1);
        // "7" is passed over as well, but the form limited to high key 5 does not reach it, so it
        // is not asked for here.
        for (const char* passed : {"\"+5/3\"", "\"05/3\"", "\"5/+3\""})
            EXPECT_TRUE(boxes.texts[0].contains(passed)) << boxes.texts[0].toStdString();
        // The quotes matter: "05/3" contains 5/3 but not the quoted name.
        EXPECT_FALSE(boxes.texts[0].contains("\"5/3\"")) << boxes.texts[0].toStdString();
        EXPECT_EQ(get(qdb, 5, 3), Records({{3}})) << "the page named as the key is written, wherever it stands";
    }
    EXPECT_EQ(get(qdb, 7, 0), Records({{6}}));
    EXPECT_EQ(get(qdb, 8, 0), Records({{7}})) << "a page alone on its key is written under any name of it";
    EXPECT_EQ(get(qdb, 9, 1), Records({{8}}));
}

TEST_F(QdbPages, FileFormsReplaceTheirPagesAndTheTaskFormAppends) {
    const int qdb = newQdb("pier.qdb");
    // Low key 3, for example, gets the two records {3} and {30}.
    for (int low = 1; low <= 5; ++low)
        put(qdb, 5, low, {{low}, {low * 10}});
    put(qdb, 51, 1, {{99}});
    QVX_H_ProjectFile project("test", "1");
    ASSERT_TRUE(project.qdb2xml(qdb, 5));
    ASSERT_TRUE(project.qdb2xml(qdb, 51));
    // High key 5 is copied a second time with 51 in between: its own pages must be replaced and
    // those of 51 left alone.
    ASSERT_TRUE(project.qdb2xml(qdb, 5));
    // The QDB changes after the copy, and the pages keep the old records until a range or a single
    // key is copied again. 5/1 stays untouched to show that pages outside the range survive.
    put(qdb, 5, 2, {{-2}});
    put(qdb, 5, 3, {});
    put(qdb, 5, 4, {{-4}});
    ASSERT_TRUE(project.qdb2xml(qdb, 5, 2, 3));  // 5/3 now empty: its page goes
    ASSERT_TRUE(project.qdb2xml(qdb, 5, 4));

    const int copy = newQdb("copy.qdb");
    ASSERT_TRUE(project.xml2qdb(copy));
    EXPECT_EQ(get(copy, 5, 1), Records({{1}, {10}})) << "copied once, not appended";
    EXPECT_EQ(get(copy, 5, 2), Records({{-2}}));
    EXPECT_TRUE(get(copy, 5, 3).empty());
    EXPECT_EQ(get(copy, 5, 4), Records({{-4}}));
    EXPECT_EQ(get(copy, 51, 1), Records({{99}})) << "\"5/\" is no prefix of \"51/1\"";

    project.deleteQdbaseEntries(5);
    const int after_delete = newQdb("after.qdb");
    ASSERT_TRUE(project.xml2qdb(after_delete));
    EXPECT_TRUE(get(after_delete, 5, 1).empty());
    EXPECT_EQ(get(after_delete, 51, 1), Records({{99}}));

    QVX_H_ProjectTask task = firstTask(project);
    // For a task it is this copy into pages that appends: after two calls page 5/1 holds {1},
    // {10}, {1}, {10}. Writing the pages back still replaces the key, otherwise the two records
    // `copy` already had would make six.
    ASSERT_TRUE(task.qdb2xml(qdb, 5));
    ASSERT_TRUE(task.qdb2xml(qdb, 5));
    ASSERT_TRUE(task.xml2qdb(copy, 5));
    EXPECT_EQ(get(copy, 5, 1), Records({{1}, {10}, {1}, {10}}));
    task.deleteQdbaseEntries();
    // A marker record: with no page under high key 5, this form must leave the key as it is,
    // unlike the single-key form of the next test.
    put(copy, 5, 1, {{0}});
    ASSERT_TRUE(task.xml2qdb(copy, 5));
    EXPECT_EQ(get(copy, 5, 1), Records({{0}})) << "no pages left to write";
}

TEST_F(QdbPages, EmptyTheKeyOfAMissingPage) {
    const int qdb = newQdb("pier.qdb");
    put(qdb, 3, 3, {{1}});
    QVX_H_ProjectFile project("test", "1");
    // Naming one key asks for that key to match its page, so a missing page means no records.
    ASSERT_TRUE(project.xml2qdb(qdb, 3, 3));
    EXPECT_TRUE(get(qdb, 3, 3).empty());
    // A high key alone is refused by the file, though a task accepts it.
    EXPECT_FALSE(project.xml2qdb(qdb, 3)) << "a form without use";
    EXPECT_FALSE(project.xml2qdb(99)) << "no database under that index";
}

TEST_F(QdbPages, KeepTheOldRecordsWhenWritingFails) {
    const int qdb = newQdb("pier.qdb");
    put(qdb, 8, 1, {{1}, {2}});
    put(qdb, 8, 2, {{3}});
    QVX_H_ProjectFile project("test", "1");
    ASSERT_TRUE(project.qdb2xml(qdb, 8));
    // The QDB now differs from the pages, so the check below can tell kept records from written
    // ones.
    put(qdb, 8, 1, {{7}, {8}, {9}});
    {
        // The first number is how many reads succeed before one fails, the second the same for
        // writes; -1 injects no failure of that kind. Here the very first write fails.
        const qvx::q::testkit::InjectedFaults faults(database(qdb), {-1, 0});
        EXPECT_FALSE(project.xml2qdb(qdb));
    }
    EXPECT_EQ(get(qdb, 8, 1), Records({{7}, {8}, {9}}));
    // With the faults gone the same project writes its records, so the failure did not harm the
    // pages.
    ASSERT_TRUE(project.xml2qdb(qdb));
    EXPECT_EQ(get(qdb, 8, 1), Records({{1}, {2}}));
}

// A copy into pages that cannot read the QDB answers false and leaves the pages as they were, at whichever read
// it fails.
TEST_F(QdbPages, KeepThePagesWhenReadingFails) {
    using Copy = std::function<bool(QVX_H_ProjectFile&, QVX_H_ProjectTask&, int)>;
    // Each form of qdb2xml used here for a file or a task, all covering key 8/1, so that one body
    // can make them fail at different reads.
    const std::pair<const char*, Copy> copies[] = {
        {"file, high key",
         [](QVX_H_ProjectFile& project, QVX_H_ProjectTask&, int qdb) { return project.qdb2xml(qdb, 8); }},
        {"file, key",
         [](QVX_H_ProjectFile& project, QVX_H_ProjectTask&, int qdb) { return project.qdb2xml(qdb, 8, 1); }},
        {"file, range",
         [](QVX_H_ProjectFile& project, QVX_H_ProjectTask&, int qdb) { return project.qdb2xml(qdb, 8, 1, 2); }},
        {"task, high key", [](QVX_H_ProjectFile&, QVX_H_ProjectTask& task, int qdb) { return task.qdb2xml(qdb, 8); }},
        {"task, key", [](QVX_H_ProjectFile&, QVX_H_ProjectTask& task, int qdb) { return task.qdb2xml(qdb, 8, 1); }},
    };
    const int qdb = newQdb("pier.qdb");
    const int check = newQdb("check.qdb");
    int failed = 0;
    for (const auto& [form, copy] : copies) {
        // Lets 0 to 3 reads succeed first, so the failure strikes at different points of the copy.
        for (int reads = 0; reads < 4; ++reads) {
            SCOPED_TRACE(std::string(form) + ", reads before the failure " + std::to_string(reads));
            put(qdb, 8, 1, {{1}, {2}});
            put(qdb, 8, 2, {{3}});
            QVX_H_ProjectFile project("test", "1");
            QVX_H_ProjectTask task = firstTask(project);
            ASSERT_TRUE(project.qdb2xml(qdb, 8));
            ASSERT_TRUE(task.qdb2xml(qdb, 8));
            // New records in the QDB make a partial copy visible: a 7 or a 9 in the pages would
            // come from the failed call.
            put(qdb, 8, 1, {{7}});
            put(qdb, 8, 2, {{9}});
            bool copied = false;
            {
                const qvx::q::testkit::InjectedFaults faults(database(qdb), {reads, -1});
                copied = copy(project, task, qdb);
                // The form finished with fewer reads than were allowed, so nothing failed and
                // there is nothing to check in this round.
                if (faults.failures() == 0)
                    continue;
            }
            ++failed;
            EXPECT_FALSE(copied);
            // Pages are compared by writing them to a second QDB without faults. Both the file's
            // and the task's are checked, so the failed copy may not disturb the side it was not
            // meant for either.
            for (const auto& write_back : {std::function<bool()>([&] { return project.xml2qdb(check); }),
                                           std::function<bool()>([&] { return task.xml2qdb(check); })}) {
                ASSERT_TRUE(write_back());
                EXPECT_EQ(get(check, 8, 1), Records({{1}, {2}}));
                EXPECT_EQ(get(check, 8, 2), Records({{3}}));
            }
        }
    }
    // Five forms at four points give 20 rounds at most. Requiring 10 real failures keeps the test
    // from passing because the rounds were skipped.
    EXPECT_GE(failed, 10) << "reads of keys and of records failed";
}

// Replacing the pages of a range, and keeping only some pages, remove each page where they find it: finding it
// again by name would pass over every page before it.
TEST_F(QdbPages, ReplaceAndKeepPagesInTimeInProportionToThePages) {
    using Step = std::function<void(QVX_H_ProjectFile&, int qdb, int keys)>;
    const std::pair<const char*, Step> steps[] = {
        {"a range copied again",
         [](QVX_H_ProjectFile& project, int qdb, int keys) { ASSERT_TRUE(project.qdb2xml(qdb, 5, 0, keys)); }},
        {"every other page kept",
         [](QVX_H_ProjectFile& project, int, int) {
             // The predicate answers true for pages to keep, so those with odd low keys are
             // removed one by one across the whole list.
             project.deleteQdbaseEntriesExcept([](int, int low) { return low % 2 == 0; });
         }},
    };
    const std::map<int, int> sources = {{8000, newQdb("large.qdb")}, {800, newQdb("small.qdb")}};
    for (const auto& [keys, qdb] : sources) {
        for (int low = 0; low < keys; ++low)
            put(qdb, 5, low, {{low}});
    }
    const int back = newQdb("back.qdb");
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        // Building the project and checking the result stay outside the clock; the step alone is
        // timed. The copy `step = step` is needed because C++17 does not let a lambda capture a
        // structured binding.
        const auto timed = [&, step = step](int keys) {
            const int qdb = sources.at(keys);
            QVX_H_ProjectFile project("test", "1");
            EXPECT_TRUE(project.qdb2xml(qdb, 5));
            const auto start = std::chrono::steady_clock::now();
            step(project, qdb, keys);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            EXPECT_TRUE(project.xml2qdb(back));
            // keys - 2 is even, 7998 or 798, so this page must survive both steps: the copied
            // range includes it and the predicate keeps it.
            EXPECT_EQ(get(back, 5, keys - 2), Records({{keys - 2}}));
            return seconds;
        };
        const double ratio =
            qvx::h::testing::medianTimeRatio([&] { return timed(8000); }, [&] { return timed(800); }, 3);
        std::cout << name << ", 8,000 against 800 pages: " << ratio << "\n";
        // Ten times the pages should take about 10 times as long if the work is in proportion, and
        // about 100 times if each removal searches from the start. 30 lies between the two and
        // leaves room for noise.
        EXPECT_LT(ratio, 30);
    }
}

}  // namespace
