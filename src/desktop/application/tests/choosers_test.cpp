/*
 * Drives the colour button, the font selector, the extended combo box and the info text as a user
 * or a calling dialog would, and checks their state through getters, signals and child widgets
 * found by object name. Where an action opens a modal dialog, a ModalAnswer is set up first with
 * the function that answers it, because the click or slot returns after the dialog has closed.
 * Widgets that get mouse clicks or key presses are shown and active beforehand. The font tests
 * compare with the fonts installed on the machine and need the DejaVu families among them.
 */
#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/qt/color_button.h>
#include <qvx/qt/combo_box.h>
#include <qvx/qt/extended_combo_widget.h>
#include <qvx/qt/font_selector.h>
#include <qvx/qt/info_text.h>
#include <qvx/qt/list_widget.h>

#include <QApplication>
#include <QColorDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <string_view>
#include <vector>

namespace {

TEST(ColorButton, ShowsTheChosenColourAndKeepsItOnCancel) {
    // The colour passed to the constructor is kept but not painted: the style sheet stays empty
    // until setColor is called, even though that call passes the same red again.
    QVX_QT_ColorButton button(Qt::red, nullptr, "colour");
    EXPECT_EQ(button.styleSheet(), "");
    EXPECT_EQ(button.getColor(), QColor(Qt::red));
    button.setColor(Qt::red);
    EXPECT_EQ(button.styleSheet(), "background-color: #ff0000");
    ASSERT_TRUE(qvx::testing::show_active(button));

    // This must exist before the click, which runs the dialog's own event loop and comes back
    // after reject() has ended it.
    const qvx::testing::ModalAnswer cancel([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(button.getColor(), QColor(Qt::red));

    const qvx::testing::ModalAnswer choose([](QWidget* dialog) {
        auto* colours = qobject_cast<QColorDialog*>(dialog);
        ASSERT_NE(colours, nullptr);
        // The dialog opens on the button's present colour, so accepting it unchanged would keep
        // red.
        EXPECT_EQ(colours->currentColor(), QColor(Qt::red));
        colours->setCurrentColor(QColor(0, 0x80, 0xff));
        colours->accept();
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(button.getColor(), QColor(0, 0x80, 0xff));
    // The style sheet takes two hex digits for a channel, so (0, 0x80, 0xff) becomes #0080ff with
    // its leading zeros.
    EXPECT_EQ(button.styleSheet(), "background-color: #0080ff");
}

// The texts keep the order of the rows, so an index found in the result can be passed straight to
// setCurrentRow().
QStringList texts_of(const QListWidget& list) {
    QStringList texts;
    for (int row = 0; row < list.count(); ++row) {
        texts << list.item(row)->text();
    }
    return texts;
}

TEST(FontSelector, OffersFixedPitchFamiliesWithTheirSizes) {
    const QFontDatabase database;
    const QFont initial("DejaVu Sans Mono", 10);
    QVX_QT_FontSelector selector(0x121, initial, nullptr, "printer");
    EXPECT_FALSE(selector.isModified());
    // With these bits the selector has no style list at all, so code that looks it up must expect
    // null.
    EXPECT_EQ(selector.findChild<QListWidget*>("fontstyle"), nullptr);
    auto* families = selector.findChild<QListWidget*>("fontname");
    auto* sizes = selector.findChild<QListWidget*>("fontsize");
    ASSERT_NE(families, nullptr);
    const QStringList offered = texts_of(*families);
    // If a Courier or Consol family is offered, the others offered must be of those kinds too; if
    // none is, the list may hold other fixed-pitch families. The check for DejaVu Sans Mono
    // further down relies on the second case.
    const bool named = std::any_of(offered.begin(), offered.end(), [](const QString& family) {
        return family.startsWith("Courier") || family.startsWith("Consol");
    });
    for (const QString& family : offered) {
        EXPECT_TRUE(database.isFixedPitch(family)) << family.toStdString();
        EXPECT_FALSE(database.isBitmapScalable(family));
        if (named) {
            EXPECT_TRUE(family.startsWith("Courier") || family.startsWith("Consol"));
        }
    }
    ASSERT_TRUE(offered.contains("DejaVu Sans Mono")) << "no Courier here, so every fixed-pitch family";
    EXPECT_EQ(families->currentItem()->text(), "DejaVu Sans Mono");
    EXPECT_EQ(sizes->currentItem()->text(), "10");
    EXPECT_EQ(selector.getFont().family(), "DejaVu Sans Mono");
    EXPECT_TRUE(selector.getFont().fixedPitch());

    selector.setFontSizeRange(8, 12);
    // The family is changed away and back after the new range is set, and the sizes are read after
    // that. The detour takes row 1 if the current row is 0, so the row really changes; it needs at
    // least two families.
    families->setCurrentRow(families->currentRow() == 0 ? 1 : 0);
    families->setCurrentRow(offered.indexOf("DejaVu Sans Mono"));
    EXPECT_EQ(texts_of(*sizes), (QStringList{"8", "9", "10", "11", "12"}));
    // The range starts at 8, so the chosen size 10 is at row 10 - 8 = 2, and row 4 below is size
    // 12.
    EXPECT_EQ(sizes->currentRow(), 2);
    sizes->setCurrentRow(4);
    EXPECT_EQ(selector.getFont().pointSize(), 12);
    EXPECT_TRUE(selector.isModified());
    // The sample line is drawn in the chosen font, so it follows the size as well.
    EXPECT_EQ(selector.findChild<QLineEdit*>()->font().pointSize(), 12);
}

TEST(FontSelector, ChoosesStylesAndMeasuresPixelFonts) {
    QFont pixels("DejaVu Sans");
    // A font set in pixels has no point size (pointSize() gives -1), so the selector has to find
    // one by measuring.
    pixels.setPixelSize(13);
    QVX_QT_FontSelector selector(0, pixels, nullptr, "any");
    auto* styles = selector.findChild<QListWidget*>("fontstyle");
    ASSERT_NE(styles, nullptr);
    // The same search as expected of the selector: from 6 points upwards, the first size whose
    // text height less one is at least 13 pixels, that is, whose height is 14 or more. The result
    // depends on the screen resolution, so it is computed here and not written as a number.
    int expected = 6;
    while (QFontMetrics(QFont("DejaVu Sans", expected)).height() - 1 < 13) {
        ++expected;
    }
    EXPECT_EQ(selector.getFont().pointSize(), expected);
    const QStringList offered = texts_of(*styles);
    ASSERT_TRUE(offered.contains("Bold"));
    styles->setCurrentRow(offered.indexOf("Bold"));
    EXPECT_TRUE(selector.getFont().bold());
    EXPECT_EQ(selector.findChild<QLineEdit*>()->text(), QString::fromUtf8("Welcome to Quorvex (ÄÖÜ äöü ß)"));
}

// Clicks the first entry with exactly this text, as a user does, so the list must already be
// shown. A failed assertion leaves this helper but not the test that called it.
void click_entry(QListWidget& list, const QString& text) {
    const QList<QListWidgetItem*> found = list.findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    // An entry scrolled out of sight has its rectangle outside the viewport, where a click would
    // miss it.
    list.scrollToItem(found.first());
    // Item views receive their mouse events in the viewport, and visualItemRect() is in its
    // coordinates.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(found.first()).center());
}

// Whatever family is chosen, the font is in a style the family has, the one the style list shows, and the
// family's sizes are offered with the chosen size selected.
// A family lists its styles in no fixed order: a style chosen is kept by its name when another family is chosen, and
// where that family lacks it the face drawn keeps its slant, weight and width. The families' styles as fc-list
// gives them.
TEST(FontSelector, AChosenFamilyKeepsTheStyleChosenBefore) {
    // One row of the table: the style is clicked once in DejaVu Sans Mono, then the families are
    // clicked in turn in the same selector, so a style lost at one family would show at the next.
    struct Case {
        const char* clicked_style;
        std::vector<const char*> families;
        const char* kept;  // the style the families of the row all have; null where the family lacks it
        bool bold;
        bool slanted;
    };
    const Case cases[] = {
        {"Bold", {"DejaVu Sans", "Liberation Mono", "DejaVu Serif", "Liberation Sans", "DejaVu Sans Mono"}, "Bold", true, false},
        {"Oblique", {"DejaVu Sans", "DejaVu Sans Mono"}, "Oblique", false, true},
        {"Bold Oblique", {"Liberation Mono", "DejaVu Sans", "Liberation Sans", "DejaVu Serif"}, nullptr, true, true},
        {"Oblique", {"DejaVu Serif", "Liberation Mono", "DejaVu Sans"}, nullptr, false, true},
        {"Book", {"Liberation Sans"}, nullptr, false, false},
        {"Book", {"Monospace", "Liberation Mono", "Monospace"}, nullptr, false, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.clicked_style);
        // Made anew for each row, so that no style is carried over from the row before.
        QVX_QT_FontSelector selector(0, QFont("DejaVu Sans Mono", 10), nullptr, "printer");
        ASSERT_TRUE(qvx::testing::show_active(selector));
        auto* families = selector.findChild<QListWidget*>("fontname");
        auto* styles = selector.findChild<QListWidget*>("fontstyle");
        click_entry(*styles, row.clicked_style);
        for (const char* family : row.families) {
            SCOPED_TRACE(family);
            click_entry(*families, family);
            const QFont chosen = selector.getFont();
            ASSERT_NE(styles->currentItem(), nullptr);
            EXPECT_EQ(styles->currentItem()->text(), chosen.styleName());
            // Where the family lacks the style, its name is left open and the face drawn is judged
            // by weight and slant below.
            if (row.kept != nullptr) {
                EXPECT_EQ(chosen.styleName(), row.kept);
            }
            // QFontInfo describes the face that the font system really picked, while the QFont
            // holds what was asked for.
            const QString drawn = QFontInfo(chosen).styleName();
            EXPECT_EQ(drawn.contains("Bold"), row.bold) << drawn.toStdString();
            // Families name their slanted faces differently: after "Bold Oblique", a face called
            // "Bold Italic" counts as slanted too.
            EXPECT_EQ(drawn.contains("Oblique") || drawn.contains("Italic"), row.slanted) << drawn.toStdString();
            EXPECT_FALSE(drawn.contains("Condensed")) << drawn.toStdString();  // as wide as the font it began with
        }
    }
}

TEST(FontSelector, AChosenFamilyIsShownAndUsedInAStyleItHas) {
    struct Case {
        int bits;
        const char* initial_style;  // "" leaves the style to the font
        const char* clicked_style;  // "" clicks none
        const char* family;
    };
    const Case cases[] = {
        {0x1, "Oblique", "Bold Oblique", "Liberation Mono"},
        {0x1, "", "", "Liberation Mono"},
        {0x101, "Bold Oblique", "", "Liberation Mono"},
        {0x101, "Book", "", "Nimbus Mono PS"},
        {0x0, "Oblique", "Bold", "D050000L"},
    };
    const QFontDatabase database;
    // A lambda, so that a failed assertion ends this one case and the loop goes on with the next.
    const auto choose = [&](const Case& row) {
        QFont initial("DejaVu Sans Mono", 10);
        initial.setStyleName(row.initial_style);
        QVX_QT_FontSelector selector(row.bits, initial, nullptr, "printer");
        ASSERT_TRUE(qvx::testing::show_active(selector));
        auto* families = selector.findChild<QListWidget*>("fontname");
        // May be null, depending on the bits, so it is tested before use below. A row that clicks
        // a style must have bits that give a style list, as the click uses the pointer unchecked.
        auto* styles = selector.findChild<QListWidget*>("fontstyle");
        auto* sizes = selector.findChild<QListWidget*>("fontsize");
        if (*row.clicked_style != '\0') {
            click_entry(*styles, row.clicked_style);
        }
        const QStringList offered = texts_of(*families);
        // Matched by its beginning, since the offered name may be longer than the one in the
        // table; the full offered name is then clicked and compared.
        const auto family = std::find_if(offered.begin(), offered.end(),
                                         [&](const QString& name) { return name.startsWith(row.family); });
        ASSERT_NE(family, offered.end());
        click_entry(*families, *family);

        const QFontInfo shown(selector.getFont());
        EXPECT_EQ(shown.family(), *family);
        // The style asked for must be one the database lists for this family. Together with the
        // next check this shows that the font is drawn as asked and not replaced by a near match.
        EXPECT_TRUE(database.styles(*family).contains(selector.getFont().styleName()))
            << selector.getFont().styleName().toStdString();
        EXPECT_EQ(shown.styleName(), selector.getFont().styleName());
        EXPECT_EQ(shown.bold(), selector.getFont().styleName().contains("Bold"));
        if (styles != nullptr) {
            ASSERT_NE(styles->currentItem(), nullptr);
            EXPECT_EQ(styles->currentItem()->text(), selector.getFont().styleName());
        }
        ASSERT_NE(sizes->currentItem(), nullptr);
        // Changing the family must not lose the size: the 10 points of the initial font stay
        // selected.
        EXPECT_EQ(sizes->currentItem()->text(), "10");
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.family) + " after " + row.initial_style + "/" + row.clicked_style);
        choose(row);
    }
}

// A font given without a style name is taken in the style it is drawn in, and the style list shows that one.
TEST(FontSelector, AFontWithoutStyleNameKeepsTheStyleItIsDrawnIn) {
    const QFont initial("DejaVu Sans", 10);
    QVX_QT_FontSelector selector(0, initial, nullptr, "any");
    auto* styles = selector.findChild<QListWidget*>("fontstyle");
    ASSERT_NE(styles->currentItem(), nullptr);
    EXPECT_EQ(styles->currentItem()->text(), QFontInfo(initial).styleName());
    EXPECT_EQ(QFontInfo(selector.getFont()).styleName(), QFontInfo(initial).styleName());
    // Filling in the missing style name does not count as a change by the user.
    EXPECT_FALSE(selector.isModified());
}

// Makes one entry per id in the given order: entries({1, 3}) gives "entry 1" and "entry 3" with
// the ids 1 and 3, so index and id differ.
QList<ComboList> entries(std::initializer_list<int> ids) {
    QList<ComboList> list;
    for (const int id : ids) {
        list.push_back({QString("entry %1").arg(id), id, 0});
    }
    return list;
}

TEST(ExtendedCombo, SelectsOneOrSeveralEntries) {
    QVX_QT_ExtendedComboWidget widget(nullptr, 1);
    QVX_QT4_ComboBox* combo = widget.getComboBox();
    EXPECT_EQ(combo->objectName(), "ComboBox");
    auto* plus = widget.findChild<QToolButton*>("PlusButton");
    auto* minus = widget.findChild<QToolButton*>("MinusButton");
    widget.setData(entries({1, 3, 5, 7}));
    // New data selects nothing, and with no selection both step buttons stay enabled.
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_TRUE(plus->isEnabled());
    EXPECT_TRUE(minus->isEnabled());

    QSignalSpy changed(&widget, &QVX_QT_ExtendedComboWidget::selectionChanged);
    // Id 1 is the first entry, so there is nothing below it and the minus button is disabled.
    widget.setSelected(1);
    EXPECT_EQ(widget.getSelected(), QList<int>{1});
    EXPECT_FALSE(minus->isEnabled());
    EXPECT_EQ(combo->getState(0), 1);
    // The selected ids 5 and 3 are at indexes 2 and 1. Their states are set to 1 and that of the
    // entry selected before goes back to 0.
    widget.setSelected(QList<int>{5, 3});
    EXPECT_EQ(combo->getState(0), 0);
    EXPECT_EQ(combo->getState(1), 1);
    EXPECT_EQ(combo->getState(2), 1);
    EXPECT_EQ(combo->count(), 5);
    EXPECT_EQ(combo->currentText(), "*VARIES*");
    // The added entry takes the largest id plus one, 7 + 1 = 8, so it clashes with none of the
    // others.
    EXPECT_EQ(combo->getCurrentId(), 8);
    widget.setSelected(QList<int>{5, 7});
    // A second multi-selection replaces the added entry: four entries and one "*VARIES*" stay
    // five.
    EXPECT_EQ(combo->count(), 5);
    // One signal for each of the three setSelected() calls; the spy was connected after setData().
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.last().at(0).value<QList<int>>(), (QList<int>{5, 7}));

    // Stepping away from a multi-selection asks first.
    const qvx::testing::ModalAnswer cancel(
        [](QWidget* box) { qobject_cast<QMessageBox*>(box)->button(QMessageBox::Cancel)->click(); });
    widget.slotDown();
    EXPECT_EQ(widget.getSelected(), (QList<int>{5, 7}));
    const qvx::testing::ModalAnswer confirm([](QWidget* box) {
        EXPECT_EQ(box->windowTitle(), "Quorvex: Warning");
        qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
    });
    widget.slotDown();
    // The step starts from the smallest selected id: from 5, not 7, one down is 3. The "*VARIES*"
    // entry goes with the multi-selection, which leaves four.
    EXPECT_EQ(widget.getSelected(), QList<int>{3});
    EXPECT_EQ(combo->count(), 4);
    widget.slotUp();
    EXPECT_EQ(widget.getSelected(), QList<int>{5});
    widget.setSelected(7);
    // At the last entry a step up changes nothing.
    widget.slotUp();
    EXPECT_EQ(widget.getSelected(), QList<int>{7});
    EXPECT_FALSE(plus->isEnabled());
    // No entry has the id 99, so the selection becomes empty and does not stay at 7.
    widget.setSelected(99);
    EXPECT_TRUE(widget.getSelected().isEmpty());
    EXPECT_EQ(combo->currentIndex(), -1);
}

TEST(ExtendedCombo, StepsFromAMultiSelectionOverTheEntriesAndNeverOntoItsOwnEntry) {
    // Sorted in, "*VARIES*" stands between "#1" and "Beam", right above the smaller id's entry.
    QVX_QT_ExtendedComboWidget widget(nullptr, 1);
    QVX_QT4_ComboBox* combo = widget.getComboBox();
    combo->setSorting(true);
    widget.setData({{"#1", 2, 0}, {"Beam", 1, 0}});
    widget.setSelected(QList<int>{1, 2});
    ASSERT_EQ(combo->getStringList(), (QStringList{"#1", "*VARIES*", "Beam"}));
    const qvx::testing::ModalAnswer confirm(
        [](QWidget* box) { qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click(); });
    // Beam, with the smaller id 1, is at index 2. One index down is "*VARIES*" at index 1, which
    // has to be skipped to reach "#1" at index 0, the entry with id 2.
    widget.slotDown();
    EXPECT_EQ(widget.getSelected(), QList<int>{2});
    EXPECT_EQ(combo->currentText(), "#1");
    EXPECT_EQ(combo->getStringList(), (QStringList{"#1", "Beam"}));
}

// Wherever its entry stands, last unsorted or first sorted, a multi-selection can be left by either button.
TEST(ExtendedCombo, BothButtonsStepAwayFromAMultiSelection) {
    struct Case {
        bool sorted;
        const char* button;
        int expected;
    };
    // The step starts at Column, the smaller selected id 3, so plus gives Slab (5) and minus gives
    // Beam (1). Sorting moves "*VARIES*" from index 3 to index 0 and shifts the other entries by
    // one, which must not change the result.
    const Case cases[] = {{false, "PlusButton", 5}, {false, "MinusButton", 1}, {true, "PlusButton", 5},
                          {true, "MinusButton", 1}};
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.button) + (row.sorted ? " sorted" : ""));
        QVX_QT_ExtendedComboWidget widget(nullptr, 1);
        widget.getComboBox()->setSorting(row.sorted);
        widget.setData({{"Beam", 1, 0}, {"Column", 3, 0}, {"Slab", 5, 0}});
        widget.setSelected(QList<int>{5, 3});
        ASSERT_TRUE(qvx::testing::show_active(widget));
        auto* button = widget.findChild<QToolButton*>(row.button);
        EXPECT_TRUE(button->isEnabled());
        const qvx::testing::ModalAnswer confirm(
            [](QWidget* box) { qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click(); });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(widget.getSelected(), QList<int>{row.expected});
    }
}

