/*
 * Tests the dialog in which a user picks a unit and a precision for many kinds of quantity,
 * starting from one of ten unit sets. Some tests build the dialog directly and read its choice
 * through chosenContext(), others run it modally through qvx_h_einheiten, where a ModalAnswer
 * created beforehand operates the window. The tests reach a row through the key in its label and
 * compare list entries by their item data rather than by their shown text alone. Tests that watch
 * for assertions share one static record, which they empty before they build a dialog.
 */
#include "qvx/h/dimensions_dialog.h"

#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/assert/smart_assert.h>
#include <qvx/qt/button_row.h>
#include <qvx/qt/combo_box.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

using qvx::units::v1::Context;
using qvx::units::v1::UnitId;

// Item data roles under which the lists hold the unit id and the precision value. They have to
// match the roles the dialog fills, or findData() gives -1 and currentData() an invalid value that
// reads as 0.
constexpr int unit_role = Qt::UserRole + 2;
constexpr int precision_role = Qt::UserRole + 4;
constexpr auto length = static_cast<UnitId>(1001);
constexpr auto fractional_inches = 216;

// The assertions raised while it lives.
class Assertions {
  public:
    // The handler stays registered for the lifetime of the object, so it has to be constructed
    // before the dialog whose assertions are to be recorded.
    Assertions() { qvx::smartassert::SmartAssert::regHandlerFn(record); }
    ~Assertions() { qvx::smartassert::SmartAssert::unregHandlerFn(record); }
    // Static because the handler is a plain function without an object. The entries outlive the
    // instance, so a test clears them before it counts.
    static inline std::vector<std::pair<std::string, int>> raised;

  private:
    static void record(const qvx::smartassert::SmartAssertContext& context) {
        raised.emplace_back(context.getFileName(), context.getFileLine());
    }
};

// The unit and precision lists of the row of `kind`: those beside its label's key.
std::pair<QVX_QT4_ComboBox*, QVX_QT4_ComboBox*> rowLists(QWidget& dialog, const QString& key) {
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text() != '(' + key + ')')
            continue;
        // The lists have no names to search for, so they are found by grid position: the unit one
        // column right of the label, the precision two columns right. The spans are needed just to
        // call getItemPosition().
        auto* grid = qobject_cast<QGridLayout*>(label->parentWidget()->layout());
        int row = 0, column = 0, row_span = 0, column_span = 0;
        grid->getItemPosition(grid->indexOf(label), &row, &column, &row_span, &column_span);
        return {qobject_cast<QVX_QT4_ComboBox*>(grid->itemAtPosition(row, column + 1)->widget()),
                qobject_cast<QVX_QT4_ComboBox*>(grid->itemAtPosition(row, column + 2)->widget())};
    }
    // No label shows the key; callers check for null before using the lists when they want a clean
    // failure.
    return {nullptr, nullptr};
}

QStringList texts(const QComboBox& list) {
    QStringList all;
    for (int i = 0; i < list.count(); ++i)
        all << list.itemText(i);
    return all;
}

TEST(DimensionsDialog, NamesTheTenUnitSets) {
    QString name = "kept";
    // 10 and -1 lie just outside the valid sets 0 to 9; a refused number must leave the caller's
    // string untouched.
    EXPECT_FALSE(qvx_h_einheitenname(10, name));
    EXPECT_FALSE(qvx_h_einheitenname(-1, name));
    EXPECT_EQ(name, "kept");
    ASSERT_TRUE(qvx_h_einheitenname(8, name));
    EXPECT_EQ(name, "U.S. Customary Units (AASHTO)");
}

