// Load model 3 of EN 1991-2 Annex A and the special vehicles SV and SOV of the United Kingdom, with the
// accompanying load model 1 traffic of their lane left out over a free zone about the vehicle.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "qvx/d/train_catalogue.h"
#include "qvx/d/train_records.h"
#include "qvx/q/messages.h"
#include "qvx/q/status.h"
#include "train_builder.h"

namespace qvx::d::trains {
namespace {

constexpr int load_model_3 = 23;
constexpr int sv_type = 55;
constexpr int load_model_1 = 21;

/// Item kinds of the accompanying traffic.
constexpr int accompanying_lane = 2129;
constexpr int leading_tandem_axle = 2576;
constexpr int trailing_tandem_axle = 2064;

/// The vehicles' axles at speed (|head P[17]| above this) carry a dynamic factor; below `stationary` they
/// are not built at all.
constexpr float speed_of_dynamic_factor = 1.5f;
constexpr float stationary = 0.01f;

/// The free zones about a vehicle, in front (Z1) and behind it (Z2), over which its accompanying lane load is
/// left out, and the end margin c.
struct FreeZones {
    float front_zone = 0;  ///< Z1
    float rear_zone = 0;   ///< Z2
    float margin = 0;      ///< c
};

// What the whole build shares: the builder, the direction sign d, the accompanying head and the offset x0.
struct Build {
    TrainBuilder& builder;
    float direction;
    TrainRecord accompanying{};
    float first_offset = 0;

