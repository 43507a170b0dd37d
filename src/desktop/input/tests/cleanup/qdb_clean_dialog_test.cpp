/*
 * Drives Qdb_Dialog, a tree of database entries with check boxes, and checks what it lists, what
 * it deletes and what it tells the user. A fixture writes a small database, answers message boxes
 * with a preset button and records their texts, so a click on the OK button runs through without a
 * user. The tests then compare the keys left over with the dialog's result and the recorded texts.
 * The rule behind most of them is that the dialog ends as accepted only when the checked entries
 * are gone, and otherwise names what stays. Trouble comes from injected read and write faults,
 * closed indexes, a damaged file and a second program that reads the file.
 */
#include "qvx/h/qdb_clean_dialog.h"

#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/qt/message_box_answers.h>
#include <shown_text.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>
#include <set>

#include "../library/growth_timing.h"
#include "../library/qstring_printing.h"
#include "../qdb/qdb_fixture.h"
#include "qvx/q/c_api.h"
#include "qvx/q/qt_text.h"
#include "qvx/q/testkit/faults.h"

namespace {

using Key = std::pair<int, int>;

/// A record whose first word is `type` and that holds `title` from word `word` on.
qvx::q::Record titled(int type, int word, const QString& title) {
    // The record ends eight words after the offset, the same number that qvx_lib_qs2ps is given
    // below; the two must change together. Words not written stay 0, which matters where a test
    // relies on word 1.
    qvx::q::Record record(word + 8, 0);
    record[0] = type;
    qvx_lib_qs2ps(title, record.data() + word, 8);
    return record;
}

// Gives each test a fresh database with two materials, two load cases, one envelope, one entry
// that is not listed, and results for load cases 5, 12 and 20.
class QdbClean : public QdbFixture {
  protected:
    QdbClean()
        : qdb_(newQdb("clean.qdb")), answer_([this](const qvx::qt::ShownMessageBox& box) {
              // The text is recorded before the answer is given, so boxes_ holds the boxes in the
              // order they appeared: the question first, then any report.
              boxes_ << box.text;
              return answer_with_;
          }) {
        // The upper key tells the kind of entry and the lower one its number. Under 12 the first
        // word decides further: 1 is a load case, 2 an envelope, and 6 is not listed.
        put(qdb_, 1, 1, {titled(0, 3, "C30/37")});
        put(qdb_, 1, 2, {titled(0, 3, "B500")});
        put(qdb_, 12, 5, {titled(1, 30, "dead")});
        put(qdb_, 12, 12, {titled(1, 30, "traffic")});
        put(qdb_, 12, 20, {titled(2, 30, "envelope")});
        put(qdb_, 12, 7, {titled(6, 30, "hidden")});
        // Results carry the number of their load case as the lower key, so deleting load case 12
        // has to take (23, 12), (101, 12), (102, 12) and (210, 12) along.
        for (int results : {23, 101, 102, 210})
            for (int loadcase : {5, 12, 20})
                put(qdb_, results, loadcase, {qvx::q::Record(4, 1)});
    }

    std::set<Key> keys() const {
        std::set<Key> all;
        int high = 0;
        int low = 0;
        // The enumeration starts from the pair 0, 0 and reports its end with the same pair, so
        // that pair cannot itself be counted as a key.
        for (qvx_qdb_kenq_ex(qdb_, &high, &low, 1); !(high == 0 && low == 0); qvx_qdb_kenq_ex(qdb_, &high, &low, 1))
            all.insert({high, low});
        return all;
    }
    static QTreeWidgetItem* find(Qdb_Dialog& dialog, const QString& start) {
        // Returns the first entry in tree order whose text begins with start, or null. Numbers are
        // therefore mostly looked up with a blank behind them: "2 " finds material 2, while "2"
        // alone could also match 20.
        QTreeWidgetItemIterator it(dialog.tree());
        for (; *it; ++it)
            if ((*it)->text(0).startsWith(start))
                return *it;
        return nullptr;
    }
    // Looked up by object name and not by caption, so it also works with the German texts.
    static QPushButton* ok(Qdb_Dialog& dialog) { return dialog.findChild<QPushButton*>("Button Ok"); }

