/*
 * Checks the record types themselves, without sending them through a binary protocol. The tests
 * cover default values, enums, the names and metadata held in each Schema, field visiting, and the
 * behaviour of maybe and nullable. Metadata is read either directly from the Schema or through
 * visit_fields, which hands over a field descriptor together with the value.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "samples.h"

namespace qvx::bond_test {
namespace {

TEST(Records, DefaultsAreSetByTheConstructor) {
    const Scalars scalars;
    EXPECT_EQ(scalars.tiny, -5);
    EXPECT_EQ(scalars.count, -1);
    EXPECT_EQ(scalars.dword, 70000u);
    EXPECT_EQ(scalars.ratio, 0.5f);
    EXPECT_EQ(scalars.length, 0.04);
    EXPECT_EQ(scalars.name, "unnamed");
    EXPECT_EQ(scalars.label, u"Stab");
    EXPECT_EQ(scalars.colour, Green);
}

TEST(Records, EnumsAreReachableInTheirNamespaceAndKeepNegativeValues) {
    // The enum lives in a namespace of its own, and the short name must be the very same type, not
    // a copy of it.
    static_assert(std::is_same_v<Colour, _bond_enumerators::Colour::Colour>);
    EXPECT_EQ(_bond_enumerators::Colour::Blue, 6);
    EXPECT_EQ(Black, -7);
    EXPECT_EQ(bond::type_name<Colour>(), "qvx.bond_test.Colour");
}

TEST(Records, ReadingAMaybeThatHoldsNothingThrows) {
    const AllTypes record;
    try {
        (void)record.count.value();
        FAIL() << "no exception";
    } catch (const bond::CoreException& error) {
        EXPECT_STREQ(error.what(), "Field value is 'nothing'");
    }
}

TEST(Records, GenericInstancesAreNamedFromTheirArguments) {
    using Metadata = bond::Metadata;
    const Metadata& pair = Pair<int32_t, int32_t>::Schema::metadata();
    EXPECT_EQ(pair.name, "Pair<int32, int32>");
    EXPECT_EQ(pair.qualified_name, "qvx.bond_test.Pair<int32, int32>");
    // A record used as an argument appears with its full name even inside the short name.
    EXPECT_EQ(Batch<Scalars>::Schema::metadata().name, "Batch<qvx.bond_test.Scalars>");
    // The extra parentheses keep the macro from splitting its arguments at the commas between the
    // template arguments.
    EXPECT_EQ((Pair<std::vector<std::string>, std::map<std::string, double>>::Schema::metadata().name),
              "Pair<vector<string>, map<string, double>>");
}

TEST(Records, AttributesAndDefaultsAreReachableAtRunTime) {
    EXPECT_EQ(Scalars::Schema::metadata().attributes.at("Table"), "scalars");
    std::map<std::string, bond::Metadata> fields;
    bond::visit_fields(Scalars{}, [&](auto field, const auto&) { fields[field.metadata().name] = field.metadata(); });
    // Indexing the map below would quietly insert an empty entry for a missing name, so the count
    // is settled first.
    ASSERT_EQ(fields.size(), 14u);
    EXPECT_EQ(fields["count"].attributes.at("Column"), "count");
    EXPECT_EQ(fields["count"].default_value.int_value, -1);
    EXPECT_EQ(fields["dword"].default_value.uint_value, 70000u);
    EXPECT_EQ(fields["length"].default_value.double_value, 0.04);
    EXPECT_EQ(fields["name"].default_value.string_value, "unnamed");
    EXPECT_EQ(fields["label"].default_value.wstring_value, u"Stab");
    // An enum default is stored as its integer value; Green is 5.
    EXPECT_EQ(fields["colour"].default_value.int_value, 5);
    EXPECT_EQ(AllTypes::Schema::field_metadata_count().default_value.nothing, true);
    EXPECT_EQ(Level3::Schema::field_metadata_tag().modifier, bond::Modifier::Required);
}

TEST(Records, VisitingFieldsTakesTheBasesFirst) {
    Level3 record;
    std::vector<std::string> names;
    bond::visit_fields(record, [&](auto field, auto& value) {
        names.push_back(field.metadata().name);
        // The visitor is instantiated for each field type. Without this test the assignment would
        // also compile for the string tag and turn it into one character.
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, int32_t>) {
            value = 9;
        }
    });
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "tag"}));
    EXPECT_EQ(record.a, 9);
    EXPECT_EQ(record.c, 9);
}

TEST(Records, NullablesCopyDeeplyAndCompareByValue) {
    bond::nullable<Scalars> first = sample_scalars();
    bond::nullable<Scalars> second = first;
    // If both shared one Scalars, this change would show through first.
    second->name = "changed";
    EXPECT_EQ(first->name, sample_scalars().name);
    EXPECT_FALSE(first == second);
    second = nullptr;
    EXPECT_THROW(second.value(), bond::CoreException);
    EXPECT_EQ(second, bond::nullable<Scalars>());
}

}  // namespace
}  // namespace qvx::bond_test
