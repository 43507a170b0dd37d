// National road codes whose trains combine a vehicle with a lane load left out beneath it: the German and
// Austrian heavy vehicles and lorries, the Brazilian classes, the British, Israeli and South African lane
// loadings with their abnormal vehicles, the South African abnormal load and the British centrifugal loading.

#include <algorithm>
#include <cmath>

#include "qvx/d/design_code.h"
#include "qvx/d/train_formulas.h"
#include "train_builder.h"

namespace qvx::d::trains {
namespace {

constexpr int heavy_vehicle_type = 1;
constexpr int austrian_lorry_type = 3;
constexpr int brazilian_type = 60;
constexpr int ha_type = 4, hb_type = 5, na_type = 11, nb_type = 12, hc_type = 63;

/// Kinds of the second lane's items.
constexpr int second_lane_load = 81;
constexpr int second_lane_axle = 80;

/// Countries with rules of their own.
constexpr int spain = 34, brazil = 55, israel = 972;

int country() {
    ensure_design_code_read();
    return design_code_state().IDCOUN;
}

float nearest(float value) {
    return static_cast<float>(q::nint(value));
}

/// The vehicle's lane load is taken out over 6 m about it, starting 3 m ahead.
void remove_under_vehicle(TrainBuilder& builder, int kind, float value) {
    TrainRecord& removal = builder.add(kind, -value);
    removal.P[9] = -3.0f;
    removal.P[10] = 6.0f;
}

ItemShape width_only(float width, bool head_p19 = false) {
    ItemShape shape;
    shape.width = width;
    shape.head_p19 = head_p19;
    return shape;
}

// The second lane of the German vehicles: its lane load, removed under its vehicle, at the distance t.
float add_second_lane_load(TrainBuilder& builder, float t) {
    const float lane_load = builder.head_value(3) * builder.context().factor * builder.context().width;
    if (builder.head_value(3) == 0) {
        return -3.0f;
    }
    builder.add(second_lane_load, lane_load);
    TrainRecord& removal = builder.add(second_lane_load, -lane_load);
    removal.P[9] = -4.5f;
    removal.P[10] = 6.0f;
    removal.P[7] = -builder.head_value(10) * builder.head_value(3) * builder.context().width;
    for (const int index : {builder.count() - 1, builder.count()}) {
        builder.item(index).P[1] = builder.item(index).P[2] = t;
    }
    return -4.5f;
}

float heavy_contact_width(float vehicle_class, int in_country) {
    if (in_country == brazil) {
        return vehicle_class >= 31 ? 0.5f : 0.4f;
    }
    if (vehicle_class < 27) {
        return 0.35f;
    }
    if (vehicle_class < 33) {
        return 0.4f;
    }
    return vehicle_class < 40 ? 0.45f : 0.6f;
}

// The lane value of the British lane loadings over the loaded length L for a lane of width w.
float bs5400_lane_factor(float loaded_length, float lane_width) {
    if (loaded_length <= 20) {
        return std::min(1.0f, 0.274f * lane_width);
    }
    if (loaded_length <= 40) {
        return 0.0137f * (lane_width * (40 - loaded_length) + 3.65f * (loaded_length - 20));
    }
    return 1.0f;
}

// A lorry of a class: its front and rear axle loads and contact widths.
struct Lorry {
    float front = 0;
    float rear = 0;
    float front_contact = 0;
    float rear_contact = 0;
};

Lorry austrian_lorry(float lorry_class) {
    if (lorry_class > 20) {
        return {nearest(6.8f * lorry_class), nearest(3.2f * lorry_class), 0.5f, 0.25f};
    }
    return {nearest(6.875f * lorry_class), nearest(3.125f * lorry_class), 0.35f, 0.15f};
}

Lorry german_lorry(int type, float lorry_class) {
    Lorry lorry;
    if (lorry_class > 14) {
        lorry.front = std::abs(nearest(6.25f * lorry_class));
        lorry.rear = std::abs(nearest(3.75f * lorry_class));
    } else {
        lorry.front = std::abs(nearest(20 * lorry_class / 3));
        lorry.rear = std::abs(nearest(10 * lorry_class / 3));
    }
    if (type == brazilian_type) {
        lorry.front_contact = 0.3f, lorry.rear_contact = 0.2f;
    } else if (lorry_class > 14) {
        lorry.front_contact = 0.4f, lorry.rear_contact = 0.26f;
    } else if (lorry_class > 10.5f) {
        lorry.front_contact = 0.3f, lorry.rear_contact = 0.2f;
    } else if (lorry_class > 7.5f) {
        lorry.front_contact = 0.26f, lorry.rear_contact = 0.18f;
    } else {
        lorry.front_contact = 0.2f, lorry.rear_contact = 0.14f;
    }
    return lorry;
}

// The two axles of a lorry, the rear one first on side 2, 4.5 m before and 3 m behind the lorry's point.
void add_lorry_axles(TrainBuilder& builder, const Lorry& lorry, int kind, float wheel_distance,
                     std::optional<float> lane_position) {
    const BuildContext& context = builder.context();
    const bool rear_first = context.side == 2;
    const float loads[] = {rear_first ? lorry.rear : lorry.front, rear_first ? lorry.front : lorry.rear};
    const float contacts[] = {rear_first ? lorry.rear_contact : lorry.front_contact,
                              rear_first ? lorry.front_contact : lorry.rear_contact};
    const float offsets[] = {-4.5f, 3.0f};
    for (int axle = 0; axle < 2; ++axle) {
        const float value = loads[axle] * context.factor;
        TrainRecord& item = builder.add(kind, value, wheels(-wheel_distance, contacts[axle], 0.2f));
        item.P[3] = value * context.coefficient;
        item.P[9] = offsets[axle];
        if (lane_position) {
            item.P[1] = item.P[2] = *lane_position;
        }
    }
}

// The abnormal vehicle of four axles of four wheels (HB, NB, HC) behind its lane loading of kind K (0 without
// one), which is taken out beneath the vehicle by spacers between the axles.
class AbnormalVehicle {
  public:
    AbnormalVehicle(TrainBuilder& builder, int kind, float width, float coefficient)
        : builder_(builder),
          kind_(kind),
          spacer_kind_(kind < 2 ? 1 : kind),
          width_(width),
          in_country_(country()),
          side_(builder.context().side),
          lane_position_(builder.head_value(1)),
          removed_(-builder.head_value(2) * builder.context().factor),
          wheel_(2.5f * builder.context().factor * builder.head_value(0)) {
        const int type = builder.head().type;
        spacing_ = type == nb_type ? 1.0f : in_country_ == israel ? 1.5f : 1.8f;
        doubled_front_ = type == hc_type && in_country_ == israel && (side_ & 2) != 0;
        float force = 0;
        if (type == hb_type) {
            force = coefficient * 2 * builder.head_value(0) * builder.context().factor / spacing_;
        } else if (type == nb_type) {
            force = coefficient * 1.6f * builder.head_value(0) * builder.context().factor / spacing_;
        }
        force_ = side_ == 1 || side_ == 2 ? 2 * force : force;
    }

