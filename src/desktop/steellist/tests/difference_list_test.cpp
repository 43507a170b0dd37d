// Subtracting a second steel list from the one read: what is left of each kind of entry, the head line that
// names the subtracted file, and files that cannot be subtracted.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <sys/stat.h>

#include <limits>

#include "steel_list_fixture.h"

namespace {

const QString data = QStringLiteral(QVX_TEST_SOURCE_DIR "/data/");
const QString head = QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\n");

class DifferenceList : public SteelListTest {
  protected:
    void SetUp() override {
        SteelListTest::SetUp();
        document.m_aLanguageTexts.assign(11, QString());
        document.m_aLanguageTexts[10] = QStringLiteral("Differenz");
    }

    /// Subtracts the list given as text, written as UTF-16LE with a byte-order mark.
    bool subtract(const QString& text, const QString& name = QStringLiteral("alt.klt")) {
        document.m_DifferenceFile = write(name, QByteArray("\xFF\xFE", 2) + utf16le(text));
        return document.SubtractDifferenceList();
    }

    int connectorCount() const {
        int count = 0;
        for (const VERB_ELEM& element : document.m_Connectors) count += element.count;
        return count;
    }
};

TEST_F(DifferenceList, AListMinusItselfLeavesNothing) {
    const QString shapes = head +
                           "P 1 2 12 10\nBGFM X1 - - 1 2 3 4 5\nBGKO 0 0 0\nBGKO 1 0 0\nBGKO 1 2 0.5\n"
                           "P 5 6 12 3\nBGFM C1 - - 1 2 3\nVAX 2 3 r\nVAXL 2 3.5 2.5 3.5 0.1\nVAXA 4 Long 4 2.8 3.8 0.2\n"
                           "P 6 2 10 3\nVERB A G Coupler C1\nP 6 3 10 3\nVERB A G Coupler C1\n";
    for (const QString& list : {data + "full-list.klt", write("shapes.klt", QByteArray("\xFF\xFE", 2) + utf16le(shapes))}) {
        SCOPED_TRACE(list.toStdString());
        CKoltDoc& doc = document;
        doc.m_BarPositions.clear();
        doc.m_MeshPositions.clear();
        doc.m_Connectors.clear();
        doc.m_HeadLines.clear();
        ASSERT_TRUE(doc.ReadKltFile(list)) << dialogs.messages.join("|").toStdString();
        ASSERT_FALSE(doc.m_BarPositions.empty());
        ASSERT_GT(connectorCount(), 0);
        doc.m_DifferenceFile = list;
        ASSERT_TRUE(doc.SubtractDifferenceList());
        EXPECT_TRUE(doc.m_BarPositions.empty());
        EXPECT_TRUE(doc.m_MeshPositions.empty());
        EXPECT_TRUE(doc.m_Spacers.empty());
        EXPECT_TRUE(doc.m_MountParts.empty());
        EXPECT_EQ(connectorCount(), 0) << "subtracted elements are neither stored nor counted twice";
        EXPECT_EQ(doc.m_HeadLines.last(), "Differenz:/" + list.mid(list.lastIndexOf('/') + 1));
        EXPECT_EQ(doc.m_Options.m_RecomputeSketch, 1);
    }
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
}

TEST_F(DifferenceList, SubtractsCountsAndLengthsOfMatchingBars) {
    const struct {
        const char* kept;
        const char* subtracted;
        int count;  ///< of the bar left, 0 when it is gone
        float length;
    } cases[] = {
        {"P 1 1 12 30.0 LFM", "P 1 2 12 10.0 LFM", 1, 10.0f},
        {"P 1 2 12 10.0 LFM", "P 1 2 12 10.0 LFM", 0, 0},
        {"P 1 5 12 4.995", "P 1 2 12 5.00", 3, 4.995f},
        {"P 1 5 12 4.98", "P 1 2 12 5.00", 5, 4.98f},
        // A centimetre apart, at most what may differ, though 4.99 and 5.01 are stored a little further from 5.00.
        {"P 1 5 12 4.99", "P 1 2 12 5.00", 3, 4.99f},
        {"P 1 5 12 5.01", "P 1 2 12 5.00", 3, 5.01f},
        {"P 1 5 12 100.01", "P 1 2 12 100.00", 3, 100.01f},
        {"P 1 5 12 5\nBGFM A3 2 - 1 2 1.01", "P 1 2 12 5\nBGFM A3 2 - 1 2 1.02", 3, 5},
        {"P 1 5 12 5 '' BST500S", "P 1 2 12 5 '' BST500M", 5, 5},
        {"P 1 5 12 5", "P 1 2 12 5\nVERB A G Coupler C1", 5, 5},
        {"P 1 5 12 5\nVERB A G Coupler C1", "P 1 2 12 5\nVERB A G Coupler C2", 5, 5},
        {"P 1 5 12 5\nVERB A G Coupler C1\nP 1 2 12 5", "P 1 2 12 5", 5, 5},
        {"P 1 5 12 5", "P 1 2 16 5", 5, 5},
        {"P 1 5 12 5\nBGFM A3 2 - 1 2 1", "P 1 2 12 5\nBGFM A3 2 - 1 2 1.02", 5, 5},
        {"P 1 5 12 5\nBGFM A3 2 - 1 2 1", "P 1 2 12 5\nBGFM A3 2 - 1 2 1.005", 3, 5},
        {"P 1 5 12 5\nP 2 1 12 5", "P 1 5 12 5\nP 3 1 12 5", 0, 5},
        {"P 1 5 12 10\nBGFM X1 - - 1 2 3 4 5\nBGKO 0 0 0\nBGKO 1 0 0",
         "P 1 2 12 10\nBGFM X1 - - 1 2 3 4 5\nBGKO 0 0 0\nBGKO 1 0.005 0", 3, 10},
        {"P 1 5 12 10\nBGFM X1 - - 1 2 3 4 5\nBGKO 0 0 0\nBGKO 1 0 0",
         "P 1 2 12 10\nBGFM X1 - - 1 2 3 4 5\nBGKO 0 0 0\nBGKO 1 0.02 0", 5, 10},
        {"P 1 5 12 10\nBGFM X1 - - 1 2 3 4 5\nBGKO 0 0 0\nBGKO 1 0 0",
         "P 1 2 12 10\nBGFM X1 - - 1 2 3 4 5\nBGKO 0 0 0", 5, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kept) + " minus " + c.subtracted);
        document.m_BarPositions.clear();
        ASSERT_TRUE(read(head + "ECHO BGFM JA\n" + c.kept + "\n"));
        ASSERT_TRUE(subtract(head + c.subtracted + "\n"));
        const auto left = std::find_if(document.m_BarPositions.begin(), document.m_BarPositions.end(),
                                       [](const SM_POS& bar) { return bar.mark == "1"; });
        if (c.count == 0) {
            EXPECT_EQ(left, document.m_BarPositions.end());
            continue;
        }
        ASSERT_NE(left, document.m_BarPositions.end());
        EXPECT_EQ(left->count, c.count);
        EXPECT_FLOAT_EQ(left->length, c.length);
    }
}

