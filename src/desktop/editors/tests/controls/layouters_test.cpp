// Where the layouters put the widgets of a control.

#include <gtest/gtest.h>
#include <qvx/editors/layouters.h>
#include <qvx/qt/layouts.h>

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QWidget>
#include <memory>

#include "support/assertion_recorder.h"

namespace qvx::qt {
namespace {

// Checks where the layouters place widgets, reading positions back from the Qt layout they build.
// A test normally calls onCreate with a parent widget, onAdd once per widget, then onFinish, since
// the stretch that takes up spare room comes last. The structural tests compare grid cells, held
// as Cell, or box items without showing a window. The two dialog tests must show the window first,
// because they compare pixel geometry. The final test makes the calls in the wrong order and
// counts the reports.
struct Cell {
    int row, column;
    bool operator==(const Cell&) const = default;
};

// A widget that the grid does not hold gives {-1, -1}: indexOf returns -1 and getItemPosition then
// leaves its outputs untouched. The spans are read only because the call demands them.
Cell cell_of(QGridLayout* grid, QWidget* widget) {
    int row = -1, column = -1, row_span = 0, column_span = 0;
    grid->getItemPosition(grid->indexOf(widget), &row, &column, &row_span, &column_span);
    return {row, column};
}

TEST(GridLayouter, StepsOverSkippedCellsInItsDirection) {
    struct Row {
        ExpandDirection direction;
        Cell expected[3];
    };
    // A skip of 1 leaves one empty cell between neighbours, so the position moves by 2: rows 0, 2,
    // 4 when vertical, columns 0, 2, 4 when horizontal.
    const Row rows[] = {{Vertical, {{0, 0}, {2, 0}, {4, 0}}}, {Horizontal, {{0, 0}, {0, 2}, {0, 4}}}};
    for (const Row& row : rows) {
        // Each direction needs a fresh parent, as a widget can hold only one layout.
        QWidget parent;
        GridLayouter layouter(row.direction);
        layouter.setCellSkip(1);
        layouter.onCreate(&parent);
        EXPECT_EQ(parent.layout(), layouter.layout());
        for (const Cell& expected : row.expected) {
            auto* widget = new QWidget(&parent);
            layouter.onAdd(widget);
            EXPECT_EQ(cell_of(layouter.layout(), widget), expected);
        }
        // QGridLayout::spacing() gives -1 when the horizontal and vertical spacings differ, so
        // this checks both at once.
        EXPECT_EQ(layouter.layout()->spacing(), 5);
        EXPECT_EQ(layouter.layout()->contentsMargins(), QMargins(7, 7, 7, 7));
    }
}

TEST(GridLayouter, ContinuesFromAPositionSet) {
    QWidget parent;
    GridLayouter layouter;
    layouter.onCreate(&parent);
    layouter.setPosition(3, 2);
    auto* first = new QWidget(&parent);
    auto* second = new QWidget(&parent);
    layouter.onAdd(first);
    layouter.onAdd(second);
    EXPECT_EQ(cell_of(layouter.layout(), first), (Cell{3, 2}));
    // Without a direction given, the layouter moves down one row and keeps the column: (3, 2) is
    // followed by (4, 2).
    EXPECT_EQ(cell_of(layouter.layout(), second), (Cell{4, 2}));
}

TEST(PropertyGridLayouter, PutsLabelsBesideValuesAndLoneValuesInRowsOfTheirOwn) {
    QWidget parent;
    PropertyGridLayouter layouter;
    layouter.onCreate(&parent);
    auto *a = new QWidget(&parent), *b = new QWidget(&parent), *c = new QWidget(&parent);
    layouter.onAdd(a, QStringLiteral("first"));
    layouter.onAdd(b);
    layouter.onAdd(c, QStringLiteral("second"));
    layouter.onFinish();
    QGridLayout* grid = layouter.layout();
    EXPECT_EQ(cell_of(grid, a), (Cell{0, 1}));
    EXPECT_EQ(cell_of(grid, b), (Cell{1, 1}));
    EXPECT_EQ(cell_of(grid, c), (Cell{2, 1}));
    // The value added without a label still sits in column 1, and its label cell stays empty
    // rather than the value moving left or spanning it.
    EXPECT_EQ(grid->itemAtPosition(1, 0), nullptr);
    auto* second_label = qobject_cast<QLabel*>(grid->itemAtPosition(2, 0)->widget());
    ASSERT_NE(second_label, nullptr);
    EXPECT_EQ(second_label->text(), QStringLiteral("second"));
    EXPECT_EQ(second_label->parentWidget(), &parent);
    // The values fill rows 0 to 2, so the stretch belongs to row 3, the empty one below them; the
    // rows in use keep a stretch of 0.
    EXPECT_EQ(grid->rowStretch(3), 1);
    EXPECT_EQ(grid->columnStretch(1), 1);
    EXPECT_EQ(grid->rowStretch(0), 0);
    EXPECT_EQ(grid->rowStretch(2), 0);
}

// In a dialog taller than its rows, the rows of line edits and spin boxes stood apart, spread over its whole height,
// because their last row cannot grow; they stay together at the top, each label beside its value.
TEST(PropertyGridLayouter, KeepsTheRowsTogetherAtTheTopOfATallParent) {
    QDialog dialog;
    dialog.resize(400, 600);
    PropertyGridLayouter layouter;
    layouter.onCreate(&dialog);
    auto* name = new QLineEdit(&dialog);
    auto* lone = new QCheckBox(QStringLiteral("lone"), &dialog);
    auto* length = new QSpinBox(&dialog);
    layouter.onAdd(name, QStringLiteral("Name"));
    layouter.onAdd(lone);
    layouter.onAdd(length, QStringLiteral("Länge"));
    layouter.onFinish();
    dialog.show();
    // Positions are only meaningful once the window is shown and its layout has run.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const int spacing = layouter.layout()->verticalSpacing();
    EXPECT_EQ(name->y(), layouter.layout()->contentsMargins().top());
    // QRect::bottom() is the last row of pixels inside the rectangle, so 1 is added to reach the
    // first one below. A widget at y 10 and 20 high has bottom 29, and with a spacing of 5 the
    // next starts at 35.
    EXPECT_EQ(lone->y(), name->geometry().bottom() + 1 + spacing);
    EXPECT_EQ(length->y(), lone->geometry().bottom() + 1 + spacing);
    EXPECT_EQ(name->width(), dialog.width() - name->x() - layouter.layout()->contentsMargins().right());
    for (auto* label : dialog.findChildren<QLabel*>()) {
        SCOPED_TRACE(label->text().toStdString());
        // The check box draws its own text and has no QLabel, so a label other than "Name" belongs
        // to the spin box.
        QWidget* value = label->text() == QStringLiteral("Name") ? static_cast<QWidget*>(name) : length;
        EXPECT_EQ(label->geometry().center().y(), value->geometry().center().y());
    }
}

// A last row that grows takes the extra height, its rows together at the top. A list that stops at a largest height
// took it, and what it could not take was spread over every row, setting the rows apart; a text field hidden until
// the dialog shows it took none, also one in a panel of its own.
TEST(PropertyGridLayouter, GivesTheExtraHeightToALastRowThatGrowsWithoutBound) {
    enum Last { text_field, text_field_shown_later, list_of_a_largest_height, panel_shown_later, capped_panel };
    for (const Last kind :
         {text_field, text_field_shown_later, list_of_a_largest_height, panel_shown_later, capped_panel}) {
        SCOPED_TRACE(kind);
        QDialog dialog;
        dialog.resize(400, 700);
        PropertyGridLayouter layouter;
        layouter.onCreate(&dialog);
        auto* name = new QLineEdit(&dialog);
        QWidget* last = new QPlainTextEdit(&dialog);
        // `field` stays the text edit, while `last` may become the panel around it; the layouter
        // is only given `last`.
        QWidget* field = last;
        if (kind == panel_shown_later || kind == capped_panel) {
            // A panel of its own layout around the field, as an editor of a text and its buttons is.
            last = new QWidget(&dialog);
            field->setParent(last);
            auto* inner = new QVBoxLayout(last);
            // Without margins the panel is as high as its field, so the limit of 80 can be checked
            // on the panel too.
            inner->setContentsMargins(0, 0, 0, 0);
            inner->addWidget(field);
        }
        if (kind == list_of_a_largest_height || kind == capped_panel) {
            field->setMaximumHeight(80);
        } else if (kind == text_field_shown_later || kind == panel_shown_later) {
            // Hidden before onAdd and onFinish, so the layouter has to decide on the stretch while
            // the field is not visible. A widget hidden explicitly also stays hidden when its
            // dialog is shown.
            field->hide();
        }
        layouter.onAdd(name, QStringLiteral("Name"));
        layouter.onAdd(last, QStringLiteral("Notes"));
        layouter.onFinish();
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        field->show();
        // Showing the field only posts a layout request; it has to be processed before the
        // geometry is read.
        QApplication::processEvents();
        const QMargins margins = layouter.layout()->contentsMargins();
        EXPECT_EQ(name->y(), margins.top());
        EXPECT_EQ(last->y(), name->geometry().bottom() + 1 + layouter.layout()->verticalSpacing());
        if (kind == list_of_a_largest_height || kind == capped_panel) {
            EXPECT_LE(last->height(), 80);
        } else {
            // The row reaches down to the bottom margin: in a dialog 700 high with a margin of 10,
            // its lower edge is at 690.
            EXPECT_EQ(last->geometry().bottom() + 1, dialog.height() - margins.bottom());
        }
    }
}

TEST(BoxLayouters, GatherTheWidgetsBeforeATrailingStretch) {
    QWidget parent;
    auto layouter = std::make_unique<HBoxLayouter>();
    layouter->onCreate(&parent);
    auto* first = new QWidget(&parent);
    layouter->onAdd(first);
    layouter->onFinish();
    auto* late = new QWidget(&parent);
    layouter->onAdd(late);
    QHBoxLayout* box = layouter->layout();
    // onFinish does not close the layouter: a widget added afterwards lands behind the stretch,
    // giving the first widget, the stretch and the late one.
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemAt(0)->widget(), first);
    EXPECT_NE(box->itemAt(1)->spacerItem(), nullptr);
    EXPECT_EQ(box->itemAt(2)->widget(), late);
    EXPECT_EQ(box->contentsMargins(), QMargins(4, 4, 4, 4));
    EXPECT_EQ(box->spacing(), 0);
    // The layout belongs to the parent widget once set on it, so it must survive the layouter.
    layouter.reset();
    EXPECT_EQ(parent.layout()->count(), 3);  // the dialog keeps what was built
}

TEST(Layouters, UsedBeforeCreationReportAndDoNothing) {
    testing::AssertionRecorder recorder;
    QWidget parent;
    VBoxLayouter box;
    GridLayouter grid;
    PropertyGridLayouter properties;
    auto* widget = new QWidget(&parent);
    box.onAdd(widget);
    box.onFinish();
    grid.onAdd(widget);
    properties.onAdd(widget, QStringLiteral("x"));
    properties.onFinish();
    // One report for each of the five calls above, onAdd and onFinish alike.
    EXPECT_EQ(recorder.take().size(), 5u);
    EXPECT_EQ(parent.layout(), nullptr);

    // The early calls leave the layouter usable: it can still be created, and finishing it without
    // rows is no error. The recorder must have been emptied by the take() above for the last check
    // to hold.
    properties.onCreate(&parent);
    properties.onFinish();  // nothing to stretch
    EXPECT_TRUE(recorder.take().empty());
}

}  // namespace
}  // namespace qvx::qt
