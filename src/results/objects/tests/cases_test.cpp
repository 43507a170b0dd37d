/*
 * Exercises the load case and design case tables against small databases built per test: which
 * numbers become rows, what titles, factors and typed values they answer, and what they report
 * when reads fail. A test fills a QdbFixture by key, opens it, fetches a table from the handle by
 * id and calls initInformation before asking for rows. The failure sweeps move one injected fault
 * later each round until a round ends without a failure, checking what a table reported as read
 * holds. Writes to the file reach a table that was already read after update() on its handle.
 */
#include <gmock/gmock.h>

#include <qvx/dbo/elem_cases.h>
#include <qvx/dbo/elem_main.h>
#include <qvx/dbo/elem_slvl.h>
#include <qvx/dbo/qdb.h>
#include <qvx/q/qt_text.h>
#include <qvx/q/testkit/faults.h>

#include "dbo_test_support.h"
#include "mesh_test_support.h"

#include <limits>

namespace qvx::dbo::test {
namespace {

/// A load-case record of `bytes` bytes: kind, action code, and the title from byte 120 when it reaches it.
Record case_record(int kind, std::size_t bytes = 188, const std::string& title = "Dead load") {
    // The size decides whether a title fits: 188 bytes give 47 words, leaving 17 words or 68 bytes
    // from word 30 on, while 100 bytes give 25 words and no title. Words 0 to 4 are written
    // unconditionally, so `bytes` must be at least 20.
    Record record(bytes / 4, 0);
    record[0] = kind;
    record[1] = 1;
    record[3] = 4;
    record[4] = 5;
    if (record.size() > 30) {
        q::pack_text(title, (record.size() - 30) * 4, std::span<Word>(record).subspan(30));
    }
    return record;
}

// Holds one handle for the tests that need a single open database. db_of must run before
// loadcases(), designcases() or value(), since these dereference `db` unchecked. Tests that vary
// handles per round build their own local ones instead and leave `db` null.
class Cases : public DboTest {
  protected:
    // Replaces the handle kept in `db`, which destroys an earlier one, so references obtained from
    // a previous call must not be used after it.
    QVX_DBO_Qdb& db_of(const QdbFixture& fixture) {
        db = std::make_unique<QVX_DBO_Qdb>(QString(), open(fixture));
        return *db;
    }
    // The id passed to getElem fixes the concrete type, so the cast is unchecked; a changed id
    // needs the matching class here.
    QVX_DBO_ElemLc& loadcases() { return *static_cast<QVX_DBO_ElemLc*>(db->getElem(-10000072)); }
    QVX_DBO_ElemDc& designcases() { return *static_cast<QVX_DBO_ElemDc*>(db->getElem(-10000074)); }