TEST_F(DifferenceList, ConnectingElementsLoseTheSubtractedCountAndNeverGoBelowZero) {
    ASSERT_TRUE(read(head + "P 1 5 12 5\nVERB A G Coupler C1\nP 2 2 16 3\nVERB E M Collar C2\n"));
    ASSERT_EQ(document.m_Connectors.size(), 2u);
    ASSERT_TRUE(subtract(head + "P 1 2 12 5\nVERB A G Coupler C1\nP 2 2 16 3\nVERB E M Collar C2\n"
                                "P 2 2 16 3\nVERB E M Collar C2\n"));
    ASSERT_EQ(document.m_Connectors.size(), 2u) << "nothing of the subtracted list is stored";
    EXPECT_EQ(document.m_Connectors[0].count, 3);
    EXPECT_EQ(document.m_Connectors[1].count, 0);
    ASSERT_EQ(document.m_BarPositions.size(), 1u);
    EXPECT_EQ(document.m_BarPositions[0].count, 3);
}

TEST_F(DifferenceList, SubtractsMeshesSpacersAndMountPartsByTheirKeys) {
    ASSERT_TRUE(read(head + "M M1 4 Q188A 2.30 5.00\nM M2 1 Q188A 2.30 5.00\nM M3 4 Q188A 2.29 5.01\n"
                            "A DS1 40 DS25 0.012\nEBT E1 8 Stk Anker Stahl\nEBT E2 2 Stk Anker Stahl\n"));
    ASSERT_TRUE(subtract(head + "M M1 1 Q188A 2.305 5.00\nM M2 1 Q188A 2.30 5.02\nM M3 2 Q188A 2.30 5.00\n"
                                "A DS1 15 DS25 0.012\nA DS1 99 DS25 0.013\nEBT E1 3 Stk Anker Stahl\n"
                                "EBT E2 2 Stk Anker Stahl\n"));
    ASSERT_EQ(document.m_MeshPositions.size(), 3u);
    EXPECT_EQ(document.m_MeshPositions[0].count, 3);
    EXPECT_EQ(document.m_MeshPositions[1].count, 1) << "5.02 is no length of 5.00";
    EXPECT_EQ(document.m_MeshPositions[2].count, 2) << "2.29 x 5.01 is a centimetre from 2.30 x 5.00 each way";
    ASSERT_EQ(document.m_Spacers.size(), 1u);
    EXPECT_EQ(document.m_Spacers[0].count, 25);
    ASSERT_EQ(document.m_MountParts.size(), 1u);
    EXPECT_DOUBLE_EQ(document.m_MountParts[0].quantity, 5);
}

