// The fatigue trains of EN 1991-2 Annex D (1 to 12) and real trains (13 to 26): as one uniform load over the
// train's length, or as its list of axles.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "qvx/d/design_code.h"
#include "train_builder.h"

namespace qvx::d::trains {
namespace {

/// A train's list holds at most this many elements: distances and values, alternating, zero-filled behind
/// its end. A value is an axle load (kN) behind the distance in front of it, 0 the end, -1 to -89 a repeat
/// marker and -90 or below a wagon (-90 and -91 wagon 91, -92 to -97 those wagons). Behind a wagon the next
/// element is again a value when it is negative.
constexpr std::size_t list_length = 128;

// The trains, as lists of distances and values (see `list_length`); row n - 1 is train n.
constexpr std::array<std::array<float, list_length>, 26> train_lists = {{
    // 1
    {{1.4f, 225, 2.2f, 225, 2.2f, 225, 6.9f,  225, 2.2f, 225, 2.2f, 225,
      1.4f, -12, 1.8f, 110, 2.6f, 110, 11.5f, 110, 2.6f, 110, 1.8f, -12}},
    // 2
    {{1.4f, 225, 3.3f, 225, 6.7f, 225, 3.3f, 225, 1.4f, -10, 2.5f, 110, 2.5f, 110, 16.5f, 110, 2.5f, 110, 2.5f, -12}},
    // 3
    {{4.7f, 200,  3,   200,   8.46f, 200, 3,   200, 2,   -13,   2.45f, 150, 2.5f, 150,  16.5f,
      150,  2.5f, 150, 2.45f, -13,   2,   200, 3,   200, 8.46f, 200,   3,   200,  4.7f, 0}},
    // 4
    {{3.5f, 170, 3,     170, 11,    170, 3,     170, 1.65f, -1,  1.65f, 170, 3,    170, 15.7f, 170,
      1.5f, -1,  1.5f,  -8,  1.5f,  170, 15.7f, 170, 1.5f,  -8,  1.5f,  -1,  1.5f, 170, 15.7f, 170,
      3,    170, 1.65f, -1,  1.65f, 170, 3,     170, 11,    170, 3,     170, 3.5f, 0}},
    // 5
    {{2, 225, 2.1f, 225, 2.1f, 225, 4.4f, 225, 2.1f, 225, 2.1f, 225, 2, -15,
      2, 225, 1.8f, 225, 1.8f, 225, 5.7f, 225, 1.8f, 225, 1.8f, 225, 2, -15}},
    // 6
    {{2,   225, 2.1f, 225, 2.1f, 225, 4.4f, 225, 2.1f, 225, 2.1f, 225, 2,   -91, -91, -92, -91, -93,
      -93, -91, -92,  -92, -92,  -91, -91,  -93, -93,  -91, -92,  -93, -91, -91, -93, -93, -92}},
    // 7
    {{1.4f, 225, 2.2f, 225, 2.2f, 225, 6.9f, 225, 2.2f, 225, 2.2f, 225,
      1.4f, -10, 1.6f, 225, 1.8f, 225, 11,   225, 1.8f, 225, 1.6f, -10}},
    // 8
    {{1.4f, 225, 2.2f, 225, 2.2f, 225, 6.9f, 225, 2.2f, 225, 2.2f, 225, 1.4f, -20, 2.1f, 225, 5.5f, 225, 2.1f, -20}},
    // 9
    {{0, -96, -97, -96, -96, -97, -96}},
    // 10
    {{0, -94, -95, -95, -94, -94, -95, -95, -94}},
    // 11
    {{1.4f, 225, 2.2f, 225, 2.2f, 225, 6.9f, 225, 2.2f, 225, 2.2f, 225,
      1.4f, -10, 1.5f, 250, 2,    250, 11,   250, 2,    250, 1.5f, -10}},
    // 12
    {{1.4f, 225, 2.2f, 225, 2.2f, 225, 6.9f, 225, 2.2f, 225, 2.2f, 225, 1.4f, -20, 2.1f, 250, 5.5f, 250, 2.1f, -20}},
    // 13 ICE1
    {{0,     195, 3,    195, 8.46f, 195, 3,    195, 2.4f, -12, 2.45f, 130, 2.5f, 130,
      16.5f, 130, 2.5f, 130, 2.45f, -12, 2.4f, 195, 3,    195, 8.46f, 195, 3,    195}},
    // 14 ICE2
    {{0,     195, 3,    195, 8.46f, 195, 3,    195, 2.4f, -12, 2.45f, 112, 2.5f, 112,
      16.5f, 112, 2.5f, 112, 2.45f, -12, 2.4f, 195, 3,    195, 8.46f, 195, 3,    195}},
    // 15 ICE3
    {{0,       149.4f,  14.875f, 148.4f,  4.9f,    166.3f,  14.875f, 163.3f,  4.9f,    154.7f,  14.875f,
      157.6f,  4.9f,    143.1f,  14.875f, 144.1f,  4.9f,    148.5f,  14.875f, 142.5f,  4.9f,    161.8f,
      14.875f, 159,     4.9f,    168,     14.875f, 170.9f,  4.9f,    151.7f,  14.875f, 152.3f,  7.1f,
      152.3f,  14.875f, 151.7f,  4.9f,    170.9f,  14.875f, 168,     4.9f,    159,     14.875f, 161.8f,
      4.9f,    142.5f,  14.875f, 148.5f,  4.9f,    144.1f,  14.875f, 143.1f,  4.9f,    157.6f,  14.875f,
      154.7f,  4.9f,    163.3f,  14.875f, 166.3f,  4.9f,    148.4f,  14.875f, 149.4f}},
    // 16 ETRY
    {{0,  187, 3, 187, 9,     187, 3,     187, 2.35f, -10, 2.05f, 120, 3, 120,
      16, 120, 3, 120, 2.05f, -10, 2.35f, 187, 3,     187, 9,     187, 3, 187}},
    // 17 EURO
    {{0,     170, 3,    170, 11,     170, 3,     170, 3.275f, 170, 1.5f, -9,  1.5f,  170,
      15.7f, 170, 1.5f, -9,  1.5f,   170, 3.52f, 170, 1.5f,   -9,  1.5f, 170, 15.7f, 170,
      1.5f,  -9,  1.5f, 170, 3.275f, 170, 3,     170, 11,     170, 3,    170}},
    // 18 AVE
    {{0,      172.1f, 11,     170.7f, 3.28f,  131.6f, 15.7f,  161.9f, 15.7f,  169.2f, 15.7f,  167.9f, 15.7f,
      160.5f, 15.7f,  167.9f, 15.7f,  169.2f, 15.7f,  161.9f, 15.7f,  131.6f, 3.28f,  170.7f, 11,     172.1f,
      6.99f,  172.1f, 11,     170.7f, 3.28f,  131.6f, 15.7f,  161.9f, 15.7f,  169.2f, 15.7f,  167.9f, 15.7f,
      160.5f, 15.7f,  167.9f, 15.7f,  169.2f, 15.7f,  161.9f, 15.7f,  131.6f, 3.28f,  170.7f, 11,     172.1f}},
    // 19 TALG
    {{0,      170, 2.65f, 170, 8.35f, 170, 2.65f, 170, 5.48f, 170, 8.97f, 170, 0,     -9,
      13.14f, 170, 0,     -9,  8.97f, 170, 5.47f, 170, 2.65f, 170, 8.35f, 170, 2.65f, 170,
      9.04f,  170, 2.65f, 170, 8.35f, 170, 2.65f, 170, 5.48f, 170, 8.97f, 170, 0,     -9,
      13.14f, 170, 0,     -9,  8.97f, 170, 5.47f, 170, 2.65f, 170, 8.35f, 170, 2.65f, 170}},
    // 20 THAL
    {{0,     170,   3,   170,  11,  170,    3,   170,    3.275f, 170, 1.5f, -8, 1.5f, 170,   15.7f,
      170,   1.5f,  -8,  1.5f, 170, 3.275f, 170, 3,      170,    11,  170,  3,  170,  3.52f, -1,
      3.52f, 170,   3,   170,  11,  170,    3,   170,    3.275f, 170, 1.5f, -1, 0,    -8,    1.5f,
      170,   15.7f, 170, 1.5f, -8,  1.5f,   170, 3.275f, 170,    3,   170,  11, 170,  3,     170}},
    // 21 TGV
    {{0,     170, 3,    170, 11,   170, 3,     170, 3.3f, 170, 3,    170, 15.7f, 170, 1.5f, -8,  1.5f, 170,
      15.7f, 170, 1.5f, -8,  1.5f, 170, 15.7f, 170, 3,    170, 3.3f, 170, 3,     170, 11,   170, 3,    170,
      7.05f, 170, 3,    170, 11,   170, 3,     170, 3.3f, 170, 3,    170, 15.7f, 170, 1.5f, -8,  1.5f, 170,
      15.7f, 170, 1.5f, -8,  1.5f, 170, 15.7f, 170, 3,    170, 3.3f, 170, 3,     170, 11,   170, 3,    170}},
    // 22 IC
    {{0,     195, 2.25f, 195, 2.25f, 195, 5.1f,  195, 2.25f, 195, 2.25f, 195,
      3.25f, -9,  2.25f, 120, 2.5f,  120, 16.5f, 120, 2.5f,  120, 2.25f, -12}},
    // 23 ICT2
    {{0,     150.97f, 16.3f, 149.3f,  4.2f,  141.46f, 16.3f, 147.45f, 4.2f,  148.77f, 16.3f, 150.32f, 4.2f,  130.58f,
      16.3f, 121.59f, 4.2f,  148.37f, 16.3f, 147.7f,  4.2f,  146.36f, 16.3f, 143.09f, 4.2f,  155.49f, 16.3f, 152.33f,
      7.3f,  150.97f, 16.3f, 149.3f,  4.2f,  141.46f, 16.3f, 147.45f, 4.2f,  148.77f, 16.3f, 150.32f, 4.2f,  130.58f,
      16.3f, 121.59f, 4.2f,  148.37f, 16.3f, 147.7f,  4.2f,  146.36f, 16.3f, 143.09f, 4.2f,  155.49f, 16.3f, 152.33f}},
    // 24 ICT3
    {{0,    151.05f, 16.3f, 149.66f, 4.2f, 151.47f, 16.3f, 150.14f, 4.2f, 151.58f, 16.3f, 151.39f,
      4.2f, 146.36f, 16.3f, 143.09f, 4.2f, 155.85f, 16.3f, 152.41f, 7.3f, 151.05f, 16.3f, 149.66f,
      4.2f, 151.47f, 16.3f, 150.14f, 4.2f, 151.58f, 16.3f, 151.39f, 4.2f, 141.36f, 16.3f, 143.09f,
      4.2f, 155.85f, 16.3f, 152.41f, 7.3f, 151.05f, 16.3f, 149.66f, 4.2f, 151.47f, 16.3f, 150.14f,
      4.2f, 151.58f, 16.3f, 151.39f, 4.2f, 146.36f, 16.3f, 143.09f, 4.2f, 155.85f, 16.3f, 152.41f}},
    // 25 VIRG
    {{0, 170, 2.7f, 170, 14.3f, 170, 2.7f, 170, 2.1f, -10, 2.1f, 170, 2.7f, 170, 14.3f, 170, 2.7f, 170, 2.1f, -9}},
    // 26 ICE4
    {{0,     195, 2.3f, 195, 17.2f, 195, 2.3f, 195, 6.8f,   195, 2.6f, 195, 16.9f, 195, 2.6f, 195,
      6.8f,  195, 2.3f, 195, 17.2f, 195, 2.3f, 195, 6.8f,   195, 2.6f, 195, 16.9f, 195, 2.6f, 195,
      6.65f, 195, 2.6f, 195, 16.9f, 195, 2.6f, 195, 6.8f,   195, 2.3f, 195, 17.2f, 195, 2.3f, 195,
      6.95f, 195, 2.3f, 195, 17.2f, 195, 2.3f, 195, 7.034f, 195, 2.3f, 195, 17.2f, 195, 2.3f, 195,
      6.8f,  195, 2.6f, 195, 16.9f, 195, 2.6f, 195, 6.8f,   195, 2.3f, 195, 17.2f, 195, 2.3f, 195,
      6.8f,  195, 2.6f, 195, 16.9f, 195, 2.6f, 195, 6.65f,  195, 2.6f, 195, 16.9f, 195, 2.6f, 195,
      6.8f,  195, 2.3f, 195, 17.2f, 195, 2.3f, 195, 6.95f,  195, 2.3f, 195, 17.2f, 195, 2.3f, 195}},
}};
/// The wagons 91 to 97: pairs of distance and axle load, ended by the trailing distance with load 0.
struct Wagon {
    std::array<std::pair<float, float>, 5> axles;
};

constexpr std::array<Wagon, 7> wagons = {{
    {{{{1.9f, 70}, {6.5f, 70}, {1.9f, 0}}}},
    {{{{1.8f, 225}, {1.8f, 225}, {12.8f, 225}, {1.8f, 225}, {1.8f, 0}}}},
    {{{{1.6f, 225}, {1.8f, 225}, {8, 225}, {1.8f, 225}, {1.6f, 0}}}},
    {{{{1.75f, 150}, {2.4f, 100}, {7.9f, 100}, {2.4f, 150}, {1.75f, 0}}}},
    {{{{1.75f, 100}, {2.4f, 100}, {7.9f, 100}, {2.4f, 100}, {1.75f, 0}}}},
    {{{{2.15f, 130}, {2.5f, 130}, {14, 130}, {2.5f, 130}, {2.15f, 0}}}},
    {{{{2.15f, 110}, {2.5f, 110}, {11.5f, 110}, {2.5f, 110}, {2.15f, 0}}}},
}};
constexpr int first_wagon = 91;

/// The real trains by their codes, numbered from 13 on.
constexpr std::array<std::string_view, 14> real_train_codes = {"ICE1", "ICE2", "ICE3", "ETRY", "EURO", "AVE ", "TALG",
                                                               "THAL", "TGV ", "IC  ", "ICT2", "ICT3", "VIRG", "ICE4"};
constexpr int first_real_train = 13;
constexpr int annex_trains = 12;

constexpr int axle_kind = 2048;
constexpr int vehicle_mark = 1024;
constexpr int uniform_kind = 2049;

/// Trains whose lists name one axle a bogie, with the distance of its second axle.
constexpr int ice3 = 15, ave = 18, talgo = 19, tgv = 21, ict2 = 23, ict3 = 24;

bool near(float distance, float value) {
    return std::abs(distance - value) < 0.01f;
}

// The train a head names: its number, a real train's code, or an annex train's number as a code ("1" to "12").
std::optional<int> train_number(float named) {
    const std::string code = word_chars(std::bit_cast<Word>(named));
    const auto* found = std::ranges::find(real_train_codes, code);
    if (found != real_train_codes.end()) {
        return first_real_train + static_cast<int>(found - real_train_codes.begin());
    }
    int number = q::nint(named);
    const std::string digits(code.substr(0, code.find(' ')));
    if (!digits.empty() && digits.size() <= 2 &&
        std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
        const int coded = std::stoi(digits);
        number = coded >= 1 && coded <= annex_trains ? coded : 0;
    }
    if (number < 1 || number > static_cast<int>(train_lists.size())) {
        return std::nullopt;
    }
    return number;
}

// Whether a train marks an axle as a vehicle's first by the distance in front of it; empty when it leaves
// the mark as it stands.
std::optional<bool> marked_by_distance(int train, float distance) {
    switch (train) {
        case ice3:
        case ict2:
        case ict3:
            return distance < 10.0f ? std::optional(true) : std::nullopt;
        case ave:
            return near(distance, 3.28f) || near(distance, 6.99f) ? std::optional(true) : std::nullopt;
        case talgo:
            if (near(distance, 8.97f)) {
                return false;
            }
            return near(distance, 5.475f) || near(distance, 9.04f) ? std::optional(true) : std::nullopt;
        case tgv:
            return near(distance, 3.3f) || near(distance, 7.05f) ? std::optional(true) : std::nullopt;
        default:
            return std::nullopt;
    }
}

// Walks a train's list and appends its axles.
class AxleWalk {
  public:
    AxleWalk(TrainBuilder& builder, int train)
        : builder_(builder), train_(train), list_(train_lists[static_cast<std::size_t>(train - 1)]) {}