    /// The value of a type at a record column (1 + word) of load case row `row`.
    std::pair<int, std::array<Word, 8>> value(int row, int word, int type, int words = 1, int language = 1) {
        // Eight zeroed words are the whole buffer, so `words` must not exceed 8. The zeros also
        // make out[0] read 0 when getVal answers without writing.
        std::array<Word, 8> out{};
        const int column = loadcases().getPosition(QVX_DBO_ElemLc::record_bit, 1 + word);
        // The number of words travels in the column argument as 1024 for each word beyond the
        // first: words = 1 adds nothing, words = 5 adds 4096. The text values below ask for five
        // words, or 20 characters of room.
        const int result = loadcases().getVal(row, column + 1024 * (words - 1), type,
                                              reinterpret_cast<dboReadVal*>(out.data()), language);
        return {result, out};
    }
    std::unique_ptr<QVX_DBO_Qdb> db;
};

TEST_F(Cases, LoadCasesAreTheKeyLowsOfTheirKeyHigh) {
    QdbFixture fixture;
    // Written out of order on purpose for the checks: numbers 3, 1 and 0 go in, and the table
    // answers two rows beginning with number 1. Number 0 has a record yet is not counted as a
    // case.
    fixture.record(12, 3, case_record(0)).record(12, 1, case_record(2, 100)).record(12, 0, case_record(0));
    db_of(fixture);
    QVX_DBO_ElemLc& cases = loadcases();
    ASSERT_TRUE(cases.initInformation(0));
    EXPECT_EQ(cases.getAnz(), 2);
    EXPECT_EQ(cases.getNr(0), 1);
    EXPECT_EQ(cases.getTitle(3, 1), "Dead load");
    // A record of 100 bytes has no title, yet its record words.
    EXPECT_EQ(cases.getTitle(1, 1), "");
    EXPECT_EQ(cases.getName(1, 1), "Load case 1");
    EXPECT_EQ(cases.getName(1, 0), "Lastfall 1");
    int second = 0;
    // Case 1 has a record of 25 words, which still covers words 3 and 4, where case_record put the
    // 4 and 5 expected here.
    EXPECT_EQ(cases.getCS(1, &second), 4);
    EXPECT_EQ(second, 5);
    // A negative argument names a row instead of a case number, so -2 means row 2. With rows 0 and
    // 1 in the table that is out of range, answered by -2 and a second value of -1, while the
    // unknown number 7 gives -3 and accepts a null second argument.
    EXPECT_EQ(cases.getCS(-2, &second), -2);
    EXPECT_EQ(second, -1);
    EXPECT_EQ(cases.getCS(7, nullptr), -3);
    // The lowest integer as -row names a row beyond the table, not an unknown case.
    EXPECT_EQ(cases.getCS(std::numeric_limits<int>::min(), &second), -2);
    // Nor has it a number, which every kind of element answers alike.
    EXPECT_EQ(cases.getNr(std::numeric_limits<int>::min()), -99999);
    EXPECT_EQ(cases.getNrAsString(std::numeric_limits<int>::min()), "");
}

TEST_F(Cases, RenamingGivesAndTakesBackATitle) {
    QdbFixture fixture;
    fixture.record(12, 3, case_record(0));
    db_of(fixture);
    QVX_DBO_ElemLc& cases = loadcases();
    ASSERT_TRUE(cases.initInformation(0));
    // The new title lies over the stored one and does not replace it: an empty name uncovers "Dead
    // load" again. The results tell the cases apart, 0 for a renamed case, 1 for the unknown
    // number 4, 2 for row 1, which a table of one row does not have.
    EXPECT_EQ(cases.rename(3, "Own"), 0);
    EXPECT_EQ(cases.getTitle(3, 1), "Own");
    EXPECT_EQ(cases.rename(3, ""), 0);
    EXPECT_EQ(cases.getTitle(3, 1), "Dead load");
    EXPECT_EQ(cases.rename(4, "x"), 1);
    EXPECT_EQ(cases.rename(-1, "x"), 2);
    EXPECT_EQ(cases.rename(std::numeric_limits<int>::min(), "x"), 2);
}

TEST_F(Cases, ValuesOfALoadCase) {
    QdbFixture fixture;
    // Row n below is case n + 1. Row 0 has kind 4, row 1 kind 5, row 2 a negative kind and row 3
    // kind 0 with a program name, because whether a type has a value depends on these words and
    // not just on the type asked for.
    Record natural = case_record(4);
    natural[10] = real_word(6.283185F);
    natural[11] = 3;
    natural[12] = 4;
    Record buckling = case_record(5);
    buckling[10] = real_word(2.0F);
    Record soil = case_record(0);
    soil[10] = real_word(1.0F);
    // Words 22 to 29 give 32 bytes for the name, ending directly before the title at word 30. This
    // name is what separates row 3 from the other rows in the checks of types 25 and 29.
    q::pack_text("FENRO", 32, std::span<Word>(soil).subspan(22, 8));
    fixture.record(12, 1, natural).record(12, 2, buckling).record(12, 3, case_record(-2)).record(12, 4, soil);
    db_of(fixture);
    ASSERT_TRUE(loadcases().initInformation(0));
    // A result of 2 comes with a value and 256 without one. Type 13 turns the stored 6.283185 into
    // 1.0, a division by two pi, and the tolerance covers the rounding of the float.
    const auto [frequency, hertz] = value(0, 10, 13);
    EXPECT_EQ(frequency, 2);
    EXPECT_NEAR(std::bit_cast<float>(hertz[0]), 1.0F, 1e-5);
    const auto [order, lagrangian] = value(0, 11, 7, 5);
    EXPECT_EQ(order, 2);
    QString text;
    qvx_lib_ps2qs(lagrangian.data(), &text, 5);
    EXPECT_EQ(text, "updated lagrangian");
    EXPECT_EQ(value(0, 12, 7).first, 256);
    // Types 17 and 21 follow the kind of the case: the same word 10 answers type 17 for row 0 with
    // kind 4 and refuses it for row 1 with kind 5.
    EXPECT_EQ(value(1, 0, 21).first, 2);
    EXPECT_EQ(value(1, 10, 17).first, 256);
    EXPECT_EQ(value(0, 10, 17).first, 2);
    // Language 0 selects the German text; the default of value() is 1, which gave the English text
    // above.
    const auto [kind, nonlinear] = value(0, 0, 1, 5, 0);
    qvx_lib_ps2qs(nonlinear.data(), &text, 5);
    EXPECT_EQ(text, "Eigenform Dynamik");
    EXPECT_EQ(value(2, 0, 10).first, 256);  // a negative kind has no values
    EXPECT_EQ(value(2, 0, 1).first, 2);
    // Types from 1000 upwards ask whether the case has records under the key high type - 1000:
    // 1012 finds the case's own record under 12 and yields 1, 1013 finds none and yields 0. Both
    // are answers, so the result is 2 either way.
    const auto [exists, one] = value(0, 0, 1012);
    EXPECT_EQ(exists, 2);
    EXPECT_EQ(one[0], 1);
    EXPECT_EQ(value(0, 0, 1013).second[0], 0);
    // The fixture has rows 0 to 3, so row 4 lies just past the end.
    EXPECT_EQ(value(4, 0, 2).first, 256);
    // Values of the soil program's cases, and those of every other program, apart.
    EXPECT_EQ(value(3, 10, 29).first, 2);
    EXPECT_EQ(value(3, 10, 25).first, 256);
    EXPECT_EQ(value(1, 10, 25).first, 2);
    EXPECT_EQ(value(1, 10, 31).first, 256);
}

// Whether a case has records under a key is unknown when the key cannot be asked: no answer, not "none".
TEST_F(Cases, ACaseWhoseRecordsCannotBeAskedHasNoAnswerOfWhetherItHasThem) {
    QdbFixture fixture;
    fixture.record(12, 1, case_record(0)).record(24, 1, {1}).record(12, 2, case_record(0));
    fixture.record(12, 3, case_record(6, 188, "Design")).record(106, 3, {1});
    db_of(fixture);
    ASSERT_TRUE(loadcases().initInformation(0));
    struct Asked {
        int row;
        int type;
        Word held;
    };
    // Row 0 is case 1, with records under 24 and 12; row 1 is case 2, with nothing under 24.
    // Including an expected 0 matters, as a failed read mistaken for "none" would look correct
    // there if the result code were not checked too.
    for (const Asked asked : {Asked{0, 1024, 1}, Asked{1, 1024, 0}, Asked{0, 1012, 1}}) {
        SCOPED_TRACE(::testing::Message() << "row " << asked.row << ", type " << asked.type);
        {
            // Zero reads before the failure makes the first read of the question fail. The faults
            // end with this block, so the same question can be put again to a file that reads.
            const q::testkit::InjectedFaults faults(database(db->getIndex()), {.reads_before_failure = 0});
            const auto [result, out] = value(asked.row, 0, asked.type);
            EXPECT_EQ(result, 256) << "answered " << out[0];
            EXPECT_EQ(db->getStatus(), -1);
        }
        // The failure left the status at -1; it is put back to 0 before the question is repeated.
        db->setStatus(0);
        const auto [result, out] = value(asked.row, 0, asked.type);
        EXPECT_EQ(result, 2);
        EXPECT_EQ(out[0], asked.held);
    }
    // Design case 3 alone holds records under key high 106.
    QVX_DBO_ElemDc& design = designcases();
    ASSERT_TRUE(design.initInformation(0x4000));
    const int column = design.getPosition(QVX_DBO_ElemDc::kinds_bit, 0);
    std::vector<int> holding;
    // Load cases 1, 2 and 3 also appear as design cases here, so the loop passes over rows that
    // hold nothing under 106 and must answer 0 after the fault, not 256.
    for (int row = 0; row < design.getAnz(); ++row) {
        dboReadVal held{};
        {
            const q::testkit::InjectedFaults faults(database(db->getIndex()), {.reads_before_failure = 0});
            EXPECT_EQ(design.getVal(row, column, 1106, &held), 256) << "answered " << held.i;
        }
        db->setStatus(0);
        EXPECT_EQ(design.getVal(row, column, 1106, &held), 2);
        if (held.i == 1) {
            holding.push_back(row);
        }
    }
    EXPECT_EQ(holding.size(), 1U);
}

TEST_F(Cases, DesignCasesAreCollectedOverTheirKinds) {
    QdbFixture fixture;
    // Case 2 has records under both 12 and 106 and still makes one row, so four records give the
    // three rows 2, 3 and 5.
    fixture.record(250, 5, {1}).record(12, 2, case_record(6, 188, "Design")).record(106, 2, {1})
        .record(12, 3, case_record(0));
    db_of(fixture);
    QVX_DBO_ElemDc& cases = designcases();
    ASSERT_TRUE(cases.initInformation(0x4000));
    EXPECT_EQ(cases.getAnz(), 3);
    EXPECT_EQ(cases.getNr(0), 2);
    EXPECT_EQ(cases.getNr(-2), 5);
    dboReadVal mask{};
    const int column = cases.getPosition(QVX_DBO_ElemDc::kinds_bit, 0);
    // The mask has one bit for each kind of record found. Row 2 is case 5 with its single record
    // under 250, giving 0x20; row 0 is case 2 with records under 12 and 106, giving two bits, 0x3.
    EXPECT_EQ(cases.getVal(2, column, 0, &mask), 2);
    EXPECT_EQ(mask.i, 0x20);
    EXPECT_EQ(cases.getVal(0, column, 0, &mask), 2);
    EXPECT_EQ(mask.i, 0x3);
    // Titles come from a load case record of the same number. Case 5 has none, so its title is
    // empty, although getName still forms a name from the number.
    EXPECT_EQ(cases.getTitle(5, 1), "");
    EXPECT_EQ(cases.getTitle(2, 1), "Design");
    EXPECT_EQ(cases.getTitle(3, 1), "");  // a linear load case names no design case
    EXPECT_EQ(cases.rename(2, "Own"), 0);
    EXPECT_EQ(cases.getTitle(2, 1), "Own");
    EXPECT_EQ(cases.rename(2, ""), 0);
    EXPECT_EQ(cases.getTitle(2, 1), "Design");
    EXPECT_EQ(cases.getName(5, 1), "Design case 5");
}

TEST_F(Cases, FactorsComeFromTheHandlesOwnDatabase) {
    // Builds otherwise equal files that differ in psi0, so a factor taken from the wrong database
    // shows up as 0.3 in place of 0.7 or the reverse.
    const auto file = [](float psi0) {
        results::records::LoadcaseRecord record{};
        record.ityp = 1;
        record.psi0 = psi0;
        record.gam1 = 1.0F;
        QdbFixture fixture;
        fixture.record(12, 5, results::testkit::words_of(record));
        return fixture;
    };
    QVX_DBO_Qdb& first = db_of(file(0.7F));
    QVX_DBO_Qdb second(QString(), open(file(0.3F)));
    // The second handle is read first and the first one afterwards, so reading one table has the
    // chance to disturb the other before both are compared.
    ASSERT_TRUE(second.getElem(-10000072)->initInformation(QVX_DBO_ElemLc::factor_bit));
    // Two handles open, neither of them the current database: each table holds its own file's factors.
    const auto psi0 = [](QVX_DBO_Elem& cases) {
        dboReadVal value{};
        cases.getVal(0, cases.getPosition(QVX_DBO_ElemLc::factor_bit, 2), 0, &value, 1);
        return value.f;
    };
    // The current database is state shared by the whole process. Its index is noted before the
    // read and compared after it, since reading a table must work on the handle's database without
    // leaving that one selected.
    const int before = q::databases().current();
    ASSERT_TRUE(loadcases().initInformation(QVX_DBO_ElemLc::factor_bit));
    EXPECT_FLOAT_EQ(psi0(loadcases()), 0.7F);
    EXPECT_FLOAT_EQ(psi0(*second.getElem(-10000072)), 0.3F);
    EXPECT_NE(before, first.getIndex());
    EXPECT_EQ(q::databases().current(), before) << "the database current before stays current";
}

// A read that fails partway through the case keys fails the table: it never counts as read with only the cases
// before the failure.
TEST_F(Cases, LoadCaseFactorsThatCannotBeReadAreNotAnsweredAsRead) {
    // One read failing at each point in turn: a factor column answered as read holds the stored factor, never
    // the zeros of a load case without a record, and the next read reads it.
    results::records::LoadcaseRecord record{};
    record.ityp = 1;
    record.psi0 = 0.7F;
    record.gam1 = 1.0F;
    QdbFixture fixture;
    fixture.record(12, 5, results::testkit::words_of(record)).record(12, 6, results::testkit::words_of(record));
    const int index = open(fixture);
    // Each round lets one more read succeed before the single failure. The loop ends at the first
    // round without a failure, when the table needed fewer reads than allowed, so each point of
    // the read has been hit by then; the limit of 100 stops a loop that would not end.
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        ASSERT_LT(reads_before_failure, 100);
        // A new handle per round starts with an unread table. Reusing one would find the factors
        // already held from the round before and skip the reads under test.
        QVX_DBO_Qdb handle(QString(), index);
        QVX_DBO_Elem& cases = *handle.getElem(-10000072);
        // Collects the factor of each row, so the comparison with two values of 0.7 catches both a
        // table cut after the first case and a row left at zero.
        const auto psi0 = [&] {
            std::vector<float> values;
            for (int row = 0; row < cases.getAnz(); ++row) {
                dboReadVal value{};
                cases.getVal(row, cases.getPosition(QVX_DBO_ElemLc::factor_bit, 2), 0, &value, 1);
                values.push_back(value.f);
            }
            return values;
        };
        int failures = 0;
        {
            const q::testkit::InjectedFaults faults(database(index),
                                                    {.reads_before_failure = reads_before_failure, .read_failures = 1});
            if (cases.initInformation(QVX_DBO_ElemLc::factor_bit)) {
                EXPECT_THAT(psi0(), ::testing::ElementsAre(0.7F, 0.7F));
            }
            failures = faults.failures();
        }
        // Runs after the faults have gone, on the same handle, so a failed read must not be
        // remembered as done.
        ASSERT_TRUE(cases.initInformation(QVX_DBO_ElemLc::factor_bit));
        EXPECT_THAT(psi0(), ::testing::ElementsAre(0.7F, 0.7F));
        if (failures == 0) {
            break;
        }
    }
}

TEST_F(Cases, AReadFailureDuringTheWalkFailsTheTable) {
    QdbFixture fixture;
    // Load cases 1 to 5 plus the keys 2, 7 and 9 of the other kinds make seven design cases,
    // because number 2 occurs twice. These are the 5 and 7 rows expected in the table list.
    for (int number = 1; number <= 5; ++number) {
        fixture.record(12, number, case_record(number == 3 ? 6 : 0));
    }
    fixture.record(106, 2, {1}).record(250, 7, {1}).record(361, 9, {1});
    const int index = open(fixture);
    struct Table {
        const char* name;
        int kwl_id;
        unsigned bits;
        int rows;
    };
    const Table tables[] = {{"load cases", -10000072, 0x114001, 5}, {"design cases", -10000074, 0x114001, 7}};
    for (const Table& table : tables) {
        int whole_reads = 0;
        for (int reads_before_failure = 0; whole_reads == 0; ++reads_before_failure) {
            SCOPED_TRACE(::testing::Message() << table.name << ", reads before the failure " << reads_before_failure);
            ASSERT_LT(reads_before_failure, 500);
            QVX_DBO_Qdb handle(QString(), index);
            QVX_DBO_Elem& cases = *handle.getElem(table.kwl_id);
            bool read = false;
            int failures = 0;
            {
                const q::testkit::InjectedFaults faults(database(index), {.reads_before_failure = reads_before_failure});
                read = cases.initInformation(table.bits);
                failures = faults.failures();
            }
            // The first round without a failure is the control: the table must read and be
            // complete. It also ends the loop through whole_reads, and the retry below is skipped
            // as nothing failed.
            if (failures == 0) {
                ++whole_reads;
                EXPECT_TRUE(read);
                EXPECT_EQ(cases.getAnz(), table.rows);
                continue;
            }
            // A failure after the last case was read may leave the table whole; a table cut short is never read.
            if (read) {
                EXPECT_EQ(cases.getAnz(), table.rows) << "a table answered as read holds every case";
            }
            // Once the file reads again, the table reads whole.
            ASSERT_TRUE(cases.initInformation(table.bits));
            EXPECT_EQ(cases.getAnz(), table.rows);
        }
    }
}

TEST_F(Cases, ACaseTableWhoseUpdateNumbersCannotBeAskedIsNotAnsweredAsRead) {
    // One read failing at each point in turn: a table answered as read holds the update numbers of a read
    // without failures, and once the file reads again the table reads them.
    QdbFixture fixture;
    for (int number = 1; number <= 4; ++number) {
        fixture.record(12, number, case_record(0));
    }
    fixture.record(106, 2, {1}).record(250, 7, {1});
    const int index = open(fixture);
    const std::vector<int> columns = {0x10000, 0x1};
    for (const int kwl_id : {-10000072, -10000074}) {
        for (const unsigned bits : {0x10000u, 0x14001u}) {
            // The reference content depends on both the table and the bits asked for, so it is
            // taken anew for each pair, through a separate handle without faults.
            std::vector<std::tuple<int, int, int, std::int64_t>> whole;
            {
                QVX_DBO_Qdb handle(QString(), index);
                ASSERT_TRUE(handle.getElem(kwl_id)->initInformation(bits));
                whole = values_of(*handle.getElem(kwl_id), columns);
            }
            for (int reads_before_failure = 0;; ++reads_before_failure) {
                SCOPED_TRACE(::testing::Message()
                             << kwl_id << ", bits " << bits << ", reads before the failure " << reads_before_failure);
                ASSERT_LT(reads_before_failure, 300);
                QVX_DBO_Qdb handle(QString(), index);
                QVX_DBO_Elem& cases = *handle.getElem(kwl_id);
                int failures = 0;
                {
                    const q::testkit::InjectedFaults faults(
                        database(index), {.reads_before_failure = reads_before_failure, .read_failures = 1});
                    // A false result is acceptable while a read fails; the rule is that true comes
                    // with the same values as an undisturbed read.
                    if (cases.initInformation(bits)) {
                        EXPECT_EQ(values_of(cases, columns), whole);
                    }
                    failures = faults.failures();
                }
                ASSERT_TRUE(cases.initInformation(bits));
                EXPECT_EQ(values_of(cases, columns), whole);
                if (failures == 0) {
                    break;
                }
            }
        }
    }
}

TEST_F(Cases, NewCasesShowAfterUpdate) {
    QdbFixture fixture;
    fixture.record(12, 1, case_record(0)).record(106, 2, {1});
    QVX_DBO_Qdb& handle = db_of(fixture);
    ASSERT_TRUE(loadcases().initInformation(0));
    ASSERT_TRUE(designcases().initInformation(0));
    // Writes to the database behind the handle's back. The tables go on answering from what they
    // have read until update().
    database(handle.getIndex()).write({12, 4}, case_record(0), q::WriteMode::replace);
    database(handle.getIndex()).write({106, 7}, std::vector<Word>{1}, q::WriteMode::replace);
    // isValid(1) gives the negated number of cases here: one load case, and design cases 1 and 2.
    // After the update the load cases are 1 and 4, and the design cases 1, 2, 4 and 7.
    EXPECT_EQ(loadcases().isValid(1), -1);
    EXPECT_EQ(designcases().isValid(1), -2);
    handle.update();
    EXPECT_EQ(loadcases().isValid(1), -2);
    EXPECT_EQ(designcases().isValid(1), -4);  // load cases count among the design kinds
}

TEST_F(Cases, ChangesThatCannotBeAskedAfterAnUpdateAreReadOnceTheFileReadsAgain) {
    // A table read, the file changed and updated, and one read failing at each point in turn: the table
    // answered as read holds the file as it is now, also when the failure came before the update was taken in.
    struct Change {
        const char* what;
        std::vector<std::pair<q::Key, Record>> writes;
    };
    const std::vector<Change> changes = {
        {"a case added", {{{12, 4}, case_record(0)}}},
        {"a case changed", {{{12, 2}, case_record(0, 188, "Changed")}}},
        {"a design case added", {{{106, 5}, {1}}}},
    };
    const std::vector<int> columns = {0x10000, 0x1};
    for (const int kwl_id : {-10000072, -10000074}) {
        for (const Change& change : changes) {
            for (int reads_before_failure = 0;; ++reads_before_failure) {
                SCOPED_TRACE(::testing::Message()
                             << kwl_id << ", " << change.what << ", reads before the failure " << reads_before_failure);
                ASSERT_LT(reads_before_failure, 300);
                // The change stays in the file, so each round needs a new database with the three
                // original cases.
                QdbFixture fixture;
                for (int number = 1; number <= 3; ++number) {
                    fixture.record(12, number, case_record(0));
                }
                const int index = open(fixture);
                int failures = 0;
                {
                    QVX_DBO_Qdb handle(QString(), index);
                    QVX_DBO_Elem& cases = *handle.getElem(kwl_id);
                    // The table must be read before the writes; otherwise the later call would be
                    // a first read and the handling of an update would go untested.
                    ASSERT_TRUE(cases.initInformation(0x10001));
                    for (const auto& [key, record] : change.writes) {
                        database(index).write(key, record, q::WriteMode::replace);
                    }
                    std::vector<std::tuple<int, int, int, std::int64_t>> now;
                    {
                        // Another handle, opened after the writes, supplies the expected content
                        // from the changed file.
                        QVX_DBO_Qdb fresh(QString(), index);
                        ASSERT_TRUE(fresh.getElem(kwl_id)->initInformation(0x10001));
                        now = values_of(*fresh.getElem(kwl_id), columns);
                    }
                    {
                        const q::testkit::InjectedFaults faults(
                            database(index), {.reads_before_failure = reads_before_failure, .read_failures = 1});
                        // The update runs under the faults too, so the failing read can fall into
                        // update() or into the read after it.
                        handle.update();
                        if (cases.initInformation(0x10001)) {
                            EXPECT_EQ(values_of(cases, columns), now);
                        }
                        failures = faults.failures();
                    }
                    ASSERT_TRUE(cases.initInformation(0x10001));
                    EXPECT_EQ(values_of(cases, columns), now);
                }
                // The inner block has already destroyed the handle at this point, so no handle of
                // this round still uses the index when it is closed.
                q::databases().close(index);
                if (failures == 0) {
                    break;
                }
            }
        }
    }
}

TEST_F(Cases, ACaseNumberedAboveTheUsualRangeIsReadAgainWhenItChanges) {
    QdbFixture fixture;
    // 99999 and 100000 straddle a limit in the numbering, and 2147483647 is the largest int, where
    // a step to number + 1 would overflow.
    fixture.record(12, 99999, case_record(0)).record(12, 100000, case_record(0)).record(12, 2147483647, case_record(0));
    QVX_DBO_Qdb& handle = db_of(fixture);
    ASSERT_TRUE(loadcases().initInformation(0x4001));
    ASSERT_EQ(loadcases().getAnz(), 3);
    for (const int number : {99999, 100000, 2147483647}) {
        SCOPED_TRACE(number);
        database(handle.getIndex()).write({12, number}, case_record(0, 188, "Snow"), q::WriteMode::replace);
        handle.update();
        // "Snow" replaces the default title "Dead load" under an unchanged number, so the row
        // count stays 3 and the title is what shows that the record was read again.
        ASSERT_TRUE(loadcases().initInformation(0x4001));
        EXPECT_EQ(loadcases().getTitle(number, 1), "Snow");
    }
    ASSERT_TRUE(designcases().initInformation(0));
    const int designs = designcases().getAnz();
    database(handle.getIndex()).write({106, 2147483646}, std::vector<Word>{1}, q::WriteMode::replace);
    handle.update();
    ASSERT_TRUE(designcases().initInformation(0));
    EXPECT_EQ(designcases().getAnz(), designs + 1);
}

}  // namespace
}  // namespace qvx::dbo::test

