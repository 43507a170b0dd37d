/*
 * Checks a caption and line edit that are built together from one `StructBoxedEdit`. Each test
 * makes its own box, mostly from a description with the value 2.5 in the range 0 to 10, and
 * compares what the box answers with what its inner label and line edit hold. The last test passes
 * no description and pins down the answers of a box that has neither child.
 */
#include "qvx/h/boxed_line_edit.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>

#include "../tests/library/qstring_printing.h"
#include "qvx/h/line_edit.h"
#include "qvx/h/unit_label.h"
#include "qvx/units/c_face.h"

namespace {

constexpr int geometric_length = 1001;

StructBoxedEdit description(const QString& label, int labelSide, int kind = geometric_length) {
    StructBoxedEdit edit;
    edit.label = label;
    edit.labelSide = labelSide;
    edit.toolTip = "The span";
    edit.strcLe.kind = kind;
    edit.strcLe.val = 2.5;
    edit.strcLe.minVal = 0;
    edit.strcLe.maxVal = 10;
    return edit;
}

/// The children of the box's layout, in order: "label" or "edit".
QStringList order(const QVX_H_BoxedLineEdit& box) {
    QStringList kinds;
    for (int at = 0; at < box.layout()->count(); ++at) {
        // Anything in the layout that is not a QLabel counts as "edit", so the names tell the
        // order but do not prove the type of the line edit.
        kinds << (qobject_cast<QLabel*>(box.layout()->itemAt(at)->widget()) ? "label" : "edit");
    }
    return kinds;
}

TEST(BoxedLineEdit, PlacesItsCaptionWithTheUnitBeforeOrAfterTheLineEdit) {
    qvx_set_unitset(0);
    for (const int side : {0, 1, 2, 3}) {
        SCOPED_TRACE(side);
        StructBoxedEdit edit = description("Span", side);
        const QVX_H_BoxedLineEdit box(nullptr, &edit, "span");
        // Only side 2 puts the line edit first; 0, 1 and 3 all put the caption first.
        EXPECT_EQ(order(box), side == 2 ? QStringList({"edit", "label"}) : QStringList({"label", "edit"}));
        EXPECT_EQ(box.label()->text(), "Span " + QVX_H_UnitLabel::dimString(geometric_length));
        EXPECT_EQ(box.lineEdit()->objectName(), "span_ed");
        EXPECT_EQ(box.text(), box.lineEdit()->text());
        EXPECT_FALSE(box.text().isEmpty());
    }
    StructBoxedEdit plain = description("Count", 0, 0);
    EXPECT_EQ(QVX_H_BoxedLineEdit(nullptr, &plain, "count").label()->text(), "Count") << "no unit for kind 0";
    // Qt tells a null string from an empty one, so both are tried; neither may create a label.
    for (const QString& none : {QString(), QString("")}) {
        StructBoxedEdit bare = description(none, 0);
        const QVX_H_BoxedLineEdit box(nullptr, &bare, nullptr);
        EXPECT_EQ(box.label(), nullptr);
        EXPECT_EQ(order(box), QStringList({"edit"}));
        EXPECT_EQ(box.lineEdit()->objectName(), "_ed");
    }
}

TEST(BoxedLineEdit, ReadsItsValueThroughTheLineEdit) {
    StructBoxedEdit edit = description("Span", 0);
    QVX_H_BoxedLineEdit box(nullptr, &edit, "span");
    int status = -1;
    EXPECT_DOUBLE_EQ(box.getVal(&status), 2.5);
    EXPECT_LE(status, 0);
    EXPECT_EQ(box.getText(&status), box.lineEdit()->text());

    box.setText("abc");
    // Text that is no number gives -99999.0 with a positive status, and `getText` turns null,
    // while `text` still returns what was typed.
    EXPECT_EQ(box.getVal(&status), -99999.0);
    EXPECT_GT(status, 0);
    EXPECT_TRUE(box.getText(&status).isNull());
    EXPECT_EQ(box.text(), "abc") << "the typed text stays";

    box.setVal(4.0);
    EXPECT_DOUBLE_EQ(box.getVal(), 4.0);
    const QString xml = box.writeXMLstring();
    EXPECT_EQ(xml, box.lineEdit()->writeXMLstring());
    // Moving away from 4.0 first shows that the value read back comes from the XML string.
    box.setVal(1.0);
    box.readXMLstring(xml);
    EXPECT_DOUBLE_EQ(box.getVal(), 4.0);
}

TEST(BoxedLineEdit, SwitchesItsChildrenNotItself) {
    StructBoxedEdit edit = description("Span", 0);
    QVX_H_BoxedLineEdit box(nullptr, &edit, "span");
    // A child is visible only while its parent is shown, so the visibility checks below need this.
    box.show();
    box.setDisabled(true);
    EXPECT_FALSE(box.lineEdit()->isEnabled());
    EXPECT_FALSE(box.label()->isEnabled());
    // The qualified call asks the widget's own state, past any `isEnabled` of the box.
    EXPECT_TRUE(box.QWidget::isEnabled());
    box.setHidden(true);
    EXPECT_FALSE(box.lineEdit()->isVisible());
    EXPECT_FALSE(box.label()->isVisible());
    EXPECT_TRUE(box.isVisible());
    box.setShown(true);
    box.setEnabled(true);
    EXPECT_TRUE(box.label()->isVisible());
    EXPECT_TRUE(box.lineEdit()->isEnabled());

    QLabel* first = box.label();
    box.set(&edit);
    EXPECT_NE(box.label(), first) << "a second set adds a further pair";
    // Two sets of one label and one line edit each make 4 items.
    EXPECT_EQ(box.layout()->count(), 4);
}

TEST(BoxedLineEdit, WithoutADescriptionAnswersAsHavingNoLineEdit) {
    QVX_H_BoxedLineEdit box(nullptr, nullptr, "none");
    EXPECT_EQ(box.lineEdit(), nullptr);
    EXPECT_EQ(box.label(), nullptr);
    int status = 0;
    EXPECT_EQ(box.getVal(&status), -99999.0);
    EXPECT_EQ(status, 3);
    // The reset shows that the next 3 is written by `getText` and not left over from `getVal`.
    status = 0;
    EXPECT_TRUE(box.getText(&status).isNull());
    EXPECT_EQ(status, 3);
    EXPECT_EQ(box.text(), "");
    EXPECT_EQ(box.writeXMLstring(), "");
    // With no line edit to pass them to, these calls must do nothing; the empty layout at the end
    // shows that none was created on the way.
    box.setVal(1.0);
    box.setText("1");
    box.readXMLstring(" none_ed_lineedit(1)");
    box.setEnabled(false);
    EXPECT_EQ(box.layout()->count(), 0);
}

}  // namespace
