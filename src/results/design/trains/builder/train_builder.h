#pragma once

// What the families of train types build with: the head, the build context taken from it, and the item
// appender. Items are numbered as in the entry array: 1 is the first item, 0 the head.

#include <qvx/q/text.h>

#include <cmath>
#include <optional>
#include <span>
#include <string_view>

#include "qvx/d/train_builder.h"

namespace qvx::d::trains {

/// What every family takes from the head.
struct BuildContext {
    int side = 0;           ///< 1 or 2; 0 or 3 (no direction) acts like 1
    float sign = -1;        ///< +1 on side 2, -1 otherwise
    float coefficient = 0;  ///< the longitudinal force coefficient (head P[7]), negated on side 2
    int near_lane = 2;      ///< lane indices (1 or 2) of the near and far lane: (1, 2) on side 2
    int far_lane = 1;
    float factor = 1;    ///< load factor f (head P[9]); every load value is multiplied by it
    float width = 0;     ///< default transverse width b (head P[14])
    float position = 0;  ///< transverse position y0 (head P[15])
};

/// `value` truncated toward zero and held to the range of an int (not-a-number gives 0), for counts read
/// from a head. Rounded counts take `q::nint`.
inline int truncated(double value) {
    return q::nint_double(std::trunc(value));
}

/// The optional arguments of a new item.
struct ItemShape {
    std::optional<float> width;           ///< P[14]; the head's P[14] when absent
    std::optional<float> contact_width;   ///< P[16]
    std::optional<float> contact_length;  ///< P[17]
    bool head_p19 = false;                ///< P[8] takes head P[19]
    std::optional<float> area_factor;     ///< P[4] = factor × head P[5] × head P[6], with P[5] and P[13]
};

/// An item of width `width` (P[14]) whose wheels touch over `contact_width` × `contact_length`.
inline ItemShape wheels(float width, float contact_width, float contact_length, bool head_p19 = false) {
    ItemShape shape;
    shape.width = width;
    shape.contact_width = contact_width;
    shape.contact_length = contact_length;
    shape.head_p19 = head_p19;
    return shape;
}

/// An item spread over an area, its transverse force from the head's dimensions times `factor`.
inline ItemShape area(float factor) {
    ItemShape shape;
    shape.area_factor = factor;
    return shape;
}

/// Reports message `number` of the builder at `label`, with the integer `value`.
void report(int number, std::string_view label, int value);

/// Thrown when the build must end and nothing may be stored; any message has been reported before.
struct BuildAbandoned {};

/// Item kinds that several families write.
namespace item_kind {
inline constexpr int axle = 0;
inline constexpr int lane_load = 65;
inline constexpr int vehicle_axle = 8;
}  // namespace item_kind

class TrainBuilder {
  public:
    TrainBuilder(int loadcase, std::span<TrainRecord> entries, int capacity);

    const TrainRecord& head() const { return entries_[0]; }
    /// The head, for the families that hand values of an accompanying train on to it.
    TrainRecord& head_entry() { return entries_[0]; }
    /// Head parameter P[index].
    float head_value(int index) const { return entries_[0].P[index]; }
    const BuildContext& context() const { return context_; }
    int loadcase() const { return loadcase_; }
    int count() const { return count_; }

    /// Appends a new item of kind `kind` (0 or above) and load value `value` (already factored).
    TrainRecord& add(int kind, float value, const ItemShape& shape = {});
    /// Appends a copy of item `source`; a negative `value` negates its load and force values. Item 0 (the
    /// head) is no source: a new item of kind 0 and that value is appended instead.
    TrainRecord& copy(int source, float value);
    /// Item `index` (1 to `count()`).
    TrainRecord& item(int index) { return entries_[static_cast<std::size_t>(index)]; }
    /// The item appended last.
    TrainRecord& last() { return item(count_); }

  private:
    TrainRecord& next_entry();
    void take_distribution(TrainRecord& item, float value);

    int loadcase_;
    std::span<TrainRecord> entries_;
    int capacity_;
    int count_ = 0;
    BuildContext context_;
};

/// The families: each appends the items of its train types.
void build_tandem_with_lane_load(TrainBuilder& builder);
void build_single_axle(TrainBuilder& builder);
void build_service_vehicle(TrainBuilder& builder);
void build_fatigue_lorry(TrainBuilder& builder);
void build_fatigue_vehicle(TrainBuilder& builder);
void build_pedestrian_load(TrainBuilder& builder);
void build_special_vehicle(TrainBuilder& builder);
void build_heavy_vehicle(TrainBuilder& builder);
void build_lorry(TrainBuilder& builder);
void build_lane_loading(TrainBuilder& builder);
void build_abnormal_load(TrainBuilder& builder);
void build_centrifugal_loading(TrainBuilder& builder);
void build_aashto_lane(TrainBuilder& builder);
void build_aashto_truck(TrainBuilder& builder);
void build_jra_t_load(TrainBuilder& builder);
void build_jra_l_load(TrainBuilder& builder);
void build_as5100_axle(TrainBuilder& builder);
void build_as5100_traffic(TrainBuilder& builder);
void build_heavy_load_platform(TrainBuilder& builder);
void build_bro(TrainBuilder& builder);
void build_canadian_truck(TrainBuilder& builder);
void build_ak_load(TrainBuilder& builder);
void build_hk_load(TrainBuilder& builder);
void build_lm71(TrainBuilder& builder);
void build_heavy_rail(TrainBuilder& builder);
void build_high_speed(TrainBuilder& builder);
void build_bs5400_railway(TrainBuilder& builder);
void build_australian_railway(TrainBuilder& builder);
void build_real_train(TrainBuilder& builder);
void build_irc(TrainBuilder& builder);
void build_military_class(TrainBuilder& builder);

}  // namespace qvx::d::trains