// The subtracted list's list mesh without its transverse line takes the line after it with it no more.
TEST_F(DifferenceList, SubtractsTheMeshAfterAListMeshLayoutWithoutItsTransverseLine) {
    const QString meshes = QStringLiteral(
        "M M1 4 X1 2.30 6.00 '' 4.5\nLILR 0 12 150 8 8 2 2 25 25\n"
        "M M2 3 X2 2.30 6.00 '' 4.5\n");
    ASSERT_TRUE(read(head + meshes));
    ASSERT_TRUE(subtract(head + QString(meshes).replace(" 4 X1", " 1 X1").replace(" 3 X2", " 2 X2")));
    ASSERT_EQ(document.m_MeshPositions.size(), 2u);
    EXPECT_EQ(document.m_MeshPositions[0].count, 3);
    EXPECT_EQ(document.m_MeshPositions[1].count, 1);
}

TEST_F(DifferenceList, VariantsKeepTheCommonRest) {
    ASSERT_TRUE(read(head + "P 1 6 12 3\nBGFM C1 - - 1 2 3\nVAX 2\nVAXL 4 3.5 2.5\nVAXL 2 3.8 2.8\n"));
    const struct {
        const char* variants;
        int barCount;
        int counts[2];
    } cases[] = {
        {"VAXL 3 3.5 2.5\nVAXL 1 3.8 2.9", 6, {4, 2}},  // another varying value
        {"VAXL 3 3.5 2.5\nVAXL 1 3.9 2.8", 6, {4, 2}},  // another length
        {"VAXL 1 3.5 2.5\nVAXL 1 3.8 2.8", 6, {4, 2}},  // rests 3 and 1 differ
        {"VAXL 3 3.5 2.5", 6, {4, 2}},                   // another number of variants
        {"VAXL 3 3.5 2.5\nVAXL 1 3.8 2.8", 2, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variants);
        ASSERT_TRUE(subtract(head + "P 1 4 12 3\nBGFM C1 - - 1 2 3\nVAX 2\n" + c.variants + "\n"));
        ASSERT_EQ(document.m_BarPositions.size(), 1u);
        EXPECT_EQ(document.m_BarPositions[0].count, c.barCount);
        EXPECT_EQ(document.m_Variants[0].count, c.counts[0]);
        EXPECT_EQ(document.m_Variants[1].count, c.counts[1]);
    }
}

