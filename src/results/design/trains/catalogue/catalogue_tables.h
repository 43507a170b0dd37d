#pragma once

// The catalogue's rows: the train types in catalogue order, and the load items of all types.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "qvx/d/train_catalogue.h"

namespace qvx::d::trains {

/// The parameters that a train type describes itself (1 to 4 and 8); the others are alike for every type.
inline constexpr std::array<int, 5> own_parameters{1, 2, 3, 4, 8};

/// Flag bit of a train type: the proposed head gets P[19] = 1.
inline constexpr int flag_p19 = 1;

struct TrainType {
    int train_class;
    int number;
    int group;
    int code_count;
    int flags;
    std::string_view code;
    std::string_view name;
    float proposed_p6;
    float proposed_p8;
    float proposed_p14;
    std::array<ParameterDescription, own_parameters.size()> own_descriptions;
};

/// The 55 train types, by catalogue index.
std::span<const TrainType> train_types();

/// The catalogue index of the first type of a number.
std::optional<int> train_type_index(int number);

/// A standard vehicle, load class or real train: its type number, three codes and six values, of which
/// the first five become a proposed head's P[0] to P[4] and the sixth P[7] (or the speed, by type).
struct LoadItem {
    int type_number;
    std::array<int, 3> codes;
    std::array<float, 6> values;
};

/// The load items, row 0 the empty item of the user-defined type.
std::span<const LoadItem> load_items();

/// The code of up to four characters, as the catalogue holds it: the negative of the packed characters
/// (modulo 2^32, as a word holds it).
constexpr int text_code(std::string_view text) {
    std::uint32_t packed = 0;
    for (std::size_t position = std::min<std::size_t>(text.size(), 4); position-- > 0;) {
        packed = packed * 256 + static_cast<unsigned char>(text[position]);
    }
    return static_cast<int>(0U - packed);
}

}  // namespace qvx::d::trains
