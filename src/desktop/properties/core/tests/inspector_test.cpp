/*
 * Checks how the inspector merges a selection into one record per property. Objects supplies a
 * property whose functions read from a small map and log the keys they were asked for, so the
 * tests can check both the merged record and which objects were read to get it. Two tables cover
 * the common value and the read-only state; the remaining tests cover the order of the results and
 * a property without equality. The property functions point back into their Objects, which must
 * therefore outlive the inspection.
 */
#include <qvx/properties/inspector.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../../../editors/tests/support/assertion_recorder.h"

#include <map>
#include <optional>
#include <string>

namespace {

using qvx::ObjectKey;
using qvx::properties::Inspector;
using qvx::properties::Properties;
using qvx::properties::Property;

// Objects 1, 2, 3, ... with one int each for the property under test; a missing entry has no value.
struct Objects {
    std::map<int, int> values;
    std::vector<int> read;  // keys get_value was called for

    // The getter captures this object, so the Objects must not be moved or destroyed while the
    // property is in use.
    std::shared_ptr<Property> property(bool with_setter = true) {
        auto p = std::make_shared<Property>();
        p->display_name = "Length";
        p->category = "Geometry";
        p->meta.put("nesting_level", boost::any(1));
        p->get_value = [this](const ObjectKey& key, boost::any& value) {
            const int id = *qvx::key_value<int>(key);
            // Logged before the lookup, so a key without a value appears in the log too.
            read.push_back(id);
            const auto found = values.find(id);
            if (found == values.end()) {
                return false;
            }
            value = found->second;
            return true;
        };
        p->is_equal = [](const boost::any& a, const boost::any& b) {
            return boost::any_cast<int>(a) == boost::any_cast<int>(b);
        };
        if (with_setter) {
            // Stores nothing: the inspector just tests whether a setter is present.
            p->set_value = [](const ObjectKey&, const boost::any&) { return true; };
        }
        return p;
    }
};

// The range constructor turns each int into an ObjectKey.
std::vector<ObjectKey> keys(std::initializer_list<int> ids) {
    return std::vector<ObjectKey>(ids.begin(), ids.end());
}

TEST(Inspector, MergesTheSelectionAsTheTableSays) {
    struct Case {
        const char* name;
        std::map<int, int> values;
        std::vector<int> selected;
        bool shown;
        bool varies;
        std::optional<int> value;
        std::vector<int> read;
    };
    // In "A B A", key 2 gives 6 against 5, so the value is dropped and key 3 is counted without
    // being read. For the same reason "A B absent" is shown although key 3 has no value, whereas
    // "A A absent" reads key 3, stops at a count of 2 out of 3 and is left out.
    const Case cases[] = {
        {"no key", {{1, 5}}, {}, false, false, {}, {}},
        {"one key", {{1, 5}}, {1}, true, false, 5, {1}},
        {"A A A", {{1, 5}, {2, 5}, {3, 5}}, {1, 2, 3}, true, false, 5, {1, 2, 3}},
        {"A B A", {{1, 5}, {2, 6}, {3, 5}}, {1, 2, 3}, true, true, {}, {1, 2}},
        {"A A absent", {{1, 5}, {2, 5}}, {1, 2, 3}, false, false, {}, {1, 2, 3}},
        {"A B absent", {{1, 5}, {2, 6}}, {1, 2, 3}, true, true, {}, {1, 2}},
        {"absent first", {{2, 5}}, {1, 2}, false, false, {}, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Objects objects{c.values, {}};
        auto properties = std::make_shared<Properties>(Properties{objects.property()});
        std::vector<ObjectKey> selection(c.selected.begin(), c.selected.end());
        const auto result = Inspector(properties).inspect(selection);
        EXPECT_EQ(objects.read, c.read);
        // Must be an ASSERT: the code below takes the front of the result.
        ASSERT_EQ(result.size(), c.shown ? 1u : 0u);
        if (!c.shown) {
            continue;
        }
        const auto& record = result.front();
        EXPECT_EQ(record.varies, c.varies);
        // Keys merged after the values differed are counted although they were not read.
        EXPECT_EQ(record.count, c.selected.size());
        EXPECT_EQ(record.display_name, "Length");
        EXPECT_EQ(record.category, "Geometry");
        EXPECT_EQ(record.meta.get<boost::any>("nesting_level").type(), typeid(int));
        EXPECT_EQ(record.property, properties->front());
        EXPECT_FALSE(record.read_only);
        if (c.value) {
            EXPECT_EQ(boost::any_cast<int>(record.value), *c.value);
        } else {
            // An empty value goes with varies here: there is no common value to show.
            EXPECT_TRUE(record.value.empty());
        }
    }
}

TEST(Inspector, DecidesReadOnlyFromSetterAndEveryObjectRead) {
    struct Case {
        const char* name;
        bool with_setter;
        std::optional<int> read_only_key;  // is_read_only answers true for this key only; none: no is_read_only
        bool read_only;
    };
    // Key 0 is never selected, so a predicate for it answers no throughout; the third case is
    // read-only because of its missing setter alone. For key 2, the first object starts the record
    // as editable, the second makes it read-only, and the third cannot turn that back.
    const Case cases[] = {
        {"setter, no is_read_only", true, std::nullopt, false},
        {"no setter, no is_read_only", false, std::nullopt, true},
        {"no setter, is_read_only says no", false, 0, true},
        {"read-only for the second object only", true, 2, true},
        {"is_read_only says no", true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Objects objects{{{1, 5}, {2, 5}, {3, 5}}, {}};
        auto property = objects.property(c.with_setter);
        // Tests whether a key was given, not its value, so 0 still installs a predicate.
        if (c.read_only_key) {
            property->is_read_only = [only = *c.read_only_key](const ObjectKey& key) {
                return *qvx::key_value<int>(key) == only;
            };
        }
        const auto result = Inspector(std::make_shared<Properties>(Properties{property})).inspect(keys({1, 2, 3}));
        ASSERT_EQ(result.size(), 1u);
        EXPECT_EQ(result.front().read_only, c.read_only);
    }
}

TEST(Inspector, FollowsTheCollectionOrderNotTheSelection) {
    Objects first{{{1, 1}, {2, 1}}, {}};
    Objects second{{{1, 2}, {2, 2}}, {}};
    auto a = first.property();
    a->display_name = "A";
    auto b = second.property();
    b->display_name = "B";
    // The selection names 2 before 1. That decides the order in which objects are read, while the
    // results stay in the order A, B.
    const auto result = Inspector(std::make_shared<Properties>(Properties{a, b})).inspect(keys({2, 1}));
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0].display_name, "A");
    EXPECT_EQ(result[1].display_name, "B");
    EXPECT_EQ(first.read, (std::vector<int>{2, 1}));
}

TEST(Inspector, ReportsAndThrowsWithoutEqualityForTwoObjects) {
    qvx::qt::testing::AssertionRecorder recorder;
    Objects objects{{{1, 5}, {2, 5}}, {}};
    auto property = objects.property();
    // Leaves an empty function, which throws std::bad_function_call when called.
    property->is_equal = nullptr;
    const Inspector inspector(std::make_shared<Properties>(Properties{property}));
    // The first key has nothing to be compared with, so a single selection works without equality.
    EXPECT_EQ(inspector.inspect(keys({1})).size(), 1u);
    EXPECT_TRUE(recorder.take().empty());
    EXPECT_THROW(inspector.inspect(keys({1, 2})), std::bad_function_call);
    // The report comes before the throwing call, and the exception ends the inspection, so there
    // is exactly one.
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"p.is_equal"});
}

}  // namespace
