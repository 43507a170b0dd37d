/*
 * Expands a fixed table of sizes and counts into one unplaced rectangle per piece, to be packed on
 * sheets of the size given beside it.
 */
#pragma once
// The fabric pieces of a real cutting job: 91 pieces for mats of 2.301 x 6.001.

#include <vector>

#include "qvx/bin_packing/records.h"

namespace qvx::bin_packing {

// The widest pieces are 2.3 and the tallest 6.0, so the sheet leaves 0.001 to spare in both
// directions and every piece fits without help from a tolerance.
inline constexpr double sample_sheet_width = 2.301;
inline constexpr double sample_sheet_height = 6.001;

inline std::vector<quorvex::model::bin_packing::Rectangle> sample_pieces() {
    struct Row {
        const char* name;
        int count;
        double width;
        double height;
    };
    constexpr Row rows[] = {
        {"1", 8, 1.45, 2.75}, {"2", 26, 2.3, 2.75},  {"3", 12, 0.85, 2.75}, {"4", 14, 1.19, 2.75},
        {"5", 2, 1.8, 2.75},  {"6", 3, 2.3, 5.78},   {"7", 1, 2.05, 4.31},  {"8", 1, 2.3, 4.5},
        {"9", 2, 2.3, 2.96},  {"10", 2, 1.85, 5.77}, {"11", 1, 2.01, 5.33}, {"12", 4, 2.3, 5.33},
        {"13", 1, 2.3, 4.02}, {"14", 2, 2.3, 5.15},  {"15", 1, 2.3, 4.14},  {"16", 1, 1.6, 4.31},
        {"17", 3, 2.3, 4.31}, {"33", 1, 2.11, 5.33}, {"34", 1, 2.3, 4.65},  {"35", 1, 2.3, 6.0},
        {"36", 1, 1.85, 6.0}, {"37", 1, 0.85, 1.28}, {"38", 1, 2.3, 1.28},  {"39", 1, 1.15, 1.28},
    };
    std::vector<quorvex::model::bin_packing::Rectangle> pieces;
    for (const Row& row : rows) {
        // A row becomes `count` separate entries with the same name, so a name does not identify
        // one piece.
        for (int i = 0; i < row.count; ++i) {
            pieces.push_back({row.name, row.width, row.height, false});
        }
    }
    return pieces;
}

}  // namespace qvx::bin_packing