    float head(int index) const { return builder.head_value(index); }
    float factor() const { return builder.context().factor; }
    bool at_speed() const { return std::abs(head(17)) > speed_of_dynamic_factor; }
    float removed_lane_value() const { return -accompanying.P[3] * factor() * builder.context().width; }
};

float direction_sign(const TrainBuilder& builder) {
    const float count_word = builder.head_value(3);
    const bool backwards = builder.context().side == 2 || (count_word != 0 && q::nint(count_word) < 0);
    return backwards ? -1.0f : 1.0f;
}

// The accompanying traffic: the train head stored under load case N, else load model 1's catalogue row of
// the hundreds of N (a value just below a hundred is the tandem axle load). A stored train that cannot be read
// ends the build.
TrainRecord accompanying_head(float count_word) {
    TrainRecord head{};
    const int loadcase = q::nint(std::abs(count_word));
    std::array<float, 7> factors{};
    const int read = QDB_LFT_GET0(loadcase, head, factors);
    if (read == 0) {
        return head;
    }
    if (q::failed(static_cast<q::Status>(read))) {
        // A stored train that cannot be read is not replaced by the catalogue's.
        report(q::message_number::storage_failed, "QDB_LFT_PUT", read);
        throw BuildAbandoned{};
    }
    head = TrainRecord{};
    const int code = 100 * q::nint(0.01f * static_cast<float>(loadcase));
    std::array<Word, 3> codes{code, 0, 0};
    std::array<Word, 3> head_words{};
    std::array<float, 28> parameters{};
    if (QVX_LTITEM_INFO(load_model_1, 0, codes, head_words, parameters) < 0) {
        return head;
    }
    head.kind = head_words[0];
    head.type = head_words[1];
    head.flags = head_words[2];
    std::copy(parameters.begin(), parameters.end(), head.P);
    if (loadcase < code) {
        head.P[1] = std::abs(count_word);
    }
    return head;
}

// The lane load of the accompanying traffic, removed over the front free zone.
void add_lane_loads(Build& build, const FreeZones& zones) {
    TrainBuilder& builder = build.builder;
    builder.head_entry().P[4] = build.accompanying.P[4];
    builder.add(accompanying_lane, build.accompanying.P[3] * build.factor() * builder.context().width);
    if (build.accompanying.P[3] == 0) {
        return;
    }
    TrainRecord& removed = builder.copy(1, build.removed_lane_value());
    removed.P[9] = 0;
    removed.P[10] = build.direction * zones.front_zone;
    build.first_offset = -build.direction * (zones.front_zone - zones.margin);
}

void add_accompanying_tandem(Build& build, const FreeZones& zones) {
    const float axle = build.accompanying.P[1] * build.factor();
    const ItemShape shape = wheels(-2.0f, 0.4f, 0.4f, true);
    build.builder.add(leading_tandem_axle, axle, shape).P[9] = build.direction * std::abs(zones.margin + 0.2f);
    build.builder.add(trailing_tandem_axle, axle, shape).P[9] = 1.2f * build.direction;
}

// The gap of SOV and of a stationary vehicle: between 1.5 and 40 m unless head P[2] gives it.
void set_gap(const Build& build, TrainRecord& item) {
    if (build.head(2) == 0) {
        item.P[10] = 1.5f * build.direction;
        item.P[11] = 40.0f * build.direction;
    } else {
        item.P[10] = build.direction * std::abs(build.head(2));
    }
}

// Load model 3: axle lines of head P[1] 1.5 m apart up to the total head P[0], the partial line last
// (first on side 2); head P[2] > 0 opens a 12 m gap in the vehicles of 12, 15 and 30 lines.
struct AxleLines {
    int full = 0;       ///< m
    float partial = 0;  ///< r
    int lines = 0;      ///< n
    int wheels = 2;     ///< k
};

AxleLines axle_lines(const Build& build) {
    AxleLines lines;
    const float total = build.head(0);
    const float line_load = build.head(1);
    if (line_load <= 0) {
        return lines;
    }
    // None for a negative total, and one integer short of the largest, so that a partial line can still be
    // counted behind the full ones.
    lines.full = std::clamp(truncated(total / line_load + 0.001f), 0, std::numeric_limits<int>::max() - 1);
    lines.partial = total - static_cast<float>(lines.full) * line_load;
    if (std::abs(lines.partial) < 1.0f) {
        lines.partial = 0;
    }
    lines.lines = lines.partial > 0 ? lines.full + 1 : lines.full;
    lines.wheels = line_load > 220.0f ? 3 : 2;
    return lines;
}

int line_behind_gap(int full_lines, int side) {
    switch (full_lines) {
        case 12:
            return 7;
        case 15:
            return side == 2 ? 9 : 8;
        case 30:
            return 16;
        default:
            return 0;
    }
}

FreeZones load_model_3_zones(const Build& build) {
    const AxleLines lines = axle_lines(build);
    const float gap_zone = build.head(2) > 0 ? 10.5f : 0.0f;
    return {1.5f * static_cast<float>(lines.lines - 1) + 50.0f + gap_zone, 0.0f, 25.0f};
}

void add_load_model_3(Build& build) {
    TrainBuilder& builder = build.builder;
    const AxleLines lines = axle_lines(build);
    const int side = builder.context().side;
    const int partial_line = side == 2 ? 1 : lines.lines;
    const int gap_line = build.head(2) > 0 ? line_behind_gap(lines.full, side) : 0;
    constexpr std::array<float, 2> two_wheels{-0.75f, 0.75f};
    constexpr std::array<float, 3> three_wheels{-1.5f, 0.0f, 1.5f};
    const std::span<const float> wheel_positions =
        lines.wheels == 3 ? std::span<const float>(three_wheels) : std::span<const float>(two_wheels);
    for (int line = 1; line <= lines.lines; ++line) {
        const float line_load = lines.partial > 0 && line == partial_line ? lines.partial : build.head(1);
        const float offset = line == 1          ? build.first_offset
                             : line == gap_line ? 12.0f * build.direction
                                                : 1.5f * build.direction;
        for (std::size_t wheel = 0; wheel < wheel_positions.size(); ++wheel) {
            TrainRecord& item =
                builder.add(item_kind::vehicle_axle, line_load * build.factor() / static_cast<float>(lines.wheels),
                            wheels(0.0f, 1.2f, 0.15f));
            item.P[1] = wheel_positions[wheel];
            item.P[2] = wheel_positions[wheel];
            item.P[9] = wheel == 0 ? offset : 0.0f;
        }
    }
}

// SV 80, SV 100 and SV 196: two groups of axles of Qa, head P[2] apart; SV 196 with its tractor in front.
struct SvVehicle {
    float axle = 0;
    int first_group = 3;
    int second_group = 3;
    bool tractor = false;
    float tractor_front = 0;  ///< T1
    float tractor_rear = 0;   ///< T2
};

SvVehicle sv_vehicle(const Build& build) {
    const bool fast = build.at_speed();
    const float f = build.factor();
    if (build.head(0) < 90.0f) {
        return {130.0f * f * (fast ? 1.16f : 1.0f)};
    }
    const float axle = 165.0f * f * (fast ? 1.12f : 1.0f);
    if (build.head(0) < 190.0f) {
        return {axle};
    }
    return {axle, 5, 4, true, 100.0f * f * (fast ? 1.2f : 1.0f), 180.0f * f * (fast ? 1.1f : 1.0f)};
}

FreeZones sv_zones(const Build& build) {
    const float tractor_length = build.head(0) < 190.0f ? 4.8f : 18.4f;
    return {build.head(2) + tractor_length + 10.0f, 0.0f, 5.0f};
}

void add_sv(Build& build) {
    const SvVehicle vehicle = sv_vehicle(build);
    const ItemShape axle = wheels(-2.65f, 0.35f, 0.35f);
    const auto add = [&](float value, float offset) {
        build.builder.add(item_kind::vehicle_axle, value, axle).P[9] = offset;
    };
    const float d = build.direction;
    float offset = build.first_offset;
    if (vehicle.tractor && d < 0) {
        add(vehicle.tractor_front, offset);
        add(vehicle.tractor_rear, -4.4f);
        add(vehicle.tractor_rear, -1.6f);
        offset = -4.0f;
    }
    for (int axle_number = 0; axle_number < vehicle.first_group; ++axle_number) {
        add(vehicle.axle, axle_number == 0 ? offset : 1.2f * d);
    }
    for (int axle_number = 0; axle_number < vehicle.second_group; ++axle_number) {
        add(vehicle.axle, axle_number == 0 ? d * std::abs(build.head(2)) : 1.2f * d);
    }
    if (vehicle.tractor && d > 0) {
        add(vehicle.tractor_rear, 4.0f);
        add(vehicle.tractor_rear, 1.6f);
        add(vehicle.tractor_front, 4.4f);
    }
}

// SOV 250 to SOV 600: trailer lines of two wheel groups 1.85 m apart, the tractor units of head P[1] (units
// in front and behind as its digits) and the gap between the trailer halves.
struct SovVehicle {
    float tractor_front;  ///< T1
    float tractor_rear;   ///< T2
    float line;           ///< Qa
    int first_lines;      ///< t1
    int second_lines;     ///< t2
    int front_units;      ///< a
    int rear_units;       ///< u
};

SovVehicle sov_vehicle(const Build& build) {
    const bool fast = build.at_speed();
    const float f = build.factor();
    SovVehicle vehicle{100.0f * f * (fast ? 1.2f : 1.0f),
                       165.0f * f * (fast ? 1.12f : 1.0f),
                       225.0f * f * (fast ? 1.07f : 1.0f),
                       14,
                       13,
                       0,
                       0};
    const float total = build.head(0);
    if (total < 300.0f) {
        vehicle.first_lines = 6, vehicle.second_lines = 5;
    } else if (total < 400.0f) {
        vehicle.first_lines = 8, vehicle.second_lines = 8;
    } else if (total < 500.0f) {
        vehicle.first_lines = 10, vehicle.second_lines = 10;
    }
    const int units = q::nint(build.head(1));
    vehicle.front_units = units % 10;
    vehicle.rear_units = units / 10;
    return vehicle;
}

FreeZones sov_zones(const Build& build) {
    const SovVehicle vehicle = sov_vehicle(build);
    return {
        9.55f * static_cast<float>(vehicle.front_units) + 1.5f * static_cast<float>(vehicle.second_lines - 1) + 2.5f,
        9.55f * static_cast<float>(vehicle.rear_units) + 1.5f * static_cast<float>(vehicle.first_lines - 1) + 2.5f,
        2.5f};
}

// Writes the parts of an SOV one after the other, each first item at the offset that its predecessor leaves.
class SovWriter {
  public:
    SovWriter(Build& build, const SovVehicle& vehicle, const FreeZones& zones)
        : build_(build), vehicle_(vehicle), zones_(zones), d_(build.direction) {}