// A variant of which nothing is left, or less than nothing, counts no pieces: it kept its whole count, so that a bar
// of 8 in variants of 4 and 4, less 6 in 4 and 2, was left as 2 pieces in variants of 4 and 2.
TEST_F(DifferenceList, VariantsOfWhichNothingIsLeftCountNoPieces) {
    const struct {
        const char* kept;
        const char* subtracted;
        int barCount;
        std::vector<int> counts;
    } cases[] = {
        {"P 1 8 12 3\nVAXL 4 3.5 2.5\nVAXL 4 3.8 2.8", "P 1 6 12 3\nVAXL 4 3.5 2.5\nVAXL 2 3.8 2.8", 2, {0, 2}},
        {"P 1 6 12 3\nVAXL 4 3.5 2.5\nVAXL 2 3.8 2.8", "P 1 4 12 3\nVAXL 2 3.5 2.5\nVAXL 2 3.8 2.8", 2, {2, 0}},
        {"P 1 9 12 3\nVAXL 3 3.5 2.5\nVAXL 3 3.8 2.8\nVAXL 3 4.1 3.1",
         "P 1 7 12 3\nVAXL 3 3.5 2.5\nVAXL 2 3.8 2.8\nVAXL 2 4.1 3.1", 2, {0, 1, 1}},
        // More of a variant taken off than the list holds: none of it is left, where the bar keeps room for the rest.
        {"P 1 10 12 3\nVAXL 4 3.5 2.5\nVAXL 4 3.8 2.8", "P 1 7 12 3\nVAXL 5 3.5 2.5\nVAXL 2 3.8 2.8", 3, {0, 2}},
        // Variants left with more pieces than the bar left, where they fitted in it before, cannot say which pieces
        // are gone: the bar is left as it was. A bar of 1 in variants of 0 and 2 sent two bars to be bent.
        {"P 1 8 12 3\nVAXL 4 3.5 2.5\nVAXL 4 3.8 2.8", "P 1 7 12 3\nVAXL 5 3.5 2.5\nVAXL 2 3.8 2.8", 8, {4, 4}},
        {"P 1 8 12 3\nVAXL 4 3.5 2.5\nVAXL 4 3.8 2.8", "P 1 6 12 3\nVAXL 5 3.5 2.5\nVAXL 1 3.8 2.8", 8, {4, 4}},
        {"P 1 8 12 3\nVAXL 4 3.5 2.5\nVAXL 4 3.8 2.8", "P 1 7 12 3\nVAXL 4 3.5 2.5\nVAXL 2 3.8 2.8", 8, {4, 4}},
        {"P 1 9 12 3\nVAXL 3 3.5 2.5\nVAXL 3 3.8 2.8\nVAXL 3 4.1 3.1",
         "P 1 8 12 3\nVAXL 4 3.5 2.5\nVAXL 2 3.8 2.8\nVAXL 2 4.1 3.1", 9, {3, 3, 3}},
        // Variants that added up to their bar must still add up to it: a subtracted bar that gives no variants, or
        // variants of more or fewer pieces than itself, would leave the bending file more or fewer bars than the list.
        {"P 1 8 12 3\nVAXL 4 3.5 2.5\nVAXL 4 3.8 2.8", "P 1 6 12 3", 8, {4, 4}},
        {"P 1 8 12 3\nVAXL 4 3.5 2.5\nVAXL 4 3.8 2.8", "P 1 4 12 3\nVAXL 4 3.5 2.5\nVAXL 4 3.8 2.8", 8, {4, 4}},
        {"P 1 8 12 3\nVAXL 4 3.5 2.5\nVAXL 4 3.8 2.8", "P 1 0 12 3\nVAXL 2 3.5 2.5\nVAXL 2 3.8 2.8", 8, {4, 4}},
        {"P 1 8 12 3\nVAXL 4 3.5 2.5\nVAXL 4 3.8 2.8", "P 1 -2 12 3\nVAXL -1 3.5 2.5\nVAXL -1 3.8 2.8", 10, {5, 5}},
        // Variants that held more than their bar before may keep doing so.
        {"P 1 6 12 3\nVAXL 4 3.5 2.5\nVAXL 4 3.8 2.8", "P 1 2 12 3\nVAXL 1 3.5 2.5\nVAXL 1 3.8 2.8", 4, {3, 3}},
        // Rests above nothing that differ still leave the bar as it was.
        {"P 1 8 12 3\nVAXL 4 3.5 2.5\nVAXL 4 3.8 2.8", "P 1 3 12 3\nVAXL 1 3.5 2.5\nVAXL 2 3.8 2.8", 8, {4, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kept) + " minus " + c.subtracted);
        document.m_BarPositions.clear();
        document.m_Variants.clear();
        const QString shape = QStringLiteral("\nBGFM C1 - - 1 2 3\nVAX 2\n");
        ASSERT_TRUE(read(head + QString(c.kept).replace(QStringLiteral("\nVAXL"), shape + "VAXL") + "\n"));
        ASSERT_TRUE(subtract(head + QString(c.subtracted).replace(QStringLiteral("\nVAXL"), shape + "VAXL") + "\n"));
        ASSERT_EQ(document.m_BarPositions.size(), 1u);
        const SM_POS& bar = document.m_BarPositions[0];
        EXPECT_EQ(bar.count, c.barCount);
        EXPECT_EQ(variantCounts(bar), c.counts);
    }
}

