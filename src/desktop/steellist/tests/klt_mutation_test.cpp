// Steel lists damaged in every way a byte stream can be: each must be read or refused with a message, never
// crash, hang or read past what it holds. Run with QVX_KOLT_MUTATIONS=1000000 under the sanitizers for the
// long run; the suite runs a few thousand.

#include <gtest/gtest.h>

#include <QFile>
#include <cstdlib>
#include <random>

#include "reader/klt_reader.h"
#include "steel_list_fixture.h"

namespace {

// A file that cannot be opened gives an empty array, which `mutated` accepts as a seed like any
// other.
QByteArray fixture(const char* name) {
    QFile file(QStringLiteral(QVX_TEST_SOURCE_DIR "/data/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Text that is no number counts as 0 through atoi, and then the loops below do not run at all.
int mutationCount() {
    const char* count = std::getenv("QVX_KOLT_MUTATIONS");
    return count != nullptr ? std::atoi(count) : 3000;
}

/// Bytes a mutation writes: line ends, quotes, signs, digits and the letters of the keys.
constexpr char alphabet[] = "\r\n \t'\"$-.0123456789ABDEGKLMOPRSTVXZabdr%_\xFF\xFE\xD8\x00";

/// `bytes` with a few random changes: bytes replaced, inserted or removed, and spans repeated or cut.
QByteArray mutated(QByteArray bytes, std::mt19937& random) {
    // One to eight changes. The remainder is taken straight from the generator, whose sequence the
    // standard fixes, so a given seed yields the same damage on every platform; the standard
    // distributions would not promise that.
    const int changes = 1 + static_cast<int>(random() % 8);
    for (int change = 0; change < changes; ++change) {
        // Taken anew in each round, since the change before may have grown, shortened or emptied
        // the bytes. An empty array gets position 0, which avoids a remainder by zero.
        const int size = static_cast<int>(bytes.size());
        const int at = size == 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(size));
        // Minus 1 leaves out the terminator the compiler appends, while the zero byte written at
        // the end of the alphabet can still be drawn.
        const char byte = alphabet[random() % (sizeof alphabet - 1)];
        // Replacing needs a byte to replace, hence the size checks. Inserting at 0 works on an
        // empty array, and removing or copying a span past the end stops at the end.
        switch (random() % 6) {
            case 0: if (size > 0) bytes[at] = byte; break;
            case 1: bytes.insert(at, byte); break;
            case 2: bytes.remove(at, 1 + static_cast<int>(random() % 4)); break;
            case 3: bytes.insert(at, bytes.mid(at, static_cast<int>(random() % 200))); break;
            case 4: bytes.truncate(at); break;
            default: if (size > 0) bytes[at] = static_cast<char>(random()); break;
        }
    }
    return bytes;
}

using DamagedSteelLists = SteelListTest;

TEST_F(DamagedSteelLists, AreReadOrRefusedCleanly) {
    const QByteArray seeds[] = {fixture("full-list.klt"), fixture("two-bars-utf8-bom.klt"),
                                fixture("two-bars-utf16le.klt")};
    // A fixed seed, so a failing case comes back at the same `i` in the next run.
    std::mt19937 random(2026);
    const int count = mutationCount();
    int refused = 0;
    for (int i = 0; i < count; ++i) {
        // Three seeds against two batch settings: within six cases each seed is read both in and
        // out of a batch run.
        const QByteArray& seed = seeds[i % 3];
        const QByteArray bytes = mutated(seed, random);
        CKoltDoc list;
        list.LoadCatalogueTables();
        QVX_KoltGlobals::instance()->batchFlag = i % 2;
        // The bytes go straight through decoding and line splitting to the reader, without a file
        // in between.
        if (!KltReader(list).read(kolt::LineReader(kolt::decodedText(bytes, kolt::TextMode::unicode)))) ++refused;
        ASSERT_LE(list.m_HeadLines.size(), 10);
        for (const SM_POS& position : list.m_BarPositions) {
            // An index of -1 means no shape and passes. The size is cast to int because an
            // unsigned comparison would turn -1 into a huge number.
            ASSERT_LT(position.shapeIndex, static_cast<int>(list.m_Shapes.size()));
            ASSERT_LT(position.firstRemark, static_cast<int>(list.m_Remarks.size()));
        }
        // These passes also run on a list that was refused halfway, so its tables must be
        // consistent up to the point where reading stopped.
        list.SumWeightsBySteelGrade();
        list.MarkOverlengthPositions();
        list.PrepareBarTypeTable();
        dialogs.messages.clear();
    }
    // Both bounds together show that the damage is neither too weak nor too strong to test
    // anything. They need a fair number of cases: with a single one, one of the two must fail.
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, count);
}

TEST_F(DamagedSteelLists, GiveTheirProjectLinkOrNoneCleanly) {
    const QByteArray seed = QByteArray("\xFF\xFE", 2) +
                            utf16le("PROG KOLT\nDWG 'c:\\d\\Plan.dwg'\nACPROJECTNAME /a;/b\nPDAT ..\\..\\proj.mdb 3\n");
    std::mt19937 random(42);
    const int count = mutationCount();
    for (int i = 0; i < count; ++i) {
        CKoltDoc list;
        QVX_KoltGlobals::instance()->batchFlag = 1;
        list.ReadProjectLink(write("link.klt", mutated(seed, random)));
        // Folder and base name follow from the path of the file, so no damage to its content may
        // change them.
        ASSERT_EQ(list.m_strDocFolder, folder.path() + "/");
        ASSERT_EQ(list.m_SteelListBaseName, "link");
    }
    // The folders are kept in the global instance and would otherwise outlast this test.
    QVX_KoltGlobals::instance()->projectFolders.clear();
}

TEST_F(DamagedSteelLists, AreSubtractedCleanly) {
    const QString shapes = QStringLiteral(
        "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 2 12 10\nBGFM X1 - - 1 2 3 4 5\nBGKO 0 0 0\nBGKO 1 0 0\n"
        "P 5 6 12 3\nBGFM C1 - - 1 2 3\nVAX 2 3 r\nVAXL 2 3.5 2.5 3.5 0.1\nVAXA 4 Long 4 2.8 3.8 0.2\n"
        "P 6 5 10 3 LFM\nVERB A G Coupler C1\nM M1 4 Q188A 2.30 5.00\nBGFM A1 - - 5\nA DS1 40 DS25 0.012\n"
        "EBT E1 8 Stk Anker Stahl\nMEMB 2 Wall\nP 7 4 16 2\n");
    const QByteArray seeds[] = {fixture("full-list.klt"), QByteArray("\xFF\xFE", 2) + utf16le(shapes)};
    std::mt19937 random(45104);
    // Each case reads its list anew and writes the list it subtracts, so a third of the cases above.
    const int count = mutationCount() / 3;
    for (int i = 0; i < count; ++i) {
        CKoltDoc list;
        list.LoadCatalogueTables();
        list.m_aLanguageTexts.assign(11, QStringLiteral("Differenz"));
        const QByteArray& seed = seeds[i % 2];
        ASSERT_TRUE(KltReader(list).read(kolt::LineReader(kolt::decodedText(seed, kolt::TextMode::unicode))));
        // The list subtracted is a damaged copy of the list just read, so marks and shapes still
        // largely agree and positions really are matched.
        list.m_DifferenceFile = write("old.klt", mutated(seed, random));
        list.SubtractDifferenceList();
        ASSERT_LE(list.m_HeadLines.size(), 10);
        // A connecting element may be left with a count of 0, but a bar position used up entirely
        // must be gone from the table.
        for (const VERB_ELEM& element : list.m_Connectors) ASSERT_GE(element.count, 0);
        for (const SM_POS& position : list.m_BarPositions) {
            ASSERT_GE(position.count, 1);
            ASSERT_LT(position.shapeIndex, static_cast<int>(list.m_Shapes.size()));
        }
        list.SumWeightsBySteelGrade();
        list.MarkOverlengthPositions();
        dialogs.messages.clear();
    }
}

}  // namespace