// Every entry of a long list selected at once, as a selection of all objects does, and then one.
TEST(ExtendedCombo, SelectsAllOfALongListInTimeLinearInItsLength) {
    constexpr int count = 40000;
    QList<ComboList> all;
    QList<int> ids;
    for (int id = 0; id < count; ++id) {
        all.push_back({QString("member %1").arg(id), id, 0});
        ids.push_back(id);
    }
    QVX_QT_ExtendedComboWidget widget(nullptr, 1);
    widget.setData(all);
    // The clock starts after setData(), so the limit covers the two selections alone. Looking up
    // each of 40000 ids by a walk through the list would cost up to 1.6 billion steps; one pass is
    // far below the limit.
    const auto started = std::chrono::steady_clock::now();
    widget.setSelected(ids);
    const QVX_QT4_ComboBox& combo = *widget.getComboBox();
    EXPECT_EQ(combo.getState(0), 1);
    EXPECT_EQ(combo.getState(count - 1), 1);
    widget.setSelected(7);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    // Going back to one entry must clear the states of the others, up to the last.
    EXPECT_EQ(combo.getState(0), 0);
    EXPECT_EQ(combo.getState(7), 1);
    EXPECT_EQ(combo.getState(count - 1), 0);
}

// A sorted box given a long list in reverse or scattered order sorts it as a stable sort does, and selecting all of it
// and then one entry again stays in time near its length.
TEST(ExtendedCombo, FillsAndSelectsALongSortedListInAnyOrderInTimeNearItsLength) {
    constexpr int count = 200000;
    for (const char* order : {"reverse", "scattered"}) {
        SCOPED_TRACE(order);
        QList<ComboList> all;
        QList<int> ids;
        for (int id = 0; id < count; ++id) {
            // Reverse order gives the keys 200000 down to 1. The scattered keys repeat, as the ids
            // 0 and 100003 both give 0, so equal texts test that the sort is stable. The largest
            // product, 199999 * 7919 = 1583792081, still fits in an int.
            const int key = std::string_view(order) == "reverse" ? count - id : (id * 7919) % 100003;
            // Padded to six digits, the texts sort as the numbers do: "member 000002" stands
            // before "member 000010".
            all.push_back({QString("member %1").arg(key, 6, 10, QChar('0')), id, 0});
            ids.push_back(id);
        }
        QList<ComboList> expected = all;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const ComboList& a, const ComboList& b) { return a.text < b.text; });
        QVX_QT_ExtendedComboWidget widget(nullptr, 1);
        QVX_QT4_ComboBox& combo = *widget.getComboBox();
        combo.setSorting(true);
        // Here the clock starts before setData(), so sorting the entries in is timed as well.
        const auto started = std::chrono::steady_clock::now();
        widget.setData(all);
        widget.setSelected(ids);
        widget.setSelected(7);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
        // With one entry selected the "*VARIES*" entry must be gone. The loop below compares index
        // by index and needs both lists to be equally long.
        ASSERT_EQ(combo.count(), count);
        // Misplaced entries are counted and checked once, as a check per entry could print 200000
        // failures.
        int misplaced = 0;
        for (int index = 0; index < count; ++index) {
            misplaced += combo.getId(index) != expected[index].value;
        }
        EXPECT_EQ(misplaced, 0);
        // Sorting has moved the entries, so the index has to be looked up by id; in the unsorted
        // test above the two were the same.
        EXPECT_EQ(combo.getState(combo.getIndexOfId(7)), 1);
        EXPECT_EQ(combo.getState(combo.getIndexOfId(8)), 0);
    }
}