TEST_F(DifferenceList, WhatCannotBeSubtractedChangesNothing) {
    ASSERT_TRUE(read(head + "P 1 5 12 5\n"));
    const QStringList before = document.m_HeadLines;
    // A folder or a named pipe, which would hold the subtraction until another program wrote into it, is none to
    // read either.
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.klt"));
    ASSERT_EQ(mkfifo(folder.filePath("pipe.klt").toLocal8Bit().constData(), 0600), 0);
    const struct {
        const char* name;
        const char* lead;  ///< the message's words before the path
        const char* tail;  ///< and after it
    } cases[] = {{"missing.klt", "File not found: ", ""},
                 {"folder.klt", "", "\nThe name is a folder, not a file to be read."},
                 {"pipe.klt", "", "\nThe name is no regular file (a pipe or a device): it is not read."}};
    for (const auto& [name, lead, tail] : cases) {
        SCOPED_TRACE(name);
        document.m_DifferenceFile = folder.filePath(name);
        EXPECT_FALSE(document.SubtractDifferenceList());
        EXPECT_EQ(dialogs.messages, QStringList{lead + folder.filePath(name) + tail});
        EXPECT_EQ(document.m_HeadLines, before);
        dialogs.messages.clear();
    }
    EXPECT_FALSE(subtract("PROG OTHER\nP 1 5 12 5\n"));
    EXPECT_EQ(dialogs.messages, QStringList{"no KOLT-file"});
    QVX_KoltGlobals::instance()->batchSilence = 1;
    EXPECT_FALSE(subtract("PROG OTHER\nP 1 5 12 5\n"));
    QVX_KoltGlobals::instance()->batchSilence = 0;
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(document.m_HeadLines, before);
    ASSERT_EQ(document.m_BarPositions.size(), 1u);
    EXPECT_EQ(document.m_BarPositions[0].count, 5);
    // A file without its program line, such as a report or an empty file, is no steel list either: no
    // header line claims a difference that was never taken.
    for (const char* text : {"P 1 5 12 5\n", "", "dSKG\x01\x02 report\n"}) {
        SCOPED_TRACE(text);
        dialogs.messages.clear();
        EXPECT_FALSE(subtract(text));
        EXPECT_EQ(dialogs.messages, QStringList{"no KOLT-file"});
        EXPECT_EQ(document.m_BarPositions[0].count, 5);
        EXPECT_EQ(document.m_HeadLines, before);
    }

    // A damaged difference list is refused at its line, named as the difference list, not the open one.
    dialogs.messages.clear();
    EXPECT_FALSE(subtract(head + "P 1 2 12 nan\n"));
    EXPECT_EQ(dialogs.messages,
              QStringList{"Unusable value (number nan) in line 3 of the difference list: P 1 2 12 nan"});
    EXPECT_EQ(document.m_BarPositions[0].count, 5);
    // A length of 5.5 m written with a decimal comma took its pieces off the bar of 5 m.
    dialogs.messages.clear();
    EXPECT_FALSE(subtract(head + "P 1 2 12 5,5\n"));
    EXPECT_EQ(dialogs.messages,
              QStringList{"Unusable value (number 5,5) in line 3 of the difference list: P 1 2 12 5,5"});
    EXPECT_EQ(document.m_BarPositions[0].count, 5);
    dialogs.messages.clear();
    EXPECT_FALSE(subtract(head + "MEMB 2147483648 Wand\nP 1 2 12 5\n"));
    EXPECT_EQ(dialogs.messages, QStringList{"Unusable value (member multiplier 2147483648) in line 3 of the "
                                            "difference list: MEMB 2147483648 Wand"});
    EXPECT_EQ(document.m_BarPositions[0].count, 5);
}

