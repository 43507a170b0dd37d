/*
 * Checks the equality and ordering of keys that hold different types or nothing, and the typed
 * access to the held value. Together the comparisons must form a strict order, because keys of
 * mixed types are kept in a std::set.
 */
#include <qvx/properties/object_key.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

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
    // Exactly one direction holds; which type comes first is left open.
    EXPECT_NE(number < text, text < number);
}

TEST(ObjectKey, EmptyKeysAreEqualAndOrderFirst) {
    EXPECT_TRUE(ObjectKey().empty());
    EXPECT_FALSE(ObjectKey(0).empty());
    EXPECT_EQ(ObjectKey(), ObjectKey());
    EXPECT_NE(ObjectKey(), ObjectKey(0));
    EXPECT_LT(ObjectKey(), ObjectKey(-5));
    // A key holding an empty string still holds a value, so it is not an empty key.
    EXPECT_LT(ObjectKey(), ObjectKey(std::string()));
    EXPECT_FALSE(ObjectKey(-5) < ObjectKey());
    EXPECT_FALSE(ObjectKey() < ObjectKey());
}

TEST(ObjectKey, SetKeepsMixedKeysGroupedByTypeAndOneEmptyKey) {
    // Seven keys go in; the second 3 and the second empty key are dropped, leaving five.
    const std::set<ObjectKey> keys{ObjectKey(3), ObjectKey(std::string("3")), ObjectKey(),    ObjectKey(1),
                                   ObjectKey(), ObjectKey(std::string("1")), ObjectKey(3)};
    // Guards the indexing below, which needs four keys after the empty one.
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

TEST(ObjectKey, KeyValueGivesTheHeldValueOfThatTypeOnly) {
    const ObjectKey key(std::string("beam"));
    // Stops the test before the next line could dereference null.
    ASSERT_NE(qvx::key_value<std::string>(key), nullptr);
    EXPECT_EQ(*qvx::key_value<std::string>(key), "beam");
    EXPECT_EQ(qvx::key_value<int>(key), nullptr);
    EXPECT_EQ(qvx::key_value<int>(ObjectKey()), nullptr);
}

}  // namespace