TEST(ExtendedCombo, IgnoresSelectionsFromItsOwnSignalAndFollowsTheUser) {
    QVX_QT_ExtendedComboWidget widget(nullptr, 1);
    widget.setData(entries({2, 4}));
    // The slot selects entry 4 while setSelected(2) is still emitting its signal. That inner call
    // must be ignored, or the selection would end at 4 and the signal would be sent from within
    // itself.
    QObject::connect(&widget, &QVX_QT_ExtendedComboWidget::selectionChanged, &widget,
                     [&widget] { widget.setSelected(4); });
    widget.setSelected(2);
    EXPECT_EQ(widget.getSelected(), QList<int>{2});

    QSignalSpy asked(&widget, &QVX_QT_ExtendedComboWidget::requestMultiselectDlg);
    ASSERT_TRUE(qvx::testing::show_active(widget));
    QTest::mouseClick(widget.findChild<QToolButton*>("MultiselectButton"), Qt::LeftButton);
    EXPECT_EQ(asked.count(), 1);
    widget.setMultiselectDlgEnabled(false);
    EXPECT_FALSE(widget.findChild<QToolButton*>("MultiselectButton")->isEnabled());

    QVX_QT4_ComboBox* combo = widget.getComboBox();
    combo->setFocus();
    // Down in the closed box goes from the entry with id 2 to the next one, id 4, and the widget
    // must take up this choice made by the user.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(widget.getSelected(), QList<int>{4});
}

