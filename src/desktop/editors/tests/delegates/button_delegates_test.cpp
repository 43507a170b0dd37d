/*
 * Checks the button and check box delegates by comparing pictures and by driving real table views
 * with mouse and keys. Pictures come in two kinds: one calls the delegate's paint directly on an
 * image, so it shows the state at that very moment, and the other grabs the screen, so it also
 * shows whether the view was repainted. Edits run the delegate's function from inside the view's
 * event handling, and checks follow once posted events or a short wait have passed. The button
 * configuration is tested on its own, without a view.
 */
#include "qvx/editors/button_delegates.h"

#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <held_key.h>
#include <modal_answer.h>
#include <screenshots.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <stdexcept>

#include "qvx/editors/button_configuration.h"

namespace {

using qvx::qt::ButtonConfiguration;
using qvx::qt::ButtonItemDelegate;
using qvx::qt::CheckboxItemDelegate;

// What the delegate paints for the cell, with the given state bits, on a white ground.
QImage painted(const QAbstractItemDelegate& delegate, const QModelIndex& index, QStyle::State state) {
    // Size, ground and state bits are the same for equal arguments, so two results differ only
    // through the index's data or the delegate's own state, and whole images can be compared with
    // ==.
    QImage image(120, 30, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.state = state;
    delegate.paint(&painter, option, index);
    return image;
}

const QStyle::State enabled = QStyle::State_Enabled;

// The model is declared before the view, so the view, with the delegate it is parent to, is
// destroyed first and never refers to a model that is gone.
struct ButtonTable {
    QStandardItemModel model{3, 1};
    QTableView view;

    ButtonTable() {
        for (int row = 0; row < 3; ++row) {
            model.setItem(row, 0, new QStandardItem(QStringLiteral("Edit...")));
        }
        view.setModel(&model);
        view.setEditTriggers(QAbstractItemView::DoubleClicked);
        view.resize(300, 200);
        view.show();
        EXPECT_TRUE(qvx::testing::exposed(&view));
    }

    void double_click(int row) {
        const QPoint at = view.visualRect(model.index(row, 0)).center();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
        // Posted events are handled here, before the caller checks that no editor widget is left
        // in the cell.
        QApplication::processEvents();
    }
};

TEST(ButtonItemDelegate, OnlyTheEditedCellIsSunkenWhileItsFunctionRuns) {
    ButtonTable table;
    QImage during_edited, during_other;
    // Declared ahead of its creation because the edit function captures it by reference and paints
    // with it; it is set by the time the first edit runs.
    ButtonItemDelegate* delegate = nullptr;
    int edits = 0;
    delegate = new ButtonItemDelegate(
        [&](QAbstractItemModel* model, const QModelIndex& index) {
            ++edits;
            // Painted before setData below, so this picture still carries the text "Edit...".
            during_edited = painted(*delegate, index, enabled);
            during_other = painted(*delegate, model->index(2, 0), enabled);
            EXPECT_TRUE(qvx::testing::save_screenshot(table.view, QStringLiteral("button_item_delegate.png")));
            model->setData(index, QStringLiteral("Edited"));
        },
        &table.view);
    table.view.setItemDelegate(delegate);
    table.double_click(1);

    EXPECT_EQ(edits, 1);
    EXPECT_EQ(table.view.indexWidget(table.model.index(1, 0)), nullptr);
    EXPECT_EQ(table.model.index(1, 0).data().toString(), QStringLiteral("Edited"));
    const QImage raised = painted(*delegate, table.model.index(2, 0), enabled);
    EXPECT_EQ(during_other, raised);
    // The old text goes back first; otherwise the pictures would differ by "Edited" against
    // "Edit..." and say nothing about the sunken state.
    table.model.setData(table.model.index(1, 0), QStringLiteral("Edit..."));
    EXPECT_NE(during_edited, painted(*delegate, table.model.index(1, 0), enabled));
    EXPECT_EQ(raised, painted(*delegate, table.model.index(1, 0), enabled));
}

// The cell as the screen shows it, not as the view would paint it afresh.
QImage on_screen(const QTableView& view, const QModelIndex& index) {
    // Window 0 is the whole desktop, so the cell's corner is mapped to global coordinates.
    // Whatever covers the cell is grabbed with it.
    const QRect cell = view.visualRect(index);
    const QPoint at = view.viewport()->mapToGlobal(cell.topLeft());
    return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), cell.width(), cell.height()).toImage();
}

