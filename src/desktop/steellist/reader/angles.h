#pragma once
// The single-precision angle factors of the steel lists. Lengths and pictures are computed with these float
// values, so that they come out as the lists have always printed them.

namespace kolt {

inline constexpr float twoLessHalfPi = 0.4292036f;  ///< 2 - pi/2
inline constexpr float halfPi = 1.5707964f;         ///< pi/2
inline constexpr float degree = 0.017453292f;       ///< pi/180
inline constexpr float pi = 3.1415927f;

}  // namespace kolt
