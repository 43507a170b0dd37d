/*
 * Checks the queries that answer a section's type code, its extent and single values by item
 * number. The tests put records under key 9 with the section number, main record first, and then
 * query that number; a number with nothing put stands for a section that does not exist. Where a
 * query must not keep its key open, the test asks released, which depends on the next read
 * starting again at the main record.
 */
#include "qvx/d/section_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "design_fixture.h"

namespace qvx::d {
namespace {

using qvx::q::testkit::record_of;
using test::records::C900;
using test::records::SectionExtentRecord;
using test::records::SectionTypeRecord;

// The values all differ, so a query that takes the wrong field gives a wrong number. Tests that
// need a special case change single fields of their own copy.
C900 main_record() {
    C900 record{};
    record.values.area = 0.06f;
    record.values.shear_ay = 0.05f;
    record.values.shear_az = 0.04f;
    record.values.it = 0.0003f;
    record.values.iy = 0.00045f;
    record.values.iz = 0.0002f;
    record.values.iyz = 0.00001f;
    record.values.ys = 0.1f;
    record.values.zs = 0.2f;
    record.values.ysc = 0.13f;
    record.values.zsc = 0.25f;
    record.elastic_modulus = 30000.0f;
    record.shear_modulus = 12500.0f;
    record.unit_weight = 25.0f;
    return record;
}

class SectionValues : public test::DesignTest {
  protected:
    // Reads one word and expects the 0 that begins a main record. Had the query left the key open,
    // this read would go on to a later record or find none. It releases the key itself, so a
    // following query also starts at the first record.
    bool released(int section) {
        // A released key starts again at its first record.
        qvx::q::Word word = 0;
        const auto read = qvx::q::databases().current_database().read({9, section}, std::span(&word, 1), 1);
        qvx::q::databases().current_database().release({9, section});
        return qvx::q::delivered(read.status) && word == 0;
    }
};

TEST_F(SectionValues, FindTheTypeCodeOfASection) {
    put(9, 1, record_of(main_record()));
    SectionTypeRecord type_record{};
    type_record.type_code = 7;
    put(9, 1, record_of(type_record));
    put(9, 2, record_of(main_record()));
    // A record that is not a type record: section 2 exists but has no type, which must be told
    // apart from section 3, which does not exist.
    put(9, 2, qvx::q::Record{19, 0, 0});
    int type = 0;
    OND_GET_BTYP(1, type);
    EXPECT_EQ(type, 7);
    EXPECT_TRUE(released(1));
    OND_GET_BTYP(2, type);
    EXPECT_EQ(type, section_type::no_type_record);
    OND_GET_BTYP(3, type);
    EXPECT_EQ(type, section_type::no_section);
}

TEST_F(SectionValues, GiveTheExtentFromItsRecordOrEstimateIt) {
    put(9, 1, record_of(main_record()));
    put(9, 2, record_of(main_record()));
    SectionExtentRecord bounds{};
    bounds.lower_first = -0.2f;
    bounds.upper_first = 0.3f;
    bounds.lower_second = -0.1f;
    bounds.upper_second = 0.4f;
    put(9, 2, record_of(bounds));
    auto no_moment = main_record();
    no_moment.values.iy = 0.0f;
    put(9, 3, record_of(no_moment));

    SectionExtent extent;
    OND_GETEXT(1, extent);
    // The centroid is handed over as the bit patterns of two floats, hence the comparison of
    // integers.
    EXPECT_EQ(extent.centroid_words[0], std::bit_cast<std::int32_t>(0.1f));
    EXPECT_EQ(extent.centroid_words[1], std::bit_cast<std::int32_t>(0.2f));
    // The estimate is sqrt(6 I / A), laid symmetrically about zero: the first direction takes iz,
    // sqrt(0.02) = 0.141, and the second iy, sqrt(0.045) = 0.212.
    EXPECT_FLOAT_EQ(extent.upper_first, std::sqrt(6.0f * 0.0002f / 0.06f));
    EXPECT_FLOAT_EQ(extent.lower_first, -std::sqrt(6.0f * 0.0002f / 0.06f));
    EXPECT_FLOAT_EQ(extent.upper_second, std::sqrt(6.0f * 0.00045f / 0.06f));
    EXPECT_TRUE(released(1));
    OND_GETEXT(2, extent);
    EXPECT_EQ(extent.lower_first, -0.2f);
    EXPECT_EQ(extent.upper_second, 0.4f);
    OND_GETEXT(3, extent);
    EXPECT_FLOAT_EQ(extent.upper_second, std::sqrt(0.06f)) << "no moment of inertia: the root of the area";
    // The object still holds the extent of section 3, so the zeros show that a missing section
    // clears it.
    OND_GETEXT(4, extent);
    EXPECT_EQ(extent.upper_first, 0.0f);
    EXPECT_EQ(extent.centroid_words[0], 0);
}

TEST_F(SectionValues, EstimateAFiniteExtentWhereOnlyItsIntermediateIsBeyondAFloat) {
    auto tiny_area = main_record();
    tiny_area.values.area = 1e-30f;
    tiny_area.values.iy = 1e10f;
    tiny_area.values.iz = 1e10f;
    put(9, 1, record_of(tiny_area));
    auto huge_moment = main_record();
    huge_moment.values.iz = 3e38f;
    put(9, 2, record_of(huge_moment));

    SectionExtent extent;
    OND_GETEXT(1, extent);
    EXPECT_FLOAT_EQ(extent.upper_first, static_cast<float>(std::sqrt(6e40)));
    EXPECT_FLOAT_EQ(extent.lower_second, -static_cast<float>(std::sqrt(6e40)));
    OND_GETEXT(2, extent);
    EXPECT_FLOAT_EQ(extent.upper_first, static_cast<float>(std::sqrt(6.0 * 3e38 / 0.06)));
}

// One unusable root clears both directions: in the second row iz alone would give a plain 0.141,
// yet the four bounds are expected to be zero.
TEST_F(SectionValues, EstimateNoExtentThatIsBeyondAFloat) {
    struct Case {
        float area, iy, iz;
    };
    // The roots: 1.1e42 (beyond a float), infinite, and the root of an infinite area.
    const Case cases[] = {{1.4e-45f, 3e38f, 0.0002f},
                          {0.06f, std::numeric_limits<float>::infinity(), 0.0002f},
                          {std::numeric_limits<float>::infinity(), 0.0f, 0.0f}};
    int section = 1;
    for (const auto& row : cases) {
        SCOPED_TRACE(section);
        auto values = main_record();
        values.values.area = row.area;
        values.values.iy = row.iy;
        values.values.iz = row.iz;
        put(9, section, record_of(values));
        SectionExtent extent;
        // A value other than zero, so that the zero expected below must come from the call.
        extent.upper_second = 1.0f;
        OND_GETEXT(section, extent);
        EXPECT_EQ(extent.lower_first, 0.0f);
        EXPECT_EQ(extent.upper_first, 0.0f);
        EXPECT_EQ(extent.lower_second, 0.0f);
        EXPECT_EQ(extent.upper_second, 0.0f);
        EXPECT_EQ(extent.centroid_words[0], std::bit_cast<std::int32_t>(0.1f)) << "the centroid is still given";
        ++section;
    }
}

TEST_F(SectionValues, DeriveAFiniteValueWhereOnlyItsSumIsBeyondAFloat) {
    auto values = main_record();
    // The sum of the moments is 6e38 and does not fit a float, while its product with 1e-3 does.
    values.values.iy = 3e38f;
    values.values.iz = 3e38f;
    values.unit_weight = 1e-3f;
    put(9, 1, record_of(values));
    float value = 0.0f;
    OND_GETVAL(1, 20, value);
    EXPECT_FLOAT_EQ(value, 6e35f) << "(I + I) G with the sum beyond a float";
}

TEST_F(SectionValues, DeriveValuesByItem) {
    put(9, 1, record_of(main_record()));
    qvx::q::Record long_record = record_of(main_record());
    // Zeros lengthen the record beyond what OND_GETVAL takes. The answer is then the error value
    // -99999, not the 0 of a missing section.
    long_record.resize(140, 0);
    put(9, 2, long_record);
    struct Case {
        int item;
        float value;
    };
    // Items 1 to 20 are valid, some stored and others derived, such as item 20: 0.00065 * 25 =
    // 0.01625. The last three rows lie just outside that range or below it and give the error
    // value.
    const Case cases[] = {
        {1, 0.06f},
        {2, 0.05f},
        {6, 0.0002f},
        {9, 0.2f},
        {10, 0.06f * 25},
        {11, 0.06f * 30000},
        {12, 0.05f * 12500},
        {13, 0.04f * 12500},
        {14, 0.0003f * 30000},
        {17, 0.00001f * 30000},
        {18, 0.13f - 0.1f},
        {19, 0.25f - 0.2f},
        {20, (0.00045f + 0.0002f) * 25},
        {0, -99999.0f},
        {21, -99999.0f},
        {-1, -99999.0f},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.item);
        float value = 1.0f;
        OND_GETVAL(1, row.item, value);
        EXPECT_FLOAT_EQ(value, row.value);
    }
    float value = 1.0f;
    OND_GETVAL(2, 1, value);
    EXPECT_EQ(value, -99999.0f) << "longer than it reads";
    EXPECT_TRUE(released(2));
    OND_GETVAL(3, 1, value);
    EXPECT_EQ(value, 0.0f) << "no section";
}

}  // namespace
}  // namespace qvx::d