// Running metres and mount-part quantities taken off in parts that add up to the whole leave nothing, though
// their decimals, stored, leave a rounding over: the list printed a bar of 0.00 m and a mount part of 0.
TEST_F(DifferenceList, WhatIsTakenOffWholeInPartsIsGone) {
    ASSERT_TRUE(read(head + "P 1 1 12 0.3 LFM\nP 2 2 12 0.35 LFM\nP 3 1 12 7.0 LFM\nP 4 1 12 5.0 LFM\n"
                            "P 5 1 12 5.0 LFM\nEBT E1 1.0 Stk Anker Stahl\n"
                            "EBT E2 0.7 m Schiene Stahl\nEBT E3 8 Stk Anker Stahl\n"));
    QString parts = head + "P 1 1 12 0.1 LFM\nP 1 1 12 0.1 LFM\nP 1 1 12 0.1 LFM\nEBT E3 7.999 Stk Anker Stahl\n";
    parts += "P 2 1 12 0.4 LFM\nP 2 3 12 0.1 LFM\n";
    for (int line = 0; line < 20; ++line)
        parts += "P 3 1 12 0.35 LFM\n";
    for (int line = 0; line < 50; ++line)
        parts += "P 4 1 12 0.1 LFM\n";
    for (int line = 0; line < 49; ++line)
        parts += "P 5 1 12 0.1 LFM\n";
    for (int line = 0; line < 10; ++line)
        parts += "EBT E1 0.1 Stk Anker Stahl\n";
    for (int line = 0; line < 7; ++line)
        parts += "EBT E2 0.1 m Schiene Stahl\n";
    ASSERT_TRUE(subtract(parts));
    ASSERT_EQ(document.m_BarPositions.size(), 1u) << "only the bar of which a tenth is left";
    EXPECT_EQ(document.m_BarPositions[0].mark, "5");
    EXPECT_FLOAT_EQ(document.m_BarPositions[0].length, 0.1f);
    ASSERT_EQ(document.m_MountParts.size(), 1u);
    EXPECT_EQ(document.m_MountParts[0].position, "E3");
    EXPECT_NEAR(document.m_MountParts[0].quantity, 0.001, 1e-9) << "a thousandth left as written is left";
}