    void run() {
        std::size_t i = 1;
        while (i < list_length && list_[i] != 0) {
            if (list_[i] > 0) {
                axle(i);
                i += 2;
            } else {
                kind_ |= vehicle_mark;
                i = marker(i);
            }
        }
    }

  private:
    void add(int kind, float load, float distance) {
        TrainRecord& item = builder_.add(kind, builder_.context().factor * load, width());
        item.P[8] = builder_.head_value(19);
        item.P[9] = builder_.context().sign * distance;
    }

    ItemShape width() const {
        ItemShape shape;
        shape.width = -std::abs(builder_.head_value(14));
        return shape;
    }

    void axle(std::size_t i) {
        const float distance = list_[i - 1];
        if (const auto mark = marked_by_distance(train_, distance)) {
            kind_ = *mark ? kind_ | vehicle_mark : kind_ & ~vehicle_mark;
        }
        add(kind_, list_[i], std::abs(carried_ + distance));
        second_bogie_axle(i);
        kind_ = axle_kind;
        carried_ = 0;
    }

    // The lists of some trains hold one entry a bogie: its second axle follows at the bogie's spacing.
    void second_bogie_axle(std::size_t i) {
        const float load = list_[i];
        switch (train_) {
            case ice3:
                add(axle_kind, load, 2.5f);
                return;
            case ict2:
            case ict3:
                add(axle_kind, load, 2.7f);
                return;
            case ave: {
                const float next = i + 1 < list_length ? list_[i + 1] : 0.0f;
                add(load < 150 || next > 15 ? axle_kind | vehicle_mark : axle_kind, load, 3.0f);
                return;
            }
            default:
                return;
        }
    }

