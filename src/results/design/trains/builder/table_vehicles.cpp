// The vehicles read from tables: the IRC 6 trains of the Indian road code and the military load classes of
// STANAG 2021. Table loads are in tonnes (10 kN), lengths in metres.

#include <qvx/q/text.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <span>
#include <string>

#include "qvx/d/design_code.h"
#include "train_builder.h"

namespace qvx::d::trains {
namespace {

// Builds the load items of table vehicles from the builder's head values, which name the vehicle
// and switch options such as transverse forces. The two build functions at the end each pick a row
// or train from the constant tables and pass it to a helper that appends items through
// builder.add, kind 0 for axle or wheel loads and kind 1 for loads or forces over a length. Order
// matters, because an item's P[9] is an offset from where the previous item left off, so helpers
// work out offsets while adding. Loads are scaled by the context factor. A class number absent
// from its table abandons the build.
constexpr float kilonewtons_per_tonne = 10;

/// Axle loads and the spacings between consecutive axles; a load of 0 ends the sequence.
struct AxleSequence {
    // Class 70 fills all seven loads and so has no closing 0; a loop over them must also stop at
    // the array size.
    std::array<float, 7> loads;
    // Entry i is the distance from axle i to axle i + 1, one fewer than the loads.
    std::array<float, 6> spacings;
};

// A length of 0 marks a class without a tracked vehicle. The distance between track centres is
// overall_width - track_width, for class 5 1.98 - 0.23 = 1.75 m.
struct TrackedVehicle {
    float weight, length, overall_width, track_width;
    float transverse_length;  ///< A, the length of its transverse force
};

struct WheeledVehicle {
    float overall_width, tyre_width, contact_width, contact_length;
};

/// An IRC class: its tracked vehicle and its wheeled vehicle with the short-axle (S) and rigid (R) sequences.
struct IrcClass {
    // Search key of the table; numbers must stay unique, since the lookup returns the first match.
    int number;
    TrackedVehicle tracked;
    WheeledVehicle wheeled;
    AxleSequence short_axles;
    // Read only for classes below 25. From class 30 up the rows repeat the short-axle sequence
    // here, so both variants give the same vehicle.
    AxleSequence rigid;
};

// Rows are filled by position, so a new field must go into every row in the same place. Loads and
// spacings left out of a row become 0, which is what ends the shorter axle sequences.
constexpr IrcClass irc_classes[] = {
    {3, {0, 0, 0, 0, 0}, {1.37f, 0.41f, 0, 0}, {{0.7f, 1.1f}, {1.98f}}, {{0.6f, 0.98f, 0.84f}, {1.98f, 2.59f}}},
    {5,
     {5.5f, 1.99f, 1.98f, 0.23f, 3.66f},
     {1.78f, 0.41f, 0.41f, 0.19f},
     {{2.1f, 3.4f}, {3.05f}},
     {{1, 2.2f, 2.2f}, {3.2f, 1.22f}}},
    {9,
     {9.5f, 2.74f, 2.13f, 0.3f, 4.72f},
     {1.91f, 0.51f, 0.51f, 0.23f},
     {{3.4f, 5.8f}, {3.96f}},
     {{3, 3.5f, 3.5f}, {3.2f, 1.22f}}},
    {12,
     {12.5f, 2.74f, 2.29f, 0.3f, 4.88f},
     {2.06f, 0.51f, 0.51f, 0.25f},
     {{4.5f, 7.5f}, {3.96f}},
     {{2.4f, 4.8f, 4.8f}, {3.2f, 1.22f}}},
    {18,
     {19, 3.05f, 2.36f, 0.36f, 5.49f},
     {2.13f, 0.51f, 0.51f, 0.36f},
     {{5.5f, 10}, {4.27f}},
     {{3.5f, 7.6f, 7.6f}, {3.96f, 1.22f}}},
    {24,
     {25, 3.66f, 2.44f, 0.36f, 5.49f},
     {2.21f, 0.61f, 0.61f, 0.41f},
     {{8, 12}, {4.27f}},
     {{4.2f, 8.5f, 8.5f}, {3.96f, 1.22f}}},
    {30,
     {30, 3.66f, 2.59f, 0.41f, 6.44f},
     {2.44f, 0.61f, 0.61f, 0.53f},
     {{4, 10, 10, 14}, {3.68f, 1.22f, 4.88f}},
     {{4, 10, 10, 14}, {3.68f, 1.22f, 4.88f}}},
    {40,
     {40, 3.66f, 2.74f, 0.56f, 7.32f},
     {2.51f, 0.61f, 0.61f, 0.53f},
     {{5, 7, 7, 12, 12, 12}, {3.68f, 1.22f, 3.05f, 4.27f, 1.07f}},
     {{5, 7, 7, 12, 12, 12}, {3.68f, 1.22f, 3.05f, 4.27f, 1.07f}}},
    {50,
     {50, 4.27f, 2.79f, 0.61f, 7.54f},
     {2.59f, 0.76f, 0.76f, 0.41f},
     {{5, 7, 7, 15.5f, 15.5f, 15.5f}, {3.68f, 1.22f, 3.05f, 4.27f, 1.07f}},
     {{5, 7, 7, 15.5f, 15.5f, 15.5f}, {3.68f, 1.22f, 3.05f, 4.27f, 1.07f}}},
    {60,
     {60, 4.57f, 2.84f, 0.76f, 7.92f},
     {2.67f, 0.61f, 0.61f, 0.41f},
     {{5, 7.5f, 7.5f, 18, 18, 18}, {3.68f, 1.22f, 3.05f, 4.27f, 1.07f}},
     {{5, 7.5f, 7.5f, 18, 18, 18}, {3.68f, 1.22f, 3.05f, 4.27f, 1.07f}}},
    {70,
     {70, 4.57f, 2.9f, 0.84f, 7.92f},
     {2.79f, 0.61f, 0.61f, 0.41f},
     {{8, 12, 12, 17, 17, 17, 17}, {3.68f, 1.52f, 2.13f, 1.37f, 3.05f, 1.37f}},
     {{8, 12, 12, 17, 17, 17, 17}, {3.68f, 1.52f, 2.13f, 1.37f, 3.05f, 1.37f}}},
};

/// Every IRC vehicle's first axle stands 0.61 m behind its reference point, and it ends 1.52 m behind it.
constexpr float first_axle_offset = 0.61f;
// Only the difference to first_axle_offset enters the results: 1.52 - 0.61 = 0.91 m is the part of
// the vehicle beyond its last axle.
constexpr float vehicle_end = 1.52f;

/// The axles of the class A and class B trains: spacing from the previous axle, and for each class the load
/// and the wheel contact.
struct ClassAxle {
    float load, contact_width, contact_length;
};

// Both classes share the spacings and differ only in load and contact, so a pointer to class_a or
// class_b is enough to select the train.
struct TrainAxle {
    float spacing;
    ClassAxle class_a;
    ClassAxle class_b;
};

// The spacings put the axles at 0, 1.1, 4.3, 5.5, 9.8, 12.8, 15.8 and 18.8 m; the group forces are
// laid out against these positions, so changing a spacing means changing them too.
constexpr std::array<TrainAxle, 8> class_train_axles = {{
    {0, {2.7f, 0.2f, 0.15f}, {1.6f, 0.175f, 0.125f}},
    {1.1f, {2.7f, 0.2f, 0.15f}, {1.6f, 0.175f, 0.125f}},
    {3.2f, {11.4f, 0.5f, 0.25f}, {6.8f, 0.38f, 0.2f}},
    {1.2f, {11.4f, 0.5f, 0.25f}, {6.8f, 0.38f, 0.2f}},
    {4.3f, {6.8f, 0.38f, 0.2f}, {4.1f, 0.3f, 0.15f}},
    {3.0f, {6.8f, 0.38f, 0.2f}, {4.1f, 0.3f, 0.15f}},
    {3.0f, {6.8f, 0.38f, 0.2f}, {4.1f, 0.3f, 0.15f}},
    {3.0f, {6.8f, 0.38f, 0.2f}, {4.1f, 0.3f, 0.15f}},
}};

/// A military load class: its single axle, tracked and wheeled hypothetical vehicles, and the values their
/// force items take.
struct MilitaryClass {
    int number;
    float single_axle;
    float tracked_weight, track_length, tracked_width, track_width;
    float wheeled_weight, wheeled_length, wheeled_width, tyre_width;  // weight and length unused
    // Even indices hold loads and odd indices the spacing to the next load; a load of 0 ends the
    // list. Class 4 reads 0.91 t, 2.44 m, 1.59 t, 1.22 m, 1.59 t.
    std::array<float, 13> axles;                                      ///< loads and the spacings between them
    float tracked_longitudinal, tracked_p5, tracked_transverse;
    float wheeled_longitudinal;
    // transverse_share is a total that is divided by the summed axle spacings before it goes into
    // an item, while transverse_p5 is copied unchanged.
    float transverse_p5, transverse_share;
    float track_contact_width;
    float wheel_contact_width, wheel_contact_length;
};

// clang-format off
constexpr MilitaryClass military_classes[] = {
    {4, 2.27f, 3.63f, 1.83f, 1.83f, 0.3f, 4.09f, 3.66f, 1.98f, 0.15f,
     {0.91f, 2.44f, 1.59f, 1.22f, 1.59f, 0, 0, 0, 0, 0, 0, 0, 0},
     1.02f, 1.18f, 7.32f, 2.4f, 2.2f, 6.12f, 0.3f, 0.15f, 0.15f},
    {8, 4.99f, 7.26f, 1.98f, 1.98f, 0.3f, 8.16f, 4.27f, 1.98f, 0.2f,
     {2.72f, 3.05f, 2.72f, 1.22f, 2.72f, 0, 0, 0, 0, 0, 0, 0, 0},
     1.05f, 1.2f, 8.23f, 2.4f, 2.2f, 12.24f, 0.3f, 0.2f, 0.2f},
    {12, 7.26f, 10.88f, 2.74f, 2.03f, 0.3f, 13.61f, 7.93f, 1.98f, 0.25f,
     {2.72f, 3.05f, 4.54f, 1.22f, 4.54f, 3.66f, 1.81f, 0, 0, 0, 0, 0, 0},
     1.07f, 1.23f, 9.13f, 2.4f, 2.2f, 20.24f, 0.3f, 0.25f, 0.25f},
    {16, 8.62f, 14.51f, 2.74f, 2.13f, 0.3f, 16.79f, 7.93f, 2.45f, 0.25f,
     {2.72f, 3.05f, 5.9f, 1.22f, 5.9f, 3.66f, 2.27f, 0, 0, 0, 0, 0, 0},
     1.09f, 1.25f, 10.04f, 2.4f, 2.2f, 25.17f, 0.3f, 0.25f, 0.25f},
    {20, 9.98f, 18.14f, 2.74f, 2.44f, 0.41f, 21.77f, 7.93f, 2.45f, 0.3f,
     {3.63f, 3.05f, 7.71f, 1.22f, 7.71f, 3.66f, 2.72f, 0, 0, 0, 0, 0, 0},
     1.12f, 1.28f, 10.94f, 2.4f, 2.2f, 32.66f, 0.41f, 0.3f, 0.3f},
    {24, 10.89f, 21.77f, 2.74f, 2.54f, 0.46f, 25.4f, 7.93f, 2.45f, 0.3f,
     {4.54f, 3.05f, 9.07f, 1.22f, 9.07f, 3.66f, 2.72f, 0, 0, 0, 0, 0, 0},
     1.14f, 1.3f, 11.85f, 2.4f, 2.2f, 38.1f, 0.46f, 0.3f, 0.3f},
    {30, 13.15f, 27.22f, 3.35f, 2.54f, 0.46f, 30.84f, 7.93f, 2.45f, 0.35f,
     {5.44f, 3.05f, 9.98f, 1.22f, 9.98f, 3.66f, 5.44f, 0, 0, 0, 0, 0, 0},
     1.18f, 1.34f, 13.33f, 2.4f, 2.2f, 45, 0.46f, 0.35f, 0.35f},
    {40, 15.42f, 36.29f, 3.66f, 2.84f, 0.56f, 42.63f, 9.76f, 2.45f, 0.35f,
     {6.35f, 3.66f, 11.79f, 1.22f, 11.79f, 4.88f, 12.7f, 0, 0, 0, 0, 0, 0},
     1.24f, 1.4f, 15.47f, 2.4f, 2.2f, 45, 0.56f, 0.35f, 0.35f},
    {50, 18.14f, 45.36f, 3.96f, 3.25f, 0.66f, 52.62f, 9.76f, 2.45f, 0.4f,
     {7.26f, 3.66f, 13.61f, 1.22f, 13.61f, 4.88f, 18.14f, 0, 0, 0, 0, 0, 0},
     1.3f, 1.47f, 17.74f, 2.4f, 2.2f, 45, 0.66f, 0.4f, 0.3f},
    {60, 20.86f, 54.43f, 4.27f, 3.35f, 0.71f, 63.5f, 10.97f, 2.98f, 0.6f,
     {7.26f, 3.66f, 16.33f, 1.52f, 16.33f, 4.57f, 11.79f, 1.22f, 11.79f, 0, 0, 0, 0},
     1.36f, 1.53f, 20, 2.4f, 2.2f, 45, 0.71f, 0.6f, 0.35f},
    {70, 23.13f, 63.5f, 4.57f, 3.51f, 0.79f, 73.02f, 10.97f, 2.98f, 0.66f,
     {9.52f, 3.66f, 19.05f, 1.52f, 19.05f, 4.57f, 12.7f, 1.22f, 12.7f, 0, 0, 0, 0},
     1.42f, 1.59f, 22.26f, 2.2f, 2.2f, 45, 0.79f, 0.66f, 0.35f},
    {80, 25.4f, 72.58f, 4.88f, 3.66f, 0.84f, 83.45f, 12.19f, 2.98f, 0.72f,
     {10.89f, 3.66f, 21.77f, 1.52f, 21.77f, 5.49f, 14.51f, 1.52f, 14.51f, 0, 0, 0, 0},
     1.48f, 1.65f, 24.53f, 2, 2.2f, 45, 0.84f, 0.72f, 0.4f},
    {90, 27.21f, 81.65f, 5.18f, 3.81f, 0.89f, 93.89f, 12.19f, 2.98f, 0.8f,
     {12.25f, 3.66f, 24.49f, 1.52f, 24.49f, 5.49f, 16.33f, 1.52f, 16.33f, 0, 0, 0, 0},
     1.54f, 1.72f, 26.79f, 2, 2.2f, 45, 0.89f, 0.8f, 0.4f},
    {100, 29.03f, 90.72f, 5.49f, 3.96f, 0.94f, 104.33f, 13.11f, 3.48f, 0.9f,
     {13.61f, 3.66f, 27.22f, 1.68f, 27.22f, 6.25f, 18.14f, 1.52f, 18.14f, 0, 0, 0, 0},
     1.6f, 1.78f, 29.06f, 2, 2.2f, 45, 0.94f, 0.9f, 0.4f},
    {120, 32.66f, 108.86f, 6.1f, 4.27f, 1.02f, 125.19f, 13.11f, 3.48f, 1,
     {16.33f, 3.66f, 32.66f, 1.83f, 32.66f, 6.1f, 21.77f, 1.52f, 21.77f, 0, 0, 0, 0},
     1.72f, 1.9f, 33.59f, 2, 2.2f, 45, 1.02f, 1, 0.4f},
    {150, 38.1f, 136.08f, 7.32f, 4.67f, 1.27f, 154.22f, 14.33f, 3.48f, 1,
     {19.96f, 3.66f, 38.1f, 2.13f, 38.1f, 6.71f, 29.03f, 1.83f, 29.03f, 0, 0, 0, 0},
     1.9f, 2.09f, 40.45f, 2, 2.2f, 45, 1.27f, 1, 0.4f},
};
// clang-format on

constexpr int irc_type = 10;
constexpr int mlc_type = 20;

// Leaves by exception on every path; callers rely on this and dereference their table pointer
// straight after the null check.
void report_unknown_class(int type) {
    report(-102, type == irc_type ? "QDB_LFT_PUT:UNKNOWN IRC-TRAIN" : "QDB_LFT_PUT:UNKNOWN MLC-TRAIN", type);
    throw BuildAbandoned{};
}

// Head value 0 carries characters in the bits of a float, so the bits are reinterpreted, not
// converted. The result is padded with blanks, which is why codes are compared as "AA  " or "A
// ". The military classes read the same head value as a plain number.
std::string head_code(const TrainBuilder& builder) {
    return word_chars(std::bit_cast<Word>(builder.head_value(0)));
}

ItemShape shape_of(float width, float contact_width, std::optional<float> contact_length, float area_factor = 0) {
    ItemShape shape;
    shape.width = width;
    shape.contact_width = contact_width;
    shape.contact_length = contact_length;
    // 0 stands for "not given" and keeps the default of ItemShape, so a factor of 0 cannot be set
    // through this function.
    if (area_factor != 0) {
        shape.area_factor = area_factor;
    }
    return shape;
}

// Class AA, wheeled: one axle of four wheels (two when head P[1] is above 30), 200 kN an axle.
void add_class_aa(TrainBuilder& builder) {
    const float f = builder.context().factor;
    // Adds four separate wheel items for one axle. Only the first carries the offset, so that the
    // other three stay at the same place along the track; the loads are already in kN and sum to
    // 200.
    const auto axle = [&](float offset) {
        const float wheels_at[] = {1.1f, 0.5f, -0.5f, -1.1f};
        const float loads[] = {37.5f, 62.5f, 62.5f, 37.5f};
        for (int wheel = 0; wheel < 4; ++wheel) {
            TrainRecord& item = builder.add(0, loads[wheel] * f, wheels(0.0f, 0.3f, 0.15f));
            item.P[1] = item.P[2] = wheels_at[wheel];
            if (wheel == 0) {
                item.P[9] = offset;
            }
        }
    };
    const bool two_axles = builder.head_value(1) > 30;
    // Two axles are centred on the reference point: the first at -0.6 m, the second 1.2 m further
    // on at +0.6 m. A single axle stands on the point itself.
    axle(two_axles ? -0.6f : 0.0f);
    if (two_axles) {
        axle(1.2f);
    }
    // Items are numbered from 1, so the loop includes count(). It runs over everything in the
    // builder, not just the wheels added here.
    for (int index = 1; index <= builder.count(); ++index) {
        builder.item(index).P[8] = builder.head_value(19);
    }
}

/// The transverse forces of the class A and B trains: each stands over an axle group, ahead of the group's
/// first axle (0, 4 and 6), from `start` over `length` measured from the axle before.
struct GroupForce {
    std::size_t axle;
    float start, length;
};

// Traced with the axle positions, the forces cover -0.8 to 7.5 m, 8.75 to 13.55 m (5.5 + 3.25,
// then 4.8 long) and 14.75 to 19.55 m, so each reaches past the first and last axle of its group.
constexpr GroupForce group_forces[] = {{0, -0.8f, 8.3f}, {4, 3.25f, 4.8f}, {6, 1.95f, 4.8f}};

/// A following train stands this far behind the one before; its first item takes the variable-distance bit.
constexpr float train_distance = 20;
// Added to the item type as a number, which sets the bit only because the kinds used here, 0 and
// 1, do not contain it.
constexpr int variable_distance = 512;

// Class A or B trains one behind the other; with head P[5] the transverse forces over the axle groups come
// first.
void add_class_trains(TrainBuilder& builder, ClassAxle TrainAxle::*train_class) {
    const float sigma = builder.context().sign;
    const float f = builder.context().factor;
    // Only a negative head P[16] asks for more trains: -2 gives two further ones, three in all.
    // Zero or a positive value gives a single train.
    const int further = builder.head_value(16) < 0 ? q::nint(-builder.head_value(16)) : 0;
    const bool transverse = builder.head_value(5) != 0;
    for (int train = 0; train <= further; ++train) {
        // Taken before anything is added, because the train's first item may be a force or an axle
        // depending on head P[5].
        const int first_item = builder.count() + 1;
        for (std::size_t axle = 0; axle < class_train_axles.size(); ++axle) {
            float from_force = 0;
            // Gives the end of the table for axles that do not open a group.
            const auto* force = std::ranges::find(group_forces, axle, &GroupForce::axle);
            if (transverse && force != std::end(group_forces)) {
                TrainRecord& item = builder.add(1, 0, shape_of(0.0f, 0.0f, std::nullopt, 1.0f));
                item.P[9] = force->start * sigma;
                item.P[10] = force->length * sigma;
                // The next item is measured from the end of the force, so this distance has to be
                // taken off the axle's spacing again. For axle 4 that is 4.3 - (3.25 + 4.8) =
                // -3.75 m, which brings it back to 9.8 m.
                from_force = force->start + force->length;
            }
            const ClassAxle& of_class = class_train_axles[axle].*train_class;
            TrainRecord& item = builder.add(0, kilonewtons_per_tonne * f * of_class.load,
                                            wheels(-1.8f, of_class.contact_width, of_class.contact_length));
            item.P[9] = (class_train_axles[axle].spacing - from_force) * sigma;
        }
        if (train > 0) {
            TrainRecord& first = builder.item(first_item);
            first.type += variable_distance;  // a force item (kind 1) becomes 513, an axle 512
            // Added to the offset already there, not assigned. With a force first it becomes -0.8
            // + 20 = 19.2 m, and the axle after it still lands 20 m from the last axle of the
            // train before.
            first.P[9] += train_distance * sigma;
        }
    }
}

// Returns a pointer into the constant table, or null for a number it does not hold; nothing needs
// to be freed.
const IrcClass* irc_class(int number) {
    const auto* found = std::ranges::find(irc_classes, number, &IrcClass::number);
    return found == std::end(irc_classes) ? nullptr : found;
}

// The tracked vehicle of an IRC class, its weight spread over its track length.
void add_irc_tracked(TrainBuilder& builder, const IrcClass& vehicle) {
    const TrackedVehicle& tracked = vehicle.tracked;
    // Must come before the divisions by length below. A request such as "3T" therefore adds no
    // item and reports nothing.
    if (tracked.length <= 0) {
        return;  // class 3 has no tracked vehicle
    }
    // For class 70 with a factor of 1 this gives 10 * 70 / 4.57 = 153.2 kN/m. The last shape value
    // stretches the transverse force beyond the track: 7.92 / 4.57 = 1.73 times its length.
    TrainRecord& item =
        builder.add(1, kilonewtons_per_tonne * builder.context().factor * tracked.weight / tracked.length,
                    shape_of(-(tracked.overall_width - tracked.track_width), tracked.track_width, std::nullopt,
                             tracked.transverse_length / tracked.length));
    // Starts half a length before the reference point, so the track is centred on it.
    item.P[9] = -tracked.length / 2;
    item.P[10] = tracked.length;
}

// The wheeled vehicle of an IRC class, and with head P[5] its transverse force over the vehicle's length.
void add_irc_wheeled(TrainBuilder& builder, const IrcClass& vehicle, const AxleSequence& sequence) {
    const float sigma = builder.context().sign;
    const WheeledVehicle& wheeled = vehicle.wheeled;
    // Signed sum of the axle offsets, which ends as the position of the last axle relative to the
    // reference point.
    float offsets = 0;
    // The size check is needed for class 70, whose seven loads leave no closing 0; the other
    // classes stop at their first zero load.
    for (std::size_t axle = 0; axle < sequence.loads.size() && sequence.loads[axle] > 0; ++axle) {
        const float offset = (axle == 0 ? first_axle_offset : sequence.spacings[axle - 1]) * sigma;
        TrainRecord& item = builder.add(
            0, kilonewtons_per_tonne * builder.context().factor * sequence.loads[axle],
            wheels(-(wheeled.overall_width - wheeled.tyre_width), wheeled.contact_width, wheeled.contact_length));
        item.P[9] = offset;
        offsets += offset;
    }
    if (builder.head_value(5) == 0) {
        return;
    }
    TrainRecord& force = builder.add(1, 0, area(1.0f));
    // Length of the whole vehicle from the reference point. For the short-axle class 5 it is 0.61
    // + 3.05 + 0.91 = 4.57 m.
    force.P[10] = std::abs(offsets) + (vehicle_end - first_axle_offset);
    // The force is placed from the last axle and its length is positive in both directions. With a
    // positive sign it steps back by 3.66 m to the reference point in the class 5 example; with a
    // negative one it starts 0.91 m beyond the last axle, at -4.57 m, and runs up to the point.
    force.P[9] = sigma > 0 ? -offsets : -(vehicle_end - first_axle_offset);
}

void add_irc_class_vehicle(TrainBuilder& builder, const std::string& code) {
    // The letter may stand anywhere in the code, and S wins over R and R over T if several occur.
    // A code without one of them, such as "40", counts as R.
    const char variant = code.find('S') != std::string::npos   ? 'S'
                         : code.find('R') != std::string::npos ? 'R'
                         : code.find('T') != std::string::npos ? 'T'
                                                               : 'R';
    const IrcClass* vehicle = irc_class(truncated(q::leading_number_of_text(code)));
    if (vehicle == nullptr) {
        report_unknown_class(irc_type);
    }
    constexpr int rigid_below = 25;
    if (variant == 'T') {
        add_irc_tracked(builder, *vehicle);
    } else {
        // "24R" takes the rigid sequence, while "30R" falls through to the short-axle one, whose
        // values are the same from that class on.
        const bool rigid = variant == 'R' && vehicle->number < rigid_below;
        add_irc_wheeled(builder, *vehicle, rigid ? vehicle->rigid : vehicle->short_axles);
    }
}

// Works like irc_class: a pointer into the constant table, or null when the class is not listed.
const MilitaryClass* military_class(int number) {
    const auto* found = std::ranges::find(military_classes, number, &MilitaryClass::number);
    return found == std::end(military_classes) ? nullptr : found;
}

void add_military_tracked(TrainBuilder& builder, const MilitaryClass& vehicle) {
    TrainRecord& item = builder.add(
        1, kilonewtons_per_tonne * builder.context().factor * vehicle.tracked_weight / vehicle.track_length,
        shape_of(-(vehicle.tracked_width - vehicle.track_width), vehicle.track_contact_width, std::nullopt));
    // Head P[5] scales the transverse force, so 0 switches it off without a separate branch. The
    // total is spread over the track: for class 4 it is 7.32 / 1.83 = 4 per unit of head P[5].
    item.P[4] = builder.head_value(5) * vehicle.tracked_transverse / vehicle.track_length;
    item.P[5] = vehicle.tracked_p5;
    item.P[7] = vehicle.tracked_longitudinal;
    // With head P[16] at 0 the track is centred on the reference point. Otherwise P[9] is left as
    // the builder set it and the length takes the sign of the context instead.
    if (builder.head_value(16) == 0) {
        item.P[9] = -vehicle.track_length / 2;
        item.P[10] = vehicle.track_length;
    } else {
        item.P[10] = builder.context().sign * std::abs(vehicle.track_length);
    }
}

void add_military_wheeled(TrainBuilder& builder, const MilitaryClass& vehicle) {
    const float sigma = builder.context().sign;
    float length = 0;
    // Steps over the spacings to visit loads only, and ends at the first zero load or the end of
    // the array.
    for (std::size_t load = 0; load < vehicle.axles.size() && vehicle.axles[load] != 0; load += 2) {
        TrainRecord& item = builder.add(0, kilonewtons_per_tonne * builder.context().factor * vehicle.axles[load],
                                        wheels(-(vehicle.wheeled_width - vehicle.tyre_width),
                                               vehicle.wheel_contact_width, vehicle.wheel_contact_length, true));
        item.P[7] = vehicle.wheeled_longitudinal;
        if (load > 0) {
            // The spacing before this load sits one index lower. The first axle has none and keeps
            // the offset the builder gave it.
            item.P[9] = vehicle.axles[load - 1] * sigma;
            // Summed without the sign, since it serves as a length: class 12 gives 3.05 + 1.22 +
            // 3.66 = 7.93 m.
            length += vehicle.axles[load - 1];
        }
    }
    if (builder.head_value(5) == 0) {
        return;
    }
    TrainRecord& force = builder.add(1, 0);
    // The division relies on at least two axles in a row, which holds for all rows of the table; a
    // row with a single load would leave length at 0.
    force.P[4] = builder.head_value(5) * vehicle.transverse_share / length;
    force.P[5] = vehicle.transverse_p5;
    force.P[10] = length;
}

}  // namespace

// IRC 6: class AA wheeled ("AA") and tracked ("AAT"), the class A and B trains, and the vehicles of the class
// table ("70R", "40S", "24T", ...); "PD" builds nothing.
void build_irc(TrainBuilder& builder) {
    // The fixed codes are compared in full before the class table is tried, because they have no
    // leading class number to look up.
    const std::string code = head_code(builder);
    if (code == "AA  ") {
        add_class_aa(builder);
    } else if (code == "AAT ") {
        // Head P[1] gives the weight in tonnes, spread over a 3.6 m track: 70 gives 10 * 70 / 3.6
        // = 194.4 kN/m at a factor of 1. The offset of -1.8 m centres the track.
        TrainRecord& item = builder.add(1, builder.context().factor * 10 * builder.head_value(1) / 3.6f,
                                        shape_of(-2.05f, 0.85f, std::nullopt, 2.0f));
        item.P[9] = -1.8f;
        item.P[10] = 3.6f;
    } else if (code == "A   " || code == "B   ") {
        // The pointer to member selects the load and contact columns; spacings and group forces
        // are common to both trains.
        add_class_trains(builder, code == "A   " ? &TrainAxle::class_a : &TrainAxle::class_b);
    } else if (code != "PD  ") {
        add_irc_class_vehicle(builder, code);
    }
}

// STANAG 2021: the single axle (head P[1] = 1), the tracked (2) or the wheeled vehicle of a military class.
void build_military_class(TrainBuilder& builder) {
    // The class number is rounded to the nearest integer and must match a table row exactly; there
    // is no fallback to a neighbouring class.
    const MilitaryClass* vehicle = military_class(q::nint(builder.head_value(0)));
    if (vehicle == nullptr) {
        report_unknown_class(mlc_type);
    }
    switch (q::nint(builder.head_value(1))) {
        case 1:
            builder.add(0, kilonewtons_per_tonne * builder.context().factor * vehicle->single_axle,
                        wheels(0.0f, vehicle->wheel_contact_width, vehicle->wheel_contact_length));
            return;
        case 2:
            add_military_tracked(builder, *vehicle);
            return;
        // Takes every value other than 1 and 2, not just a dedicated number for the wheeled
        // vehicle.
        default:
            add_military_wheeled(builder, *vehicle);
    }
}

}  // namespace qvx::d::trains
