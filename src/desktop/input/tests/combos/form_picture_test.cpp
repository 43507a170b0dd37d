/*
 * Builds one form of plain, list and combo value fields, types into two of them, and saves the
 * result as a PNG. The fields read their kind, limits and start value from records filled just
 * before. The checks cover the text after unit conversion, the expanded list and the error colour,
 * so the picture is taken in a known state.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>

#include "qvx/h/combo_default.h"
#include "qvx/h/combo_list.h"
#include "qvx/h/combo_stiff.h"
#include "qvx/h/line_edit.h"
#include "qvx/h/unit_label.h"
#include "qvx/units/c_face.h"

namespace {

// Serves as both the field's kind and its label's unit, so the two agree.
constexpr int millimetre = 16;

// The layout reparents `field` to the new row, which then owns it, whatever parent it was made
// with.
QWidget* with_unit(QWidget* field, int unit, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field);
    auto* label = new QVX_H_UnitLabel(unit, row, true);
    label->setFixedSize(label->sizeHint());
    layout->addWidget(label);
    return row;
}

}  // namespace

// A form of the typed fields as a user meets them, kept as a picture of the documentation.
TEST(TypedFieldsForm, ShowsValuesUnitsListsAndErrors) {
    // Chosen before any field exists, as the stored 0.25 must show as "250 mm".
    qvx_set_unitset(0);
    QWidget form;
    auto* layout = new QFormLayout(&form);

    StrLineEdit length;
    length.kind = millimetre;
    length.val = 0.25;
    auto* lengthField = new QVX_H_LineEdit(&form, &length, "length", " ", "Span length");
    layout->addRow("Span length", with_unit(lengthField, millimetre, &form));

    StrLineEdit count;
    count.kind = 0;
    count.minVal = 1;
    count.maxVal = 99;
    count.val = 4;
    auto* countField = new QVX_H_LineEdit(&form, &count, "count");
    layout->addRow("Number of bars", countField);

    StrLineEdit spacing;
    spacing.minVal = 10;
    spacing.maxVal = 20;
    auto* wrongField = new QVX_H_LineEdit(&form, &spacing, "spacing");
    layout->addRow("Spacing", wrongField);

    StrLineEdit stations;
    stations.bitctrl = qvx::h::bits::multiple_input;
    auto* listField = new QVX_H_LineEdit(&form, &stations, "stations");
    layout->addRow("Stations", listField);

    StrLineEdit grade;
    grade.val = qvx::h::no_value;
    layout->addRow("Concrete", new QVX_H_ComboDefault(&form, "grade", &grade, "", "(default)(C25/30)(C30/37)"));
    StructLineEdit cover("55");
    cover.val = qvx::h::no_value;
    layout->addRow("Cover", new QVX_H_ComboList(&form, &cover, "cover", "", true, nullptr, 1e-6));
    layout->addRow("Stiffness", new QVX_H_ComboStiff({"Concrete", "Steel"}, "", false, &form, "stiffness"));

    form.resize(420, 260);
    form.show();
    QApplication::setActiveWindow(&form);
    listField->setFocus();
    // Start, end and step: 0 to 1 by 0.25 becomes five values.
    QTest::keyClicks(listField, "0 1 0.25");
    wrongField->setFocus();
    wrongField->selectAll();
    // 5 lies below the minimum of 10, so the text turns red.
    QTest::keyClicks(wrongField, "5");
    QApplication::processEvents();

    EXPECT_EQ(listField->text(), "=0,0.25,0.5,0.75,1");
    EXPECT_EQ(lengthField->text(), "250 mm");
    EXPECT_EQ(wrongField->palette().color(QPalette::Text), QColor(230, 20, 20));
    // Saving a pixmap does not create missing folders.
    QDir().mkpath(QStringLiteral(QVX_SCREENSHOT_DIR));
    form.grab().save(QStringLiteral(QVX_SCREENSHOT_DIR "/typed-input-form.png"));
}
