/*
 * Feeds lists of mesh positions to the cutting and checks how the pieces are laid out on standard
 * meshes. Most tests build positions and a job in metres, call cutMeshType and regroup the flat
 * entries it returns into meshes with their pieces. The worked cases pin exact offsets and counts,
 * while expectSoundCut tests any layout for completeness, bounds and overlap in millimetres. Two
 * tests go below that, to the division of one mesh and to the sort keys. The last group reads a
 * text list into a document, where m_RecomputeSketch must be set before the cutting is asked for
 * and drops to 0 once it has run.
 */
#include "mesh/mesh_cutting.h"

#include <gtest/gtest.h>

#include <QMap>
#include <chrono>
#include <random>

#include "mesh/mesh_division.h"
#include "plugin/kolt_globals.h"
#include "print_fixture.h"
#include "reader/numbers.h"

namespace {

using kolt::cutMeshType;
using kolt::MeshCutJob;
using kolt::MeshTypeCut;

// Takes its sides in metres with the length first; the text lists read further down give the width
// first. The count goes in unchecked, so tests can pass negative or huge ones.
SM_POS meshPosition(const QString& mark, int count, float length, float width) {
    SM_POS position;
    position.kind = 1;
    position.mark = mark;
    position.count = count;
    position.length = length;
    position.width = width;
    return position;
}

// The positions come by value and are moved into the job, so a test that passes a named list keeps
// its own copy to compare the cut with.
MeshCutJob job(float length, float width, std::vector<SM_POS> positions) {
    return {3, QStringLiteral("Q188A"), length, width, std::move(positions), nullptr};
}

/// A standard mesh of a cutting list with its pieces.
struct CutMesh {
    // Its `anzahl` says how many identical meshes are cut to this pattern.
    B_MAT mesh;
    // A piece is listed once per pattern and so stands for `anzahl` real pieces of the mesh above.
    std::vector<B_MAT> pieces;
};

// Relies on the order of the entries: a piece belongs to the last standard mesh before it. Entries
// of other kinds, and pieces ahead of the first mesh, are dropped, so a piece out of order shows
// up in expectSoundCut as one that was not cut.
std::vector<CutMesh> meshesOf(const std::vector<B_MAT>& entries) {
    std::vector<CutMesh> meshes;
    for (const B_MAT& entry : entries) {
        if (entry.art == CutEntry::standardMesh)
            meshes.push_back({entry, {}});
        else if (entry.art == CutEntry::piece && !meshes.empty())
            meshes.back().pieces.push_back(entry);
    }
    return meshes;
}

// x runs with `breite` and y with `laenge`. The comparisons are strict, so pieces that share an
// edge do not overlap: strips 800 wide at x 0 and 800 fail the test 800 < 0 + 800.
bool overlap(const B_MAT& a, const B_MAT& b) {
    return a.x < b.x + b.breite && b.x < a.x + a.breite && a.y < b.y + b.laenge && b.y < a.y + a.laenge;
}

/// Every piece of `input` lies once in the cut, inside its standard mesh of `length` by `width` mm and clear
/// of the others; the mesh count is the sum of `anzahl`. A piece of merged positions carries their marks
/// joined by "/".
void expectSoundCut(const MeshTypeCut& cut, const std::vector<SM_POS>& input, int length, int width) {
    // Counts are summed per mark, because one mark may come in several positions, even of
    // different sizes.
    QMap<QString, int> counts;
    for (const SM_POS& position : input)
        counts[position.mark] += position.count;
    QMap<QString, int> placed;
    int standardMeshes = 0;
    for (const CutMesh& mesh : meshesOf(cut.entries)) {
        // A standard mesh's sides are in centimetres, its pieces' sides and offsets in
        // millimetres: 600 here is a mesh of 6000.
        EXPECT_EQ(mesh.mesh.laenge * 10, length);
        EXPECT_EQ(mesh.mesh.breite * 10, width);
        standardMeshes += mesh.mesh.anzahl;
        for (std::size_t p = 0; p < mesh.pieces.size(); ++p) {
            const B_MAT& piece = mesh.pieces[p];
            EXPECT_TRUE(piece.x >= 0 && piece.y >= 0 && piece.x + piece.breite <= width &&
                        piece.y + piece.laenge <= length)
                << piece.text.toStdString() << " at " << piece.x << ", " << piece.y;
            for (std::size_t q = 0; q < p; ++q)
                EXPECT_FALSE(overlap(piece, mesh.pieces[q]))
                    << piece.text.toStdString() << " and " << mesh.pieces[q].text.toStdString();
            // Two entries marked "A" on a pattern cut 3 times make 6 pieces.
            placed[piece.text] += mesh.mesh.anzahl;
        }
    }
    // The expected counts are built from the texts found, since the input does not say which marks
    // merge. With one A and two C of equal size, the text "A/C" must be placed 1 + 2 = 3 times.
    // `take` removes a mark as it is counted, so it cannot be credited to a second text.
    QMap<QString, int> expected;
    for (const QString& text : placed.keys())
        for (const QString& mark : text.split('/'))
            expected[text] += counts.take(mark);
    EXPECT_EQ(placed, expected);
    // What is left in `counts` appeared in no text. firstKey needs a map that is not empty, which
    // holds because the message is evaluated only when the check fails. Positions the cutting
    // leaves out on purpose must not be in `input`, or they are reported here.
    EXPECT_TRUE(counts.isEmpty()) << counts.firstKey().toStdString() << " is not cut";
    EXPECT_EQ(standardMeshes, cut.standardMeshes);
}

// Two lengths of 3000 mm fill a mesh of 6000, so six pieces need three meshes, all cut alike: one
// pattern with `anzahl` 3.
TEST(MeshCutting, SixHalfMeshesMakeOnePatternOfThree) {
    const std::vector<SM_POS> input{meshPosition("A", 6, 3.0f, 2.3f)};
    const MeshTypeCut cut = cutMeshType(job(6.0f, 2.3f, input));
    EXPECT_EQ(cut.patterns, 1);
    EXPECT_EQ(cut.standardMeshes, 3);
    const std::vector<CutMesh> meshes = meshesOf(cut.entries);
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0].mesh.anzahl, 3);
    EXPECT_EQ(meshes[0].mesh.text, "Q188A");
    EXPECT_EQ(meshes[0].mesh.laenge, 600);
    EXPECT_EQ(meshes[0].mesh.breite, 230);
    ASSERT_EQ(meshes[0].pieces.size(), 2u);
    EXPECT_EQ(meshes[0].pieces[1].y, 3000);
    expectSoundCut(cut, input, 6000, 2300);
}