namespace qvx::dbo::test {
namespace {

TEST_F(DboTest, DamagedRecordsGiveDefaultsAndNoFault) {
    Record nan_box(88, 0);
    // Words 6 to 11 hold the six values of the box. With all of them NaN, box() is expected to
    // fall back to 0, 0, 0 and 40, 40, 40.
    std::fill(nan_box.begin() + 6, nan_box.begin() + 12, real_word(std::numeric_limits<float>::quiet_NaN()));
    QdbFixture fixture;
    fixture.record(10, 0, nan_box)
        .record(0, 99, {7})
        .record(87, 0, {2'000'000'000})
        .record(87, 0, {-4, 1})
        .record(87, 0, {5})
        .record(12, 2'000'000'000, {3})
        .record(12, 1, {});
    QVX_DBO_Qdb db(QString(), open(fixture));
    QVX_DBO_ElemMain& main = *db.getElemMain();
    EXPECT_THAT(main.box(), ::testing::ElementsAre(0, 0, 0, 40, 40, 40));
    EXPECT_EQ(main.getLangua(), 0);
    auto& levels = *static_cast<QVX_DBO_ElemSlvl*>(db.getElem(-10000078));
    ASSERT_TRUE(levels.initInformation(0));
    // Three records share the key 87/0, with numbers 2000000000, -4 and 5. The negative one gives
    // no level; the other two are ordered by number, so 2000000000 is row 1.
    EXPECT_EQ(levels.getAnz(), 2);
    EXPECT_EQ(levels.getInr(2'000'000'000, nullptr), 1);
    // The record of level 5 is one word long, so the mass and title lie beyond its end and come
    // out as -99999 and an empty string.
    EXPECT_FLOAT_EQ(levels.getMass(5), -99999);
    EXPECT_EQ(levels.getTitle(5, 0), "");
    auto& cases = *static_cast<QVX_DBO_ElemLc*>(db.getElem(-10000072));
    ASSERT_TRUE(cases.initInformation(QVX_DBO_ElemLc::factor_bit));
    // A record with one word and one with no words still count as cases 1 and 2000000000, since
    // the key alone makes the row.
    EXPECT_EQ(cases.getAnz(), 2);
    EXPECT_EQ(cases.getInr(2'000'000'000, nullptr), 1);
    EXPECT_EQ(cases.getTitle(1, 1), "");
    // Damaged content is not a read error, so the status must still be 0 after all these
    // questions.
    EXPECT_EQ(db.getStatus(), 0);
}

}  // namespace
}  // namespace qvx::dbo::test