    // The lane loading 25 m ahead taken out, the four axles with their spacers, the longitudinal forces of
    // the side's direction, and 25 m behind taken out.
    void add() {
        if (kind_ != 0) {
            TrainRecord& ahead = builder_.add(kind_, removed_);
            ahead.P[1] = ahead.P[2] = lane_position_;
            ahead.P[9] = -25;
            ahead.P[10] = 25;
        }
        axle(doubled_front_ ? 2 * wheel_ : wheel_);
        TrainRecord& first_spacer = spacer(spacing_);
        if ((side_ & 2) != 0) {
            first_spacer.P[3] = force_;
            add_force();
        }
        axle(doubled_front_ ? 2 * wheel_ : wheel_);
        inner_spacer();
        axle(wheel_);
        spacer(spacing_);
        if ((side_ & 1) != 0) {
            add_force();
        }
        axle(wheel_);
        if (kind_ > 0) {
            spacer(25);
        }
    }

  private:
    void axle(float wheel) {
        const float y0 = builder_.context().position;
        for (const float across : {-1.5f, -0.5f, 0.5f, 1.5f}) {
            TrainRecord& item = builder_.add(0, wheel, wheels(0.0f, 0.3f, 0.3f));
            item.P[1] = item.P[2] = y0 + across;
        }
    }

    TrainRecord& spacer(float length) {
        TrainRecord& item = builder_.add(spacer_kind_, removed_, width_only(width_));
        item.P[1] = item.P[2] = lane_position_;
        item.P[10] = length;
        return item;
    }

    // The variable spacing between the axle pairs: from 6 to 26 m in steps of 5, in Israel 8 to 23 m, or 13 m
    // for HC there.
    void inner_spacer() {
        if (in_country_ != israel) {
            TrainRecord& inner = spacer(6);
            inner.P[11] = 26;
            inner.P[12] = 5;
        } else if (builder_.head().type == hc_type) {
            spacer(13);
        } else {
            TrainRecord& inner = spacer(8);
            inner.P[11] = 23;
            inner.P[12] = 5;
        }
    }