// What is left of a large amount is left however small: a centimetre of 25 km of running metres, and 0.02 of a mount
// part of 50,000, were taken for the rounding of their decimals.
TEST_F(DifferenceList, WhatIsLeftOfALargeAmountIsLeft) {
    ASSERT_TRUE(read(head + "P 6 100 12 250 LFM\nEBT E4 50000 kg Draht Stahl\nEBT E5 100000 m Schiene Stahl\n"));
    ASSERT_TRUE(subtract(head + "P 6 100 12 249.9999 LFM\nEBT E4 49999.98 kg Draht Stahl\n"
                                "EBT E5 99999.9 m Schiene Stahl\nEBT E5 0.1 m Schiene Stahl\n"));
    ASSERT_EQ(document.m_BarPositions.size(), 1u);
    EXPECT_EQ(document.m_BarPositions[0].count, 1);
    EXPECT_NEAR(document.m_BarPositions[0].length, 0.01, 1e-6);
    ASSERT_EQ(document.m_MountParts.size(), 1u) << "only the part of which 0.02 is left";
    EXPECT_EQ(document.m_MountParts[0].position, "E4");
    EXPECT_NEAR(document.m_MountParts[0].quantity, 0.02, 1e-9);
}

// Each line of a difference list looked through every entry of the list for its own: a list ten times as long took
// a hundred times as long to subtract. Both lists hold their positions in opposite orders.
TEST_F(DifferenceList, ALongListIsSubtractedInTimeInProportionToItsLength) {
    const auto fastest = [&](int positions) {
        QString list = head, subtracted = head;
        for (int at = 0; at < positions; ++at) {
            list += QStringLiteral("P %1 5 12 5\nM M%1 4 Q188A 2.30 5.00\nA DS%1 40 DS25 0.012\n"
                                   "EBT E%1 8 Stk Anker Stahl\n")
                        .arg(at);
            subtracted += QStringLiteral("P %1 2 12 5.01\nM M%1 1 Q188A 2.30 5.00\nA DS%1 10 DS25 0.012\n"
                                         "EBT E%1 3 Stk Anker Stahl\n")
                              .arg(positions - 1 - at);
        }
        qint64 best = std::numeric_limits<qint64>::max();
        for (int run = 0; run < 3; ++run) {
            EXPECT_TRUE(read(list));
            QElapsedTimer timer;
            timer.start();
            EXPECT_TRUE(subtract(subtracted));
            best = std::min(best, timer.nsecsElapsed());
            EXPECT_EQ(document.m_BarPositions.size(), std::size_t(positions));
            EXPECT_EQ(document.m_BarPositions.back().count, 3);
            EXPECT_EQ(document.m_MeshPositions.back().count, 3);
            EXPECT_EQ(document.m_Spacers.back().count, 30);
            EXPECT_DOUBLE_EQ(document.m_MountParts.back().quantity, 5);
            document.m_BarPositions.clear();
            document.m_MeshPositions.clear();
            document.m_Spacers.clear();
            document.m_MountParts.clear();
            document.m_HeadLines.clear();
        }
        return double(best);
    };
    const double ratio = fastest(20000) / fastest(2000);
    EXPECT_LT(ratio, 40) << "ten times the positions took " << ratio << " times as long";
}

TEST_F(DifferenceList, TheListReadSubtractsItsDifferenceFile) {
    subtract(head + "P 1 2 12 5\n", "Alt.klt");
    dialogs.messages.clear();
    ASSERT_TRUE(read(head + "DIFF Alt\nP 1 5 12 5\n"));
    ASSERT_EQ(document.m_BarPositions.size(), 1u);
    EXPECT_EQ(document.m_BarPositions[0].count, 3);
    EXPECT_EQ(document.m_HeadLines.last(), "Differenz:/Alt.klt");
    document.m_HeadLines.clear();
    EXPECT_FALSE(read("PROG KOLT\nDIFF gone\nP 1 5 12 5\n"));
    EXPECT_EQ(dialogs.messages,
              QStringList({"File not found: " + folder.filePath("gone.klt"), "No version in the input file"}));
    EXPECT_TRUE(document.m_HeadLines.isEmpty());
}

}  // namespace
