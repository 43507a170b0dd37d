/*
 * Checks that moving a DataModelSignals takes its connected slots along. Counters hooks one
 * counting slot to each signal, raise_all fires each signal once, and the tests compare the eight
 * counts with what a move must leave. The slots hold the address of their Counters, so that object
 * must stay in place for as long as the signals can fire.
 */
#include <qvx/properties/data_model_signals.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using qvx::ObjectKey;
using qvx::properties::DataModelSignals;

// Connects a counting slot to each of the eight signals.
struct Counters {
    std::vector<int> calls = std::vector<int>(8, 0);

    void connect(DataModelSignals& s) {
        // The order here fixes the meaning of calls: 0 to 5 count the single-key signals, 6 and 7
        // the two that take a vector.
        DataModelSignals::KeySignal* key_signals[] = {&s.object_about_to_be_added,   &s.object_added,
                                                      &s.object_about_to_change,     &s.object_changed,
                                                      &s.object_about_to_be_removed, &s.object_removed};
        for (int i = 0; i < 6; ++i) {
            key_signals[i]->connect([this, i](const ObjectKey&) { ++calls[i]; });
        }
        s.objects_removed.connect([this](const std::vector<ObjectKey>&) { ++calls[6]; });
        s.objects_about_to_be_removed.connect([this](const std::vector<ObjectKey>&) { ++calls[7]; });
    }
};

void raise_all(DataModelSignals& s) {
    const ObjectKey key(1);
    s.object_about_to_be_added(key);
    s.object_added(key);
    s.object_about_to_change(key);
    s.object_changed(key);
    s.object_about_to_be_removed(key);
    s.object_removed(key);
    s.objects_removed({key});
    s.objects_about_to_be_removed({key});
}

TEST(DataModelSignals, MovedSlotsFireThroughTheTarget) {
    Counters counters;
    DataModelSignals source;
    counters.connect(source);
    DataModelSignals target(std::move(source));
    raise_all(target);
    EXPECT_EQ(counters.calls, std::vector<int>(8, 1));
}

TEST(DataModelSignals, MoveAssignmentDropsTheTargetsOwnSlots) {
    Counters moved;
    Counters dropped;
    DataModelSignals source;
    moved.connect(source);
    DataModelSignals target;
    dropped.connect(target);
    target = std::move(source);
    raise_all(target);
    EXPECT_EQ(moved.calls, std::vector<int>(8, 1));
    EXPECT_EQ(dropped.calls, std::vector<int>(8, 0));

    // The alias makes this a self-move. Counts that go from 1 to 2 show that the slots were
    // neither lost nor connected twice.
    auto& same = target;
    target = std::move(same);
    raise_all(target);
    EXPECT_EQ(moved.calls, std::vector<int>(8, 2));
}

}  // namespace