    // The longitudinal force of an axle pair, over the spacing behind its first axle.
    void add_force() {
        if (force_ == 0) {
            return;
        }
        TrainRecord& item = builder_.add(1, 0, width_only(width_));
        item.P[1] = item.P[2] = lane_position_;
        item.P[3] = force_;
        item.P[9] = -spacing_;
        item.P[10] = spacing_;
    }

    TrainBuilder& builder_;
    int kind_;         ///< K
    int spacer_kind_;  ///< K', at least 1
    float width_;
    int in_country_;
    int side_;
    float lane_position_;  ///< head P[1]
    float removed_;        ///< the lane loading taken out, -head P[2] × f
    float wheel_;          ///< W
    float spacing_ = 0;    ///< a
    bool doubled_front_ = false;
    float force_ = 0;  ///< H2
};

}  // namespace

// SLW of the German codes (type 1) and the Brazilian vehicles of class above 20 (type 60): three axles of the
// vehicle load in lane 1 (for SLW also in lane 2), the lane load taken out beneath them.
void build_heavy_vehicle(TrainBuilder& builder) {
    const BuildContext& context = builder.context();
    const int type = builder.head().type;
    const bool flagged = (builder.head().flags & 32) != 0;
    const int lane_kind = flagged ? 69 : 85;
    const int axle_kind = flagged ? 64 : 80;
    const float f = context.factor;
    const float b = context.width;
    builder.add(lane_kind, builder.head_value(2) * f * b, area(1.0f)).P[3] = context.coefficient;
    const float vehicle_load = 10 * builder.head_value(type == heavy_vehicle_type ? 0 : 1);
    if (type == brazilian_type && vehicle_load == 0 && builder.head_value(3) == builder.head_value(2)) {
        return;
    }
    float first_offset = -1.5f;
    if (builder.head_value(2) != 0) {
        remove_under_vehicle(builder, lane_kind, builder.head_value(2) * f * b);
        first_offset = -4.5f;
    }
    const float wheel_distance = f < 1.0f ? 0.0f : 2.0f;
    const int in_country = country();
    const float contact = heavy_contact_width(builder.head_value(0), in_country);
    const float coefficient = in_country == spain || in_country == brazil ? 0.0f : context.coefficient;
    const auto add_axles = [&](int kind, float value, float contact_width, float force_share, float offset,
                               std::optional<float> lane_position) {
        for (const float spacing : {offset, 1.5f, 1.5f}) {
            TrainRecord& axle = builder.add(kind, value, wheels(-wheel_distance, contact_width, 0.2f));
            axle.P[3] = value * force_share * coefficient;
            axle.P[9] = spacing;
            if (lane_position) {
                axle.P[1] = axle.P[2] = *lane_position;
            }
        }
    };
    if (type == heavy_vehicle_type || vehicle_load != 0) {
        add_axles(axle_kind, vehicle_load * f / 3, contact, 0.333f, first_offset, std::nullopt);
    }
    if (type == brazilian_type) {
        if (vehicle_load == 0 && builder.head_value(3) != 0) {
            TrainRecord& vehicle = builder.add(lane_kind - 4, f * builder.head_value(3) * b);
            vehicle.P[9] = first_offset - 1.5f;
            vehicle.P[10] = 6.0f;
        }
        return;
    }
    const float second = builder.head_value(1);
    if (second == 0) {
        return;
    }
    const float t = std::copysign(std::max(3.0f, b), second);
    const float offset = add_second_lane_load(builder, t);
    const float second_contact = builder.head_value(0) >= 31 ? 0.6f : 0.4f;
    add_axles(second_lane_axle, std::abs(second) * f * 10 / 3, second_contact, 0.3f, offset, t);
}

// The lorry classes of the German (type 2) and Austrian (type 3) codes and the small Brazilian classes: a
// lorry of two axles in lane 1 (head P[0]) and lane 2 (head P[1]), the lane load taken out beneath it.
void build_lorry(TrainBuilder& builder) {
    const BuildContext& context = builder.context();
    const int type = builder.head().type;
    const float f = context.factor;
    const float b = context.width;
    const auto lorry_of = [&](float lorry_class) {
        return type == austrian_lorry_type ? austrian_lorry(lorry_class) : german_lorry(type, lorry_class);
    };
    float wheel_distance = type == austrian_lorry_type ? 1.6f : 2.0f;
    if (f < 1.0f) {
        wheel_distance = 0;
    }
    builder.add(65, builder.head_value(2) * f * b, area(1.0f)).P[3] = context.coefficient;
    if (builder.head_value(0) > 0) {
        remove_under_vehicle(builder, 65, builder.head_value(2) * f * b);
        add_lorry_axles(builder, lorry_of(builder.head_value(0)), 64, wheel_distance, std::nullopt);
    }
    if (type == brazilian_type || builder.head_value(1) <= 0) {
        return;
    }
    const float t = std::max(3.0f, b);
    const float lane_load = builder.head_value(3) * f * b;
    TrainRecord& lane = builder.add(second_lane_load, lane_load);
    lane.P[1] = lane.P[2] = t;
    TrainRecord& removal = builder.add(second_lane_load, -lane_load);
    removal.P[1] = removal.P[2] = t;
    removal.P[9] = -4.5f;
    removal.P[10] = 6.0f;
    removal.P[7] = -builder.head_value(10) * builder.head_value(3) * b;
    add_lorry_axles(builder, lorry_of(builder.head_value(1)), second_lane_axle, wheel_distance, t);
}

// HA, HB and HC of BS 5400, NA and NB of TMH7: a lane loading by the loaded length head P[3], with the
// knife-edge load (HA, NA) or the abnormal vehicle of four axles (HB, NB, HC).
void build_lane_loading(TrainBuilder& builder) {
    const int type = builder.head().type;
    TrainRecord& head = builder.head_entry();
    const float f = builder.context().factor;
    float coefficient = builder.context().coefficient;
    if (head.P[2] < 0) {
        head.P[2] = 1.0f;
        if ((type == ha_type || type == hb_type) && head.P[3] != 0) {
            head.P[2] = bs5400_lane_factor(std::abs(head.P[3]), std::abs(head.P[14]));
        }
    }
    int kind = 0;
    if (head.P[3] == 0) {
        kind = coefficient == 0 ? 3 : 7;
    } else {
        kind = 1;
        const LengthLoads formula = QDB_LFT_ALVAL(type, TrainHead(head.P, 28), head.P[3], head.P[3]);
        head.P[2] *= formula.lane;
        if (coefficient != 0 && std::abs(coefficient) < 4) {
            coefficient *= formula.longitudinal;
        }
    }
    float width = head.P[14];
    if (type == na_type || type == nb_type) {
        width = -1.9f;
    } else {
        kind += 128;
    }
    if (head.P[2] == 0) {
        kind = 0;
    } else {
        TrainRecord& lane = builder.add(kind, head.P[2] * f, area(1.0f));
        lane.P[14] = width;
        if (type == hb_type || type == nb_type) {
            lane.P[1] = lane.P[2] = head.P[1];
        }
        lane.P[3] = coefficient;
    }
    if (type == ha_type || type == na_type) {
        if (head.P[0] <= 0) {
            return;
        }
        const float knife_edge = f * head.P[0];
        if (head.P[1] == 0) {
            builder.add(128, knife_edge, width_only(width, true));
            return;
        }
        builder.add(128, knife_edge, width_only(width, true)).P[9] = -0.5f * head.P[1];
        builder.add(128, knife_edge, width_only(width, true)).P[9] = head.P[1];
        return;
    }
    AbnormalVehicle(builder, kind, width, coefficient).add();
}

// NC of TMH7: two halves of the load over head P[2], 25 m apart at most.
void build_abnormal_load(TrainBuilder& builder) {
    const float value = builder.context().factor * builder.head_value(0) * builder.head_value(1);
    const float length = builder.head_value(2);
    TrainRecord& first = builder.add(1, value, width_only(builder.head_value(1), true));
    first.P[10] = 0.5f * length;
    first.P[9] = -0.5f * length;
    TrainRecord& gap = builder.add(1, 0);
    gap.P[10] = 0.0001f;
    gap.P[11] = 25;
    builder.add(1, value, width_only(builder.head_value(1), true)).P[10] = 0.5f * length;
}

// HFUG: the centrifugal force head P[0], as a point value and spread over the length head P[1]. Without a
// length only the point value is built (spread over no length it would be infinite).
void build_centrifugal_loading(TrainBuilder& builder) {
    const float force = builder.context().factor * builder.head_value(0);
    builder.add(0, force, width_only(0.0f)).P[0] = 0;
    const float length = builder.head_value(1);
    if (length == 0) {
        return;
    }
    TrainRecord& spread = builder.add(1, force / length, width_only(0.0f));
    spread.P[9] = -0.5f * length;
    spread.P[10] = length;
    spread.P[6] = 0;
}

}  // namespace qvx::d::trains