    int qdb_;
    QStringList boxes_;
    // Read each time a box appears, so a test can change the answer between two clicks.
    int answer_with_ = QMessageBox::Yes;
    // Declared last because its callback uses boxes_ and answer_with_: they are built before it
    // and destroyed after it.
    qvx::qt::ScopedMessageBoxAnswerer answer_;
};

TEST_F(QdbClean, ListsEntriesWithTheirPaddedNumbers) {
    Qdb_Dialog dialog(nullptr, qdb_);
    // The blanks shrink by two for each further digit: 12 after "1", 10 after "12", and in the
    // next test 8 after "123" and 6 after "1234".
    EXPECT_NE(find(dialog, "1" + QString(12, ' ') + "C30/37"), nullptr);
    EXPECT_NE(find(dialog, "5" + QString(12, ' ') + "dead"), nullptr);
    EXPECT_NE(find(dialog, "12" + QString(10, ' ') + "traffic"), nullptr);
    EXPECT_NE(find(dialog, "20" + QString(12, ' ') + "envelope"), nullptr) << "envelopes keep 12 blanks";
    EXPECT_EQ(find(dialog, "7 "), nullptr) << "type 6 is not listed";
    EXPECT_EQ(find(dialog, "20")->parent()->text(0), "Envelopes");
    // Nothing is checked yet, so there is nothing to delete.
    EXPECT_FALSE(ok(dialog)->isEnabled());
    dialog.resize(420, 360);
    dialog.tree()->expandAll();
    QDir().mkpath(QStringLiteral(QVX_SCREENSHOT_DIR));
    // grab draws the dialog without showing it. The picture is for people to look at; no check
    // reads it.
    dialog.grab().save(QStringLiteral(QVX_SCREENSHOT_DIR "/qdb-clean-dialog.png"));
}

// Puts a four-character name into one int, the form in which actions and axes carry their name as
// the lower key.
int packed(const char* name) {
    int word = 0;
    qvx_text2word(&word, name);
    return word;
}

/// An axis definition: first words 0 and 1, the title from word 6.
qvx::q::Record axis(const QString& title) {
    qvx::q::Record record = titled(0, 6, title);
    // titled leaves word 1 at 0, and an axis record with 0 there is not listed, as "no definition"
    // shows below.
    record[1] = 1;
    return record;
}

TEST_F(QdbClean, LabelsEachKindFromItsOwnRecordWord) {
    const int qdb = newQdb("kinds.qdb");
    // Two records share one key. The label must come from the one whose first word is 0, although
    // the other is stored first and has a title at the same word.
    put(qdb, 1, 1, {titled(7, 3, "not a material"), titled(0, 3, "C30/37")});
    // A cross section needs 19 as its first word, so entry 4 on the next line must not appear.
    put(qdb, 9, 3, {titled(19, 3, "IPE 300")});
    put(qdb, 9, 4, {titled(0, 3, "no section record")});
    put(qdb, 2, 2, {titled(0, 16, "clay")});
    put(qdb, 173, 5, {titled(0, 37, "spring law")});
    put(qdb, 4, 6, {titled(1, 33, "tendon system")});
    // Three kinds share the upper key 14: the lower key 0 is a heading of its own without number
    // or title, a small number is a combination rule, and a packed name is an action.
    put(qdb, 14, 0, {titled(0, 4, "commands")});
    put(qdb, 14, 3, {titled(0, 4, "rule")});
    put(qdb, 14, packed("ACT1"), {titled(0, 11, "live")});
    // A name of four blanks is still an entry. Its four characters and the five blanks that follow
    // a name make the nine blanks expected below.
    put(qdb, 14, packed("    "), {titled(0, 11, "blank name")});
    put(qdb, 3, 7, {axis("main")});
    // An axis without a title keeps its line, which then ends in the five blanks after the name.
    put(qdb, 3, packed("A   "), {axis("")});
    put(qdb, 3, 8, {titled(0, 6, "no definition")});
    put(qdb, 12, 123, {titled(1, 30, "c123")});
    put(qdb, 12, 1234, {titled(1, 30, "c1234")});

    Qdb_Dialog dialog(nullptr, qdb);
    QStringList shown;
    // The iterator walks the tree from top to bottom, so the comparison also fixes the order of
    // groups and entries. Two blanks in front mark an entry that has a parent. Envelopes is
    // missing from the expected list because this database holds none.
    for (QTreeWidgetItemIterator it(dialog.tree()); *it; ++it)
        shown << QString((*it)->parent() ? "  " : "") + (*it)->text(0);
    const auto blanks = [](int count) { return QString(count, ' '); };
    EXPECT_EQ(shown, QStringList({
                         "Material",
                         "  1" + blanks(12) + "C30/37",
                         "Cross Sections",
                         "  3" + blanks(12) + "IPE 300",
                         "Bore Profile",
                         "  2" + blanks(12) + "clay",
                         "Work Law for Springs",
                         "  5" + blanks(12) + "spring law",
                         "Prestressing systems",
                         "  6" + blanks(12) + "tendon system",
                         "Superposition Commands",
                         "Combination rules",
                         "  3" + blanks(12) + "rule",
                         "Actions",
                         "  " + blanks(9) + "blank name",
                         "  ACT1" + blanks(5) + "live",
                         "Axis",
                         "  7" + blanks(12) + "main",
                         "  A   " + blanks(5),
                         "Loadcases",
                         "  123" + blanks(8) + "c123",
                         "  1234" + blanks(6) + "c1234",
                     }));
}

TEST_F(QdbClean, ChecksPropagateBothWays) {
    Qdb_Dialog dialog(nullptr, qdb_);
    QTreeWidgetItem* loadcases = find(dialog, "Loadcases");
    // Checking a heading checks what lies below it, here through the nested Envelopes heading down
    // to entry 20.
    loadcases->setCheckState(0, Qt::Checked);
    EXPECT_EQ(find(dialog, "Envelopes")->checkState(0), Qt::Checked);
    EXPECT_TRUE(ok(dialog)->isEnabled());
    // 20 is the only envelope, so its heading becomes unchecked altogether, while Loadcases still
    // has 5 and 12 checked and becomes partial.
    find(dialog, "20")->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(find(dialog, "Envelopes")->checkState(0), Qt::Unchecked);
    EXPECT_EQ(loadcases->checkState(0), Qt::PartiallyChecked);
    loadcases->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(ok(dialog)->isEnabled());
}

TEST_F(QdbClean, DeletesTheCheckedEntriesOnYesOnly) {
    const std::set<Key> before = keys();
    // Leaving the question with Escape must count as No.
    for (const int answer : {int(QMessageBox::No), int(QMessageBox::Escape)}) {
        answer_with_ = answer;
        Qdb_Dialog dialog(nullptr, qdb_);
        find(dialog, "2 ")->setCheckState(0, Qt::Checked);
        QTest::mouseClick(ok(dialog), Qt::LeftButton);
        EXPECT_EQ(keys(), before);
        EXPECT_EQ(find(dialog, "2 ")->checkState(0), Qt::Checked) << "the marks stay";
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }

    answer_with_ = QMessageBox::Yes;
    Qdb_Dialog dialog(nullptr, qdb_);
    find(dialog, "2 ")->setCheckState(0, Qt::Checked);
    // Checks envelope 20 by way of its heading.
    find(dialog, "Envelopes")->setCheckState(0, Qt::Checked);
    QTest::mouseClick(ok(dialog), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    std::set<Key> expected = before;
    // Besides the two checked entries, the four results of envelope 20 have to go. Those of load
    // cases 5 and 12 stay, and so does the unlisted (12, 7).
    for (const Key& gone : std::initializer_list<Key>{{1, 2}, {12, 20}, {23, 20}, {101, 20}, {102, 20}, {210, 20}})
        expected.erase(gone);
    EXPECT_EQ(keys(), expected);
}

TEST_F(QdbClean, NamesWhatStaysAndKeepsTheDialogOpen) {
    const std::set<Key> before = keys();
    Qdb_Dialog dialog(nullptr, qdb_);
    find(dialog, "2 ")->setCheckState(0, Qt::Checked);
    find(dialog, "12 ")->setCheckState(0, Qt::Checked);
    {
        // The first number is how many reads succeed before one fails, the second the same for
        // writes, and -1 means none fails. Here the first write already fails. The faults end with
        // the block, so keys() reads undisturbed afterwards.
        const qvx::q::testkit::InjectedFaults faults(database(qdb_), {-1, 0});
        QTest::mouseClick(ok(dialog), Qt::LeftButton);
    }
    // The first box is the question, the second the report of what stayed.
    ASSERT_EQ(boxes_.size(), 2);
    EXPECT_TRUE(boxes_[1].contains("2 B500")) << boxes_[1].toStdString();
    EXPECT_TRUE(boxes_[1].contains("12 traffic")) << boxes_[1].toStdString();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(keys(), before);
    EXPECT_EQ(find(dialog, "2 ")->checkState(0), Qt::Unchecked) << "the tree is filled again";
    EXPECT_FALSE(ok(dialog)->isEnabled());
}

// Reads that fail during the deletion, from the first on or from a later one, for good or only once: an entry that
// stays must be named, and the dialog is not done while a checked entry stays.
TEST_F(QdbClean, NamesEveryEntryItCouldNotSeeGone) {
    const std::vector<std::pair<Key, QString>> checked = {{{1, 2}, "2 B500"}, {{12, 12}, "12 traffic"}};
    // The two numbers of reads before a failure and of failures move the fault through the
    // deletion step by step, with and without a failing first write: 7 * 2 * 2 = 28 rounds.
    for (const int readsBefore : {0, 1, 2, 3, 4, 6, 8})
        for (const int readFailures : {-1, 1})
            for (const int writesBefore : {-1, 0}) {
                SCOPED_TRACE(testing::Message() << readsBefore << " reads before " << readFailures
                                                << " failures, writes " << writesBefore);
                // An earlier round may have deleted these entries, so both are written again
                // before the dialog lists them.
                put(qdb_, 1, 2, {titled(0, 3, "B500")});
                put(qdb_, 12, 12, {titled(1, 30, "traffic")});
                boxes_.clear();
                // Built before the faults are set, so the listing is complete and only the
                // deletion meets them.
                Qdb_Dialog dialog(nullptr, qdb_);
                for (const auto& entry : checked)
                    find(dialog, entry.second.section(' ', 0, 0) + " ")->setCheckState(0, Qt::Checked);
                int failures = 0;
                {
                    const qvx::q::testkit::InjectedFaults faults(database(qdb_),
                                                                 {readsBefore, writesBefore, readFailures, -1});
                    QTest::mouseClick(ok(dialog), Qt::LeftButton);
                    // The count has to be read inside the block, while the object still exists.
                    failures = faults.failures();
                }
                const std::set<Key> after = keys();
                const QString told = boxes_.join('\n');
                bool allGone = true;
                for (const auto& [key, label] : checked) {
                    const bool stays = after.count(key) > 0;
                    allGone = allGone && !stays;
                    // An entry that is gone may be named or not; one that stays must be named
                    // under the heading of the report.
                    EXPECT_TRUE(!stays || (told.contains("These entries could not be deleted") && told.contains(label)))
                        << label.toStdString() << " stays unnamed in: " << told.toStdString();
                }
                const bool done = dialog.result() == QDialog::Accepted;
                EXPECT_TRUE(allGone || !done) << "done with an entry left";
                // In a round that never reaches its fault the deletion must go through, so a
                // dialog that always refuses would fail here.
                EXPECT_TRUE(failures > 0 || done) << "not done without a failure";
            }
}

// A load case and its results go together or stay together, and the dialog is done only when they went.
TEST_F(QdbClean, ALoadCaseThatStaysKeepsItsResults) {
    // The load case itself and its four results, the five keys that may only go together.
    const std::set<Key> whole = {{12, 12}, {23, 12}, {101, 12}, {102, 12}, {210, 12}};
    // Raising the number of successful writes lets the failure strike at a later point of the
    // deletion each time, where a partial result could be left behind.
    for (const int writesBefore : {0, 1, 2, 3, 4, 5}) {
        SCOPED_TRACE(writesBefore);
        // Keys deleted in the round before are written again, so each round starts with all five.
        for (const Key& key : whole)
            put(qdb_, key.first, key.second, {key.first == 12 ? titled(1, 30, "traffic") : qvx::q::Record(4, 1)});
        Qdb_Dialog dialog(nullptr, qdb_);
        find(dialog, "12 ")->setCheckState(0, Qt::Checked);
        {
            const qvx::q::testkit::InjectedFaults faults(database(qdb_), {-1, writesBefore, -1, -1});
            QTest::mouseClick(ok(dialog), Qt::LeftButton);
        }
        const std::set<Key> after = keys();
        std::set<Key> left;
        // Both sets are sorted, as set_intersection requires. The result leaves out keys of other
        // entries, which say nothing about this load case.
        std::ranges::set_intersection(whole, after, std::inserter(left, left.begin()));
        EXPECT_TRUE(left.empty() || left == whole) << left.size() << " of the load case's 5 keys left";
        // Works in both directions: accepted with keys left fails, and so does not accepted with
        // none left.
        EXPECT_EQ(left.empty(), dialog.result() == QDialog::Accepted) << "done with keys left, or not done without";
    }
}

// A file damaged by another program while the dialog is open takes no deletion: the commit fails, and the dialog
// must say so rather than end as if the entries were gone.
TEST_F(QdbClean, NamesTheEntriesOfADeletionTheFileDidNotTake) {
    // The fixture's own index is closed first, so that the dialog, opened by path, is the one that
    // holds the file.
    ASSERT_EQ(qvx_qdb_close(qdb_), 0);
    Qdb_Dialog dialog(nullptr, path("clean.qdb"));
    find(dialog, "2 ")->setCheckState(0, Qt::Checked);
    find(dialog, "12 ")->setCheckState(0, Qt::Checked);
    {
        QFile file(path("clean.qdb"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Overwrites 12288 bytes from offset 4096 on. The SQLite header at the start of the file
        // stays whole, so the damage lies in the content behind it.
        ASSERT_TRUE(file.seek(4096));
        ASSERT_EQ(file.write(QByteArray(3 * 4096, '\x5a')), 3 * 4096);
    }
    // The block above has closed the file by now, so the changed bytes are written before the
    // deletion starts.
    QTest::mouseClick(ok(dialog), Qt::LeftButton);
    ASSERT_GE(boxes_.size(), 2);
    EXPECT_TRUE(boxes_[1].contains("2 B500") && boxes_[1].contains("12 traffic")) << boxes_[1].toStdString();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(QdbClean, DeletesNothingWhenTheDatabaseIsRefused) {
    Qdb_Dialog dialog(nullptr, qdb_);
    // The mark is set while the index is still open; a dialog built after the close would list
    // nothing to check.
    find(dialog, "2 ")->setCheckState(0, Qt::Checked);
    qvx_qdb_close(qdb_);  // using a closed index is refused
    QTest::mouseClick(ok(dialog), Qt::LeftButton);
    ASSERT_EQ(boxes_.size(), 2);
    // Nothing was begun, so the report names no entries but says that nothing was deleted.
    EXPECT_EQ(boxes_[1], "The database could not be taken for the deletion; nothing was deleted.");
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(QdbClean, ADialogOnAClosedIndexListsNothingAndIsNotDone) {
    qvx_qdb_close(qdb_);
    Qdb_Dialog dialog(nullptr, qdb_);
    EXPECT_EQ(dialog.tree()->topLevelItemCount(), 0);
    EXPECT_EQ(boxes_, QStringList({"The entries of the database could not all be read; only those read are listed."}));
    dialog.show();
    // Return and the button are both tried. The list is empty because it could not be read, so
    // neither may accept, unlike with a database that holds no entries.
    QTest::keyClick(&dialog, Qt::Key_Return);
    ok(dialog)->click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

// A listing that fails part way must not look like a database that holds fewer entries, nor like an empty one.
TEST_F(QdbClean, AListingThatFailsPartWaySaysSo) {
    for (const int readsBefore : {0, 2}) {
        SCOPED_TRACE(readsBefore);
        boxes_.clear();
        // Set before the dialog is built, because the constructor already reads the entries.
        qvx::q::testkit::InjectedFaults faults(database(qdb_), {readsBefore, -1});
        Qdb_Dialog dialog(nullptr, qdb_);
        // Makes sure the fault was really met; otherwise the message checked below would prove
        // nothing.
        EXPECT_GT(faults.failures(), 0);
        ASSERT_FALSE(boxes_.isEmpty());
        EXPECT_EQ(boxes_.last(), "The entries of the database could not all be read; only those read are listed.");
        // How much is listed depends on where the reading broke off. Only an empty list could be
        // taken for an empty database, so only then is the button tried.
        if (dialog.tree()->topLevelItemCount() == 0) {
            ok(dialog)->click();
            EXPECT_NE(dialog.result(), QDialog::Accepted);
        }
    }
}

TEST_F(QdbClean, EndsItsUseOfTheWorkDatabaseToo) {
    put(0, 1, 7, {titled(0, 3, "S235")});
    qvx_qdb_use(qdb_, 0);
    {
        // The inner block destroys the dialog before the status is asked, since its use of the
        // database has to be over by then.
        Qdb_Dialog dialog(nullptr, 0);
        EXPECT_NE(find(dialog, "7 "), nullptr);
    }
    EXPECT_EQ(qvx_qdb_status(-1), 0);
}

TEST_F(QdbClean, AMissingFileShowsAWarningAndDeletesNothing) {
    const QString missing = path("missing.qdb");
    Qdb_Dialog dialog(nullptr, missing);
    EXPECT_EQ(dialog.tree()->topLevelItemCount(), 0);
    ASSERT_EQ(boxes_.size(), 1);
    EXPECT_TRUE(boxes_[0].contains(missing));
    EXPECT_FALSE(ok(dialog)->isEnabled()) << "a database that did not open was not cleaned";
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Return);
    ok(dialog)->click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // Neither attempt may bring up a question or a second warning.
    EXPECT_EQ(boxes_.size(), 1);
}

TEST_F(QdbClean, AnEmptyDatabaseAcceptsAtOnce) {
    const int empty = newQdb("empty.qdb");
    Qdb_Dialog dialog(nullptr, empty);
    EXPECT_EQ(dialog.tree()->topLevelItemCount(), 0);
    EXPECT_TRUE(boxes_.isEmpty());
    // click does nothing on a disabled button, so the result also shows that the button is enabled
    // when there is nothing to choose.
    ok(dialog)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

QStringList menuEntries(Qdb_Dialog& dialog, qvx::testing::CallSite where = qvx::testing::CallSite::here()) {
    QStringList entries;
    const auto read_and_close = qvx::testing::answer_as<QMenu>([&](QMenu& menu) {
        for (QAction* action : menu.actions())
            if (!action->isSeparator())
                entries << action->text();
        menu.close();
    });
    // Has to be in place before the event is sent: the menu holds up sendEvent until it closes,
    // and the callback is what reads and closes it.
    const auto answer = qvx::testing::ModalAnswer::popup(read_and_close, where);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), dialog.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&dialog, &event);
    return entries;
}

// The label names the database as its file is named: a name that looks like markup, with runs of blanks, is no rich
// text, which showed "a<b>b<i>  c.qdb" as "ab c.qdb" in bold and italics.
TEST_F(QdbClean, NamesTheDatabaseAsItsFileIsNamed) {
    // The first name would be taken for tags, the second for character entities; each would look
    // different if shown as rich text.
    for (const QString& name : {QString("a<b>b<i>  c.qdb"), QString("x &lt;y&gt;.qdb")}) {
        SCOPED_TRACE(name.toStdString());
        const QString file = path(name);
        // The round by index comes first because newQdb creates the file that the second round
        // opens by its path.
        for (const bool byIndex : {true, false}) {
            const std::unique_ptr<Qdb_Dialog> dialog = byIndex ? std::make_unique<Qdb_Dialog>(nullptr, newQdb(name))
                                                               : std::make_unique<Qdb_Dialog>(nullptr, file);
            const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
            const auto named = std::find_if(labels.begin(), labels.end(),
                                            [](const QLabel* label) { return label->text().startsWith("Database:"); });
            ASSERT_NE(named, labels.end());
            const QString written = "Database:    " + file;
            // text() returns the string as it was set, even if the label draws it as rich text, so
            // the next check looks at what is displayed.
            EXPECT_EQ((*named)->text(), written);
            EXPECT_EQ(qvx::testing::shown_in_label(**named), written) << "shown as written";
        }
    }
}

TEST_F(QdbClean, OnlyADialogOnItsOwnFileOffersAnotherQdb) {
    Qdb_Dialog onIndex(nullptr, qdb_);
    onIndex.show();
    EXPECT_EQ(menuEntries(onIndex), QStringList({"Activate all", "Deactivate all", "Activate all selected",
                                                 "Deactivate all selected", "Open all", "Close all"}));
    // The file need not exist: the additional entry depends on the dialog being opened by path.
    Qdb_Dialog onFile(nullptr, path("missing.qdb"));
    onFile.show();
    EXPECT_EQ(menuEntries(onFile).first(), "New qdb");
}

// Ten times the load cases should take about ten times as long, whereas quadratic filling would
// take about a hundred times. The bound of 15 leaves room for scatter.
TEST_F(QdbClean, FillingGrowsLinearlyWithTheLoadCases) {
    const auto qdbWith = [&](int count) {
        const int qdb = newQdb(QString("many%1.qdb").arg(count));
        for (int loadcase = 1; loadcase <= count; ++loadcase)
            put(qdb, 12, loadcase, {titled(1, 30, "case")});
        return qdb;
    };
    const auto fillTime = [](int qdb) {
        const auto start = std::chrono::steady_clock::now();
        Qdb_Dialog dialog(nullptr, qdb);
        // The time is taken before the dialog is destroyed, so only its construction counts.
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const int small = qdbWith(1000);
    const int large = qdbWith(10000);
    const double ratio =
        qvx::h::testing::medianTimeRatio([&] { return fillTime(large); }, [&] { return fillTime(small); });
    std::cout << "clean-up tree, 10,000 against 1,000 load cases: " << ratio << "\n";
    EXPECT_LT(ratio, 15);
}

}  // namespace

// With the library's German catalogue the dialog speaks German throughout, and load cases and envelopes are still
// grouped under their (translated) heading.
TEST_F(QdbClean, SpeaksGermanWithTheGermanCatalogue) {
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(QVX_RUN_DIR "/languages/de/qvx_h_dll.qm")));
    // Installed before the dialog is built, so that the headings made during construction are
    // German too.
    QCoreApplication::installTranslator(&german);
    {
        Qdb_Dialog dialog(nullptr, qdb_);
        EXPECT_NE(find(dialog, "Material"), nullptr);
        QTreeWidgetItem* loadcases = find(dialog, QString::fromUtf8("Lastfälle"));
        ASSERT_NE(loadcases, nullptr);
        EXPECT_EQ(loadcases->childCount(), 3) << "two load cases and the envelopes";
        EXPECT_NE(find(dialog, QString::fromUtf8("Umhüllende")), nullptr);
        EXPECT_EQ(dialog.findChild<QGroupBox*>("grp_items")->title(),
                  QString::fromUtf8("Zu löschende Einträge auswählen"));
        QMenu* shown = nullptr;
        // Queued before the event is sent and run by the event loop of the open menu. Without the
        // close at its end, sendEvent would not return.
        QTimer::singleShot(0, [&] {
            shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QStringList entries;
            if (shown) {
                for (const QAction* action : shown->actions())
                    if (!action->isSeparator())
                        entries << action->text();
                shown->close();
            }
            // Checked even when no menu was found; the list is then empty and the comparison
            // fails.
            EXPECT_EQ(entries, QStringList({QString::fromUtf8("Alle aktivieren"), "Alle deaktivieren",
                                            "Alle markierten aktivieren", "Alle markierten deaktivieren",
                                            QString::fromUtf8("Alle öffnen"), QString::fromUtf8("Alle schließen")}));
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), dialog.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&dialog, &event);
        // The pointer is only compared with null, since the menu may no longer exist by now.
        EXPECT_NE(shown, nullptr);
        find(dialog, "2")->setCheckState(0, Qt::Checked);
        // With No the question stays the only box and the database is left as it was.
        answer_with_ = QMessageBox::No;
        QTest::mouseClick(ok(dialog), Qt::LeftButton);
        ASSERT_EQ(boxes_.size(), 1);
        EXPECT_TRUE(boxes_.front().contains(QString::fromUtf8("Möchten Sie fortfahren?")))
            << boxes_.front().toStdString();
    }
    QCoreApplication::removeTranslator(&german);
}

namespace {

/// The keys a plain sqlite3 read of the file finds.
std::set<Key> keysInFile(const QString& file) {
    QProcess reader;
    // A separate process sees only what has been committed to the file, not what the dialog still
    // holds open. DISTINCT is there because one key can have several records.
    reader.start("sqlite3", {file, "SELECT DISTINCT key_high, key_low FROM qdb_record;"});
    reader.waitForFinished();
    std::set<Key> keys;
    // sqlite3 puts a bar between columns, so "12|5" becomes the key (12, 5). The empty piece after
    // the last line break has no two parts and is left out.
    for (const QByteArray& line : reader.readAllStandardOutput().split('\n'))
        if (const QList<QByteArray> parts = line.split('|'); parts.size() == 2)
            keys.insert({parts[0].toInt(), parts[1].toInt()});
    return keys;
}

}  // namespace

// Another program reading the file keeps the commit off: the dialog must not list as gone what the file still
// holds, nor delete at its close what it told could not be deleted.
TEST_F(QdbClean, ADeletionAnotherReaderKeptOffStaysUndone) {
    // Closing the fixture's index first leaves the dialog as the only holder of the file besides
    // the reader.
    ASSERT_EQ(qvx_qdb_close(qdb_), 0);
    const QString file = path("clean.qdb");
    const std::set<Key> before = keysInFile(file);
    // Also catches a sqlite3 that did not run, since keysInFile would then return an empty set and
    // the last comparison could pass for nothing.
    ASSERT_TRUE(before.count({1, 2}) && before.count({12, 12}));
    {
        Qdb_Dialog dialog(nullptr, file);
        find(dialog, "2 ")->setCheckState(0, Qt::Checked);
        find(dialog, "12 ")->setCheckState(0, Qt::Checked);
        QProcess reader;
        reader.start("sqlite3", {file});
        ASSERT_TRUE(reader.waitForStarted());
        // Inside BEGIN the shared lock taken by the SELECT stays until the transaction ends, so
        // the reader blocks the commit for as long as it runs.
        reader.write("BEGIN; SELECT count(*) FROM qdb_record;\n");
        // The count arriving proves that the SELECT has run and the lock is held; clicking earlier
        // might let the commit through.
        ASSERT_TRUE(reader.waitForReadyRead(5000));
        QTest::mouseClick(ok(dialog), Qt::LeftButton);
        reader.write(".quit\n");
        reader.closeWriteChannel();
        reader.waitForFinished();
        ASSERT_GE(boxes_.size(), 2);
        EXPECT_TRUE(boxes_[1].contains("2 B500") && boxes_[1].contains("12 traffic")) << boxes_[1].toStdString();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        // After the failed deletion the tree must again list both entries.
        EXPECT_NE(find(dialog, "2 "), nullptr) << "the list shows what the file holds";
        EXPECT_NE(find(dialog, "12 "), nullptr);
    }
    // Read only after the block has destroyed the dialog, so a deletion left pending and committed
    // at the close would show up here.
    EXPECT_EQ(keysInFile(file), before) << "told as not deleted, deleted at the close";
}

// A deletion the reader kept off is taken back whole, so a Yes once the reader has gone deletes the entries checked
// again, and only those; a further Yes with nothing new checked keeps what is left.
TEST_F(QdbClean, AYesAfterTheReaderLeftDeletesWhatWasKeptOff) {
    ASSERT_EQ(qvx_qdb_close(qdb_), 0);
    const QString file = path("clean.qdb");
    std::set<Key> left = keysInFile(file);
    {
        Qdb_Dialog dialog(nullptr, file);
        QProcess reader;
        reader.start("sqlite3", {file});
        ASSERT_TRUE(reader.waitForStarted());
        reader.write("BEGIN; SELECT count(*) FROM qdb_record;\n");
        ASSERT_TRUE(reader.waitForReadyRead(5000));
        // The second attempt shows that the first was taken back whole: the entry is listed again
        // and can be checked and refused once more.
        for (int attempt = 0; attempt < 2; ++attempt) {
            ASSERT_NE(find(dialog, "2 "), nullptr) << "kept off at attempt " << attempt << ", yet no longer listed";
            find(dialog, "2 ")->setCheckState(0, Qt::Checked);
            QTest::mouseClick(ok(dialog), Qt::LeftButton);
        }
        // The reader's end releases its lock, so the next deletion can be committed.
        reader.write(".quit\n");
        reader.closeWriteChannel();
        reader.waitForFinished();
        ASSERT_NE(find(dialog, "2 "), nullptr) << "the reader kept every deletion off";
        // The mark has to be set again because the tree was filled anew after the refusal.
        find(dialog, "2 ")->setCheckState(0, Qt::Checked);
        QTest::mouseClick(ok(dialog), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // Only material 2 may be missing, although its deletion was asked for three times.
    left.erase({1, 2});
    EXPECT_EQ(keysInFile(file), left);
}