TEST(ExtendedCombo, NumbersItsMultiEntryPastTheLargestId) {
    QVX_QT_ExtendedComboWidget widget(nullptr, 0);
    widget.clear();
    widget.setData({{"top", std::numeric_limits<int>::max(), 0}, {"other", 1, 0}});
    widget.setSelected(QList<int>{1, std::numeric_limits<int>::max()});
    // The largest id is already the largest int, so adding one wraps round to the smallest.
    EXPECT_EQ(widget.getComboBox()->getCurrentId(), std::numeric_limits<int>::min());
    EXPECT_EQ(widget.getComboBox()->count(), 3);
    // Updating the list drops the "*VARIES*" entry again, which leaves the two entries of the
    // data.
    widget.slotUpdate_List();
    EXPECT_EQ(widget.getComboBox()->count(), 2);
    EXPECT_EQ(widget.getMinId(), 1);
    // itemText() takes an index and getIndexOfId() an id; "other" has 1 for both.
    EXPECT_EQ(widget.itemText(1), "other");
    EXPECT_EQ(widget.getIndexOfId(1), 1);
}

// Past the largest int the number wraps to the smallest; where an entry already has that id, the multi entry takes
// the next free one, and the entry is neither removed as the multi entry nor shown for it.
TEST(ExtendedCombo, NumbersItsMultiEntryWithAnIdNoEntryHas) {
    constexpr int lowest = std::numeric_limits<int>::min();
    constexpr int highest = std::numeric_limits<int>::max();
    QVX_QT_ExtendedComboWidget widget(nullptr, 0);
    widget.setData({{"lowest", lowest, 0}, {"middle", 5, 0}, {"highest", highest, 0}});
    QVX_QT4_ComboBox* combo = widget.getComboBox();
    EXPECT_EQ(combo->count(), 3);
    widget.setSelected(QList<int>{lowest, 5});
    EXPECT_EQ(combo->currentText(), "*VARIES*");
    EXPECT_EQ(combo->count(), 4);
    // The selected entry has the very id that the wrapped number would give. Had the multi entry
    // been told by that number, "lowest" would be removed in its place.
    widget.setSelected(lowest);
    EXPECT_EQ(combo->currentText(), "lowest");
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(widget.getSelected(), QList<int>{lowest});
}