// The function changes no data, so no dataChanged signal makes the view repaint the cell. A button
// left sunken on the screen would show in the second grab.
TEST(ButtonItemDelegate, TheButtonIsRaisedAgainOnceAnEditThatChangesNothingEnds) {
    ButtonTable table;
    table.view.setEditTriggers(QAbstractItemView::EditKeyPressed);
    table.view.setItemDelegate(new ButtonItemDelegate([](QAbstractItemModel*, const QModelIndex&) {}, &table.view));
    const QModelIndex cell = table.model.index(1, 0);
    // The cell is made current, and the wait lets that be drawn, before the first grab; otherwise
    // the mark of the current cell alone would make the two grabs differ.
    table.view.setCurrentIndex(cell);
    QTest::qWait(50);
    const QImage before = on_screen(table.view, cell);
    QTest::keyClick(&table.view, Qt::Key_F2);
    QTest::qWait(50);
    EXPECT_EQ(on_screen(table.view, cell), before);
}

// The edit function fails: the failure is shown, the cell is raised again and the next edit runs.
TEST(ButtonItemDelegate, AnEditFunctionThatThrowsIsShownAndTheCellStaysUsable) {
    ButtonTable table;
    table.view.setEditTriggers(QAbstractItemView::EditKeyPressed);
    int runs = 0;
    table.view.setItemDelegate(new ButtonItemDelegate(
        [&runs](QAbstractItemModel*, const QModelIndex&) {
            // Only the first run throws, so the second F2 at the end tells whether the delegate
            // still starts an edit after a failure.
            if (++runs == 1) {
                throw std::runtime_error("record locked");
            }
        },
        &table.view));
    const QModelIndex cell = table.model.index(1, 0);
    table.view.setCurrentIndex(cell);
    QTest::qWait(50);
    const QImage before = on_screen(table.view, cell);
    QStringList texts;
    {
        // The answer lives just for this block, and the texts are checked right after it without
        // waiting: the message must open and be answered within the key press.
        const qvx::testing::ModalAnswer answer(qvx::testing::keeping_message_texts(texts));
        EXPECT_NO_THROW(QTest::keyClick(&table.view, Qt::Key_F2));
    }
    EXPECT_EQ(texts, QStringList{QStringLiteral("An exception occurred:\nrecord locked")});
    QTest::qWait(50);
    EXPECT_EQ(on_screen(table.view, cell), before);
    QTest::keyClick(&table.view, Qt::Key_F2);
    EXPECT_EQ(runs, 2);
}

TEST(ButtonItemDelegate, ASelectedCellOfAnEnabledViewIsNotFlat) {
    ButtonTable table;
    const ButtonItemDelegate delegate([](QAbstractItemModel*, const QModelIndex&) {}, nullptr);
    const QModelIndex index = table.model.index(0, 0);
    const QImage plain = painted(delegate, index, enabled);
    EXPECT_NE(painted(delegate, index, enabled | QStyle::State_Selected), plain);
    // Without the enabled bit, selection makes no difference to the picture.
    EXPECT_EQ(painted(delegate, index, QStyle::State_Selected), painted(delegate, index, QStyle::State_None));
}

TEST(ButtonItemDelegate, WithoutAFunctionEditingDoesNothing) {
    ButtonTable table;
    auto* delegate = new ButtonItemDelegate({}, &table.view);
    table.view.setItemDelegate(delegate);
    table.double_click(0);
    EXPECT_EQ(table.model.index(0, 0).data().toString(), QStringLiteral("Edit..."));
    EXPECT_EQ(table.view.indexWidget(table.model.index(0, 0)), nullptr);
}

