/*
 * Checks the packer in three ways: against placements written out by hand, against a recursive
 * search that serves as the reference, and against general rules such as no overlap and a time
 * limit. pack takes its pieces by reference, reorders them and marks them placed, so a comparison
 * of the two packers starts from separate copies. expect_sound_layout compares pieces pair by
 * pair, which is why the large inputs go through expect_packed_within_seconds, where it sees the
 * first sheets alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <random>
#include <set>

#include "qvx/bin_packing/bin_packing.h"
#include "reference_pack.h"
#include "sample_pieces.h"

namespace qvx::bin_packing {
namespace {

struct Placement {
    std::int32_t sheet;
    double x;
    double y;
};

std::vector<Rectangle> pieces_of(std::initializer_list<std::pair<double, double>> sizes) {
    std::vector<Rectangle> pieces;
    for (const auto& [width, height] : sizes) {
        // A piece is named by its index in the list, which lets a test recognise it after pack has
        // reordered the vector.
        pieces.push_back({std::to_string(pieces.size()), width, height, false});
    }
    return pieces;
}

std::vector<Placement> placements(const std::vector<RectsOutput>& result) {
    std::vector<Placement> out;
    for (const RectsOutput& entry : result) {
        out.push_back({entry.sheet, entry.x, entry.y});
    }
    return out;
}

// Pointwise hands over a pair of actual and expected placement. The sheet must match exactly,
// while the coordinates may differ by rounding, as sums of sizes such as 2.3 can.
MATCHER(SamePlacement, "") {
    const Placement& a = std::get<0>(arg);
    const Placement& b = std::get<1>(arg);
    return a.sheet == b.sheet && std::abs(a.x - b.x) < 1e-12 && std::abs(a.y - b.y) < 1e-12;
}

std::vector<RectsOutput> pack_by_search(double width, double height, std::vector<Rectangle>& pieces) {
    return pack_by_recursive_search(width, height, pieces);
}

TEST(Pack, PlacesPiecesAsTheCasesShow) {
    struct Case {
        const char* what;
        double width;
        double height;
        std::vector<Rectangle> pieces;
        std::vector<Placement> expected;
    };
    // Expected placements stand in the order of the result. In "beside before beyond" the third
    // piece finds 0.3 left beside the second and moves to (0, 1). In "the last free area wins" the
    // 1 x 1 piece would also fit at (3, 0), but goes to (2, 3), next to the piece placed just
    // before it. In "beside over the full height" the second piece is 2 high beside one that is 1
    // high, so the area beside a piece has to span the whole height.
    const Case cases[] = {
        {"two beside each other", 2, 1, pieces_of({{1, 1}, {1, 1}}), {{0, 0, 0}, {0, 1, 0}}},
        {"the second on a new sheet", 1, 1, pieces_of({{1, 1}, {1, 1}}), {{0, 0, 0}, {1, 0, 0}}},
        {"beside before beyond", 2.3, 6, pieces_of({{1, 1}, {1, 1}, {1, 1}}), {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {"the last free area wins",
         4,
         4,
         pieces_of({{2, 3}, {1, 3}, {2, 1}, {1, 1}}),
         {{0, 0, 0}, {0, 2, 0}, {0, 0, 3}, {0, 2, 3}}},
        {"beside over the full height", 4, 2, pieces_of({{3, 1}, {1, 2}}), {{0, 0, 0}, {0, 3, 0}}},
        {"within the tolerance", 1, 1, pieces_of({{1.01, 1}}), {{0, 0, 0}}},
        {"never rotated", 1, 3, pieces_of({{3, 1}}), {}},
        {"one oversize piece empties the result", 2, 2, pieces_of({{1.5, 1.5}, {0.5, 3}, {0.5, 0.5}}), {}},
        {"no pieces", 2, 2, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Rectangle> pieces = c.pieces;
        const std::vector<RectsOutput> result = pack(Width(c.width), Height(c.height), pieces);
        EXPECT_THAT(placements(result), ::testing::Pointwise(SamePlacement(), c.expected));
        // The first call has already marked its pieces as placed, and such pieces give an empty
        // result, so the reference needs a fresh copy.
        std::vector<Rectangle> again = c.pieces;
        EXPECT_EQ(pack_by_search(c.width, c.height, again), result);
    }
}

TEST(Pack, GivesNothingForAPieceThatComesInPlaced) {
    std::vector<Rectangle> pieces = pieces_of({{1, 1}, {1, 1}});
    // One piece already marked is enough to empty the whole result, although the other would fit.
    pieces[1].placed = true;
    EXPECT_TRUE(pack(Width(2), Height(2), pieces).empty());
}

TEST(Pack, GivesNothingForAPieceOrSheetOfNegativeOrNonFiniteSize) {
    // Such a piece fits every free area, so it would be listed as cut from the mat, over its neighbours.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, double> sizes[] = {{-1, 1}, {1, -0.5}, {inf, 1}, {1, inf}, {nan, 1}, {1, -inf}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.first << " x " << size.second);
        std::vector<Rectangle> pieces = pieces_of({{1, 1}, size});
        EXPECT_TRUE(pack(Width(4), Height(4), pieces).empty());
        // On an endless sheet a size check against the sheet would let an infinite piece pass, so
        // its size has to be refused for itself.
        std::vector<Rectangle> on_endless_sheet = pieces_of({{1, 1}, size});
        EXPECT_TRUE(pack(Width(inf), Height(inf), on_endless_sheet).empty());
    }
    for (const auto& [width, height] : {std::pair{inf, 4.0}, {4.0, inf}, {-inf, 4.0}, {nan, 4.0}}) {
        SCOPED_TRACE(testing::Message() << "sheet " << width << " x " << height);
        // These pieces would be packed on a 4 x 4 sheet, so the empty result comes from the
        // sheet's size.
        std::vector<Rectangle> sound_pieces = pieces_of({{1, 1}, {3, 3}, {2, 2}});
        EXPECT_TRUE(pack(Width(width), Height(height), sound_pieces).empty());
    }
    // Zero is the limit that is still accepted: a 0 x 0 piece is listed like the others.
    std::vector<Rectangle> empty_pieces = pieces_of({{1, 1}, {0, 0}});
    EXPECT_EQ(pack(Width(4), Height(4), empty_pieces).size(), 2u);
}

TEST(Pack, SortsThePiecesAndMarksThemPlaced) {
    std::vector<Rectangle> pieces = pieces_of({{1, 1}, {2, 2}, {1, 2}});
    const auto result = pack(Width(3), Height(3), pieces);
    ASSERT_EQ(result.size(), 3u);
    // The areas are 1, 4 and 2, and the caller's vector comes back with the largest first: "1"
    // (4), "2" (2), "0" (1).
    EXPECT_EQ(pieces[0].name, "1");
    EXPECT_EQ(pieces[1].name, "2");
    EXPECT_EQ(pieces[2].name, "0");
    for (const Rectangle& piece : pieces) {
        EXPECT_TRUE(piece.placed);
    }
}

/// Checks that every piece lies inside its sheet and overlaps no other piece of the same sheet.
void expect_sound_layout(const std::vector<RectsOutput>& result, double width, double height) {
    const double tolerance = 1e-9;
    for (std::size_t i = 0; i < result.size(); ++i) {
        const RectsOutput& a = result[i];
        EXPECT_GE(a.x, -tolerance);
        EXPECT_GE(a.y, -tolerance);
        // A piece may stick out by sheet_tolerance, because pack accepts one slightly larger than
        // the sheet, such as 1.01 on a width of 1; the small extra term absorbs rounding.
        EXPECT_LE(a.x + a.width, width + sheet_tolerance + tolerance) << a.name;
        EXPECT_LE(a.y + a.height, height + sheet_tolerance + tolerance) << a.name;
        EXPECT_EQ(a.z, 0);
        if (i > 0) {
            // Sheet numbers may not fall along the list; sheet_runs relies on this to find a sheet
            // as one stretch.
            EXPECT_GE(a.sheet, result[i - 1].sheet);
        }
        for (std::size_t j = 0; j < i; ++j) {
            const RectsOutput& b = result[j];
            // Two pieces overlap when their ranges cross in both x and y. Neighbours sharing an
            // edge do not count, since the crossing has to be deeper than the tolerance.
            const bool overlap = a.sheet == b.sheet && a.x + tolerance < b.x + b.width &&
                                 b.x + tolerance < a.x + a.width && a.y + tolerance < b.y + b.height &&
                                 b.y + tolerance < a.y + a.height;
            EXPECT_FALSE(overlap) << a.name << " at " << i << " and " << b.name << " at " << j << " on " << a.sheet;
        }
    }
}

TEST(Pack, PacksTheSampleOnFiftySheets) {
    std::vector<Rectangle> pieces = sample_pieces();
    const auto result = pack(Width(sample_sheet_width), Height(sample_sheet_height), pieces);
    ASSERT_EQ(result.size(), 91u);
    // Sheets count from 0, so the last number 49 means fifty sheets.
    EXPECT_EQ(result.back().sheet, 49);
    expect_sound_layout(result, sample_sheet_width, sample_sheet_height);
    std::vector<Rectangle> again = sample_pieces();
    EXPECT_EQ(pack_by_search(sample_sheet_width, sample_sheet_height, again), result);
}

TEST(Pack, MatchesTheRecursiveSearchOnRandomPieces) {
    // The fixed seed repeats the same rounds with the same standard library, so the round number
    // in the trace is enough to find a failing input again.
    std::mt19937 random(20261228);
    int complete = 0;
    for (int round = 0; round < 4000; ++round) {
        SCOPED_TRACE(round);
        const double width = std::uniform_real_distribution<double>(1, 4)(random);
        const double height = std::uniform_real_distribution<double>(1, 6)(random);
        const int count = std::uniform_int_distribution<int>(1, 24)(random);
        // Sizes from a few values, so that equal areas, exact fits and pieces of a full side come up.
        const double steps[] = {0.25, 0.5, 0.75, 1, 1.25, 1.5, 2, 3};
        // Both bounds of this distribution are inclusive, hence the size minus one.
        std::uniform_int_distribution<int> step(0, std::size(steps) - 1);
        std::bernoulli_distribution free_size(0.3);
        std::uniform_real_distribution<double> fraction(0.05, 1.0);
        std::vector<Rectangle> pieces;
        for (int i = 0; i < count; ++i) {
            // A free size is a fraction of the sheet and fits it, but a step of up to 3 can exceed
            // a sheet that may be just 1 wide. One such piece empties the result, so rounds of
            // both kinds occur. Width and height are drawn in separate statements, which fixes the
            // order of the random numbers.
            const double w = free_size(random) ? width * fraction(random) : steps[step(random)];
            const double h = free_size(random) ? height * fraction(random) : steps[step(random)];
            pieces.push_back({std::to_string(i), w, h, false});
        }
        std::vector<Rectangle> by_loop = pieces;
        std::vector<Rectangle> by_search = pieces;
        const auto result = pack(Width(width), Height(height), by_loop);
        ASSERT_EQ(result, pack_by_search(width, height, by_search));
        if (!result.empty()) {
            ++complete;
            expect_sound_layout(result, width, height);
        }
    }
    // The two packers also agree when both return nothing, so this makes sure that enough rounds
    // really placed pieces and had their layout checked.
    EXPECT_GT(complete, 1000);
}

// Packs `pieces` on sample sheets within seconds, each of the first `checked` sheets holding pieces that fit
// together.
void expect_packed_within_seconds(std::vector<Rectangle>& pieces, std::int32_t checked) {
    const auto start = std::chrono::steady_clock::now();
    const auto result = pack(Width(sample_sheet_width), Height(sample_sheet_height), pieces);
    // The clock is read before any check of the layout, so the limit covers the packing alone.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Also catches an empty result, which would otherwise pass quickly and leave nothing to check.
    ASSERT_EQ(result.size(), pieces.size());
    // The layout check grows with the square of its input; 100,000 pieces would mean about five
    // billion pairs.
    std::vector<RectsOutput> first_sheets;
    for (const RectsOutput& piece : result) {
        if (piece.sheet < checked)
            first_sheets.push_back(piece);
    }
    expect_sound_layout(first_sheets, sample_sheet_width, sample_sheet_height);
}

// A schedule packs up to 100,000 pieces of a fabric type; the packer used to look at every remaining piece for
// every sheet, and took 22 s for them.
TEST(Pack, PacksAHundredThousandPiecesOnTheirSheetsWithinSeconds) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> width(0.05, sample_sheet_width);
    std::uniform_real_distribution<double> height(0.05, sample_sheet_height);
    std::vector<Rectangle> pieces;
    // Each size stays within the sheet, since a single oversize piece would empty the result. The
    // braces evaluate width before height, which keeps the sequence of random numbers fixed.
    for (int i = 0; i < 100000; ++i)
        pieces.push_back({std::to_string(i), width(random), height(random), false});
    expect_packed_within_seconds(pieces, 200);
}

// Narrow tall pieces among flat wide ones: the narrowest and the lowest remaining piece are never the same one.
TEST(Pack, PacksNarrowAndFlatPiecesTogetherWithinSeconds) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> thin(0.001, 0.05);
    std::uniform_real_distribution<double> wide(1.0, sample_sheet_width);
    std::uniform_real_distribution<double> tall(1.0, sample_sheet_height);
    std::vector<Rectangle> pieces;
    for (int i = 0; i < 50000; ++i) {
        // Even entries are at most 0.05 wide and at least 1 high, odd ones at least 1 wide and at
        // most 0.05 high.
        if (i % 2 == 0)
            pieces.push_back({std::to_string(i), thin(random), tall(random), false});
        else
            pieces.push_back({std::to_string(i), wide(random), thin(random), false});
    }
    expect_packed_within_seconds(pieces, 20);
}

// Pieces in a row along one sheet make a tree as deep as their count, and pieces in rows and columns over it leave
// many free areas that take each; the packer used to walk the whole tree for every piece.
TEST(Pack, PacksTensOfThousandsOfPiecesOnOneSheetWithinSeconds) {
    // The unit pieces fill each sheet exactly: 100000 x 1, 1 x 100000 and 250 x 250 = 62500. A
    // single cell left unused would push a piece onto a second sheet.
    const struct {
        double width;
        double height;
        std::size_t count;
    } sheets[] = {{100000, 1, 100000}, {1, 100000, 100000}, {250, 250, 62500}};
    for (const auto& sheet : sheets) {
        SCOPED_TRACE(testing::Message() << "sheet " << sheet.width << " x " << sheet.height);
        std::vector<Rectangle> pieces(sheet.count, Rectangle{"", 1, 1, false});
        const auto start = std::chrono::steady_clock::now();
        const auto result = pack(Width(sheet.width), Height(sheet.height), pieces);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        ASSERT_EQ(result.size(), pieces.size());
        // Every cell of the sheet holds one piece.
        std::set<std::pair<double, double>> corners;
        for (const RectsOutput& piece : result) {
            ASSERT_EQ(piece.sheet, 0);
            // No tolerance is needed, because the corners are whole numbers that a double holds
            // exactly; for the same reason they can serve as keys of the set.
            ASSERT_TRUE(piece.x + 1 <= sheet.width && piece.y + 1 <= sheet.height) << piece.x << ", " << piece.y;
            corners.insert({piece.x, piece.y});
        }
        EXPECT_EQ(corners.size(), pieces.size());
    }
}

}  // namespace
}  // namespace qvx::bin_packing