// Halves round up, 1000.5 to 1001 and 508.5 to 509. Rounding the single-precision product as it
// stands would give 1000 and 508.
TEST(MeshCutting, CutsHalfMillimetresAsWritten) {
    // Each lies a hair below its half millimetre once multiplied by 1000 in single precision.
    const std::vector<SM_POS> input{meshPosition("A", 1, 1.0005f, 0.5085f)};
    const std::vector<CutMesh> meshes = meshesOf(cutMeshType(job(6.0f, 2.3f, input)).entries);
    ASSERT_EQ(meshes.size(), 1u);
    ASSERT_EQ(meshes[0].pieces.size(), 1u);
    EXPECT_EQ(meshes[0].pieces[0].laenge, 1001);
    EXPECT_EQ(meshes[0].pieces[0].breite, 509);
}

// Bounds the tolerance of the test above from the other side: 333.4999 mm must stay 333, so what
// counts as a half may reach no further than the error of single precision.
TEST(MeshCutting, CutsSidesJustBelowTheirHalfMillimetreToTheNearest) {
    // A ten-thousandth of a millimetre below the half is no half: the lists print these sides as 333 and 508 mm,
    // and the cutting took them for 334 and 509.
    const std::vector<SM_POS> input{meshPosition("A", 1, 0.3334999f, 0.5084999f)};
    const std::vector<CutMesh> meshes = meshesOf(cutMeshType(job(6.0f, 2.3f, input)).entries);
    ASSERT_EQ(meshes.size(), 1u);
    ASSERT_EQ(meshes[0].pieces.size(), 1u);
    EXPECT_EQ(meshes[0].pieces[0].laenge, 333);
    EXPECT_EQ(meshes[0].pieces[0].breite, 508);
}

