#include <gtest/gtest.h>
#include <qvx/properties/object_key.h>

#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

using qvx::ObjectKey;

TEST(ObjectKey, KeysOfOneTypeCompareByTheirValues) {
    EXPECT_EQ(ObjectKey(3), ObjectKey(3));
    EXPECT_NE(ObjectKey(3), ObjectKey(4));
    EXPECT_LT(ObjectKey(3), ObjectKey(4));
    EXPECT_FALSE(ObjectKey(4) < ObjectKey(3));
    EXPECT_LT(ObjectKey(std::string("a")), ObjectKey(std::string("b")));
}

TEST(ObjectKey, KeysOfDifferentTypesAreUnequalAndOrderedByType) {
    const ObjectKey number(3);
    const ObjectKey text(std::string("3"));
    EXPECT_NE(number, text);
    EXPECT_NE(number < text, text < number);
}

TEST(ObjectKey, EmptyKeysAreEqualAndOrderFirst) {
    EXPECT_TRUE(ObjectKey().empty());
    EXPECT_FALSE(ObjectKey(0).empty());
    EXPECT_EQ(ObjectKey(), ObjectKey());
    EXPECT_NE(ObjectKey(), ObjectKey(0));
    EXPECT_LT(ObjectKey(), ObjectKey(-5));
    EXPECT_LT(ObjectKey(), ObjectKey(std::string()));
    EXPECT_FALSE(ObjectKey(-5) < ObjectKey());
    EXPECT_FALSE(ObjectKey() < ObjectKey());
}

TEST(ObjectKey, SetKeepsMixedKeysGroupedByTypeAndOneEmptyKey) {
    const std::set<ObjectKey> keys{ObjectKey(3), ObjectKey(std::string("3")), ObjectKey(), ObjectKey(1),
                                   ObjectKey(),  ObjectKey(std::string("1")), ObjectKey(3)};
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_TRUE(keys.begin()->empty());
    std::vector<bool> is_int;
    for (auto it = std::next(keys.begin()); it != keys.end(); ++it) {
        is_int.push_back(qvx::key_value<int>(*it) != nullptr);
    }
    // Two ints then two strings, or the other way round: one group each.
    EXPECT_EQ(is_int[0], is_int[1]);
    EXPECT_EQ(is_int[2], is_int[3]);
    EXPECT_NE(is_int[1], is_int[2]);
}

// Values of every size and kind: ids held in the key itself and values held once for all copies.
struct Placement {
    double x, y, z;
    friend bool operator<(const Placement& a, const Placement& b) { return a.x < b.x; }
    friend bool operator==(const Placement& a, const Placement& b) { return a.x == b.x; }
};

TEST(ObjectKey, CopiesAndMovesKeepTheValueAfterTheOriginalHasGone) {
    std::vector<ObjectKey> copies;
    {
        const ObjectKey number(42);
        const ObjectKey pair(std::make_pair(1, 2));
        const ObjectKey text(std::string(100, 'x'));
        const ObjectKey placement(Placement{1.5, 2, 3});
        copies = {number, pair, text, placement};
        ObjectKey moved = text;
        copies.push_back(std::move(moved));
    }
    ASSERT_EQ(copies.size(), 5u);
    EXPECT_EQ(*qvx::key_value<int>(copies[0]), 42);
    using Ids = std::pair<int, int>;
    EXPECT_EQ(*qvx::key_value<Ids>(copies[1]), Ids(1, 2));
    EXPECT_EQ(*qvx::key_value<std::string>(copies[2]), std::string(100, 'x'));
    EXPECT_EQ(qvx::key_value<Placement>(copies[3])->y, 2);
    EXPECT_EQ(copies[4], copies[2]);
    EXPECT_EQ(copies[3], ObjectKey(Placement{1.5, 0, 0}));
    EXPECT_LT(copies[3], ObjectKey(Placement{2.5, 0, 0}));
}

TEST(ObjectKey, KeysOfDifferentTypesOrderAsTheirTypesDo) {
    const std::vector<std::pair<ObjectKey, const std::type_info*>> keys{
        {ObjectKey(3), &typeid(int)},
        {ObjectKey(std::string("3")), &typeid(std::string)},
        {ObjectKey(Placement{3, 0, 0}), &typeid(Placement)}};
    for (const auto& [a, type_a] : keys) {
        for (const auto& [b, type_b] : keys) {
            EXPECT_EQ(a < b, type_a->before(*type_b)) << type_a->name() << " " << type_b->name();
        }
    }
}

TEST(ObjectKey, KeyValueGivesTheHeldValueOfThatTypeOnly) {
    const ObjectKey key(std::string("beam"));
    ASSERT_NE(qvx::key_value<std::string>(key), nullptr);
    EXPECT_EQ(*qvx::key_value<std::string>(key), "beam");
    EXPECT_EQ(qvx::key_value<int>(key), nullptr);
    EXPECT_EQ(qvx::key_value<int>(ObjectKey()), nullptr);
}

}  // namespace