    void units(int count, bool in_direction) {
        for (int unit = 0; unit < count; ++unit) {
            const float first = offset_for(Written::unit);
            if (in_direction) {
                axle(vehicle_.tractor_front, first);
                axle(vehicle_.tractor_rear, 1.85f * d_);
                axle(vehicle_.tractor_rear, 1.35f * d_);
                axle(vehicle_.tractor_rear, 1.35f * d_);
            } else {
                axle(vehicle_.tractor_rear, first);
                axle(vehicle_.tractor_rear, 1.35f * d_);
                axle(vehicle_.tractor_rear, 1.35f * d_);
                axle(vehicle_.tractor_front, 1.85f * d_);
            }
            last_ = Written::unit;
        }
    }

    void lines(int count) {
        const ItemShape shape = wheels(-0.8f, 0.35f, 0.35f);
        for (int line = 0; line < count; ++line) {
            TrainRecord& near = build_.builder.add(item_kind::vehicle_axle, vehicle_.line / 2, shape);
            near.P[1] = near.P[2] = 0.925f;
            near.P[9] = offset_for(Written::line);
            TrainRecord& far = build_.builder.add(item_kind::vehicle_axle, vehicle_.line / 2, shape);
            far.P[1] = far.P[2] = -0.925f;
            far.P[9] = 0;
            last_ = Written::line;
        }
    }