TEST(InfoText, PutsThePictureBesideOneLineOrAtTheTopOfSeveral) {
    // Made without a parent, the panel belongs to the caller, so a unique_ptr frees it.
    std::unique_ptr<QVX_QT_InfoText> restart(QVX_QT_InfoText::infoRestart(nullptr));
    EXPECT_EQ(restart->getText(), "Restart is required to activate.");
    // value(0) gives null for an empty list, so a missing label fails the next assertion and does
    // not crash the test.
    auto* icon = restart->findChildren<QLabel*>().value(0);
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->pixmap(Qt::ReturnByValue).isNull());
    // Read afresh at each call, because setText() changes the alignment with the number of lines.
    const auto alignment = [&] { return restart->layout()->itemAt(0)->alignment(); };
    EXPECT_EQ(alignment(), Qt::AlignVCenter);
    restart->setText("first line\nsecond line");
    EXPECT_EQ(alignment(), Qt::AlignTop);
    EXPECT_FALSE(restart->getTextLabel()->wordWrap());
    // Word wrap is off unless asked for by the first argument of this constructor.
    EXPECT_TRUE(QVX_QT_InfoText(true, "wrapped", nullptr, "info").getTextLabel()->wordWrap());
}

// A panel whose text label the program deleted hands out no freed label and reads or sets no text.
TEST(InfoText, HandsOutNoLabelTheProgramDeleted) {
    QVX_QT_InfoText info(QStringLiteral("first"), nullptr, "info");
    delete info.getTextLabel();
    EXPECT_EQ(info.getTextLabel(), nullptr);
    // Without its label the panel drops the text but still moves the picture to the top for the
    // line break, so setText() must not return early.
    info.setText(QStringLiteral("first line\nsecond line"));
    EXPECT_EQ(info.getText(), QString());
    EXPECT_EQ(info.layout()->itemAt(0)->alignment(), Qt::AlignTop);
}

}  // namespace
