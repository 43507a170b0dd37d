// Wind standards, reference winds and terrain parameters against EN 1991-1-4 and its national annexes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../../tests/design_fixture.h"
#include "qvx/d/wind.h"
#include "../wind_table.h"

namespace qvx::d {
namespace {

// Unpacks the words into strings, so that lists compare with plain literals. The strings keep
// their blanks up to four characters, which is why the tests expect "1   " and not "1".
std::vector<std::string> texts(const std::vector<Word>& words) {
    std::vector<std::string> result;
    for (const Word word : words) {
        result.push_back(word_chars(word));
    }
    return result;
}

class WindTest : public test::DesignTest {
  protected:
    // Puts the site in the design record and then resets the state, because the wind functions
    // take country and height from the state and not from arguments. Without the reset, a test
    // that moves through several sites could go on with the values of an earlier one.
    void site(int country, float height) {
        auto record = test::design_record(1, country);
        record.height = height;
        store_design_record(record);
        reset_design_code_state();
    }
};

TEST_F(WindTest, FindsTheStandardOfTheCodeAndCountry) {
    struct Case {
        const char* code;
        int country;
        int row;
        int number;
    };
    // The part after the colon decides between annexes and the country does not, so "EN:NF" finds
    // row 7 even for country 0. Without a colon the country decides: "EC1" is looked up as "EN"
    // and gives row 25 for 48, but row 0 for 99, which has no annex. "SIA" is no annex and is
    // found from any country. "ENUM:0" means the last row, 38, and "ENUM:40" lies past the table
    // and gives row 0.
    const Case cases[] = {
        {"EN", 49, 1, 1},      {"EC1", 0, 26, 0},     {"EC1", 48, 25, 48},   {"EC1", 99, 0, 0},
        {"1991", 42, 16, 31},  {"EN:NF", 49, 7, 13},  {"EN:NF", 0, 7, 13},   {"SIA", 49, 36, 3},
        {"ENUM:5", 49, 5, 11}, {"ENUM:0", 49, 38, 9}, {"ENUM:40", 49, 0, 0}, {"XYZ", 49, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " in " << c.country);
        site(c.country, 0);
        const WindCode code = QDB_INI_WIND(c.code);
        EXPECT_EQ(code.row, c.row);
        EXPECT_EQ(code.number, c.number);
    }
}

TEST_F(WindTest, GivesTheListsAndNumbersOfARow) {
    site(49, 0);
    const WindCode code = QDB_INI_WIND("EN");
    EXPECT_EQ(code.name, "DIN EN-1991 (2010)");
    EXPECT_EQ(texts(code.zones), (std::vector<std::string>{"1   ", "2   ", "3   ", "4   "}));
    EXPECT_EQ(texts(code.categories), (std::vector<std::string>{"I   ", "II  ", "III ", "IV  ", "K   ", "B   "}));
    EXPECT_EQ(code.b, 2);
    EXPECT_EQ(code.c, 1);

    // A code that matches no row ends at row 0, an entry of the table with the name "undefined"
    // and a blank zone field, so the caller gets a usable result and not an error.
    const WindCode undefined = QDB_INI_WIND("XYZ");
    EXPECT_EQ(undefined.name, "undefined");
    EXPECT_TRUE(undefined.zones.empty());

    // A list of "=Vb " stands for a row without numbered zones, where the zone argument is the
    // velocity itself.
    EXPECT_EQ(texts(QDB_INI_WIND_LIST(2, wind_list::zones)), std::vector<std::string>{"=Vb "});
    EXPECT_EQ(texts(QDB_INI_WIND_LIST(37, wind_list::categories)).size(), 12u);
    // The name passes through the same splitting as the lists: it has no comma, so "DIN EN-1991
    // (2010)" becomes one item cut to "DIN ".
    EXPECT_EQ(texts(QDB_INI_WIND_LIST(1, wind_list::name)), std::vector<std::string>{"DIN "});
    EXPECT_TRUE(QDB_INI_WIND_LIST(30, wind_list::categories).empty());
    EXPECT_TRUE(QDB_INI_WIND_LIST(1, wind_list::none).empty());
    // Row 39 is one past the last row and -1 is below the first; both give an empty list and do
    // not read the table.
    EXPECT_TRUE(QDB_INI_WIND_LIST(39, wind_list::zones).empty());
    EXPECT_TRUE(QDB_INI_WIND_LIST(-1, wind_list::zones).empty());
}

TEST_F(WindTest, ListsTheStandardsOutsideTheEuropeanAnnexes) {
    site(49, 0);
    const WindCode code = QDB_INI_WIND("ENUM");
    // The number is the count of standards that are no annex, rows 27 to 38. Their order is that
    // of the table, and the tests below rely on it when they take the word of a row at index row -
    // 27.
    EXPECT_EQ(code.number, 12);
    EXPECT_EQ(texts(code.zones), (std::vector<std::string>{"ISO ", "DIN ", "1055", "1056", "4131", "4133", "4228",
                                                           "__55", "VGB ", "SIA ", "IS  ", "SNIP"}));
    EXPECT_TRUE(code.name.empty());
}

TEST_F(WindTest, AirDensityFallsWithTheHeightOfTheGermanSite) {
    // Density of the standard atmosphere as the German annex tabulates it: 1.25 kg/m³ times a factor.
    const struct {
        float height;
        double factor;
    } cases[] = {{0, 1.0}, {500, 0.95}, {1000, 0.91}, {1500, 0.865}, {2000, 0.82}, {3000, 0.74}, {3500, 0.70}};
    // The heights are mostly the ends of the bands, where two formulas must meet. 1500 m lies
    // inside a band and checks the interpolation: 0.91 - 0.09 * 500 / 1000 = 0.865.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        site(49, c.height);
        // The density is in t/m³, so 1.25 kg/m³ reads 0.00125 and half the density times a squared
        // velocity in m/s comes out in kN/m².
        EXPECT_NEAR(QDB_INI_WIND("EN").air_density, 0.00125 * c.factor, 1e-8);
    }
    // Above 3500 m the density stays at 0.70 * 0.00125 = 0.000875.
    site(49, 4000);
    EXPECT_NEAR(QDB_INI_WIND("EN").air_density, 0.000875, 1e-8);
    // The height changes the density for the German annex alone; the Italian, Indian and Swiss
    // numbers keep a constant even at 4000 m.
    site(39, 4000);
    EXPECT_NEAR(QDB_INI_WIND("EN").air_density, 0.001225, 1e-8);
    EXPECT_NEAR(QDB_INI_WIND("IS").air_density, 0.0012, 1e-8);
    EXPECT_NEAR(QDB_INI_WIND("SIA").air_density, 0.00125, 1e-8);
}

TEST_F(WindTest, ReferenceWindOfTheZone) {
    struct Case {
        const char* code;
        int country;
        float height;
        int zone;
        int result;
        double vb0;
        double q;
    };
    // Zones above 10 are velocities: 26 is 26 m/s, while 150 passes 120 and counts in tenths, 15.0
    // m/s. "EN:UNI" in zone 3 at 1500 m gives 27 + 0.02 * (1500 - 500) = 47. Polish zone 1 at 500
    // m gives 22 * (1 + 0.0006 * 200) = 22 * 1.12. Slovenian zone 1 at 1700 m is moved to zone 3
    // and takes its 30 m/s. Country 354 has the number 0 and gets its 38 m/s by the country code.
    const Case cases[] = {
        {"1055", 49, 1000, 2, 1, 25 * std::sqrt(1.2), 0},
        {"1055", 49, 500, 4, 1, 30, 0},
        {"1055", 49, 500, 5, 1, 0, 0},
        {"1056", 49, 600, 1, 1, 0, 0.8},
        {"1056", 49, 601, 1, 1, 0, 0.8},
        {"1056", 49, 1200, 1, 1, 0, 0.8},
        {"1056", 49, 1200, 4, 1, 0, 1.7},
        {"4131", 49, 0, 3, 1, 0, 1.2},
        {"SIA", 41, 0, 4, 3, 0, 1.4},
        {"VGB:1997", 49, 0, 3, 1, 0, 1.15},
        {"VGB", 49, 0, 3, 1, 27.5, 0},
        {"ISO", 49, 0, 1, 0, 0, 0},
        {"EN", 49, 0, 150, 1, 15.0, 0},
        {"EN", 33, 0, 150, 13, 15.0, 0},
        {"EN", 49, 0, 26, 1, 26, 0},
        {"EN", 49, 900, 1, 1, 22.5 * std::sqrt(1.1), 0},
        {"EN:UNI", 49, 1500, 3, 19, 47, 0},
        {"EN", 39, 400, 3, 19, 27, 0},
        {"EN", 48, 500, 1, 48, 22 * 1.12, 0},
        {"EN", 48, 500, 2, 48, 26, 0},
        {"EN", 386, 1700, 1, 46, 30, 0},
        {"EN", 42, 800, 1, 31, 22.5, 0},
        {"EN:CSN", 42, 200, 5, 31, 36, 0},
        {"EN:STN", 42, 200, 4, 32, 33, 0},
        {"EN:STN", 42, 800, 1, 32, 30, 0},
        {"EN:STN", 42, 1400, 2, 32, 33, 0},
        // The height raises a Slovak site's velocity to that of its band, never lowers its zone's.
        {"EN:STN", 42, 800, 4, 32, 33, 0},
        {"EN:STN", 42, 699, 3, 32, 30, 0},
        {"EN:STN", 42, 800, 5, 32, 0, 0},
        {"EN:STN", 42, 1400, 5, 32, 0, 0},
        {"EN", 36, 0, 5, 33, 23.6, 0},
        {"EN", 33, 0, 5, 13, 17, 0},
        {"EN", 354, 0, 1, 0, 38, 0},
        {"EN", 99, 0, 3, 0, 32, 0},
        {"EN", 99, 0, 5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " in " << c.country << " zone " << c.zone);
        site(c.country, c.height);
        // The density enters the result for the Indian code only, so its value has no effect on
        // these cases.
        const ReferenceWind wind = QDB_INI_WIND_VREF(c.code, c.zone, 0.00125f);
        EXPECT_EQ(wind.result, c.result);
        EXPECT_NEAR(wind.vb0, c.vb0, 1e-4);
        EXPECT_NEAR(wind.q, c.q, 1e-5);
    }
}

TEST_F(WindTest, GivesEveryZoneOfEveryStandardAWind) {
    // 200 m lies below every height at which an annex starts to raise its velocity, so the zones
    // answer with their plain table values.
    site(49, 200);
    const std::vector<Word> code_words = QDB_INI_WIND("ENUM").zones;
    // Row 0 is the undefined entry and has no wind to check.
    for (int row = 1; row < wind_code_rows; ++row) {
        const WindCode standard = QDB_INI_WIND("ENUM:" + std::to_string(row));
        const bool of_an_annex = row <= 26;
        // An annex row is found by the first four characters of its name, the others by their code word.
        const std::string code = of_an_annex ? "EN:" + word_chars(QDB_INI_WIND_LIST(row, wind_list::name).at(0))
                                             : word_chars(code_words.at(static_cast<std::size_t>(row - 27)));
        // The look-up takes the first row that fits, so two annexes with the same first four
        // characters would both lead to the earlier one. The test stops here in that case, since
        // the checks below would compare the zones of one row with the wind of another.
        ASSERT_EQ(QDB_INI_WIND(code).row, row) << code;
        const std::vector<std::string> zones = texts(standard.zones);
        if (zones.empty() || zones.front() == "=Vb " || zones.front() == "0   ") {
            continue;  // the zone is the velocity itself, or there are none
        }
        for (std::size_t zone = 1; zone <= zones.size(); ++zone) {
            SCOPED_TRACE(testing::Message() << code << " zone " << zones[zone - 1]);
            const ReferenceWind wind = QDB_INI_WIND_VREF(code, static_cast<int>(zone), 0.00125f);
            // A standard gives either a velocity or a pressure and leaves the other at 0, so the
            // larger of the two shows whether the zone has a wind.
            EXPECT_GT(std::max(wind.vb0, wind.q), 0.0f);
            // Every code answers the wind-code number of its row (at a German site VGB's IDC is that 1 too).
            EXPECT_EQ(wind.result, standard.number);
        }
    }

    // The last row, SNIP 2.01.07-85: the normative pressures w0 of its zones Ia, I, II, ..., VII (Table 5).
    const double snip_pressures[] = {0.17, 0.23, 0.30, 0.38, 0.48, 0.60, 0.73, 0.85};
    // Zones 0 and 9 lie just outside the table of eight and must give no pressure.
    for (int zone = 0; zone <= 9; ++zone) {
        SCOPED_TRACE(testing::Message() << "SNIP zone " << zone);
        const ReferenceWind wind = QDB_INI_WIND_VREF("SNIP", zone, 0.00125f);
        const bool listed = zone >= 1 && zone <= 8;
        EXPECT_NEAR(wind.q, listed ? snip_pressures[zone - 1] : 0.0, 1e-6);
        EXPECT_EQ(wind.vb0, 0.0f);
        // Zone 0 returns before the code word is looked at, with the IDC of the design code as its
        // result, so the 9 of SNIP can be expected from zone 1 on only.
        if (zone >= 1) {
            EXPECT_EQ(wind.result, 9);
        }
    }
}

TEST_F(WindTest, StandardsOfTheirOwnAnswerTheirZonesAtASiteOfAnyCountry) {
    // The rows after the EN annexes name their own standard: its zones have their wind wherever the site is,
    // and a zone beyond its list has none.
    const int countries[] = {49, 0, 30, 31, 34, 45, 351, 358, 359, 99};
    const std::vector<Word> code_words = QDB_INI_WIND("ENUM").zones;
    for (const int country : countries) {
        site(country, 200);
        for (int row = 27; row < wind_code_rows; ++row) {
            const std::string code = word_chars(code_words.at(static_cast<std::size_t>(row - 27)));
            const WindCode standard = QDB_INI_WIND("ENUM:" + std::to_string(row));
            const std::vector<std::string> zones = texts(standard.zones);
            if (zones.empty() || zones.front() == "0   ") {
                continue;
            }
            const int listed = static_cast<int>(zones.size());
            // Runs one zone past the list, to see that the table ends where the list of zones
            // ends.
            for (int zone = 1; zone <= listed + 1; ++zone) {
                SCOPED_TRACE(testing::Message() << code << " zone " << zone << " in " << country);
                const ReferenceWind wind = QDB_INI_WIND_VREF(code, zone, 0.00125f);
                // VGB has no number of its own and returns the IDC of the site's design code,
                // which can change with the country.
                EXPECT_EQ(wind.result, code == "VGB " ? design_code_state().IDC : standard.number);
                if (zone <= listed) {
                    EXPECT_GT(std::max(wind.vb0, wind.q), 0.0f);
                } else {
                    EXPECT_EQ(wind.vb0, 0.0f);
                    EXPECT_EQ(wind.q, 0.0f);
                }
            }
        }
    }

    // DIN 1055-4 (2005), Annex A: vref of zones 1 to 4. DIN 1055 Blatt 40: the pressures of zones I to III.
    const double din_velocities[] = {22.5, 25.0, 27.5, 30.0};
    const double blatt_40_pressures[] = {0.8, 1.05, 1.3};
    for (const int country : {30, 359}) {
        site(country, 200);
        for (int zone = 1; zone <= 4; ++zone) {
            SCOPED_TRACE(testing::Message() << "zone " << zone << " in " << country);
            EXPECT_NEAR(QDB_INI_WIND_VREF("DIN", zone, 0.00125f).vb0, din_velocities[zone - 1], 1e-5);
            // Zone 4 must give 0 although the shared German table has a fourth pressure, 1.7,
            // because Blatt 40 takes only its first three.
            EXPECT_NEAR(QDB_INI_WIND_VREF("__55", zone, 0.00125f).q, zone <= 3 ? blatt_40_pressures[zone - 1] : 0,
                        1e-6);
        }
    }
    site(30, 1000);
    EXPECT_NEAR(QDB_INI_WIND_VREF("DIN", 2, 0.00125f).vb0, 25 * std::sqrt(1.2), 1e-4) << "above 800 m";
}

TEST_F(WindTest, NoZoneLosesWindAsTheSiteRises) {
    // Every zone of every row, from sea level to 3000 m: neither vb0 nor q may fall with the height.
    const std::vector<Word> code_words = QDB_INI_WIND("ENUM").zones;
    for (int row = 1; row < wind_code_rows; ++row) {
        const bool of_an_annex = row <= 26;
        // The row's own country is needed even though the annex is named in the code: annexes
        // without a velocity table of their own number choose their velocity by the country.
        const int country = of_an_annex ? wind::code_rows[static_cast<std::size_t>(row)].country : 49;
        const std::string code = of_an_annex ? "EN:" + word_chars(QDB_INI_WIND_LIST(row, wind_list::name).at(0))
                                             : word_chars(code_words.at(static_cast<std::size_t>(row - 27)));
        const std::size_t zones = QDB_INI_WIND_LIST(row, wind_list::zones).size();
        for (int zone = 1; zone <= static_cast<int>(zones); ++zone) {
            // Starts at zero wind, so the check at sea level always has something to compare with.
            ReferenceWind below{};
            // Steps of 25 m are exact in float, so the loop does reach 3000 m.
            for (float height = 0; height <= 3000; height += 25) {
                SCOPED_TRACE(testing::Message() << code << " zone " << zone << " at " << height << " m");
                site(country, height);
                const ReferenceWind wind = QDB_INI_WIND_VREF(code, zone, 0.00125f);
                EXPECT_GE(wind.vb0, below.vb0);
                EXPECT_GE(wind.q, below.q);
                below = wind;
            }
        }
    }
}

TEST_F(WindTest, IndianPressureIsHalfTheDensityTimesTheVelocitySquared) {
    site(91, 0);
    const ReferenceWind wind = QDB_INI_WIND_VREF("IS", 2, 0.0012f);
    EXPECT_EQ(wind.result, 8);
    // Zone 2 has 39 m/s: 0.5 * 0.0012 * 1521 = 0.9126 kN/m².
    EXPECT_NEAR(wind.q, 0.5 * 0.0012 * 39 * 39, 1e-6);
}

TEST_F(WindTest, ZoneBelowOneGivesNoWindAndTheCodeFamily) {
    site(49, 0);
    // A zone below 1 is answered before the code is split, so the result is the IDC of the design
    // code, here 1, and not a number found from "EN".
    const ReferenceWind wind = QDB_INI_WIND_VREF("EN", 0, 0.00125f);
    EXPECT_EQ(wind.result, 1);
    EXPECT_EQ(wind.vb0, 0.0f);
    EXPECT_EQ(wind.q, 0.0f);
}

TEST(WindProfile, TerrainCategoriesOfEN1991) {
    // Table 4.1 of EN 1991-1-4: z0 and zmin of categories 0 to IV; kr = 0.19 (z0 / 0.05)^0.07.
    const float z0[] = {0.003f, 0.01f, 0.05f, 0.3f, 1.0f};
    const float zmin[] = {1, 1, 2, 5, 10};
    // Categories count from 1, so category 1 is terrain 0 with z0 = 0.003 and category 5 is
    // terrain IV with z0 = 1.0.
    for (int category = 1; category <= 5; ++category) {
        SCOPED_TRACE(category);
        const auto profile = QDB_INI_WIND_PROF(0, category);
        ASSERT_TRUE(profile);
        EXPECT_FLOAT_EQ(profile->z0, z0[category - 1]);
        EXPECT_FLOAT_EQ(profile->zmin, zmin[category - 1]);
        EXPECT_NEAR(profile->kr, 0.19 * std::pow(z0[category - 1] / 0.05, 0.07), 1e-6);
        EXPECT_NEAR(profile->alpha, 0.67 + 0.05 * std::log(z0[category - 1]), 5e-4);
    }
    // Category 4 has z0 = 0.3, so kr = 0.19 * 6^0.07 = 0.2154.
    EXPECT_NEAR(QDB_INI_WIND_PROF(0, 4)->kr, 0.2154, 1e-4);
    // With number 0 a category outside the five still gets a profile, with the z0 = 0.05 of
    // category 3.
    EXPECT_FLOAT_EQ(QDB_INI_WIND_PROF(0, 9)->z0, 0.05f);
}

TEST(WindProfile, NationalTerrainCategories) {
    EXPECT_FLOAT_EQ(QDB_INI_WIND_PROF(13, 2)->z0, 0.05f);
    EXPECT_FLOAT_EQ(QDB_INI_WIND_PROF(13, 2)->zmin, 2);
    EXPECT_EQ(QDB_INI_WIND_PROF(13, 2)->alpha, 0.0f);
    EXPECT_FLOAT_EQ(QDB_INI_WIND_PROF(13, 7)->z0, 0.005f);
    EXPECT_FLOAT_EQ(QDB_INI_WIND_PROF(19, 3)->kr, 0.2f);
    EXPECT_FLOAT_EQ(QDB_INI_WIND_PROF(1, 6)->zmin, 7);
    EXPECT_FLOAT_EQ(QDB_INI_WIND_PROF(2, 1)->zmin, 5);
    // National numbers have no such fallback here: a category outside their own list gives an
    // empty result, which callers must test before they read it.
    EXPECT_FALSE(QDB_INI_WIND_PROF(1, 7));
    EXPECT_FALSE(QDB_INI_WIND_PROF(2, 0));
    EXPECT_FALSE(QDB_INI_WIND_PROF(19, 6));
}

}  // namespace
}  // namespace qvx::d
