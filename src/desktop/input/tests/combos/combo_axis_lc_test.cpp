/*
 * Tests the combos of axes and load cases over small databases written for the purpose. A test
 * puts records into a fixture, has it written and opened through the shared databases object, and
 * hands the resulting number to the combos. These read the database while they are constructed, so
 * records and injected faults must be in place before a combo is built. The two tests with faults
 * move the failing read one step later per round and compare the entries listed with the message
 * boxes shown.
 */
#include <gtest/gtest.h>
#include <qvx/results/testkit/qdb_fixture.h>

#include <QTemporaryDir>

#include "../library/qstring_printing.h"
#include "../library/shown_boxes.h"
#include "qvx/h/combo_axis.h"
#include "qvx/h/combo_lc.h"
#include "qvx/q/c_api.h"
#include "qvx/q/databases.h"
#include "qvx/q/qt_text.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/q/testkit/fresh_process.h"

namespace {

using qvx::results::testkit::QdbFixture;

// Gives the word that a name is stored as in a record's key. Callers pad the name with blanks to
// four characters, as "A   ", which is also the form the axis combo lists.
int packed(const char* name) {
    int word = 0;
    qvx_text2word(&word, name);
    return word;
}

/// A secondary axis record: type 104, its number, its title from byte 60.
std::vector<std::int32_t> secondaryAxis(int number, const QString& title) {
    std::vector<std::int32_t> words(30, 0);
    words[0] = 104;
    words[1] = number;
    // Word 15 is byte 60 (15 * 4), and 15 of the 30 words are left from there for the title.
    qvx_lib_qs2ps(title, words.data() + 15, 15);
    return words;
}

class Combos : public ::testing::Test {
  protected:
    // The count is raised before it is used, so a second call in the same test writes combo2.qdb
    // and leaves the first database, still open, untouched.
    int open(const QdbFixture& fixture) {
        const std::filesystem::path path = folder_.filePath(QString("combo%1.qdb").arg(++files_)).toStdString();
        fixture.write(path);
        return std::get<int>(qvx::q::databases().open(path, qvx::q::Access::read_write));
    }
    static QStringList entries(const QComboBox& combo) {
        QStringList texts;
        for (int index = 0; index < combo.count(); ++index)
            texts << combo.itemText(index);
        return texts;
    }