TEST(DimensionsDialog, ShowsEveryUnitSetAsItIs) {
    const Assertions assertions;
    Assertions::raised.clear();
    for (int set = 0; set < 10; ++set) {
        SCOPED_TRACE(set);
        const Context context(set);
        QVX_H_DimensionsDialog dialog(context, true, nullptr, "units");
        const auto tabs = dialog.findChild<QTabWidget*>("tabwidget");
        ASSERT_EQ(tabs->count(), 8);
        // 102 rows with one unit list and one precision list each, 204 lists over the eight tabs.
        EXPECT_EQ(dialog.findChildren<QVX_QT4_ComboBox*>().size(), 2 * 102);
        const Context chosen = dialog.chosenContext();
        EXPECT_EQ(chosen.unitset(), set);
        // An index of -1 would mean that the set's own unit or precision is not among the entries
        // offered.
        for (const auto& combo : dialog.findChildren<QVX_QT4_ComboBox*>())
            EXPECT_GE(combo->currentIndex(), 0);
        EXPECT_EQ(chosen.display_unit(length), context.display_unit(length));
        EXPECT_EQ(chosen.precision(length), context.precision(length));
        if (set == 0 || set == 8) {
            dialog.show();
            QDir().mkpath(QStringLiteral(QVX_SCREENSHOT_DIR));
            for (int tab = 0; tab < tabs->count(); ++tab) {
                tabs->setCurrentIndex(tab);
                // Runs the event loop briefly so that the newly chosen tab is laid out and painted
                // before it is grabbed.
                QTest::qWait(20);
                dialog.grab().save(QStringLiteral(QVX_SCREENSHOT_DIR "/units-%1-tab-%2.png").arg(set).arg(tab));
            }
        }
    }
    EXPECT_TRUE(Assertions::raised.empty()) << "\"idx >= 0\" raised " << Assertions::raised.size() << " times";
}

TEST(DimensionsDialog, OffersFractionsForFractionalInchesAtTheSamePosition) {
    QVX_H_DimensionsDialog dialog(Context(8), true, nullptr, "units");
    const auto [units, precisions] = rowLists(dialog, "GEO_LENGTH");
    ASSERT_NE(units, nullptr);
    const int fractional = units->findData(fractional_inches, unit_role);
    ASSERT_GE(fractional, 0);
    EXPECT_EQ(units->itemText(fractional), "Fractional inches");
    // The position is set before the unit changes, because the test is about position 3 surviving
    // the exchange of the list: three decimals become the fraction 1/2^3 = 1/8.
    precisions->setCurrentIndex(3);
    units->setCurrentIndex(fractional);
    ASSERT_EQ(precisions->count(), 9);
    EXPECT_EQ(precisions->itemText(0), "To the nearest 1''");
    EXPECT_EQ(precisions->itemText(3), "To the nearest 1/8''");
    EXPECT_EQ(precisions->currentIndex(), 3);
    // For fractions the precision is the denominator, here 8, and not the position 3 in the list.
    EXPECT_EQ(dialog.chosenContext().precision(length), 8);
    // Falls back to the first unit if the row does not offer 14; either way the list must return
    // to the ten entries 0 to 9 decimals, again at position 3.
    units->setCurrentIndex(units->findData(14, unit_role) >= 0 ? units->findData(14, unit_role) : 0);
    EXPECT_EQ(texts(*precisions).size(), 10);
    EXPECT_EQ(precisions->currentIndex(), 3);
    EXPECT_EQ(precisions->currentData(precision_role).toInt(), 3);
}

// Nine decimals stand at a position that the nine fractions do not have: the finest fraction is taken, not
// an empty list whose value would be the one the dialog was given.
TEST(DimensionsDialog, TakesTheFinestFractionForMoreDecimalsThanThereAreFractions) {
    QVX_H_DimensionsDialog dialog(Context(8), true, nullptr, "units");
    dialog.show();
    const auto [units, precisions] = rowLists(dialog, "GEO_LENGTH");
    precisions->setFocus();
    // End selects the last entry, nine decimals at position 9. The fractions end at position 8,
    // which is 1/2^8 = 1/256, hence the expected precision of 256 below.
    QTest::keyClick(precisions, Qt::Key_End);
    ASSERT_EQ(precisions->currentText(), "9");
    units->setFocus();
    QTest::keyClick(units, Qt::Key_End);
    ASSERT_EQ(units->currentData(unit_role).toInt(), fractional_inches);
    EXPECT_EQ(precisions->currentText(), "To the nearest 1/256''");
    EXPECT_EQ(dialog.chosenContext().precision(length), 256);
}