    void gap() {
        const float removed = build_.removed_lane_value();
        set_gap(build_, build_.builder.add(accompanying_lane, removed));
        after_gap_ = 0;
        if (build_.accompanying.P[3] != 0) {
            build_.builder.copy(1, removed).P[10] = d_ * std::abs(zones_.rear_zone);
            after_gap_ = -d_ * zones_.rear_zone;
        }
        last_ = Written::gap;
    }

  private:
    enum class Written { none, unit, line, gap };

    float offset_for(Written next) const {
        switch (last_) {
            case Written::none:
                return build_.first_offset;
            case Written::gap:
                return after_gap_;
            default:
                return next == Written::line && last_ == Written::line ? 1.5f * d_ : 5.0f * d_;
        }
    }

    void axle(float value, float offset) {
        const ItemShape shape = wheels(-2.65f, 0.35f, 0.35f);
        build_.builder.add(item_kind::vehicle_axle, value, shape).P[9] = offset;
    }

    Build& build_;
    const SovVehicle& vehicle_;
    const FreeZones& zones_;
    float d_;
    Written last_ = Written::none;
    float after_gap_ = 0;
};

void add_sov(Build& build, const FreeZones& zones) {
    const SovVehicle vehicle = sov_vehicle(build);
    SovWriter writer(build, vehicle, zones);
    if (build.direction < 0) {
        writer.units(vehicle.rear_units, true);
        writer.lines(vehicle.first_lines);
        writer.gap();
        writer.lines(vehicle.second_lines);
        writer.units(vehicle.front_units, true);
    } else {
        writer.units(vehicle.front_units, false);
        writer.lines(vehicle.second_lines);
        writer.gap();
        writer.lines(vehicle.first_lines);
        writer.units(vehicle.rear_units, false);
    }
}

// A stationary vehicle with a rear zone keeps only the lane load's gap behind it: the gap and the rear zone
// are taken out of the lane load as the front zone is. Each is a copy of the removal before it and keeps its
// sign; copied with the negative removal value it would be negated back into lane load over the gap.
void add_stationary_gap(Build& build, const FreeZones& zones) {
    TrainBuilder& builder = build.builder;
    const float removed = build.removed_lane_value();
    const auto copy_removal = [&]() -> TrainRecord& {
        const int source = builder.count();
        return builder.copy(source, source > 0 ? 1.0f : removed);
    };
    set_gap(build, copy_removal());
    copy_removal().P[10] = build.direction * std::abs(zones.rear_zone + zones.margin);
}

FreeZones zones_of(const Build& build) {
    switch (build.builder.head().type) {
        case load_model_3:
            return load_model_3_zones(build);
        case sv_type:
            return sv_zones(build);
        default:
            return sov_zones(build);
    }
}

void add_vehicle(Build& build, const FreeZones& zones) {
    switch (build.builder.head().type) {
        case load_model_3:
            add_load_model_3(build);
            return;
        case sv_type:
            add_sv(build);
            return;
        default:
            add_sov(build, zones);
    }
}

}  // namespace

void build_special_vehicle(TrainBuilder& builder) {
    Build build{builder, direction_sign(builder)};
    const bool accompanied = builder.head_value(3) != 0;
    if (accompanied) {
        build.accompanying = accompanying_head(builder.head_value(3));
    }
    const FreeZones zones = zones_of(build);
    if (accompanied) {
        add_lane_loads(build, zones);
    }
    const int before_vehicle = builder.count();
    if (std::abs(builder.head_value(17)) >= stationary) {
        add_vehicle(build, zones);
    } else if (zones.rear_zone > 0) {
        add_stationary_gap(build, zones);
    }
    for (int index = before_vehicle + 1; index <= builder.count(); ++index) {
        TrainRecord& item = builder.item(index);
        item.P[8] = builder.head_value(19);
        item.P[1] += builder.context().position;
        item.P[2] += builder.context().position;
    }
    if (accompanied && build.accompanying.P[1] > 0) {
        add_accompanying_tandem(build, zones);
    }
}

}  // namespace qvx::d::trains
