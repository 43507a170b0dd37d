/*
 * Fixes the JSON text that to_json writes and the text that from_json accepts or refuses. The
 * writing tests compare whole strings for small records and search for fragments in the large one.
 * The reading tests check the resulting fields or the exact error message, and some go through
 * both functions to show that values survive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "samples.h"

namespace qvx::bond_test {
namespace {

TEST(SimpleJson, WritesEveryFieldInDeclarationOrderWithTheBaseFirst) {
    Level3 record;
    record.a = 1;
    record.tag = "x";
    EXPECT_EQ(bond::to_json(record), R"({"a":1,"b":0,"c":0,"tag":"x"})");
    // Fields at their defaults are left out in this mode, which drops b and c.
    EXPECT_EQ(bond::to_json(record, {.all_fields = false}), R"({"a":1,"tag":"x"})");
}

TEST(SimpleJson, PrettyOutputIndentsByFour) {
    Pair<int32_t, std::vector<int32_t>> record;
    record.first = 3;
    record.second = {1};
    EXPECT_EQ(bond::to_json(record, {.pretty = true}), "{\n    \"first\": 3,\n    \"second\": [\n        1\n    ]\n}");
}

TEST(SimpleJson, WritesTheFormsOfNullablesBlobsMapsEnumsAndNumbers) {
    AllTypes record;
    const uint8_t raw[] = {0x01, 0xFF};
    record.bytes = bond::blob(raw, sizeof raw);
    record.shade = Black;
    record.weights = {{"a", 0.04}, {"b", 300.0}};
    const std::string json = bond::to_json(record, {.all_fields = false});
    // Blob bytes are written as signed numbers, so 0xFF becomes -1.
    EXPECT_NE(json.find(R"("bytes":[1,-1])"), std::string::npos) << json;
    // A filled nullable is an array of one item, and a null one is written as null.
    EXPECT_NE(json.find(R"("shade":[-7])"), std::string::npos) << json;
    // A map is one flat array in which keys and values alternate. A whole double keeps its ".0".
    EXPECT_NE(json.find(R"("weights":["a",0.04,"b",300.0])"), std::string::npos) << json;
    // A nested record is written even when all its fields are left out.
    EXPECT_NE(json.find(R"("scalars":{})"), std::string::npos) << json;
    const std::string all = bond::to_json(AllTypes{});
    EXPECT_NE(all.find(R"("other_id":null)"), std::string::npos) << all;
    EXPECT_NE(all.find(R"("colour":5)"), std::string::npos) << all;
    EXPECT_NE(all.find(R"("length":0.04)"), std::string::npos) << all;
    EXPECT_EQ(all.find("\"note\""), std::string::npos) << "a maybe that holds nothing is left out";
}

TEST(SimpleJson, KeepsNumbersThatJsonHasNoFormFor) {
    Pair<double, std::vector<double>> record;
    record.first = std::numeric_limits<double>::quiet_NaN();
    record.second = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    const std::string json = bond::to_json(record, {.pretty = true});
    EXPECT_EQ(json, "{\n    \"first\": NaN,\n    \"second\": [\n        Infinity,\n        -Infinity\n    ]\n}");
    const auto back = bond::from_json<Pair<double, std::vector<double>>>(json);
    // NaN is unequal to itself, so it needs its own check; the infinities compare normally.
    EXPECT_TRUE(std::isnan(back.first));
    EXPECT_EQ(back.second, record.second);
}

TEST(SimpleJson, ReadsEveryWrittenDoubleBackExactly) {
    // The set includes the smallest normal and the largest finite double, where a rounded text
    // form would give a different value.
    for (const double value : {1e-305, 0.1, 2.2250738585072014e-308, 1.7976931348623157e308, 0.04}) {
        SCOPED_TRACE(value);
        Pair<double, int32_t> record;
        record.first = value;
        EXPECT_EQ((bond::from_json<Pair<double, int32_t>>(bond::to_json(record)).first), value);
    }
}

TEST(SimpleJson, ReadsNullAndEmptyArraysAsNullAndMembersInAnyOrder) {
    const auto record = bond::from_json<AllTypes>(
        R"({"shade":[],"other_id":null,"maybe_list":[[4,5]],"a":3,"unknown":{"x":[1,2]},"count":7})");
    EXPECT_FALSE(record.shade.has_value());
    EXPECT_FALSE(record.other_id.has_value());
    EXPECT_EQ(*record.maybe_list, (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(record.a, 3);
    EXPECT_EQ(record.count.value(), 7);
}

TEST(SimpleJson, NamesTheFieldOfAValueOfTheWrongKind) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"a":"3"})", "JSON value of 'a' is not a whole number that fits int32"},
        {R"({"a":3000000000})", "JSON value of 'a' is not a whole number that fits int32"},
        {R"({"scalars":{"byte":-1}})", "JSON value of 'byte' is not a whole number from 0 to 255"},
        {R"({"weights":["a"]})", "JSON value of 'weights' is not an array of keys and values"},
        {R"({"shade":[1,2]})", "JSON value of 'shade' is not null or an array of one item"},
        {R"({"id":[1,2]})", "A UUID has to be exactly 16 bytes."},
        {R"([1])", "JSON value of 'qvx.bond_test.AllTypes' is not an object"},
    };
    for (const auto& [json, message] : cases) {
        SCOPED_TRACE(json);
        try {
            bond::from_json<AllTypes>(json);
            // Unlike FAIL, this does not leave the function, so the remaining cases still run.
            ADD_FAILURE() << "no exception";
        } catch (const bond::CoreException& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

TEST(SimpleJson, RefusesTextThatIsNoJsonOrNestsTooDeep) {
    EXPECT_THROW(bond::from_json<Level1>("{\"a\":1"), bond::CoreException);
    EXPECT_THROW(bond::from_json<Level1>("{\"a\":1} x"), bond::CoreException);
    // The brackets balance, so this text differs from the two above in being well-formed; it goes
    // 100 arrays deep.
    EXPECT_THROW(bond::from_json<Level1>("{\"a\":" + std::string(100, '[') + std::string(100, ']') + "}"),
                 bond::CoreException);
}

}  // namespace
}  // namespace qvx::bond_test
