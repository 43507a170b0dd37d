/*
 * Feeds short lists, written out in each test, to the reader and compares the tables it fills with
 * values worked out by hand. A test passes text to the fixture's `read`, which fills the shared
 * `document`, or writes a file and reads it into a CKoltDoc of its own. Messages gather in
 * `dialogs.messages` across all documents of a test until they are cleared. Batch mode, file
 * version and language live in the global instance, so a test sets the flags it depends on before
 * it reads.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "bending/shape_points.h"
#include "reader/numbers.h"
#include "steel_list_fixture.h"

namespace {

// The lines a list needs to be accepted outside a batch run: the program and a version the reader
// knows. This version also counts as the new format, so hook lengths are taken from the shape
// lines.
const QString head = QStringLiteral("PROG KOLT\r\nKLT-FILE-FORMAT 33.1-1\r\n");

using SteelListReader = SteelListTest;

// Adds the weights as stored, without rounding the sum; the caller rounds it for printing.
double positionWeights(const CKoltDoc& document) {
    double sum = 0;
    for (const SM_POS& position : document.m_BarPositions) sum += position.weight;
    return sum;
}

// The first line gives 4 x 6.25 x 0.888 = 22.2. A line without a grade gets BST 500 SA. The
// weights are already rounded to three decimals when stored, so the printed total is the sum of
// the printed lines: 22.2 + 37.06 = 59.26.
TEST_F(SteelListReader, WeighsBarsOfTheCatalogueToThreeDecimals) {
    ASSERT_TRUE(read(head + "P 1 4 12 6.25\r\nP 2 10 16 2.3456 '' BST500S\r\n"));
    ASSERT_EQ(document.m_BarPositions.size(), 2u);
    const SM_POS& first = document.m_BarPositions[0];
    EXPECT_EQ(first.gradeText, QString("BST 500 SA"));
    EXPECT_DOUBLE_EQ(first.weight, 22.2);
    EXPECT_EQ(first.typeText, QString("12"));
    EXPECT_DOUBLE_EQ(document.m_BarPositions[1].weight, 37.06);
    EXPECT_DOUBLE_EQ(kolt::printed(positionWeights(document), "%12.3f"), 59.26);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
}

// Refusing a decimal comma must leave every way a list writes a decimal reading as before.
TEST_F(SteelListReader, ReadsADecimalInEveryFormTheListsWrite) {
    // Signed, with an exponent, with a trailing zero, and quoted with and without blanks inside
    // the quotes.
    const char* forms[] = {"6.25", "+6.25", "625e-2", "6.250", "'6.25'", "\" 6.25 \""};
    QString lines = head;
    for (int at = 0; at < int(std::size(forms)); ++at)
        lines += QString("P %1 2 12 %2\r\n").arg(at + 1).arg(forms[at]);
    // The bar without a length and the shape values "6." and ".5" must not count as malformed
    // numbers either.
    ASSERT_TRUE(read(lines + "P 9 2 12\r\nBGFM A3 - - - 6. .5\r\n")) << dialogs.messages.join("|").toStdString();
    ASSERT_EQ(document.m_BarPositions.size(), std::size(forms) + 1);
    // Exact comparison is right here, because 6.25 has an exact binary form and every spelling
    // must reach it.
    for (std::size_t at = 0; at < std::size(forms); ++at)
        EXPECT_EQ(document.m_BarPositions[at].length, 6.25f) << forms[at];
    EXPECT_EQ(document.m_BarPositions.back().length, 0.0f) << "a field the line leaves out";
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
}

// The two checks differ in strength. A batch run skips the version check, so a missing or newer
// version passes without a message, but a list that does not name the program KOLT is refused in
// either mode. Keys and program name are read in any case, and a line before the program line does
// no harm.
TEST_F(SteelListReader, ChecksTheProgramAndTheVersion) {
    const struct {
        const char* text;
        bool batch;
        bool read;
        const char* message;
    } cases[] = {
        {"PROG KOLT\nP 1 1 12 1\n", false, false, "No version in the input file"},
        {"PROG KOLT\nP 1 1 12 1\n", true, true, ""},
        {"kopf ignored\nprog kolt\nklt-file-format 33.1-1\n", false, true, ""},
        {"PROG KOLT\nKLT-FILE-FORMAT 33.1-2\n", false, false, "wrong version in input file: 33.1-2"},
        {"PROG KOLT\nKLT-FILE-FORMAT 33.1-2\n", true, true, ""},
        {"PROG KOLT\nKLT-FILE-FORMAT 9.0-1\n", false, true, ""},
        {"PROG OTHER\nKLT-FILE-FORMAT 33.1-1\n", false, false, "no KOLT-file"},
        {"KLT-FILE-FORMAT 33.1-1\n", false, false, "no KOLT-file"},
        {"", true, false, "no KOLT-file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The cases share one message list, so each must start with an empty one for the
        // comparison to hold.
        dialogs.messages.clear();
        QVX_KoltGlobals::instance()->batchFlag = c.batch ? 1 : 0;
        EXPECT_EQ(read(QString::fromUtf8(c.text)), c.read);
        EXPECT_EQ(dialogs.messages.join("|"), QString(c.message));
    }
}

TEST_F(SteelListReader, RefusesOtherFilesOfABatchPatternSilently) {
    // Both flags are needed: the test above shows that a batch run by itself still reports "no
    // KOLT-file". The result stays false; silence takes away the message and not the refusal.
    QVX_KoltGlobals::instance()->batchFlag = 1;
    QVX_KoltGlobals::instance()->batchSilence = 1;
    for (const char* text : {"PROG OTHER\nKLT-FILE-FORMAT 33.1-1\n", "KOPF no program\n"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(read(text));
    }
    // The flag is global, so it is put back before other tests expect their messages.
    QVX_KoltGlobals::instance()->batchSilence = 0;
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
}

// The format changes between 18.1 and 18.2, yet 9.0-1 counts as new, so the answer does not follow
// from the size of the first number. Shapes, hooks and edge meshes are read differently depending
// on this flag, which is why a batch run must record it even though it does not check the version.
TEST_F(SteelListReader, RecordsTheVersionAlsoInBatchRuns) {
    const struct {
        const char* version;
        bool newFormat;
    } cases[] = {{"18.2-1", true}, {"9.0-1", true}, {"18.1-9", false}, {"33.1-1", true}};
    for (const bool batch : {false, true}) {
        QVX_KoltGlobals::instance()->batchFlag = batch ? 1 : 0;
        for (const auto& c : cases) {
            ASSERT_TRUE(read(QString("PROG KOLT\nKLT-FILE-FORMAT %1\n").arg(c.version)));
            EXPECT_EQ(QVX_KoltGlobals::instance()->fileFormatVersion, QString(c.version));
            EXPECT_EQ(QVX_KoltGlobals::instance()->newFormat, c.newFormat) << c.version << batch;
        }
    }
    ASSERT_TRUE(read("PROG KOLT\n"));  // a list without a version keeps none of the list before
    EXPECT_FALSE(QVX_KoltGlobals::instance()->newFormat);
}

// Lines beyond the tenth each took the tenth's place without a word, so that a list of twelve printed ten, two lost.
TEST_F(SteelListReader, KeepsTenHeadLinesWholeAndJoinsContinuations) {
    QString text = head;
    for (int n = 1; n <= 10; ++n) text += QString("KOPF line %1\r\n").arg(n);
    // Exactly ten lines are the limit and give no message.
    ASSERT_TRUE(read(text));
    EXPECT_EQ(document.m_HeadLines.size(), 10);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();

    CKoltDoc longer;
    text += "KOPF line 11\r\nKOPF line 12\r\nKOPF\r\nKOPF " + QString(300, u'x') + "\r\n";
    ASSERT_TRUE(longer.ReadKltFile(write("long.klt", QByteArray("\xFF\xFE", 2) + utf16le(text))));
    ASSERT_EQ(longer.m_HeadLines.size(), 10);
    EXPECT_EQ(longer.m_HeadLines[8], QString("line 9"));
    EXPECT_EQ(longer.m_HeadLines[9], QString(300, u'x'));
    EXPECT_EQ(dialogs.messages, QStringList{"The steel list gives more than 10 header lines, and a page head holds 10: "
                                            "the last one takes the place of the tenth, and the lines between are "
                                            "left out."});
    dialogs.messages.clear();

    CKoltDoc other;
    ASSERT_TRUE(other.ReadKltFile(write("b.klt", QByteArray("\xEF\xBB\xBF") + (head + "KOPF a $$\r\n b\r\n").toUtf8())));
    // The "$$" at the end of a line joins the next one to it. The blank before the mark and the
    // blank that opens the next line both stay, hence two blanks.
    EXPECT_EQ(other.m_HeadLines, QStringList{"a  b"});
}

// Covers the records that fill single fields. The keys the reader has no use for must be passed
// over without stopping it, and the line after ENDE must have no effect.
TEST_F(SteelListReader, ReadsTheHeadRecords) {
    const QString text = head +
                         "PROJ First\nPROJ Second\nPROJ Third\nBAUH Owner\nBAUT Wall\nBAUT Slab\nPLNR 4711\nDAT 1.2.26\n"
                         "BST bst 500 s\nBSTM bst 500 m\nDIMENSION 'All sizes in cm'\nHANG 2.3561945\nTXA Head text\n"
                         "TXE " + QString(80, u'e') + "\nUNKNOWN x\nPDAT a.mdb\nSIA 1\nENDE\nPROJ Late\n";
    ASSERT_TRUE(read(text));
    EXPECT_EQ(document.m_ProjectTexts[0], QString("First"));
    // There are two project texts: the first line stays, and each later one replaces the second.
    // "Late" would stand here if reading went on past ENDE.
    EXPECT_EQ(document.m_ProjectTexts[1], QString("Third"));
    EXPECT_EQ(document.m_OwnerTexts[0], QString("Owner"));
    EXPECT_EQ(document.m_ComponentTexts[1], QString("Slab"));
    EXPECT_EQ(document.m_PlanNumber, QString("4711"));
    EXPECT_EQ(document.m_Date, QString("1.2.26"));
    // Grades are stored in capitals, whatever the list writes.
    EXPECT_EQ(document.m_DefaultBarGrade, QString("BST 500 S"));
    EXPECT_EQ(document.m_DefaultMeshGrade, QString("BST 500 M"));
    EXPECT_EQ(document.m_DimensionTexts, QStringList{"All sizes in cm"});
    // The list gives the angle the bar is turned through and the document keeps the rest of the
    // half circle: pi - 2.3561945 = 0.7853981, so 135 degrees become 45.
    EXPECT_NEAR(document.m_HookAngle, 0.7853981, 1e-6);
    ASSERT_EQ(document.m_Texts.size(), 2u);
    EXPECT_EQ(document.m_Texts[0].kind, 1);
    // The text of 80 characters is cut to 71.
    EXPECT_EQ(document.m_Texts[1].text.size(), 71);
    EXPECT_EQ(document.m_Norm, 0);  // DIN when the list names none
    EXPECT_EQ(document.m_Layouts[int(LayoutTable::barList)].identifiers.size(), 9u);
}

TEST_F(SteelListReader, SwitchesToTheLanguageItNames) {
    // The number after SPRA selects an entry of these two arrays, so the language must be entered
    // before the list is read.
    document.m_aLanguageSuffix[1] = "001";
    document.m_aLanguageName[1] = "english";
    document.m_strLanguage = "deutsch";
    // Its file is not there yet: it is named where it would be made, and reading it reports it missing.
    const QString file = folder.filePath("Kolt.001");
    // A page line of another item is passed over whatever it holds.
    ASSERT_TRUE(read(head + "SEIT SPRA 1\nSEIT SPRA 7\nSEIT XY 0\nSEIT UNIE 1.5\nSEIT XY 2,5\nSEIT SPRA 1\n"));
    // Number 7 has no language entered and leaves the choice as it was.
    EXPECT_EQ(document.m_strLanguage, QString("english"));
    EXPECT_EQ(document.m_strLanguageFile, file);
    EXPECT_EQ(QVX_KoltGlobals::instance()->language, QString("english"));
    // One message for two lines naming language 1: the second finds it already chosen and does not
    // read the file again.
    EXPECT_EQ(dialogs.messages, QStringList{"File not found: " + file});

    document.m_aLanguageSuffix[0] = "000";
    document.m_aLanguageName[0] = "deutsch";
    // SPRA without a number means language 0.
    ASSERT_TRUE(read(head + "SEIT SPRA\n"));
    EXPECT_EQ(document.m_strLanguage, QString("deutsch"));
}

TEST_F(SteelListReader, SelectsTheNormOfTheBendingLists) {
    // For each norm, the code stored, the section the bar list is read from and the ids of the
    // mesh columns in the order shown.
    const struct {
        const char* norm;
        int code;
        const char* barSection;
        std::vector<int> meshColumns;
    } cases[] = {
        {"din", 0, "BiegeListeStabDIN/BendingListBarDIN", {1, 2, 3, 4, 17, 5, 6, 7, 8, 9}},
        {"ISO", 1, "BiegeListeStabISO/BendingListBarISO", {11, 1, 12, 3, 4, 17, 13, 14, 2, 8, 5, 6, 7, 16}},
        {"BS", 2, "BiegeListeStabBS/BendingListBarBS", {11, 1, 3, 13, 14, 2, 4, 17, 6, 7, 16}},
    };
    for (const auto& c : cases) {
        CKoltDoc other;
        ASSERT_TRUE(other.ReadKltFile(write("n.klt", QByteArray("\xEF\xBB\xBF") + (head + "N4S " + c.norm).toUtf8())));
        EXPECT_EQ(other.m_Norm, c.code);
        EXPECT_EQ(other.m_Options.m_SektionStab, QString(c.barSection));
        // The layouts read after the list show in each column what the norm puts there.
        other.ReadListLayouts();
        const std::vector<SPALTE>& mesh = other.m_Layouts[int(LayoutTable::meshList)].columns;
        std::vector<int> shown;
        // Leaves out the first column and the last two, which the norm does not fill. With 13
        // columns the loop takes 1 to 10, the ten ids of the DIN case. Adding 2 to `k` instead of
        // subtracting from the size keeps a short table from wrapping round below zero.
        for (std::size_t k = 1; k + 2 < mesh.size(); ++k) shown.push_back(mesh[k].m_Id);
        EXPECT_EQ(shown, c.meshColumns);  // the BS width column shows the width, 17
    }
    // An unknown norm after a known one is reported and changes nothing, so ISO stays.
    ASSERT_TRUE(read(head + "N4S ISO\nN4S SIA\n"));
    EXPECT_EQ(document.m_Norm, 1);
    EXPECT_EQ(dialogs.messages.size(), 1);

    // A list naming only an unknown norm keeps DIN, and with it DIN's columns.
    CKoltDoc unknown;
    ASSERT_TRUE(unknown.ReadKltFile(write("u.klt", QByteArray("\xEF\xBB\xBF") + (head + "N4S SIA").toUtf8())));
    EXPECT_EQ(unknown.m_Norm, 0);
    EXPECT_EQ(unknown.m_Layouts[int(LayoutTable::meshList)].identifiers, cases[0].meshColumns);
    // The second message comes on top of the one above, since all documents report to the same
    // list.
    EXPECT_EQ(dialogs.messages.size(), 2);
}

// Bar lines equal in mark, diameter and length become one position; the line of 2.50 m has the
// same mark but stays apart. The remark and connecting element of the repeated line are not stored
// a second time, while its pieces are added to the element already there.
TEST_F(SteelListReader, MergesEqualBarLinesAndCountsPerMember) {
    ASSERT_TRUE(read(head +
                     "MEMB 3 Wall\nP 1 7 12 2.00\nBEM first\nVERB A G Coupler C1\nP 1 5 12 2.00\nBEM second\n"
                     "VERB A G Coupler C1\nP 1 5 12 2.50\nMEMB 0 Slab\nP 3 4 12 1\nMEMB 9 Wall\nP 4 9 12 1\n"));
    ASSERT_EQ(document.m_BarPositions.size(), 4u);
    const SM_POS& merged = document.m_BarPositions[0];
    EXPECT_EQ(merged.count, 12);
    // The value of the first line, 7 / 3 = 2 in whole pieces. It is not worked out again for the
    // merged count, where 12 / 3 would give 4.
    EXPECT_EQ(merged.countPerMember, 2);
    // Each line is rounded before it is added: 12.432 + 8.880 = 21.312.
    EXPECT_DOUBLE_EQ(merged.weight, kolt::printed(7 * 0.888f * 2.0f, "%12.3f") + kolt::printed(5 * 0.888f * 2.0f, "%12.3f"));
    EXPECT_EQ(merged.remarkCount, 1);
    EXPECT_EQ(merged.connectorCount, 1);
    ASSERT_EQ(document.m_Connectors.size(), 1u);
    EXPECT_EQ(document.m_Connectors[0].count, 12);
    EXPECT_EQ(document.m_Remarks.size(), 1u);
    EXPECT_EQ(document.m_BarPositions[2].countPerMember, 4);  // a multiplier of 0 counts as 1
    EXPECT_EQ(document.m_BarPositions[3].countPerMember, 3);  // "Wall" keeps its multiplier 3
    // Wall, Slab and the entry that stands at index 0 before any member line is read.
    EXPECT_EQ(document.m_Members.size(), 3u);
}

// Names are kept to 19 characters, but two members that differ only beyond them are still two, each with its own
// multiplier, also after a segment renames one.
TEST_F(SteelListReader, KeepsMembersApartThatDifferBeyondTheKeptCharacters) {
    // The counts are chosen to divide evenly, so the pieces per member reveal the multiplier used:
    // 8 / 2 = 4 and 8 / 4 = 2. The segment line renames the current member and sets its multiplier
    // to 5, so the last member line, which asks for 9, finds that member and keeps 5: 10 / 5 = 2.
    ASSERT_TRUE(read(head + "MEMB 2 BALKON-ACHSE-1-OBEN-A\nP 1 8 12 1\nMEMB 4 BALKON-ACHSE-1-OBEN-B\nP 2 8 12 1\n"
                            "MEMB 1 STUETZEN-REIHE-NORD-1\nSEG STUETZEN-REIHE-NORD-10 5\nP 3 10 12 1\n"
                            "MEMB 7 STUETZEN-REIHE-NORD-1\nP 4 14 12 1\nMEMB 9 STUETZEN-REIHE-NORD-10\nP 5 10 12 1\n"));
    ASSERT_EQ(document.m_BarPositions.size(), 5u);
    const struct {
        int perMember;
        int multiplier;
    } expected[] = {{4, 2}, {2, 4}, {2, 5}, {2, 7}, {2, 5}};
    for (std::size_t at = 0; at < std::size(expected); ++at) {
        SCOPED_TRACE(at);
        const SM_POS& bar = document.m_BarPositions[at];
        EXPECT_EQ(bar.countPerMember, expected[at].perMember);
        ASSERT_GE(bar.memberIndex, 0);
        // Read with `at`, so a wrong index fails the test with an exception and does not read
        // outside the table.
        EXPECT_EQ(document.m_Members.at(std::size_t(bar.memberIndex)).multiplier, expected[at].multiplier);
    }
    EXPECT_EQ(document.m_Members.size(), 5u);
    // The kept name is exactly 19 characters long, so the letter that tells the two members apart
    // is lost from it.
    EXPECT_EQ(document.m_Members[1].name, "BALKON-ACHSE-1-OBEN");
    EXPECT_EQ(document.m_Members[2].name, "BALKON-ACHSE-1-OBEN");
}

// A member line finds the first member that goes by its whole name now: one renamed by a segment line is found by
// its new name and no longer by its old one, and names that part only in a character the kept name cannot hold
// whole are two members, each kept without half a character.
TEST_F(SteelListReader, FindsMembersByTheNamesTheyGoByNow) {
    // Eighteen letters and one character that takes two UTF-16 units, so the limit of 19 falls
    // between its halves and the kept name ends after 18. The two names share the first half and
    // differ in the second.
    const QString smile = QString::fromUtf8("ABCDEFGHIJKLMNOPQR\xF0\x9F\x98\x80");
    const QString grin = QString::fromUtf8("ABCDEFGHIJKLMNOPQR\xF0\x9F\x98\x81");
    ASSERT_TRUE(read(head +
                     "MEMB 2 DECKE-ACHSE-A-BIS-C-1\nP 1 2 12 1\nMEMB 3 DECKE-ACHSE-A-BIS-C-2\n"
                     "SEG DECKE-ACHSE-A-BIS-C-1 5\nP 2 2 12 1\nMEMB 9 DECKE-ACHSE-A-BIS-C-1\nP 3 2 12 1\n"
                     "MEMB 4 DECKE-ACHSE-A-BIS-C-2\nP 4 2 12 1\nMEMB 6 " +
                     smile + "\nP 5 2 12 1\nMEMB 7 " + grin + "\nP 6 2 12 1\nMEMB 1 " + smile + "\nP 7 2 12 1\n"));
    // The third bar gets 2 and not 5, because two members now go by the name ending in 1 and the
    // first one wins. The fourth gets a new member, since the one that had the name ending in 2
    // was renamed. The last finds the first emoji member again.
    const int multipliers[] = {2, 5, 2, 4, 6, 7, 6};
    ASSERT_EQ(document.m_BarPositions.size(), std::size(multipliers));
    for (std::size_t at = 0; at < std::size(multipliers); ++at) {
        SCOPED_TRACE(at);
        const int member = document.m_BarPositions[at].memberIndex;
        ASSERT_GE(member, 0);
        EXPECT_EQ(document.m_Members.at(std::size_t(member)).multiplier, multipliers[at]);
    }
    EXPECT_EQ(document.m_Members.size(), 6u);
    EXPECT_EQ(document.m_Members[4].name, "ABCDEFGHIJKLMNOPQR");
    EXPECT_EQ(document.m_Members[5].name, "ABCDEFGHIJKLMNOPQR");
}

TEST_F(SteelListReader, WeighsMergedBarLinesWithTheirOwnBarType) {
    // No connecting element names the bar types here, so only the entry of each position knows them.
    ASSERT_TRUE(read(head + "P 1 4 12 6.25\nP 1 4 12 6.25\nP 2 10 16 2.3456 '' B500B\nP 2 10 16 2.3456 '' B500B\n"));
    ASSERT_EQ(document.m_BarPositions.size(), 2u);
    // Merging adds the rounded weight of each line, here 22.2 twice.
    EXPECT_DOUBLE_EQ(document.m_BarPositions[0].weight, 2 * 22.2);
    EXPECT_DOUBLE_EQ(document.m_BarPositions[1].weight, 2 * 37.06);
    // The stored index must still lead to the type whose text the position shows.
    for (const SM_POS& bar : document.m_BarPositions)
        EXPECT_EQ(document.m_BarTypes.at(static_cast<std::size_t>(bar.typeIndex)).m_Text, bar.typeText);
}

TEST_F(SteelListReader, PassesOverTheDetailsOfAMergedBarAlsoAfterASpacerLine) {
    // The second bar line merges into the first, so the element and the shape that follow belong
    // to a repeat and are dropped, even with a spacer line in between. The remark is treated
    // differently: it goes to the spacer, which was the position read last.
    ASSERT_TRUE(read(head + "P 1 2 12 3\nVERB A G Coupler C1\nBGFM A1 - - 3\nP 1 2 12 3\nA S1 2 DS25 0.012\n"
                            "VERB E M Collar C2\nBGFM A2 - - 1 2\nBEM spacer\n"));
    ASSERT_EQ(document.m_BarPositions.size(), 1u);
    const SM_POS& bar = document.m_BarPositions[0];
    EXPECT_EQ(bar.count, 4);
    // The merged bar keeps the element and the shape of its first line.
    EXPECT_EQ(bar.firstConnector, 0);
    EXPECT_EQ(bar.connectorCount, 1);
    EXPECT_EQ(document.m_Shapes.size(), 1u);
    EXPECT_EQ(bar.shapeIndex, 0);
    EXPECT_EQ(document.m_Spacers[0].remarkCount, 1);
}

// Repeated lines of a variant bar add their variants' pieces to the first line's, so that the variants still add up
// to the bar on the schedule and in the bending file: three lines of 8 in variants of 4 and 4 were a bar of 24 in
// variants of 4 and 4. A repeat whose variants are not the first line's cannot be told apart by variant.
TEST_F(SteelListReader, AddsTheVariantsOfARepeatedVariantBarToItsFirstLine) {
    const QString first = QStringLiteral("P 9 8 12 3\nBGFM C1 - - 1 2 3\nVAX 2\nVAXL 4 3.5 2.5\nVAXL 4 3.8 2.8\n");
    // The first two cases match and add up by variant: 4 + 4 + 4 = 12 for each, then 4 + 5 = 9 and
    // 4 + 3 = 7. The others are refused for another length, for fewer variants, for none at all,
    // and for three against two. Some end with a further line and some with the end of the list,
    // because a missing variant can be noticed at either place.
    const struct {
        const char* repeats;
        int barCount;
        std::vector<int> counts;  ///< empty where the list is refused
    } cases[] = {
        {"P 9 8 12 3\nBGFM C1 - - 1 2 3\nVAX 2\nVAXL 4 3.5 2.5\nVAXL 4 3.8 2.8\n"
         "P 9 8 12 3\nBGFM C1 - - 1 2 3\nVAX 2\nVAXL 4 3.5 2.5\nVAXL 4 3.8 2.8\n",
         24,
         {12, 12}},
        {"P 9 8 12 3\nBGFM C1 - - 1 2 3\nVAX 2\nVAXL 5 3.5 2.5\nVAXL 3 3.8 2.8\nA S1 2 DS25 0.012\n", 16, {9, 7}},
        {"P 9 8 12 3\nBGFM C1 - - 1 2 3\nVAX 2\nVAXL 4 3.5 2.5\nVAXL 4 3.9 2.9\n", 0, {}},
        {"P 9 8 12 3\nBGFM C1 - - 1 2 3\nVAX 2\nVAXL 8 3.5 2.5\nP 10 1 12 1\n", 0, {}},
        {"P 9 8 12 3\nBGFM C1 - - 1 2 3\nVAX 2\nVAXL 8 3.5 2.5\n", 0, {}},
        {"P 9 8 12 3\n", 0, {}},
        {"P 9 8 12 3\nBGFM C1 - - 1 2 3\nVAX 2\nVAXL 4 3.5 2.5\nVAXL 2 3.8 2.8\nVAXL 2 4.1 3.1\n", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.repeats);
        // All cases read into the same document, so the tables are emptied by hand; a position 9
        // left from the case before could be taken for the first line of this one.
        document.m_BarPositions.clear();
        document.m_Variants.clear();
        document.m_Shapes.clear();
        dialogs.messages.clear();
        // The new variable already hides the method of the same name in its own initializer, so
        // the call needs `this`.
        const bool read = this->read(head + first + c.repeats);
        if (c.counts.empty()) {
            EXPECT_FALSE(read);
            ASSERT_EQ(dialogs.messages.size(), 1);
            EXPECT_TRUE(dialogs.messages[0].contains("variants of position 9, repeated with other variants"))
                << dialogs.messages[0].toStdString();
            continue;
        }
        ASSERT_TRUE(read) << dialogs.messages.join("|").toStdString();
        ASSERT_EQ(document.m_BarPositions.size(), 1u);
        const SM_POS& bar = document.m_BarPositions[0];
        EXPECT_EQ(bar.count, c.barCount);
        EXPECT_EQ(variantCounts(bar), c.counts);
        // A repeat adds to the variants of the first line and leaves no entries of its own in the
        // shared table.
        EXPECT_EQ(document.m_Variants.size(), c.counts.size()) << "no variant stored twice";
    }
}

// A bar first given without variants keeps its repeats' pieces as one length, as its lines were always read.
TEST_F(SteelListReader, PassesOverTheVariantsOfARepeatOfABarWithoutVariants) {
    // The reverse of the refused case above, where the first line has variants and its repeat has
    // none. Here the pieces still add up, 8 + 8 = 16, and the variant lines of the repeat leave no
    // trace.
    ASSERT_TRUE(read(head + "P 9 8 12 3\nBGFM C1 - - 1 2 3\nP 9 8 12 3\nBGFM C1 - - 1 2 3\nVAX 2\nVAXL 8 3.5 2.5\n"));
    ASSERT_EQ(document.m_BarPositions.size(), 1u);
    EXPECT_EQ(document.m_BarPositions[0].count, 16);
    EXPECT_EQ(document.m_BarPositions[0].variantCount, 0);
    EXPECT_TRUE(document.m_Variants.empty());
}

// Elements with the same data are shared between positions: C1 is on both bars, so its count is 2
// + 3 = 5, and five lines give four entries. Bar and element are tied by index, and the first bar
// also keeps its second element separately.
TEST_F(SteelListReader, TiesConnectingElementsToTheirBar) {
    ASSERT_TRUE(read(head + "P 1 2 12 3\nVERB a g Coupler_1 C1 ON-17\nVERB E M Collar C2\nVERB E A Anchor C3\n"
                            "P 2 3 12 4\nVERB A G Coupler_1 C1 ON-17\nVERB X Q Other C9\n"));
    const SM_POS& first = document.m_BarPositions[0];
    // The mark for connected bars is added to the text shown, while the plain grade stays
    // unchanged beside it.
    EXPECT_EQ(first.gradeText, QString("BST 500 SA@V"));
    EXPECT_EQ(first.grade, QString("BST 500 SA"));
    EXPECT_EQ(first.connectorCount, 3);
    EXPECT_EQ(first.firstConnector, 0);
    EXPECT_EQ(first.secondConnector, 1);
    ASSERT_EQ(document.m_Connectors.size(), 4u);
    const VERB_ELEM& coupler = document.m_Connectors[0];
    EXPECT_EQ(coupler.count, 5);
    // The key joins an underscore, the diameter and the type, so the same type on another diameter
    // is another element.
    EXPECT_EQ(coupler.key, QString("_12C1"));
    EXPECT_EQ(coupler.orderNumber, QString("ON-17"));
    EXPECT_EQ(coupler.kind, 1);
    EXPECT_EQ(document.m_Connectors[2].kind, 3);
    // Letters the reader does not know give end 0 and kind 0; the element is kept all the same.
    EXPECT_EQ(document.m_Connectors[3].end, 0);
    EXPECT_EQ(document.m_Connectors[3].kind, 0);
    // Equal to the length of "Coupler_1", the longest name here.
    EXPECT_EQ(document.m_Minimums.connectionText, 9);
}

// A list mesh's layout may stand without its transverse line: the line after it is then read as its own, such as
// the next mesh or a bar, and not lost.
TEST_F(SteelListReader, ALayoutWithoutItsTransverseLineLeavesTheNextLineItsOwn) {
    // The three cases in turn: a longitudinal line followed by another mesh, one followed by its
    // transverse line, and one followed by a bar.
    ASSERT_TRUE(read(head + "M M1 2 X1 2.30 6.00 '' 4.5\nLILR 0 12 150 8 8 2 2 25 25\n"
                            "M M2 1 X2 2.30 6.00 '' 4.5\nLILR 0 10 100 6 6 1 1 20 20\nLIQU 200 6 7 1 1 50 60\n"
                            "M M3 3 X3 2.30 6.00 '' 4.5\nLILR 0 8 125 6 6 1 1 20 20\nP 1 4 12 6.25\n"));
    ASSERT_EQ(document.m_MeshPositions.size(), 3u);
    EXPECT_EQ(document.m_MeshPositions[1].mark, QString("M2"));
    EXPECT_EQ(document.m_MeshPositions[2].count, 3);
    ASSERT_EQ(document.m_BarPositions.size(), 1u);
    EXPECT_EQ(document.m_BarPositions[0].count, 4);
    ASSERT_EQ(document.m_ListMeshTable.size(), 3u);
    // A missing transverse line leaves its values at 0, and the entry stays in the table.
    EXPECT_EQ(document.m_ListMeshTable[0].spacingQ, 0);
    EXPECT_EQ(document.m_ListMeshTable[1].spacingQ, 200);
    EXPECT_EQ(document.m_ListMeshTable[2].spacingL, 125);
    EXPECT_EQ(document.m_ListMeshTable[2].spacingQ, 0);
}

// A type the catalogue knows is found in any case of letters. One it lacks is entered from the
// line if that gives a weight, as X1 does with 7.5; Q999 gives none and is refused with a message.
// The mesh of count 0 leaves no position, so five marks give three entries.
TEST_F(SteelListReader, TakesMeshesFromTheCatalogueOrFromTheirLine) {
    ASSERT_TRUE(read(head +
                     "M M1 2 q188a 2.30 5.00\nM M2 1 Q188A 2.40 6.50 '' 0 1 Edge\nM M3 3 X1 1.00 2.00 'bst 500 m' 7.5\n"
                     "LILR 0.1 0.2 150 d8 10 2 3 25 30\nLIQU 200 6 7D 1 1 50 60\nM M4 0 Q257A 2 2\n"
                     "M M5 1 Q999 1 1\nBEM lost\nBGFM A1 - - 1\nM M1 4 Q188A 2.30 5.00\n"));
    ASSERT_EQ(document.m_MeshPositions.size(), 3u);
    // The first line and the last one are the same mesh: 2 + 4 = 6.
    EXPECT_EQ(document.m_MeshPositions[0].count, 6);
    EXPECT_DOUBLE_EQ(document.m_MeshPositions[0].weight, 3.02);
    EXPECT_FLOAT_EQ(document.m_MeshPositions[0].diameter, 6.0f);
    const SM_POS& edge = document.m_MeshPositions[1];
    EXPECT_EQ(edge.lengthMode, 1);
    EXPECT_EQ(edge.note, QString("Edge"));
    // With length mode 1 the cut length is the length of the mesh, 6.50, and not its width.
    EXPECT_FLOAT_EQ(edge.cutLength, 6.5f);
    const MATTEN_TYP& fromLine = document.m_MeshTypes.back();
    EXPECT_EQ(fromLine.m_Name, QString("X1"));
    EXPECT_EQ(fromLine.m_ListenMatte, 0);
    EXPECT_EQ(document.m_MeshPositions[2].grade, QString("BST 500 M"));
    ASSERT_EQ(document.m_ListMeshTable.size(), 1u);
    const DOZE& layout = document.m_ListMeshTable[0];
    // A D before or after the diameter, as in "d8" and "7D", is kept as a negative sign, so code
    // that needs the size must take the absolute value.
    EXPECT_FLOAT_EQ(layout.innerDiameterL, -8.0f);
    EXPECT_FLOAT_EQ(layout.edgeDiameterQ, -7.0f);
    EXPECT_EQ(layout.overhangRightQ, 60);
    EXPECT_EQ(document.m_Options.m_ListMeshState, 1);
    EXPECT_EQ(dialogs.messages,
              (QStringList{"mesh type not found or weight of mesh not positive:Q999",
                           "too large dimasions for standard mesh: M2(Q188A)"}));
    EXPECT_FLOAT_EQ(document.m_MeshTypes[0].m_Laenge, 6.5f);  // raised at the end, with the message
    // The remark of the refused mesh still enters the table, but its shape does not.
    EXPECT_EQ(document.m_Remarks.size(), 1u);
    EXPECT_TRUE(document.m_Shapes.empty());
    // Each mesh line weighs into its grade while reading, the one of count 0 too.
    ASSERT_EQ(document.m_SteelGrades.size(), 2u);
    EXPECT_EQ(document.m_SteelGrades[0].name, QString("BST 500 MA"));
    EXPECT_NEAR(document.m_SteelGrades[0].weight, 3.02 + 3.02 + 4.12, 1e-9);
}

TEST_F(SteelListReader, ReadsEdgeMeshesOfOldListsFromTheTypeName) {
    // Version 18.1 is the old format, in which the edge mesh is written as an ending of the type:
    // "-B" gives mode 1 and "-BT" mode 2. The ending is cut off before the type is looked up and
    // shown.
    ASSERT_TRUE(read("PROG KOLT\nKLT-FILE-FORMAT 18.1-1\nM A 1 Q188A-B 2 5\nM B 1 Q188A-BT 2 5\n"));
    ASSERT_EQ(document.m_MeshPositions.size(), 2u);
    EXPECT_EQ(document.m_MeshPositions[0].typeText, QString("Q188A"));
    EXPECT_EQ(document.m_MeshPositions[0].lengthMode, 1);
    EXPECT_EQ(document.m_MeshPositions[1].lengthMode, 2);
    // Mode 2 cuts along the width, so the value is 2 and not 5.
    EXPECT_FLOAT_EQ(document.m_MeshPositions[1].cutLength, 2.0f);
}

TEST_F(SteelListReader, AttachesRemarksToThePositionReadLast) {
    // A remark belongs to the position before it and is found through a first index and a count,
    // so the remarks of one position must lie next to each other in the table. One before any
    // position has an empty mark, and one after a spacer of count 0 is stored without being added
    // to the spacer before.
    ASSERT_TRUE(read(head + "BEM before\nP 1 2 12 3\nBEM one\nBEM two\nA S1 4 ds25 0.012\nBEM spacer\n"
                            "A S1 2 DS25 0.012\nA S2 0 DS25 0.012\nBEM orphan\n"));
    ASSERT_EQ(document.m_Remarks.size(), 5u);
    EXPECT_EQ(document.m_Remarks[0].positionMark, QString());
    EXPECT_EQ(document.m_BarPositions[0].firstRemark, 1);
    EXPECT_EQ(document.m_BarPositions[0].remarkCount, 2);
    ASSERT_EQ(document.m_Spacers.size(), 1u);
    const ABSTANDHALTER& spacer = document.m_Spacers[0];
    // The two lines of S1 are merged, 4 + 2 = 6, although the type is written in different cases.
    EXPECT_EQ(spacer.count, 6);
    EXPECT_EQ(spacer.type, QString("DS25"));
    EXPECT_EQ(spacer.firstRemark, 3);
    EXPECT_EQ(spacer.remarkCount, 1);
    EXPECT_EQ(document.m_Remarks[3].positionMark, QString("S1"));
    EXPECT_DOUBLE_EQ(document.m_SpacerWeight, 0.048);
}

TEST_F(SteelListReader, ReadsMountPartsOfTheSegment) {
    // Ends in the name of the segment read below, which the reader then cuts off together with the
    // dash.
    document.m_DrawingName = "4711-wall";
    ASSERT_TRUE(read(head + "SEG Wall 2\nEBT E1 2.5 Stk Anchor_%%c12 Steel_S235 Wall\nEBT E1 1.5 Stk Anchor_%%c12 Steel_S235 Wall\n"
                            "EBT E2 1 " + QString(10, u'u') + " d m Slab H2 prop\n"));
    ASSERT_EQ(document.m_MountParts.size(), 2u);
    const EINBAUTEIL& anchor = document.m_MountParts[0];
    // Equal parts are added up, 2.5 + 1.5; the segment's multiplier of 2 does not enter into it.
    EXPECT_DOUBLE_EQ(anchor.quantity, 4.0);
    // "%%c" becomes the diameter sign, and an underscore stands for a blank inside a word.
    EXPECT_EQ(anchor.description, QStringLiteral("Anchor Ø12"));
    EXPECT_EQ(anchor.material, QString("Steel S235"));
    // A line without a handle uses the mark of the part.
    EXPECT_EQ(anchor.handle, QString("E1"));
    // A part is selected when the member it names is the current segment; the next one names Slab
    // and is not.
    EXPECT_EQ(anchor.selected, 1);
    const EINBAUTEIL& other = document.m_MountParts[1];
    // Units are cut to eight characters.
    EXPECT_EQ(other.unit, QString(8, u'u'));
    EXPECT_EQ(other.handle, QString("H2"));
    EXPECT_EQ(other.partProperty, QString("prop"));
    EXPECT_EQ(other.selected, 0);
    EXPECT_EQ(document.m_DrawingName, QString("4711"));
    EXPECT_EQ(document.m_Members.back().name, QString("Wall"));
    EXPECT_EQ(document.m_Members.back().multiplier, 2);
    // Without a plan number in the list, the name of its file takes that place.
    EXPECT_EQ(document.m_PlanNumber, document.m_SteelListBaseName);
}

// A mounting part's texts are cut at their limits; a character written as two halves that a limit would split
// is left out whole, so that no half of it reaches the project database.
TEST_F(SteelListReader, MountPartTextsCutNoCharacterInHalf) {
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
    // A pointer to the field lets one loop check every text against its own limit.
    const struct {
        int field;  ///< the word of "EBT E1 1 unit description material appendix handle"
        int limit;
        QString EINBAUTEIL::*text;
    } cases[] = {
        {0, 8, &EINBAUTEIL::unit},     {1, 100, &EINBAUTEIL::description}, {2, 30, &EINBAUTEIL::material},
        {3, 20, &EINBAUTEIL::appendix}, {4, 16, &EINBAUTEIL::handle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        QStringList words{"u", "d", "m", "a", "h"};
        const QString kept(c.limit - 1, u'x');
        // The character starts at the last place allowed. For the unit that means seven x, then
        // two halves at places 8 and 9, so a plain cut at 8 would keep the first half; the
        // expected result is the seven x.
        words[c.field] = kept + face + "z";
        // Emptied so that the part checked below is the one just read.
        document.m_MountParts.clear();
        ASSERT_TRUE(read(head + "EBT E1 1 " + words.join(' ') + "\n"));
        ASSERT_EQ(document.m_MountParts.size(), 1u);
        EXPECT_EQ(document.m_MountParts[0].*c.text, kept);
    }
}

TEST_F(SteelListReader, FindsTheDifferenceListBesideTheList) {
    // A name without a folder is looked for beside the list. Any extension other than klt is
    // replaced by it, backslashes become slashes, and an existing file is found whatever its case.
    // A file that does not exist gets the name it would have, as "Alt" shows.
    const struct {
        QString name;
        QString file;
    } cases[] = {
        {"Alt", folder.path() + "/Alt.klt"},
        {"alt.lst", folder.path() + "/alt.klt"},
        {"/lists/Old.KLT", "/lists/Old.KLT"},
        {"old", folder.path() + "/OLD.klt"},  // found in any case
        {"old.klt", folder.path() + "/OLD.klt"},  // beside the list, not in the folder the program started in
        {"Lists\\older.klt", folder.path() + "/Lists/Older.KLT"},
        {folder.path() + "\\lists\\older.klt", folder.path() + "/Lists/Older.KLT"},
        {"*", folder.path() + "/*.klt"},  // no pattern
        // The extension is cut from the file's name, not from a folder before it: "Lists/../old" was taken as "Lists/..klt".
        {"Lists/../Lists/older", folder.path() + "/Lists/../Lists/Older.KLT"},
        {"v1.2\\old", folder.path() + "/v1.2/OLD.klt"},
        {"v1.2/old.lst", folder.path() + "/v1.2/OLD.klt"},
        {"'v1.2/old list'", folder.path() + "/v1.2/old list.klt"},
    };
    // The folders and files must exist before the first read, because the spelling of the result
    // is taken from what is on disk.
    QDir(folder.path()).mkdir("Lists");
    QDir(folder.path()).mkdir("v1.2");
    write("OLD.klt", "PROG KOLT\n");
    write("v1.2/OLD.klt", "PROG KOLT\n");
    write("v1.2/old list.klt", "PROG KOLT\n");
    write("Lists/Older.KLT", "PROG KOLT\n");
    for (const auto& c : cases) {
        ASSERT_TRUE(read(head + "DIFF " + c.name + "\n"));
        EXPECT_EQ(document.m_DifferenceFile, c.file) << c.name.toStdString();
    }
}

// The option holds one bit for bar shapes and one for mesh shapes: 1 + 2 = 3 when a list has both.
// The ECHO line turns the bending list off even though a shape follows.
TEST_F(SteelListReader, SwitchesTheBendingListByTheShapeLines) {
    const struct {
        const char* lines;
        int lists;
    } cases[] = {
        {"P 1 1 12 5\nBGFM A1 - - 5\nM M1 1 Q188A 2 5\nBGFM A1 - - 5\n", 3},
        {"ECHO BGFM NEIN\nP 1 1 12 5\nBGFM A1 - - 5\n", 0},
        {"P 1 1 12 5\n", 0},
    };
    for (const auto& c : cases) {
        CKoltDoc other;
        other.LoadCatalogueTables();
        ASSERT_TRUE(other.ReadKltFile(write("s.klt", QByteArray("\xEF\xBB\xBF") + (head + c.lines).toUtf8())));
        EXPECT_EQ(other.m_Options.m_Biegeliste, c.lists) << c.lines;
    }
    // A bending list that the user switched off stays off, with the bits of the shapes read.
    document.m_Options.m_Biegeliste = -2;
    ASSERT_TRUE(read(head + "P 1 1 12 5\nBGFM A1 - - 5\nM M1 1 Q188A 2 5\nBGFM A1 - - 5\n"));
    EXPECT_EQ(document.m_Options.m_Biegeliste, -3);
}

// Needs no fixture, since it looks at the records alone. Elsewhere -1 stands for "no shape" and
// "value not in use", so a new record must start with it and not with 0, which is a valid index.
TEST(SteelListRecords, StartEmptyAndCopyWhole) {
    const BIEGEFORM shape;
    for (const int flag : shape.flags) EXPECT_EQ(flag, -1);
    EXPECT_EQ(shape.startHookSign, 1);
    EXPECT_EQ(shape.endHookSign, 1);
    SM_POS position;
    position.mark = "P1";
    // Changing the copy must leave the first record as it was.
    SM_POS copy = position;
    copy.mark = "P2";
    EXPECT_EQ(position.mark, QString("P1"));
    EXPECT_EQ(position.shapeIndex, -1);
    EXPECT_EQ(MATTEN_TYP{}.m_ListenMatte, -9);
}

// Old lists give no hook lengths, so the reader works them out from the bar length and the legs.
// The four shapes cover that calculation, an impossible overlap, hook codes of several letters and
// a shape name that is not known.
TEST_F(SteelListReader, ReadsBendingShapesOfOldLists) {
    ASSERT_TRUE(read("PROG KOLT\nKLT-FILE-FORMAT 18.1-1\nP 1 1 12 5.00 '' '' 7.5\nBGFM A3 2 - 1.00 2.00 1.50\n"
                     "P 2 1 12 3\nBGFM E3 - - 0.20 0.70\nP 3 1 12 3\nBGFM B1 ULR 4 1 2 3 4\n"
                     "P 4 1 12 3\nBGFM xx LLUR - 1\n"));
    ASSERT_EQ(document.m_Shapes.size(), 4u);
    const BIEGEFORM& hooked = document.m_Shapes[0];
    EXPECT_EQ(hooked.shapeNumber, 7);
    // The legs add up to 1.00 + 2.00 + 1.50 = 4.50. The bar is 5.00 long, so 0.50 is left, and
    // each of the two hooks gets 0.25.
    EXPECT_FLOAT_EQ(hooked.lengthCorrection, -4.5f);
    EXPECT_FLOAT_EQ(hooked.startHookLength, 0.25f);
    EXPECT_FLOAT_EQ(hooked.endHookLength, 0.25f);
    EXPECT_EQ(hooked.hookCount, 2);
    EXPECT_FLOAT_EQ(hooked.extra1, 7.5f);
    EXPECT_EQ(document.m_BarPositions[0].shapeIndex, 0);
    // An overlap of 0.70 cannot be larger than the stirrup's diameter of 0.20 and is set to it,
    // with a message.
    EXPECT_FLOAT_EQ(document.m_Shapes[1].values[1], 0.2f);
    EXPECT_EQ(dialogs.messages, QStringList{"overlapping impossible, set = Diameter of round stirrup"});
    const BIEGEFORM& stirrup = document.m_Shapes[2];
    EXPECT_EQ(stirrup.flags[1], 0);
    EXPECT_EQ(stirrup.flags[2], -1);  // two values in use under DIN
    // In "ULR" the first letter gives both hooks their type, and the other two give the side at
    // the start and at the end.
    EXPECT_EQ(stirrup.startHookType, 2);
    EXPECT_EQ(stirrup.endHookType, 2);
    EXPECT_EQ(stirrup.startHookSide, 1);
    EXPECT_EQ(stirrup.endHookSide, 2);
    EXPECT_FLOAT_EQ(stirrup.mandrel, 4.0f);
    const BIEGEFORM& unknown = document.m_Shapes[3];
    // An unknown shape is kept with number 0 and all its values unused, so the position still has
    // an entry to point to.
    EXPECT_EQ(unknown.shapeNumber, 0);
    EXPECT_EQ(unknown.flags[0], -1);
    // With four letters each end has its own pair: "LL" gives type 1 at the start and "UR" type 2
    // at the end.
    EXPECT_EQ(unknown.startHookType, 1);
    EXPECT_EQ(unknown.endHookType, 2);
    EXPECT_EQ(document.m_Options.m_Biegeliste, 1);
}

// The hooks of an L bent round a radius r share what the bar holds beyond its two legs, measured to the corner,
// and what the arc is shorter than that corner, (2 - pi/2) r, under every norm: British Standard lists keep the
// radius in another value.
TEST_F(SteelListReader, HooksOfARoundBendTakeTheLengthTheArcSaves) {
    // Bar 4, legs 1 and 2, radius 0.1: 1 + 0.4292 x 0.1 = 1.0429 remain, so each hook is about
    // 0.5215.
    const double hooks = (4.0 - 1.0 - 2.0 + (2.0 - M_PI / 2) * 0.1) / 2;
    for (const char* norm : {"DIN", "ISO", "BS"}) {
        SCOPED_TRACE(norm);
        CKoltDoc list;
        ASSERT_TRUE(list.ReadKltFile(write("l.klt", QString("PROG KOLT\nKLT-FILE-FORMAT 18.1-1\nN4S %1\nP 1 1 12 4\n"
                                                            "BGFM 12 2 - 1 2 0.1\n").arg(norm).toUtf8())));
        ASSERT_EQ(list.m_Shapes.size(), 1u);
        EXPECT_NEAR(list.m_Shapes[0].startHookLength, hooks, 1e-6);
        EXPECT_NEAR(list.m_Shapes[0].endHookLength, hooks, 1e-6);
    }
}

// A variant that varies the radius of a round bend ("12") or an arc ("67") bends its bar round that radius: the
// radius is kept in another value than the file names, and the first variant's shape and hooks take it from there.
TEST_F(SteelListReader, AVariantsRadiusIsTheRadiusItsBarIsBentRound) {
    // The variant's radius of 0.2 and not the 0.1 of the shape line: (1 + 0.4292 x 0.2) / 2 is
    // about 0.5429.
    const double hooks = (4.0 - 1.0 - 2.0 + (2.0 - M_PI / 2) * 0.2) / 2;
    for (const char* norm : {"DIN", "ISO", "BS"}) {
        SCOPED_TRACE(norm);
        CKoltDoc list;
        ASSERT_TRUE(list.ReadKltFile(write("l.klt", QString("PROG KOLT\nKLT-FILE-FORMAT 18.1-1\nN4S %1\nP 1 1 12 4\n"
                                                            "BGFM 12 2 - 1 2 0.1\nVAX 3\nVAXL 1 4 0.2\n"
                                                            "P 2 1 12 5\nBGFM 67 2 - 2 0.5\nVAX 2\nVAXL 1 5 0.7\n")
                                                        .arg(norm)
                                                        .toUtf8())));
        ASSERT_EQ(list.m_Shapes.size(), 2u);
        // The index depends on the norm, so it is asked for and not written as a number.
        const std::size_t radius = kolt::radiusValueIndex(list.m_Norm);
        EXPECT_NEAR(list.m_Shapes[0].values[radius], 0.2, 1e-6);
        EXPECT_NEAR(list.m_Shapes[0].startHookLength, hooks, 1e-6);
        EXPECT_NEAR(list.m_Shapes[0].endHookLength, hooks, 1e-6);
        EXPECT_NEAR(list.m_Shapes[1].values[radius], 0.7, 1e-6);
    }
}

// A capital or a digit gives type 1, a small letter type 2. "L" has a hook at the start and "R"
// one at the end, but for "R" the start has a type as well. The type alone therefore does not tell
// whether there is a hook, which is why the picture is checked too.
TEST_F(SteelListReader, GivesEachHookOfAOneLetterCodeItsType) {
    const struct {
        const char* code;
        int startType, endType;
        bool startHook, endHook;
    } cases[] = {
        {"2", 1, 1, true, true}, {"L", 1, 0, true, false}, {"R", 1, 1, false, true},
        {"z", 2, 2, true, true}, {"l", 2, 0, true, false}, {"r", 2, 2, false, true},
    };
    QString text = head;
    // Both places marked %1 receive the code, so it also serves as the mark and each shape gets a
    // position of its own.
    for (const auto& c : cases) text += QString("P %1 1 12 3\nBGFM A1 %1 - 2.50 0 0 0 0 0.2 0.3\n").arg(c.code);
    ASSERT_TRUE(read(text));
    ASSERT_EQ(document.m_Shapes.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].code);
        BIEGEFORM& shape = document.m_Shapes[i];
        EXPECT_EQ(shape.startHookType, cases[i].startType);
        EXPECT_EQ(shape.endHookType, cases[i].endType);
        // The picture draws the hooks the code names, each at its own end.
        const kolt::ShapePoints picture = kolt::BuildShapePoints(shape, kolt::ShapeSetting{});
        // A hook that is drawn reaches sideways from the bar; one that is absent has no such part.
        EXPECT_EQ(picture.startHook.across != 0, cases[i].startHook);
        EXPECT_EQ(picture.endHook.across != 0, cases[i].endHook);
    }
}

TEST_F(SteelListReader, SetsTheShapeFlagByEachShapesOwnCode) {
    // The mesh's shape is read last and is straight, so a flag set for the whole list or carried
    // over from the shape before would show in one of the two.
    ASSERT_TRUE(read(head + "P 1 1 12 5\nBGFM A4 - - 1 1 1 1 1\nM M1 1 Q188A 2 5\nBGFM A1 - - 5\n"));
    ASSERT_EQ(document.m_Shapes.size(), 2u);
    EXPECT_EQ(document.m_Shapes[0].shapeFlag, 1);
    EXPECT_EQ(document.m_Shapes[1].shapeFlag, 0);  // the mesh's straight shape, read after the bar's
}

// The new format writes the hook lengths after the five shape values, so they are taken as given,
// with nothing worked out from the bar length and no correction. The bar of 5 would otherwise
// leave 0.25 for each hook.
TEST_F(SteelListReader, TakesHookLengthsFromNewLists) {
    ASSERT_TRUE(read(head + "N4S BS\nP 1 1 12 5\nBGFM A3 2 - 1 2 1.5 0 0 0.3 0.4\nP 2 1 12 1\nBGFM 22 - - 1 2 3 4\n"
                            "P 3 1 12 1\nBGFM B1 - - 1 2 3 4\n"));
    const BIEGEFORM& hooked = document.m_Shapes[0];
    EXPECT_FLOAT_EQ(hooked.lengthCorrection, 0.0f);
    EXPECT_FLOAT_EQ(hooked.startHookLength, 0.3f);
    EXPECT_FLOAT_EQ(hooked.endHookLength, 0.4f);
    // Under this norm the name "22" leads to shape 44, whose fourth value is in use.
    EXPECT_EQ(document.m_Shapes[1].shapeNumber, 44);
    EXPECT_EQ(document.m_Shapes[1].flags[3], 0);
    EXPECT_EQ(document.m_Shapes[2].flags[3], 0);  // B1 has four values in use outside DIN
}

// A free form is described by its legs, continued on lines that open with a dash, and by the
// points that follow. The position must point to the copy that has all the legs.
TEST_F(SteelListReader, ReadsThePointsOfFreeForms) {
    ASSERT_TRUE(read(head + "P 1 1 12 10\nBGFM X1 - - 1 2 3 4 5\nBGFM - - - 6 7\nBGKO 0 0 0\nBGKO 1 0 0\nBGKO 1 2 0.5 9\n"
                            "BGKW 30 60\n"));
    ASSERT_EQ(document.m_Shapes.size(), 2u);  // the continuation line adds legs and a copy of the shape
    EXPECT_EQ(document.m_BarPositions[0].shapeIndex, 1);
    const BIEGEFORM& form = document.m_Shapes[1];
    EXPECT_EQ(form.freeForm, 1);
    EXPECT_FLOAT_EQ(form.values[0], 0.0f);
    EXPECT_FLOAT_EQ(form.values[1], 3.0f);
    // Equal to the first three legs, 1 + 2 + 3, taken off.
    EXPECT_FLOAT_EQ(form.lengthCorrection, -6.0f);
    // The second number of the BGKW line.
    EXPECT_FLOAT_EQ(form.angle2, 60.0f);
    ASSERT_EQ(document.m_Sections.size(), 3u);
    EXPECT_FLOAT_EQ(document.m_Sections[2].laenge, 3.0f);
    EXPECT_FLOAT_EQ(document.m_Sections[2].bulge, 0.5f);
    // The third number of a point is its bulge; the fourth, 9, does not reach z.
    EXPECT_FLOAT_EQ(document.m_Sections[2].z, 0.0f);

    QString tooMany = head + "P 7 1 12 10\nBGFM X1 - - 1 2 3 4 5\n";
    // Five legs and ten lines of five make 55. Nine such lines would just reach the limit of 50,
    // so the last one causes the refusal, and it is reported once.
    for (int i = 0; i < 10; ++i) tooMany += "BGFM -- - - 1 1 1 1 1\n";
    ASSERT_FALSE(read(tooMany + "BGKO 0 0 0\n"));
    EXPECT_EQ(dialogs.messages, QStringList{"Position 7 has more than the allowed 50 legs"});
}

TEST_F(SteelListReader, ReadsVariantsOfVariableLengths) {
    // The VAX line names what varies, here values 2 and 3 and the radius. Each variant line then
    // gives its pieces, its length and those values in the same order. The pieces 2 + 4 make up
    // the 6 of the bar.
    ASSERT_TRUE(read(head + "P 1 6 12 3\nBGFM C1 - - 1 2 3\nVAX 2 3 r\nVAXL 2 3.5 2.5 3.5 0.1\nVAXA 4 Long 4 2.8 3.8 0.2\n"
                            "P 2 1 12 1\nVAXL 1 1 1\n"));
    const SM_POS& bar = document.m_BarPositions[0];
    EXPECT_EQ(bar.variantCount, 2);
    EXPECT_EQ(bar.firstVariant, 0);
    // The position takes the length of its first variant, and its shape below takes the values, in
    // place of the 3 and the 2 written on their own lines.
    EXPECT_FLOAT_EQ(bar.cutLength, 3.5f);
    ASSERT_EQ(document.m_Variants.size(), 2u);
    EXPECT_FLOAT_EQ(document.m_Variants[0].values[1], 2.5f);
    EXPECT_FLOAT_EQ(document.m_Variants[0].values[2], 3.5f);
    EXPECT_FLOAT_EQ(document.m_Variants[0].radii[2], 0.1f);
    // The slanted side follows from the two varied legs: the root of 2.5 x 2.5 + 3.5 x 3.5 = 18.5,
    // about 4.301. It changes with them, so its flag is set to 1 as well.
    EXPECT_FLOAT_EQ(document.m_Variants[0].values[5], std::sqrt(2.5f * 2.5f + 3.5f * 3.5f));
    EXPECT_EQ(document.m_Variants[1].name, QString("Long"));
    const BIEGEFORM& shape = document.m_Shapes[0];
    EXPECT_EQ(shape.flags[1], 1);
    EXPECT_EQ(shape.flags[5], 1);
    EXPECT_FLOAT_EQ(shape.values[1], 2.5f);
    EXPECT_EQ(document.m_BarPositions[1].variantCount, 0);  // a variant without a shape of its position
}

TEST_F(SteelListReader, EntersBarsOfDiametersTheCatalogueLacks) {
    ASSERT_TRUE(read(head + "P 1 2 11 1\nP 2 1 11 2\n"));
    const STAB_TYP& added = document.m_BarTypes.back();
    // The text is padded to 12 places.
    EXPECT_EQ(added.m_Text, QString("        11.0"));
    // A tiny weight above zero stands in for the unknown one. Two pieces of 1 m come to
    // 0.00000002, which rounds to 0 at three decimals.
    EXPECT_FLOAT_EQ(added.m_Gewicht, 0.00000001f);
    EXPECT_DOUBLE_EQ(document.m_BarPositions[0].weight, 0.0);
    // The second bar of this diameter finds the entry made for the first, so it gives no second
    // message.
    EXPECT_EQ(dialogs.messages, QStringList{"bar diameter not found:11.0"});  // once for the diameter
}

TEST_F(SteelListReader, GivesEachGradeItsOwnBarType) {
    // The catalogue is replaced by two entries of the same diameter, one open for any grade,
    // marked "-", and one with a fixed grade.
    document.m_BarTypes.clear();
    for (const char* grade : {"-", "BST 500 SA"}) {
        STAB_TYP type;
        type.m_Durchmesser = 12;
        type.m_Sorte = grade;
        document.m_BarTypes.push_back(type);
    }
    ASSERT_TRUE(read(head + "P 1 1 12 1 '' 'BST 500 SA'\nP 2 1 12 1 '' '  b500b'\n"));
    ASSERT_EQ(document.m_BarTypes.size(), 3u);
    // The first bar takes the open entry and writes its grade there, although a matching entry
    // follows; that one stays unused.
    EXPECT_EQ(document.m_BarTypes[0].m_Sorte, QString("BST 500 SA"));
    EXPECT_EQ(document.m_BarTypes[1].m_Benutzt, 0);
    // No open entry is left for another grade, so one is added. The grade is stored without
    // leading blanks and in capitals.
    EXPECT_EQ(document.m_BarTypes[2].m_Sorte, QString("B500B"));
    EXPECT_EQ(document.m_BarTypes[2].m_Benutzt, 1);
}

TEST_F(SteelListReader, MarksAndSumsAfterReading) {
    // The limit and the texts are set by hand; the blank that opens each text separates it from
    // the grade.
    document.m_Options.m_Ueberlaenge = 12;
    document.m_Options.m_UeberlaengeText = " >12m";
    document.m_Options.m_TextBearbeiteteEisen = " B";
    document.m_Options.m_bTextBearbeiteteEisen = 1;
    document.m_Options.m_TextNichtBearbeiteteEisen = " G";
    document.m_Options.m_bTextNichtBearbeiteteEisen = 1;
    ASSERT_TRUE(read(head + "P 1 1 12 14\nP 2 1 12 14 LFM\nBGFM A2 - - 1 1\nP 3 2 12 3\nBGFM A1 - - 3\n"
                            "P 4 1 12 3\nM M1 2 Q188A 2.3 5\nM M2 1 Q188A 2 4 'BST 500 MB'\n"));
    document.MarkOverlengthPositions();
    // One mark for each bar. The straight bar of 14 m exceeds the limit of 12. The second is just
    // as long but bent, and the bent mark takes its place. A bar with a straight shape gets the
    // third mark, and a short bar without a shape gets none.
    EXPECT_EQ(document.m_BarPositions[0].gradeText, QString("BST 500 SA >12m"));
    EXPECT_EQ(document.m_BarPositions[1].gradeText, QString("BST 500 SA B"));
    EXPECT_EQ(document.m_BarPositions[2].gradeText, QString("BST 500 SA G"));
    EXPECT_EQ(document.m_BarPositions[3].gradeText, QString("BST 500 SA"));
    // Grades are summed by the text shown, so resetting it puts the first bar back in the row of
    // the fourth.
    document.m_BarPositions[0].gradeText = document.m_BarPositions[3].gradeText;
    document.SumWeightsBySteelGrade();
    // The plain grade, the two marked ones and the two mesh grades, bars before meshes.
    ASSERT_EQ(document.m_SteelGrades.size(), 5u);
    EXPECT_EQ(document.m_SteelGrades[0].kind, 1);
    // The rounded parts are 12.432 and 2.664, together 15.096.
    EXPECT_DOUBLE_EQ(document.m_SteelGrades[0].weight, kolt::printed(14 * 0.888f, "%12.3f") + kolt::printed(3 * 0.888f, "%12.3f"));
    EXPECT_EQ(document.m_SteelGrades[3].name, QString("BST 500 MA"));
    // Meshes weigh by area: 2 x 3.02 x 5.0 x 2.3 = 69.46.
    EXPECT_DOUBLE_EQ(document.m_SteelGrades[3].weight, kolt::printed(2 * 3.02f * 5.0 * 2.3, "%12.3f"));
    EXPECT_DOUBLE_EQ(document.m_SteelGrades[4].weight, kolt::printed(3.02f * 4.0 * 2.0, "%12.3f"));
    // Both meshes share this type, so it holds the row of the one summed last, BST 500 MB.
    EXPECT_EQ(document.m_MeshTypes[0].m_SortenIndex, 4);
}

}  // namespace