TEST(DimensionsDialog, ReloadsEveryRowFromAUnitSetAlsoWhenNotEditable) {
    QVX_H_DimensionsDialog dialog(Context(0), false, nullptr, "units");
    const auto [units, precisions] = rowLists(dialog, "SECT_LENGTH");
    EXPECT_FALSE(units->isEnabled());
    EXPECT_FALSE(precisions->isEnabled());
    // A disabled list still accepts a change from code. This sets a choice that the click on the
    // unit set has to overwrite.
    precisions->setCurrentIndex(7);
    // The button ids are the unit set numbers. QTest's click has no effect on a disabled button,
    // so this also needs the sets to stay clickable in a dialog that is not editable.
    auto* set_6 = dialog.findChild<QButtonGroup*>("unit_sets")->button(6);
    QTest::mouseClick(set_6, Qt::LeftButton);
    const Context metric(6);
    const auto section_length = static_cast<UnitId>(1011);
    EXPECT_EQ(units->currentData(unit_role).toInt(), static_cast<int>(metric.display_unit(section_length)));
    EXPECT_EQ(precisions->currentData(precision_role).toInt(), metric.precision(section_length))
        << "the manual choice is gone";
    EXPECT_EQ(dialog.chosenContext().unitset(), 6);
}

TEST(DimensionsDialog, KeepsAValueItsListsDoNotHold) {
    const Assertions assertions;
    Assertions::raised.clear();
    Context odd(0);
    // 42 is not an entry of the precision list, so the row ends up with no selection (-1) and one
    // assertion, while chosenContext() still has to answer 42.
    odd.set_precision(length, 42);
    QVX_H_DimensionsDialog dialog(odd, true, nullptr, "units");
    ASSERT_EQ(Assertions::raised.size(), 1u);
    // File and line are compared exactly as the assertion reports them, so a change to either
    // reported value fails here.
    EXPECT_EQ(Assertions::raised[0], std::make_pair(std::string("fea\\lib\\hlib\\src\\dimensionsdialog"), 399));
    EXPECT_EQ(rowLists(dialog, "GEO_LENGTH").second->currentIndex(), -1);
    EXPECT_EQ(dialog.chosenContext().precision(length), 42);
}

// A format the dialog has no row for stays as it was given when OK is pressed, until a unit set is clicked, which
// sets every format to the set's.
TEST(DimensionsDialog, KeepsTheFormatsItDoesNotShow) {
    constexpr auto hidden = static_cast<UnitId>(1007);
    Context given(1);
    given.set_proxy_unit(hidden, static_cast<UnitId>(16));
    given.set_precision(hidden, 7);
    // Runs the dialog modally from the same given context and presses OK; a negative set number
    // means that no unit set is clicked first.
    const auto accepted = [&given](int clicked_set) {
        // Has to exist before the modal call below, which does not return until the window has
        // been closed.
        const qvx::testing::ModalAnswer accept([clicked_set](QWidget* window) {
            if (clicked_set >= 0)
                QTest::mouseClick(window->findChild<QButtonGroup*>("unit_sets")->button(clicked_set), Qt::LeftButton);
            QTest::mouseClick(window->findChild<QVX_QT_Ok*>("buttons")->cmdOk(), Qt::LeftButton);
        });
        return qvx_h_einheiten(given, nullptr, true);
    };
    const Context kept = accepted(-1);
    EXPECT_EQ(kept.display_unit(hidden), static_cast<UnitId>(16));
    EXPECT_EQ(kept.precision(hidden), 7);
    EXPECT_EQ(kept.display_unit(length), given.display_unit(length));
    // Starts from the unchanged context again, so the hidden unit 16 and precision 7 are there to
    // be replaced by those of set 6.
    const Context reset = accepted(6);
    EXPECT_EQ(reset.unitset(), 6);
    EXPECT_EQ(reset.display_unit(hidden), Context(6).display_unit(hidden));
    EXPECT_EQ(reset.precision(hidden), Context(6).precision(hidden));
}

TEST(DimensionsDialog, AnswersTheChosenContextOnlyOnOk) {
    Context given(1);
    const qvx::testing::ModalAnswer cancel([](QWidget* window) {
        // Changes a value first, so that Cancel has something to discard.
        rowLists(*window, "GEO_LENGTH").second->setCurrentIndex(5);
        window->findChild<QVX_QT_Ok*>("buttons")->cmdCancel()->click();
    });
    EXPECT_EQ(qvx_h_einheiten(given, nullptr, true).precision(length), given.precision(length));
    const qvx::testing::ModalAnswer accept([](QWidget* window) {
        rowLists(*window, "GEO_LENGTH").second->setCurrentIndex(5);
        window->findChild<QVX_QT_Ok*>("buttons")->cmdOk()->click();
    });
    // Position 5 in the list of decimals stands for five decimals, so index and precision agree
    // here.
    EXPECT_EQ(qvx_h_einheiten(given, nullptr, true).precision(length), 5);
}

}  // namespace