TEST(MeshCutting, FollowsTheWorkedCases) {
    // The offsets follow from the sizes: a second piece starts where the first ends, at 2500 or
    // 2580, and 2580 + 2400 = 4980 still fits 5000. Strips lying across share y 0, and six of 800
    // mm, three to a width of 2400, take two meshes.
    const struct {
        const char* name;
        float length, width;
        std::vector<SM_POS> positions;
        std::vector<std::vector<int>> pieceYs;  ///< per pattern, the y of its pieces
        std::vector<int> counts;                ///< per pattern, `anzahl`
    } cases[] = {
        {"a piece of the standard size is a mesh of its own",
         5.0f,
         2.15f,
         {meshPosition("A", 3, 5.0f, 2.15f)},
         {{0}},
         {3}},
        {"two pieces within 5 mm of the length pair up",
         5.0f,
         2.15f,
         {meshPosition("A", 1, 2.5f, 2.15f), meshPosition("B", 1, 2.497f, 2.15f)},
         {{0, 2500}},
         {1}},
        {"the second pairing takes what the first leaves",
         5.0f,
         2.15f,
         {meshPosition("A", 1, 2.58f, 2.15f), meshPosition("B", 1, 2.40f, 2.15f)},
         {{0, 2580}},
         {1}},
        {"three strips fill a mesh across", 6.0f, 2.4f, {meshPosition("A", 6, 6.0f, 0.8f)}, {{0, 0, 0}}, {2}},
        {"one mark in two sizes makes two patterns",
         6.0f,
         2.3f,
         {meshPosition("A", 1, 5.0f, 2.3f), meshPosition("A", 1, 5.5f, 2.3f)},
         {{0}, {0}},
         {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshTypeCut cut = cutMeshType(job(c.length, c.width, c.positions));
        const std::vector<CutMesh> meshes = meshesOf(cut.entries);
        // The loop below indexes the expected values by mesh, so the numbers must match first. A
        // failure here ends the whole test, later cases included.
        ASSERT_EQ(meshes.size(), c.pieceYs.size());
        for (std::size_t m = 0; m < meshes.size(); ++m) {
            std::vector<int> ys;
            for (const B_MAT& piece : meshes[m].pieces)
                ys.push_back(piece.y);
            EXPECT_EQ(ys, c.pieceYs[m]);
            EXPECT_EQ(meshes[m].mesh.anzahl, c.counts[m]);
        }
        EXPECT_EQ(cut.patterns, int(meshes.size()));
        // The float product need not be a whole number, and a plain cast would cut it down to the
        // millimetre below.
        expectSoundCut(cut, c.positions, kolt::roundToInt(c.length * 1000.0f), kolt::roundToInt(c.width * 1000.0f));
    }
}

// The worked case of three strips sees only their y, which is 0 for each; this one pins the
// offsets across the mesh.
TEST(MeshCutting, StripsLieSideBySide) {
    const MeshTypeCut cut = cutMeshType(job(6.0f, 2.4f, {meshPosition("A", 3, 6.0f, 0.8f)}));
    const std::vector<CutMesh> meshes = meshesOf(cut.entries);
    ASSERT_EQ(meshes.size(), 1u);
    std::vector<int> xs;
    for (const B_MAT& piece : meshes[0].pieces)
        xs.push_back(piece.x);
    EXPECT_EQ(xs, (std::vector<int>{0, 800, 1600}));
}

TEST(MeshCutting, EqualPositionsMergeTheirMarks) {
    // A and C have the same size but B stands between them, so merging must not depend on
    // neighbouring positions. Their 1 + 2 pieces fill a mesh each, which gives one pattern cut
    // three times, and it comes first in the list.
    const MeshTypeCut cut = cutMeshType(
        job(6.0f, 2.3f,
            {meshPosition("A", 1, 6.0f, 2.3f), meshPosition("B", 2, 4.0f, 1.0f), meshPosition("C", 2, 6.0f, 2.3f)}));
    const std::vector<CutMesh> meshes = meshesOf(cut.entries);
    ASSERT_FALSE(meshes.empty());
    EXPECT_EQ(meshes[0].pieces.at(0).text, "A/C");
    EXPECT_EQ(meshes[0].mesh.anzahl, 3);
}

TEST(MeshCutting, PiecesRoundingToNothingAreNamedAndLeftOut) {
    // One side below half a millimetre is enough: 0.0004 m is 0.4 mm and rounds to 0. T and W
    // count two pieces each but are named once, and the names keep the order of the list.
    const std::vector<SM_POS> input{meshPosition("T", 2, 0.0004f, 2.0f), meshPosition("U", 1, 3.0f, 2.3f),
                                    meshPosition("V", 1, 2.0f, 0.0004f), meshPosition("W", 2, 3.0f, 0.0f),
                                    meshPosition("X", 1, 0.0f, 1.0f)};
    const MeshTypeCut cut = cutMeshType(job(6.0f, 2.3f, input));
    EXPECT_EQ(cut.tooSmall, (QStringList{"T", "V", "W", "X"}));
    // Just U is passed as input, because the marks left out would otherwise be reported as not
    // cut.
    expectSoundCut(cut, {input[1]}, 6000, 2300);
}

// A cutting of more pieces would take minutes or days, so that a damaged count could hold up the list.
TEST(MeshCutting, ATypeOfMorePiecesThanCanBeCutInMomentsIsNamedAndLeftOut) {
    // A alone reaches the limit exactly and B takes the sum one past it, so the limit holds for
    // the type's pieces together, not for a single position. What is named is the mesh type, not
    // its marks.
    const MeshTypeCut cut = cutMeshType(
        job(6.0f, 2.3f, {meshPosition("A", kolt::mostPiecesToCut, 2.0f, 1.0f), meshPosition("B", 1, 3.0f, 2.3f)}));
    EXPECT_TRUE(cut.entries.empty());
    EXPECT_EQ(cut.tooMany, QStringList{"Q188A"});
}

// Positions of one size merge into one, whose count added up in an int: past its range the sum came back as
// a few pieces or none, and the type was cut from those, or left out, without a word.
TEST(MeshCutting, PositionsOfOneSizeCountedPastAnyNumberOfPiecesAreNotCut) {
    // 21475 times 100000 is 2147500000, just above the largest int, 2147483647. The negative case
    // would wrap round to 2147467296 and look like far too many pieces, while its true sum is
    // below zero: nothing to cut and nothing to name.
    const struct {
        const char* name;
        int positions, count, last;  ///< the last position's count
        bool named;
    } cases[] = {
        {"just past the largest int", 21475, 100000, 100000, true},
        {"six past its range", 42950, 100000, 67302, true},  // 2^32 + 6 pieces in all
        {"as many taken away", 21475, -100000, -100000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SM_POS> input;
        for (int p = 0; p < c.positions; ++p)
            input.push_back(meshPosition(QStringLiteral("P%1").arg(p), c.count, 3.0f, 2.3f));
        // The last count alone differs, to bring the sum to an exact number: 42949 times 100000
        // plus 67302 is 4294967302.
        input.back().count = c.last;
        const MeshTypeCut cut = cutMeshType(job(6.0f, 2.3f, input));
        EXPECT_TRUE(cut.entries.empty());
        EXPECT_EQ(cut.tooMany, c.named ? QStringList{"Q188A"} : QStringList{});
    }
}

// Equal sizes were looked for among all later positions, so a list of many sizes took minutes before it was
// found too large to cut: ten times the positions took a hundred times as long.
TEST(MeshCutting, AListOfManySizesIsFoundTooLargeToCutInMoments) {
    // Gives every position a size of its own, so that none merge: lengths step by 1 mm through
    // 5000 values, then the width grows by 10 mm. The largest, 5.999 by 1.39 m, still fits the
    // mesh.
    const auto fastest = [](int positions) {
        std::vector<SM_POS> input;
        for (int p = 0; p < positions; ++p)
            input.push_back(meshPosition(QStringLiteral("P%1").arg(p), 1, 1.0f + float(p % 5000) * 0.001f,
                                         1.0f + float(p / 5000) * 0.01f));
        // The fastest of three rounds is kept, as other load on the machine can only lengthen a
        // run. The time includes copying the positions into the job, which grows in step with
        // their number.
        auto best = std::chrono::steady_clock::duration::max();
        for (int round = 0; round < 3; ++round) {
            const auto start = std::chrono::steady_clock::now();
            const MeshTypeCut cut = cutMeshType(job(6.0f, 2.3f, input));
            best = std::min(best, std::chrono::steady_clock::now() - start);
            EXPECT_EQ(cut.tooMany, QStringList{"Q188A"}) << positions;
        }
        return std::chrono::duration<double>(best).count();
    };
    // Time in step with the positions gives a ratio near 10, sorting them about 12, and comparing
    // each with all others about 100. The bound of 40 tells these apart with room for noise.
    const double ratio = fastest(200000) / fastest(20000);
    EXPECT_LT(ratio, 40) << "ten times the positions took " << ratio << " times as long";
}

TEST(MeshCutting, OnlyFreeLengthsOf20MillimetresAreKept) {
    for (const int length : {5981, 5980}) {
        // Calls the division directly, so the sheet and the piece are filled in by hand, in
        // millimetres. A length of 5981 leaves 19 mm of the 6000 free and 5980 leaves 20, the
        // shortest rest that is kept.
        kolt::mesh::MeshSheet sheet;
        sheet.length = 6000;
        sheet.width = 2300;
        sheet.minLength = length - 5;
        sheet.minWidth = 2300 - 2;
        sheet.marks << "A";
        E_MAT piece;
        piece.laenge = length;
        piece.breite = 2300;
        // The area is in square metres: 5980 times 2.3 over 1000 is 13.754. The key below is made
        // from the same area and sides, so that it agrees with the piece it orders.
        piece.flaeche = float(length) * 2.3f / 1000.0f;
        piece.schluessel = kolt::mesh::sortKey(kolt::mesh::keyArea(piece.flaeche), length, 2300, 1);
        std::vector<E_MAT> fields{piece};
        std::vector<int> heads;
        const kolt::mesh::Division division = kolt::mesh::divideIntoMeshes(sheet, fields, heads);
        EXPECT_EQ(division.remainders.size(), length == 5980 ? 1u : 0u) << length;
        EXPECT_EQ(heads.size(), 1u);
    }
}

/// Random lists of up to 500 pieces, sizes anywhere up to the standard mesh's.
TEST(MeshCutting, RandomListsPlaceEveryPieceOnce) {
    // The fixed seed repeats the same lists from run to run. The distributions are left to the
    // standard library, so another library may draw other lists.
    std::mt19937 random(4711);
    for (int round = 0; round < 15; ++round) {
        const float length = std::uniform_int_distribution(300, 1200)(random) / 100.0f;
        const float width = std::uniform_int_distribution(150, 300)(random) / 100.0f;
        const int limit = std::uniform_int_distribution(1, 500)(random);
        std::vector<SM_POS> input;
        int pieces = 0;
        while (pieces < limit) {
            // The last count is capped at what is left, so the list ends at exactly `limit`
            // pieces.
            const int count = std::min(std::uniform_int_distribution(1, 8)(random), limit - pieces);
            // Sides start at 100 mm, so no piece rounds to nothing and is left out, and end at the
            // mesh's own side, so each fits without being turned.
            const float l = std::uniform_int_distribution(100, int(length * 1000))(random) / 1000.0f;
            const float w = std::uniform_int_distribution(100, int(width * 1000))(random) / 1000.0f;
            input.push_back(meshPosition(QStringLiteral("P%1").arg(input.size()), count, l, w));
            pieces += count;
        }
        SCOPED_TRACE(testing::Message() << "round " << round << ", " << pieces << " pieces");
        const MeshTypeCut cut = cutMeshType(job(length, width, input));
        expectSoundCut(cut, input, kolt::roundToInt(length * 1000.0f), kolt::roundToInt(width * 1000.0f));
        // Failed expectations in expectSoundCut do not end the test; this stops after the first
        // bad round instead of repeating its messages for the rest.
        if (HasFailure())
            break;
    }
}

TEST(MeshCutting, KeysShowFivePlacesAndOrderAsNumbers) {
    using kolt::mesh::sortKey;
    // An area enters the key in hundredths of a square metre, 12.5 as 1250. A key without the
    // fifth number ends in four blanks where the other shows its 0, and sorts below it.
    EXPECT_EQ(sortKey(kolt::mesh::keyArea(12.5f), 5000, 2500, 1).text(), " 1250 5000 2500    1    ");
    EXPECT_EQ(sortKey(1250, 5000, 2500, 1, 0).text(), " 1250 5000 2500    1    0");
    EXPECT_LT(sortKey(1250, 5000, 2500, 1), sortKey(1250, 5000, 2500, 1, 0)) << "a field below its equal strip";
    // As text "99999" would come after "100000", since 9 is greater than 1.
    EXPECT_LT(sortKey(99999, 1, 1, 1), sortKey(100000, 1, 1, 1));
}

// The cutting works in whole millimetres and compares sizes only with one another, so a list and its copy ten
// or forty times larger cut alike. Keys compared as text put an area of 1000 m² or more, whose number takes six
// places, behind smaller ones: from sixteen times the size on, the cuts took up to a quarter more meshes.
TEST(MeshCutting, ListsOfAnySizeCutAsTheirSmallCopy) {
    for (const unsigned seed : {7u, 8u, 10u}) {
        std::mt19937 random(seed);
        std::vector<SM_POS> small;
        for (int i = 0; i < 40; ++i) {
            const float l = std::uniform_int_distribution(100, 6000)(random) / 1000.0f;
            const float w = std::uniform_int_distribution(100, 2300)(random) / 1000.0f;
            small.push_back(meshPosition(QStringLiteral("P%1").arg(i), 1, l, w));
        }
        const MeshTypeCut reference = cutMeshType(job(6.0f, 2.3f, small));
        for (const float scale : {10.0f, 16.0f, 40.0f}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << scale << " times");
            std::vector<SM_POS> large = small;
            for (SM_POS& position : large) {
                // Sides grow with the scale but areas with its square: the mesh of 13.8 m² has
                // 1380 m² at ten times the size, and its key number goes from 1380 to 138000.
                position.length *= scale;
                position.width *= scale;
            }
            const MeshTypeCut cut = cutMeshType(job(6.0f * scale, 2.3f * scale, large));
            EXPECT_EQ(cut.standardMeshes, reference.standardMeshes);
            EXPECT_EQ(cut.patterns, reference.patterns);
        }
    }
}

using MeshCutList = PrintedListTest;

TEST_F(MeshCutList, GrossWeightIsThatOfTheCutStandardMeshes) {
    // Width comes before length in the text list. Three standard meshes of 6.00 by 2.30 m are 41.4
    // m², which at 3.02 kg/m² weigh 125.028 kg.
    ASSERT_TRUE(readList(QStringLiteral("M A 6 Q188A 2.30 3.00\n")));
    document.SortMeshTypes();
    document.m_Options.m_RecomputeSketch = 1;
    EXPECT_DOUBLE_EQ(document.ComputeMeshGrossWeight(0), 125.028);
    EXPECT_DOUBLE_EQ(document.m_SteelGrades[0].grossWeight, 125.028);
    EXPECT_EQ(document.m_Options.m_RecomputeSketch, 0);
    const std::vector<B_MAT>& list = document.m_MattenB;
    // The grade's start and end enclose one standard mesh and its two pieces.
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list.front().art, CutEntry::gradeStart);
    EXPECT_EQ(list.back().art, CutEntry::gradeEnd);
}

TEST_F(MeshCutList, CutsOnlyWhenItsResultsAreRead) {
    ASSERT_TRUE(readList(QStringLiteral("M A 6 Q188A 2.30 3.00\nM B 1 Q257A 2.00 5.00\n")));
    document.SortMeshTypes();
    document.m_Options.m_RecomputeSketch = 1;
    // With 2 here the printed list needs nothing from the cutting, so the request stays pending
    // and no entries are made; with 1 the same call cuts and clears it.
    document.m_Options.m_MattenBruttoGewicht = 2;
    document.PrintSteelList();
    EXPECT_EQ(document.m_Options.m_RecomputeSketch, 1);
    EXPECT_TRUE(document.m_MattenB.empty());
    document.m_Options.m_MattenBruttoGewicht = 1;
    // Drops the first print's lines, so that the weight found below must come from the second.
    lines.clear();
    document.PrintSteelList();
    EXPECT_EQ(document.m_Options.m_RecomputeSketch, 0);
    EXPECT_FALSE(linesWith("125.028").isEmpty()) << lines.join('\n').toStdString();
    EXPECT_EQ(document.m_MeshTypes.at(0).m_AnzahlMatten, 3);
}

TEST_F(MeshCutList, NamesAPieceTooSmallToCut) {
    ASSERT_TRUE(readList(QStringLiteral("M T 1 Q188A 2.30 0.0004\nM U 1 Q188A 2.30 3.00\n")));
    document.m_Options.m_RecomputeSketch = 1;
    // The piece of 0.4 mm adds no entry: the four are the grade's start and end, one mesh and the
    // piece U.
    EXPECT_EQ(document.MeshCutList().size(), 4u);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains("Mesh position T ")) << dialogs.messages[0].toStdString();
}

