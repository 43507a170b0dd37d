#include "qvx/h/unit_label.h"

#include "qvx/units/c_face.h"

#include <gtest/gtest.h>

TEST(UnitLabel, RaisesExponentDigitsAndBracketsUnits) {
    const std::tuple<const char*, int, const char*> cases[] = {
        {"m2", 2, "m<sup>2</sup>"},         {"kN/m3", 3, "[kN/m<sup>3</sup>]"}, {"m2", 0, "m2"},
        {"m2", 1, "[m2]"},                  {"mm12", 2, "mm1<sup>2</sup>"},     {"o/o", 2, "%"},
        {"o/o", 0, "o/o"},                  {"m7", 2, "m7"},
    };
    for (const auto& [unit, flags, text] : cases) {
        SCOPED_TRACE(unit);
        EXPECT_EQ(QVX_H_UnitLabel::dimString(QString(unit), flags), text);
    }
}

TEST(UnitLabel, NamesUnitsByNumber) {
    qvx_set_unitset(0);
    EXPECT_EQ(QVX_H_UnitLabel::dimString(0, 3), " ");
    EXPECT_EQ(QVX_H_UnitLabel::dimString(-4), " ");
    EXPECT_EQ(QVX_H_UnitLabel::dimString(16), "mm");
    EXPECT_EQ(QVX_H_UnitLabel::dimString(16, true), "[mm]");
    EXPECT_EQ(QVX_H_UnitLabel::dimString(qvx_unit_fromText("m2", 9999), 2), "m<sup>2</sup>");
}

TEST(UnitLabel, StartsWithNoSize) {
    QVX_H_UnitLabel label(16, nullptr, true);
    EXPECT_EQ(label.size(), QSize(0, 0));
    EXPECT_EQ(label.text(), "[mm]");
    EXPECT_EQ(label.unitNumber(), 16);
}
