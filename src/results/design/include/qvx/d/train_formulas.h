#pragma once

// The rules of the train types that depend on lengths known only where a train is applied: braking and
// traction forces that grow with the loaded length, lane and footway loads that fall with it, lane factors,
// centrifugal forces and dynamic factors, and the formula texts shown beside the parameters of a train.
//
// Train types are named by their numbers of the catalogue (qvx/d/train_catalogue.h); P are the 28 parameters
// of the train head. Lengths are in metres, speeds in m/s, forces in kN. The rules of national codes follow
// the country (dialling code) and the year of the design code. Where a formula divides by a length of 0 or
// below, its result is 0.

#include <array>
#include <span>
#include <string>

#include "qvx/q/key.h"

namespace qvx::d {

using TrainHead = std::span<const float, 28>;

/// What `QDB_LFT_ALVAL` gives.
struct LengthLoads {
    float longitudinal = 0;  ///< a braking or traction force per length, kN/m
    float lane = 0;          ///< a lane or footway load that depends on the loaded length, kN/m²
};

/// The longitudinal force per length over the total lane length `total_length`, and the lane load over the
/// loaded length `loaded_length`, of a train type; 0 for a type without such rules.
LengthLoads QDB_LFT_ALVAL(int type_number, TrainHead P, float total_length, float loaded_length);

/// The lane factor of a train type (1 for a type without one) over the lane parameter L; P[0] holds the
/// load class as a code word.
float QDB_LFT_SLVAL(int type_number, TrainHead P, float lane_parameter);

/// The centrifugal force as a signed share of the vertical load at speed `speed` (signed) on an axis of
/// curvature `curvature`; with flag bit 16, the rule of the type's code. `influence_length` is the length
/// that reduces the force of fast railway trains.
float QDB_LFT_FUG(int type_number, int flags, float speed, float curvature, float influence_length);

/// The train as the dynamic factors need it: its type number, its flag bits and P[0] as a code word.
struct DynamicTrain {
    int type_number = 0;
    int flags = 0;
    qvx::q::Word class_code = 0;
};

/// The lengths of the dynamic factors: [0] the determinant length, [1] and [2] further lengths, [3] the
/// train's side value, [4] to [7] values of the four factors that the user gave (head P[10] to P[13]).
using DynamicLengths = std::span<const float, 8>;

/// The four dynamic factors of a train. A user value above 0.01 replaces a computed factor; factor 2
/// follows factor 1, factor 3 factor 1 and factor 4 factor 2 where neither the type nor the user sets them.
std::array<float, 4> QDB_LFT_PHI(const DynamicTrain& train, DynamicLengths lengths);

/// The formula text shown beside parameter 3, 5 or 8 of a train type, in `length` characters: blank where
/// the type has none. At most 64 characters are written.
std::string QDB_LFT_PCMNT(int type_number, int parameter, TrainHead P, std::size_t length);

}  // namespace qvx::d
