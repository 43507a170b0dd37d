/*
 * Checks how a unit's text or number becomes the rich text of a label, and how such labels look
 * beside input fields. The static dimString is tested first on texts, then on unit numbers; the
 * widget tests follow, going from a label of no size to a laid-out row saved as a picture.
 */
#include "qvx/h/unit_label.h"

#include "qvx/h/line_edit.h"

#include "qvx/units/c_face.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>

// Flag 1 adds brackets, 2 raises the exponent, and 3 does both. Only the last digit is raised, so
// "mm12" gives mm1 with a raised 2, while the 7 of "m7" stays as it is. "o/o" turns into a percent
// sign with flag 2 but not with 0.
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
    // Zero and negative numbers give a single blank, and flags add no brackets to it.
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

// Unit labels beside typed fields, as a user meets them, kept as a picture of the documentation: the label
// takes the size its rich text needs once it is laid out.
TEST(UnitLabel, ShowsRaisedDigitsAndPercentBesideFields) {
    qvx_set_unitset(0);
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    const std::pair<const char*, bool> units[] = {{"kN/m3", true}, {"m2", false}, {"%", false}};
    for (const auto& [name, bracketed] : units) {
        StrLineEdit rec;
        rec.kind = -2;
        rec.val = 12.5;
        layout->addWidget(new QVX_H_LineEdit(&row, &rec, name));
        auto* label = new QVX_H_UnitLabel(qvx_unit_fromText(name, 9999), &row, bracketed);
        // A new label measures 0 by 0, so it is given the size its text asks for before it joins
        // the layout.
        label->setFixedSize(label->sizeHint());
        layout->addWidget(label);
        layout->addSpacing(24);
    }
    row.show();
    QApplication::processEvents();
    // The first label found is the one made first, for kN/m3.
    const auto* first = row.findChild<QVX_H_UnitLabel*>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(), "[kN/m<sup>3</sup>]");
    EXPECT_GT(first->width(), 0);
    QDir().mkpath(QStringLiteral(QVX_SCREENSHOT_DIR));
    row.grab().save(QStringLiteral(QVX_SCREENSHOT_DIR "/typed-input-unit-labels.png"));
}
