#pragma once

// The working state of one application of a load train along an axis, shared by its set-up, the lane
// values at a position and the loads written.

#include <qvx/geo/evaluation/axis_frames.h>
#include <qvx/geo/evaluation/line_evaluation.h>
#include <qvx/geo/numeric/vector.h>
#include <qvx/geo/storage/line_item.h>
#include <qvx/q/key.h>

#include <algorithm>
#include <array>
#include <bit>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "qvx/d/train_application.h"
#include "qvx/d/train_records.h"

namespace qvx::d::apply {

using geo::Vec3f;

/// One lane or track of the selected kind, its stations turned into arc lengths along the axis.
struct Lane {
    float start_station = 0, end_station = 0;
    float start = 0, end = 0;  ///< arc lengths
    std::array<float, 2> centre{}, left{}, right{};  ///< at start and end
    float parameter = 0;
    float length = 0;
    float step = 0;
    std::array<float, 2> strip_left{}, strip_right{};  ///< the loaded strip
    std::array<float, 2> lever{}, gradient{};
    std::array<float, 5> rail{};  ///< rail values r17 to r21
};

/// A point of the support list: a position along the axis and the skew tangent of its support line.
struct SupportPoint {
    float position = 0;
    float skew = 0;
};

/// Where a position lies and what the lane gives there.
struct Placement {
    int lane = 0;  ///< index into the lane table
    float station = 0;
    int span_state = 2;  ///< 0 in a loaded span, 1 between supports, 2 outside
    float skew = 0;
    float centre = 0, left = 0, right = 0, lateral = 0;
    float parameter = 0, lever = 0, gradient = 0;
    std::array<float, 5> rail{};
    std::array<float, 4> phi{1, 1, 1, 1};
    float lane_factor = 1;
    float wheel_left = 0.5f, wheel_right = 0.5f;
    Vec3f point{}, along{}, across{};  ///< P, T' and N'
    Vec3f tangent{}, normal{}, curvature{};
    float kappa = 0;
};

using LoadValues = std::array<float, 10>;

/// Raised when a load record cannot be written; ends the application.
struct WriteFailed : std::runtime_error {
    WriteFailed() : std::runtime_error("load record not written") {}
};

/// The first of `ranges` as many as `record` counts.
inline std::span<const LoadRange> counted(const ApplicationRecord& record, std::span<const LoadRange> ranges) {
    const int given = record[static_cast<std::size_t>(application_word::range_count)];
    return ranges.first(std::min(ranges.size(), static_cast<std::size_t>(std::max(given, 0))));
}

/// Everything one call works with, from the head read to the last load written.
struct Application {
    /// Of `ranges`, only the records the record counts (and the caller gave) are read.
    Application(int target, ApplicationRecord& record, std::span<const LoadRange> ranges, int& count)
        : target(target), record(record), ranges(counted(record, ranges)), count(count) {}

    int target;
    ApplicationRecord& record;
    std::span<const LoadRange> ranges;
    int& count;

    int integer(int word) const { return record[static_cast<std::size_t>(word)]; }
    float real(int word) const { return std::bit_cast<float>(record[static_cast<std::size_t>(word)]); }
    bool named_axis() const;
    bool has_ranges() const { return !ranges.empty(); }

    // The train.
    TrainRecord head{};
    std::array<float, 7> loadcase_factors{};
    int type = 0;
    int side_bits = 0;
    float width = 0;
    float speed = 0;
    int train_kind = 0;
    int sort = 9;
    int side_mode = 2;
    std::array<float, 6> factors{1, 1, 1, 1, 1, 1};
    std::vector<TrainRecord> entries;
    int item_count = 0;
    int split_mode = 0;
    std::array<q::Word, 3> name{};
    float fa = 0, fb = 0;

    // The global axes (0 to 2) and gravity.
    int ix = 0, iy = 1, iz = 2;
    int gravity_code = 0;  ///< of the structural system: signed, the sign the direction of gravity along iz
    float gravity_sign = -1;

    // The axis.
    bool with_axis = false;
    geo::LineHandle line;  ///< its geometry, looked up once
    /// A view of `line` made with it and kept for the evaluations along the axis: it points into `line`'s items
    /// and keeps their running segment lengths, which hold while `line` is neither replaced nor changed.
    geo::LineView view;

    /// The axis' frames and curvature at `station` (not clamped to the axis); `status` 128 and up for none.
    geo::AxisPointf axis_at(float station, const geo::AxisRequest& request, int& status) const;
    /// The axis point at `station` with the outputs of `request`.
    geo::LinePointf line_at(float station, const geo::LineRequest& request, int& status) const;
    float max_curvature = 0;
    std::vector<Lane> lanes;
    bool other_kinds = false;  ///< lanes of kinds above 0 beside those of kind 0 selected
    float carriageway_left = 0, carriageway_right = 0;
    std::vector<SupportPoint> supports;
    std::vector<int> loaded;  ///< per span
    float loaded_length = 0, influence_length = 0, total_lane_length = 0;

    Placement at{};
    LoadValues values{};

    int last_span() const { return static_cast<int>(supports.size()) - 2; }
    float X(int point) const { return supports[static_cast<std::size_t>(point)].position; }
};

/// The set-up: head, factors, axis, lanes, supports, loaded spans and the train's items. False when the
/// application ends without loads.
bool set_up(Application& application);

/// The transverse position and the current width of the item placed.
struct ItemPlace {
    float offset = 0;
    float width = 0;
};

/// Finds the lane (`lane` below 0: by position) and the values at `position`; answers the station.
float SPUR_VAL(Application& application, int lane, bool skew_wanted, float position, const ItemPlace& item);

/// The ten load values of `item`, at `place` across the lane, at the placement last found.
void LOAD_VAL(Application& application, const TrainRecord& item, const ItemPlace& place);

/// Writes the remaining-area loads and the train's items.
void write_loads(Application& application);

/// Interpolates between a start and an end value.
inline float lerp(const std::array<float, 2>& values, float v) {
    return values[0] + v * (values[1] - values[0]);
}

}  // namespace qvx::d::apply