TEST(ButtonConfiguration, AValueHandlerIsCalledWithTheValueWhateverTheWidget) {
    ButtonConfiguration configuration;
    EXPECT_FALSE(configuration.getBtnHandler());
    EXPECT_TRUE(configuration.getIcon().isNull());
    // A value handler takes no widget, yet the stored handler is called with one. Both a null and
    // a real widget must lead to the same call, which changes the caller's value in place, 41 to
    // 42, and passes on its result. The copy carries the handler along.
    configuration.setBtnHandler(ButtonConfiguration::ValueHandler([](boost::any& value) {
        value = boost::any_cast<int>(value) + 1;
        return true;
    }));
    const ButtonConfiguration copy = configuration;
    QLabel widget;
    for (QWidget* passed : {static_cast<QWidget*>(nullptr), static_cast<QWidget*>(&widget)}) {
        boost::any value = 41;
        EXPECT_TRUE(copy.getBtnHandler()(passed, value));
        EXPECT_EQ(boost::any_cast<int>(value), 42);
    }
}

// An empty handler of either form leaves the button without one, as before any was set.
TEST(ButtonConfiguration, AnEmptyHandlerLeavesNone) {
    ButtonConfiguration configuration;
    // An empty value handler must not be wrapped as it is: the wrapper would itself count as a
    // handler and the check below would fail.
    configuration.setBtnHandler(ButtonConfiguration::ValueHandler());
    EXPECT_FALSE(configuration.getBtnHandler());
    configuration.setBtnHandler(ButtonConfiguration::Handler());
    EXPECT_FALSE(configuration.getBtnHandler());
}

TEST(CheckboxItemDelegate, PaintsAsTheItemDelegateWithoutTheFocusRectangle) {
    QStandardItemModel model(1, 1);
    auto* item = new QStandardItem(QStringLiteral("Active"));
    item->setCheckable(true);
    item->setCheckState(Qt::Checked);
    model.setItem(0, 0, item);
    const CheckboxItemDelegate delegate(nullptr);
    const QItemDelegate standard;
    const QModelIndex index = model.index(0, 0);
    EXPECT_EQ(painted(delegate, index, enabled), painted(standard, index, enabled));
    const QStyle::State focused = enabled | QStyle::State_HasFocus;
    // Shows that the standard delegate does draw the focus here; without this, the equality below
    // could hold simply because the style draws none.
    EXPECT_NE(painted(standard, index, focused), painted(standard, index, enabled));
    EXPECT_EQ(painted(delegate, index, focused), painted(delegate, index, enabled));
}

// In a plain Qt table the delegate alone stands between a held Space and a box switched on every repeat.
TEST(CheckboxItemDelegate, AHeldSpaceSwitchesTheBoxOnce) {
    QStandardItemModel model(1, 1);
    auto* item = new QStandardItem(QStringLiteral("Active"));
    item->setCheckable(true);
    item->setCheckState(Qt::Unchecked);
    model.setItem(0, 0, item);
    QTableView view;
    view.setModel(&model);
    view.setItemDelegate(new CheckboxItemDelegate(&view));
    view.setCurrentIndex(model.index(0, 0));
    // The second round starts from the state the first one left, checked, so each round compares
    // with the state read at its own start and counts with a new spy.
    for (const bool marked : {true, false}) {
        SCOPED_TRACE(marked ? "repeats marked" : "repeats Qt did not mark");
        const Qt::CheckState before = item->checkState();
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        qvx::testing::hold_key(view, Qt::Key_Space, " ", 5, marked);
        EXPECT_NE(item->checkState(), before);
        // The changed state alone is not enough, since three switches would also end in the other
        // state; the count rules that out.
        EXPECT_EQ(changed.count(), 1);
    }
}

}  // namespace
