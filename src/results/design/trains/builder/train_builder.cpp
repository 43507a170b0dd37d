// The build context of a train head and the appender of load items.

#include "train_builder.h"

#include <qvx/q/messages.h>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace qvx::d::trains {
namespace {

namespace records = results::records;

// Masks the two low bits of the flags. 1 and 2 name a side, while 0 and 3 leave the choice to the
// speed.
constexpr int direction_bits = 3;

// The side from the head's direction bits, else from the sign of its speed (P[17]).
int side_of(const TrainRecord& head) {
    const int bits = head.flags & direction_bits;
    if (bits == 1 || bits == 2) {
        return bits;
    }
    if (head.P[17] > 0) {
        return 1;
    }
    // With no speed either, the bits come back as they are: flags 3 and P[17] = -20 give side 2,
    // but flags 3 at rest stay 3, which the context then treats like side 1.
    return head.P[17] < 0 ? 2 : bits;
}

BuildContext context_of(const TrainRecord& head) {
    BuildContext context;
    context.side = side_of(head);
    const bool second_side = context.side == 2;
    context.sign = second_side ? 1.0f : -1.0f;
    // Opposite in sense to `sign`, so sign × coefficient is -P[7] on both sides.
    context.coefficient = second_side ? -head.P[7] : head.P[7];
    context.near_lane = second_side ? 1 : 2;
    context.far_lane = second_side ? 2 : 1;
    context.factor = head.P[9];
    context.width = head.P[14];
    context.position = head.P[15];
    return context;
}

// A wheel distribution may take at most this share of an item's load on each side.
constexpr float largest_distribution_share = 0.99f;

}  // namespace

void report(int number, std::string_view label, int value) {
    q::Message message = q::make_message(number, label, "");
    message.integers = {value};
    q::report_message(message);
}

// `entries` must hold at least the head, since both the clamp and `front()` rely on it. The head
// takes one entry, so ten entries leave room for nine items at most. The context is read once
// here, and later changes through `head_entry()` do not reach it.
TrainBuilder::TrainBuilder(int loadcase, std::span<TrainRecord> entries, int capacity)
    : loadcase_(loadcase),
      entries_(entries),
      capacity_(std::clamp(capacity, 0, static_cast<int>(entries.size()) - 1)),
      context_(context_of(entries.front())) {}

TrainRecord& TrainBuilder::next_entry() {
    ++count_;
    if (count_ > capacity_) {
        report(-101, "QDB_LFT_PUT:NEW", count_);
        // Taken back after the report has named the refused item, so that `count()` and `last()`
        // still describe the stored items once the exception is caught.
        --count_;
        throw BuildAbandoned{};
    }
    return last();
}

TrainRecord& TrainBuilder::add(int kind, float value, const ItemShape& shape) {
    TrainRecord& entry = next_entry();
    // The only field that outlives the reset of the entry below.
    const auto caller_word = entry.caller_word;
    entry = TrainRecord{};
    entry.caller_word = caller_word;
    entry.kind = records::train_kind::item;
    entry.type = kind;
    entry.P[0] = value;
    entry.P[6] = value;
    entry.P[7] = head().P[8];
    entry.P[14] = head().P[14];
    if (shape.area_factor) {
        // With a factor of 0.5, head P[5] = 2 and head P[6] = 3, the item gets P[4] = 3, P[5] =
        // 1.5 and P[13] = 3.
        entry.P[4] = *shape.area_factor * head().P[5] * head().P[6];
        entry.P[5] = 0.5f * head().P[6];
        entry.P[13] = head().P[6];
    }
    entry.P[14] = shape.width.value_or(entry.P[14]);
    entry.P[16] = shape.contact_width.value_or(0.0f);
    entry.P[17] = shape.contact_length.value_or(0.0f);
    if (shape.head_p19) {
        entry.P[8] = head().P[19];
    }
    // Even kinds such as 0 and 8 carry wheels to distribute, and the odd lane load 65 does not.
    // The shares are scaled by the value, so it must be above zero.
    if (kind % 2 == 0 && value > 0) {
        take_distribution(entry, value);
    }
    return entry;
}

// The head's load-distribution data, a negative share of the load made a value, checked but kept.
void TrainBuilder::take_distribution(TrainRecord& item, float value) {
    std::copy(head().P + 20, head().P + 28, item.P + 20);
    // Converted before the checks, which compare loads: a share of -0.1 of a load of 200 becomes
    // 20. For that load, P[22] is reported above 99.
    for (const int share : {22, 25}) {
        if (item.P[share] < 0) {
            item.P[share] = std::abs(item.P[share]) * value;
        }
    }
    if (item.P[22] * 2 > largest_distribution_share * value) {
        report(2216, "QDBLFT:newpar", loadcase_);
    }
    const auto negative = [&](int first) { return item.P[first] < 0 || item.P[first + 1] < 0; };
    if (negative(20)) {
        report(2217, "QDBLFT:newpar:body", loadcase_);
    }
    if (negative(23)) {
        report(2217, "QDBLFT:newpar:bogie", loadcase_);
    }
    if (negative(26)) {
        report(2217, "QDBLFT:newpar:wheel", loadcase_);
    }
}

TrainRecord& TrainBuilder::copy(int source, float value) {
    if (source == 0) {
        return add(item_kind::axle, value);
    }
    const TrainRecord original = item(source);
    TrainRecord& entry = next_entry();
    entry = original;
    if (value < 0) {
        // Only the sign of `value` counts for a real source; its size is ignored and the other
        // parameters keep their signs.
        for (const int negated : {0, 3, 4, 6}) {
            entry.P[negated] = -entry.P[negated];
        }
    }
    return entry;
}

}  // namespace qvx::d::trains