TEST_F(MeshCutList, ShowsItsStepsAtTheTestLevels) {
    ASSERT_TRUE(readList(QStringLiteral("M A 3 Q188A 2.30 3.00\nM B 2 Q188A 1.00 1.50\n")));
    // The levels do not build on one another: level 4 hides the title that level 2 shows. A title
    // must match a whole printed line.
    const struct {
        int level;
        QStringList shown, hidden;
    } cases[] = {
        {0, {}, {"Matteeinteilen start", "LFeld vor MattenSort"}},
        {2,
         {"Matteeinteilen start", "Matteeinteilen ende", "Matte speichern: m_MattenB", "main nach Doppeltem Loop",
          "main Zeile 418"},
         {"LFeld vor MattenSort", "MattenSpeichern m_vBild"}},
        {4,
         {"createMattenSkizze nach MattenSort", "MattenFeld vor MattenSort", "MattenSpeichern m_vBild"},
         {"Matteeinteilen start"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        setKoltTestMode(c.level);
        lines.clear();
        document.createMattenSkizze();
        for (const QString& title : c.shown)
            EXPECT_TRUE(lines.contains(title)) << title.toStdString();
        for (const QString& title : c.hidden)
            EXPECT_FALSE(lines.contains(title)) << title.toStdString();
    }
    // A field line: its index, offsets and sizes, the further numbers and the key.
    setKoltTestMode(2);
    lines.clear();
    document.createMattenSkizze();
    // The test mode outlasts this test's document, so it is switched off before the checks below,
    // where a failed ASSERT would leave the test early.
    setKoltTestMode(0);
    const int start = int(lines.indexOf("Matteeinteilen start"));
    // Without the title indexOf gives -1, and the check below would read the first line printed
    // instead.
    ASSERT_GE(start, 0);
    EXPECT_TRUE(lines.value(start + 1).startsWith("   0       0       0    3000    2300"))
        << lines.value(start + 1).toStdString();
}

}  // namespace
