/*
 * Sends records through every protocol and output form and expects an equal record back. Protocols
 * puts each trip behind the same signature, so the trips table can run them all in one loop with a
 * name for failure messages. The remaining tests cover marshal_into, which reuses memory between
 * messages, and reading into a record that already holds values.
 */
#include <gtest/gtest.h>

#include "samples.h"

namespace qvx::bond_test {
namespace {

template <typename T>
struct Protocols {
    static T compact(const T& record) { return bond::deserialize<T>(bond::serialize(record)); }
    static T fast(const T& record) {
        return bond::deserialize<T, bond::FastBinary>(bond::serialize<bond::FastBinary>(record));
    }
    static T marshalled_compact(const T& record) { return bond::unmarshal<T>(bond::marshal(record)); }
    static T marshalled_fast(const T& record) { return bond::unmarshal<T>(bond::marshal<bond::FastBinary>(record)); }
    static T json(const T& record) { return bond::from_json<T>(bond::to_json(record)); }
    static T pretty_json(const T& record) { return bond::from_json<T>(bond::to_json(record, {.pretty = true})); }
    // Fields left out of the text must keep the defaults of the fresh record, or this trip would
    // not return an equal one.
    static T sparse_json(const T& record) { return bond::from_json<T>(bond::to_json(record, {.all_fields = false})); }
};

struct NamedTrip {
    const char* name;
    AllTypes (*trip)(const AllTypes&);
};

constexpr NamedTrip trips[] = {
    {"compact", &Protocols<AllTypes>::compact},
    {"fast", &Protocols<AllTypes>::fast},
    {"marshalled compact", &Protocols<AllTypes>::marshalled_compact},
    {"marshalled fast", &Protocols<AllTypes>::marshalled_fast},
    {"json", &Protocols<AllTypes>::json},
    {"pretty json", &Protocols<AllTypes>::pretty_json},
    {"sparse json", &Protocols<AllTypes>::sparse_json},
};

TEST(RoundTrip, EveryTypeSurvivesEveryProtocol) {
    const AllTypes record = sample_all_types();
    for (const auto& [name, trip] : trips) {
        SCOPED_TRACE(name);
        const AllTypes copy = trip(record);
        // These three are compared on their own first, so that a failure points to the part that
        // differs; the last check covers the whole record.
        EXPECT_EQ(copy.scalars, record.scalars);
        EXPECT_EQ(copy.grid, record.grid);
        EXPECT_EQ(copy.nested, record.nested);
        EXPECT_EQ(copy, record);
    }
}

TEST(RoundTrip, AMessageWrittenIntoKeptMemoryIsTheMarshalledOne) {
    const AllTypes record = sample_all_types();
    AllTypes small;
    small.names = {"x"};
    std::shared_ptr<std::vector<uint8_t>> room;
    const bond::blob kept = bond::marshal_into(room, record);
    EXPECT_EQ(kept, bond::marshal(record));
    // While that blob lives its bytes stay: the next message goes to memory of its own.
    const std::vector<uint8_t>* first_room = room.get();
    // The blob returned here is a temporary that dies with the statement, which leaves the second
    // memory free for the next message.
    EXPECT_EQ(bond::marshal_into(room, small), bond::marshal(small));
    EXPECT_NE(room.get(), first_room);
    EXPECT_EQ(bond::unmarshal<AllTypes>(kept), record);
    // A blob already gone leaves its memory to the next message, which reads as itself alone.
    const std::vector<uint8_t>* second_room = room.get();
    const bond::blob longer = bond::marshal_into<bond::FastBinary>(room, record);
    EXPECT_EQ(room.get(), second_room);
    EXPECT_EQ(longer, bond::marshal<bond::FastBinary>(record));
    // This is the memory that longer still holds, so the dropped message has to go elsewhere. Its
    // block ends before the small message is written over it, and the equality below shows that no
    // tail of the longer message remains.
    const std::vector<uint8_t>* third_room = room.get();
    { const bond::blob dropped = bond::marshal_into(room, record); }
    EXPECT_EQ(bond::marshal_into(room, small), bond::marshal(small));
    EXPECT_NE(room.get(), third_room);  // `longer` still holds the one before
}

TEST(RoundTrip, DefaultsAndEmptyValuesComeBackAsTheyWere) {
    AllTypes record;
    record.optional_items.resize(3);  // null items keep their places
    for (const auto& [name, trip] : trips) {
        SCOPED_TRACE(name);
        EXPECT_EQ(trip(record), record);
    }
}

TEST(RoundTrip, ReadingReplacesContainersAndKeepsAbsentFields) {
    AllTypes target;
    target.names = {"old"};
    target.far_field = 9.0;
    AllTypes source;
    source.names = {"new"};
    // The source has far_field at its default and does not write it, so the target keeps 9.0. The
    // list is present in the bytes and is replaced, not appended to.
    bond::deserialize(bond::serialize(source), target);
    EXPECT_EQ(target.names, std::list<std::string>{"new"});
    EXPECT_EQ(target.far_field, 9.0);
}

}  // namespace
}  // namespace qvx::bond_test