    std::size_t marker(std::size_t i) {
        if (repeats_ < 0) {
            ++repeats_;
            carried_ = list_[i - 1];
            return repeats_ == 0 ? i + 2 : block_start_;
        }
        if (list_[i - 1] > 0) {
            carried_ = list_[i - 1];
        }
        const int value = q::nint(list_[i]);
        if (value >= -89) {
            repeats_ = value;
            block_start_ = i + 2;
            return block_start_;
        }
        wagon(value == -90 ? first_wagon : -value);
        repeats_ = 0;
        return i + 1 < list_length && list_[i + 1] < 0 ? i + 1 : i + 2;
    }

    void wagon(int number) {
        const std::size_t index = static_cast<std::size_t>(number - first_wagon);
        if (index >= wagons.size()) {
            return;  // names no wagon
        }
        for (const auto& [distance, load] : wagons[index].axles) {
            if (load == 0) {
                carried_ = distance;
                return;
            }
            add(kind_, load, std::abs(carried_ + distance));
            kind_ = axle_kind;
            carried_ = 0;
        }
    }

    TrainBuilder& builder_;
    int train_;
    const std::array<float, list_length>& list_;
    int kind_ = axle_kind;
    float carried_ = 0;  ///< the distance carried on to the next axle
    int repeats_ = 0;    ///< below 0 while a block is repeated: the repetitions still to close
    std::size_t block_start_ = 0;
};

}  // namespace

// RFAT: the train of head P[0] as the uniform load head P[3] over its length head P[2], or, with head P[3] 0,
// as its axles.
void build_real_train(TrainBuilder& builder) {
    if (builder.head_value(3) != 0) {
        ItemShape shape;
        shape.width = -std::abs(builder.head_value(14));
        TrainRecord& uniform = builder.add(uniform_kind, builder.context().factor * builder.head_value(3), shape);
        uniform.P[8] = builder.head_value(19);
        uniform.P[10] = builder.head_value(2);
        return;
    }
    if (const auto train = train_number(builder.head_value(0))) {
        AxleWalk(builder, *train).run();
    }
}

}  // namespace qvx::d::trains
