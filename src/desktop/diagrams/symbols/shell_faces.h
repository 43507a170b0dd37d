#pragma once
// The face lists of the symbols' solids: face after face, the corner count and the 0-based corner indices into
// the solid's points, in the order each drawing function builds them.

#include <array>

namespace qvx::g::symbols {

/// The factor of the octagons' diagonal corners: the single-precision 0.7, not cos 45°, which the pictures of
/// the other programs use as well.
inline constexpr float octagon_factor = 0.7f;

/// Square pyramid: four base corners, then the apex.
inline constexpr std::array<int, 21> pyramid_faces = {3, 0, 1, 4, 3, 1, 3, 4, 3, 3, 2, 4, 3, 2, 0, 4, 4, 1, 0, 2, 3};

/// Wedge: four base corners, then the two ends of the ridge.
inline constexpr std::array<int, 23> wedge_faces = {3, 2, 0, 4, 4, 3, 2, 4, 5, 3, 1, 3,
                                                    5, 4, 0, 1, 5, 4, 4, 1, 0, 2, 3};

/// Block: four corners of the base, then the same four at the far side.
inline constexpr std::array<int, 30> block_faces = {4, 0, 1, 2, 3, 4, 0, 4, 5, 1, 4, 2, 1, 5, 6,
                                                    4, 3, 2, 6, 7, 4, 0, 3, 7, 4, 4, 5, 4, 7, 6};

/// Octagonal prism: the eight corners of one ring, then those of the other.
inline constexpr std::array<int, 58> pin_faces = {4, 0, 1, 9,  8,  4, 1, 2, 10, 9,  4, 2, 3,  11, 10, 4,  3,  4, 12, 11,
                                                  4, 4, 5, 13, 12, 4, 5, 6, 14, 13, 4, 6, 7,  15, 14, 4,  7,  0, 8,  15,
                                                  8, 7, 6, 5,  4,  3, 2, 1, 0,  8,  8, 9, 10, 11, 12, 13, 14, 15};

/// Octagonal cone: the apex, then the eight corners of the base.
inline constexpr std::array<int, 41> arrow_cone_faces = {3, 0, 1, 2, 3, 0, 2, 3, 3, 0, 3, 4, 3, 0, 4, 5, 3, 0, 5, 6, 3,
                                                         0, 6, 7, 3, 0, 7, 8, 3, 0, 8, 1, 8, 8, 7, 6, 5, 4, 3, 2, 1};

/// Cube with chamfered edges and corners: four corners of the top, two rings of eight, four of the bottom.
inline constexpr std::array<int, 122> chamfered_cube_faces = {
    4,  0,  1,  2,  3,  4,  0,  4,  5,  1,  4,  1,  6,  7,  2,  4,  2,  8,  9,  3,  4,  3,  10, 11, 0,
    3,  0,  11, 4,  3,  1,  5,  6,  3,  2,  7,  8,  3,  3,  9,  10, 4,  11, 19, 12, 4,  4,  4,  12, 13,
    5,  4,  5,  13, 14, 6,  4,  6,  14, 15, 7,  4,  7,  15, 16, 8,  4,  8,  16, 17, 9,  4,  9,  17, 18,
    10, 4,  10, 18, 19, 11, 3,  12, 19, 20, 3,  13, 21, 14, 3,  15, 22, 16, 3,  17, 23, 18, 4,  12, 20,
    21, 13, 4,  14, 21, 22, 15, 4,  16, 22, 23, 17, 4,  18, 23, 20, 19, 4,  20, 23, 22, 21};

/// Double pyramid: the two tips, then the four corners of the equator.
inline constexpr std::array<int, 32> diamond_faces = {3, 0, 2, 3, 3, 0, 3, 4, 3, 0, 4, 5, 3, 0, 5, 2,
                                                      3, 1, 3, 2, 3, 1, 4, 3, 3, 1, 5, 4, 3, 1, 2, 5};

/// Flat octagon.
inline constexpr std::array<int, 9> disc_faces = {8, 0, 1, 2, 3, 4, 5, 6, 7};

/// Head of a coordinate-system arrow: four base corners, then the apex.
inline constexpr std::array<int, 21> axis_head_faces = {4, 0, 3, 2, 1, 3, 0, 1, 4, 3, 1, 2, 4, 3, 2, 3, 4, 3, 3, 0, 4};

}  // namespace qvx::g::symbols