    // Declared first, so it is constructed before the folder and destroyed only after the folder
    // has removed its files.
    qvx::q::testkit::FreshProcess process_;
    QTemporaryDir folder_;
    int files_ = 0;
};

TEST_F(Combos, AxesListTheirSecondaryAxesByLetterAndTitle) {
    QdbFixture fixture;
    fixture.record(3, packed("A   "), secondaryAxis(1, "left"));
    fixture.record(3, packed("A   "), secondaryAxis(3, ""));
    // The first word is 7 and not 104, so axis B exists but has no secondary axis to list.
    fixture.record(3, packed("B   "), {7, 0, 0});
    const int db = open(fixture);

    QVX_H_ComboAxisWidget widget(nullptr, nullptr, db, QVX_H_ComboAxisWidget::Horizontal, false);
    EXPECT_EQ(entries(*widget.getComboAxis()), QStringList({"A   ", "B   "}));
    EXPECT_EQ(widget.getCurrentAxisId(), packed("A   "));
    // Number 1 gives A and number 3 gives C; no row is held for the missing 2, and an empty title
    // leaves out the brackets.
    EXPECT_EQ(entries(*widget.getComboSecondary()), QStringList({"Primary axis", "A (left)", "C"}));
    EXPECT_EQ(widget.getCurrentSecondaryAxisId(), 0);
    // The id is the record's number, not the row: 3 chooses "C", which stands in row 2.
    widget.setCurrentSecondaryAxisId(3);
    EXPECT_EQ(widget.getCurrentSecondaryAxisId(), 3);
    EXPECT_TRUE(widget.primaryAxisExist("B   "));
    EXPECT_FALSE(widget.primaryAxisExist(""));

    QVX_H_ComboAxisSecondary byName(nullptr, nullptr, db, QString("A"));
    EXPECT_EQ(byName.count(), 3) << "three blanks are added to the name";

    // Setting the index from code does not emit textActivated, which Qt keeps for a choice by the
    // user, so the test emits it to have the secondary axes listed anew.
    widget.getComboAxis()->setCurrentIndex(1);
    emit widget.getComboAxis()->textActivated(QString("B   "));
    EXPECT_EQ(entries(*widget.getComboSecondary()), QStringList({"Primary axis"}));

    const int empty = open(QdbFixture());
    // Changing the database refills both combos: the axes of the former one go, and the primary
    // axis entry stays even with no axis to belong to.
    widget.setIndex(empty);
    EXPECT_EQ(widget.getComboAxis()->count(), 0);
    EXPECT_EQ(entries(*widget.getComboSecondary()), QStringList({"Primary axis"}));
}

// Secondary axes are numbered from 1; a record numbered 0 would read back as the primary axis when chosen.
TEST_F(Combos, SecondaryAxisRecordsOfNoNumberAreLeftOut) {
    QdbFixture fixture;
    // Only 2 is a valid number here; it shows as B, with no rows for the three left out.
    for (const int number : {0, -1, -99999, 2})
        fixture.record(3, packed("A   "), secondaryAxis(number, QString("t%1").arg(number)));
    const int db = open(fixture);
    QVX_H_ComboAxisSecondary secondary(nullptr, nullptr, db, QString("A"));
    EXPECT_EQ(entries(secondary), QStringList({"Primary axis", "B (t2)"}));
}

// The letter is what the axis identifier shows after its point: U+0108 for 200, the characters of a number of
// packed text; a number beyond the characters shows none and is left out, as one below 1 is.
TEST_F(Combos, SecondaryAxesBeyondTheAlphabetShowTheLetterOfTheirIdentifier) {
    QdbFixture fixture;
    // A letter is the number plus 64: 200 gives 264, which is U+0108. 0xFFFF - 63 is the first
    // number whose sum, 0x10000, no longer fits a 16-bit QChar.
    for (const int number : {200, packed("BR  "), 0xFFFF - 63, 70000})
        fixture.record(3, packed("A   "), secondaryAxis(number, QString("t")));
    const int db = open(fixture);
    QVX_H_ComboAxisSecondary secondary(nullptr, nullptr, db, QString("A"));
    EXPECT_EQ(entries(secondary), QStringList({"Primary axis", QString(QChar(0x108)) + " (t)", "BR (t)"}));
}

// A read that fails part way must not list the axes read so far as all the database holds.
TEST_F(Combos, AxesThatCouldNotAllBeReadAreListedWithAWarning) {
    QdbFixture fixture;
    for (const char* name : {"A   ", "B   ", "C   "})
        fixture.record(3, packed(name), secondaryAxis(1, "left"));
    fixture.record(3, packed("A   "), secondaryAxis(2, "right"));
    const int db = open(fixture);
    const QString warning =
        "The axes could not all be read from the database; only those read before the failure are listed.";
    int failedPrimaries = 0;
    int failedSecondaries = 0;
    // Moving the failure through the reads spares the test from knowing how many a fill takes.
    // Once a round has no failure, the same check demands that no box is shown.
    for (int readsBefore = 0; readsBefore < 8; ++readsBefore) {
        SCOPED_TRACE(readsBefore);
        ShownBoxes boxes;
        {
            // The faults must exist before the combo, whose constructor does the reading; they end
            // with the block, so the second combo starts with its own count.
            qvx::q::testkit::InjectedFaults faults(*qvx::q::databases().find(db), {readsBefore, -1});
            QVX_H_ComboAxis axes(nullptr, nullptr, db, false);
            EXPECT_EQ(boxes.texts, faults.failures() > 0 ? QStringList({warning}) : QStringList());
            // Counts the rounds that failed with at least one axis already listed, the case where
            // a short list could pass for a full one.
            failedPrimaries += faults.failures() > 0 && axes.count() > 0;
        }
        boxes.texts.clear();
        {
            qvx::q::testkit::InjectedFaults faults(*qvx::q::databases().find(db), {readsBefore, -1});
            QVX_H_ComboAxisSecondary secondary(nullptr, nullptr, db, QString("A"));
            EXPECT_EQ(boxes.texts, faults.failures() > 0 ? QStringList({warning}) : QStringList());
            // More than 1, because the primary axis entry is there without any record read.
            failedSecondaries += faults.failures() > 0 && secondary.count() > 1;
        }
    }
    EXPECT_GT(failedPrimaries, 0) << "a failure after the first axis was tried";
    EXPECT_GT(failedSecondaries, 0) << "a failure after the first secondary axis was tried";
}

// A number whose database was closed and one that never had a database behave alike: no axes are
// listed, not even the stored A, and the secondary combo keeps its fixed entry.
TEST_F(Combos, AnAxisComboOverNoOpenDatabaseIsEmpty) {
    constexpr int never_opened = 77;
    QdbFixture fixture;
    fixture.record(3, packed("A   "), {7, 0, 0});
    const int closed = open(fixture);
    qvx::q::databases().close(closed);
    for (const int db : {closed, never_opened}) {
        SCOPED_TRACE(db);
        QVX_H_ComboAxisWidget widget(nullptr, nullptr, db, QVX_H_ComboAxisWidget::Horizontal, false);
        EXPECT_EQ(widget.getComboAxis()->count(), 0);
        EXPECT_EQ(entries(*widget.getComboSecondary()), QStringList({"Primary axis"}));
    }
}

TEST_F(Combos, LoadCasesShowTheirNumbersAndTitles) {
    QdbFixture fixture;
    fixture.loadcase(1, "dead load").loadcase(2, "traffic");
    const int db = open(fixture);
    QVX_DBO_LCPara all;
    all.flags = lc_flags::offer_none | lc_flags::offer_all;
    QVX_H_ComboLC titled(db, all, true, false, nullptr, nullptr, QString());
    EXPECT_EQ(entries(titled), QStringList({"none", "all", "1 : dead load", "2 : traffic"}));
    titled.setCurrentLC(2);
    EXPECT_EQ(titled.getCurrentLC(), 2);
    // Row 0 is "none", which answers -2 and so cannot be mistaken for a load case number.
    titled.setCurrentIndex(0);
    EXPECT_EQ(titled.getCurrentLC(), -2);

    QVX_DBO_LCPara numbers;
    // With these flags the entries are bare numbers, and neither "none" nor "all" is offered.
    numbers.flags = 0x8;
    EXPECT_EQ(entries(QVX_H_ComboLC(db, numbers, true, false, nullptr, nullptr, QString())), QStringList({"1", "2"}));
    EXPECT_EQ(QVX_H_ComboLC().count(), 0) << "no database";

    const int empty = open(QdbFixture());
    // "all" is left out when there is no load case, although the flags ask for it.
    EXPECT_EQ(entries(QVX_H_ComboLC(empty, all, true, false, nullptr, nullptr, QString())), QStringList({"none"}));
}

// A read that fails is told, never shown as a database without load cases or as a load case without a title.
TEST_F(Combos, LoadCasesThatCouldNotBeReadAreToldAndNoTitleIsMadeUp) {
    QdbFixture fixture;
    fixture.loadcase(1, "dead load").loadcase(2, "traffic").loadcase(3, "wind");
    const int db = open(fixture);
    QVX_DBO_LCPara all;
    all.flags = lc_flags::offer_none | lc_flags::offer_all;
    const QString listLost = "The load cases could not be read from the database; none are listed.";
    const QString titleLost =
        "The titles of some load cases could not be read from the database; those are listed by their numbers alone.";
    const QStringList stored = {"none", "all", "1 : dead load", "2 : traffic", "3 : wind"};
    int listFailures = 0;
    int titleFailures = 0;
    for (int readsBefore = 0; readsBefore < 16; ++readsBefore) {
        SCOPED_TRACE(readsBefore);
        ShownBoxes boxes;
        qvx::q::testkit::InjectedFaults faults(*qvx::q::databases().find(db), {readsBefore, -1});
        const QVX_H_ComboLC combo(db, all, true, false, nullptr, nullptr, QString());
        const QStringList shown = entries(combo);
        if (faults.failures() == 0) {
            EXPECT_EQ(shown, stored);
            EXPECT_TRUE(boxes.texts.isEmpty());
        } else if (shown.size() == 1) {
            // A lost list leaves the same single entry as a database without load cases, so only
            // the message tells the two apart.
            ++listFailures;
            EXPECT_EQ(shown, QStringList({"none"}));
            EXPECT_EQ(boxes.texts, QStringList({listLost}));
        } else {
            ++titleFailures;
            ASSERT_EQ(shown.size(), stored.size());
            // Load cases start at row 2, after "none" and "all", so row 2 must show either "1 :
            // dead load" or "1". Which titles are lost depends on the round.
            for (int entry = 2; entry < shown.size(); ++entry)
                EXPECT_TRUE(shown[entry] == stored[entry] || shown[entry] == QString::number(entry - 1))
                    << shown[entry].toStdString();
            // One box is expected however many titles were lost.
            EXPECT_EQ(boxes.texts, QStringList({titleLost}));
        }
    }
    // Both counts must rise, or the rounds never reached one of the two kinds of failure and its
    // checks proved nothing.
    EXPECT_GT(listFailures, 0);
    EXPECT_GT(titleFailures, 0);
}

}  // namespace
