/*
 * Drives the options page of the report browser through its named child widgets and checks what it
 * shows and what OK stores in the global pgrInit settings. The page takes over the settings when
 * it is built, and slotOk writes them back, so a test that needs other start values must set them
 * first and then build a new page. All tests of the fixture share pgrInit; the fixture saves and
 * restores it around each test. The last test checks for which kind of options the collector adds
 * this page to a dialog.
 */
#include "pgrview/options_page.h"

#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "pgrview/pgr_init.h"
#include "qvx/qt/combo_box.h"
#include "qvx/qt/info_text.h"
#include "qvx/qt/int_edit.h"
#include "qvx/qt/tree_dialog.h"
#include "qvx/qt/tree_widget.h"

namespace {

/// The view flags the program starts with.
constexpr int default_view_flags = 5223;

// Gives each test known settings and a fresh page, and puts back the settings found before. The
// order of the five colours is that of setColors: echo, errors, warnings, statistic, legend.
class OptionsPage : public ::testing::Test {
  protected:
    // The initialisers read the old values before the body overwrites them. The page comes last
    // because it must see the new ones.
    OptionsPage()
        : flags(pgrInit.viewFlag()),
          limit(pgrInit.largeRpqSize()),
          colours{pgrInit.echoColor(), pgrInit.errorColor(), pgrInit.warningColor(), pgrInit.statisticColor(),
                  pgrInit.legendColor()} {
        pgrInit.setViewFlag(default_view_flags);
        pgrInit.setColors(0x808080, 0xFF0000, 0x000080, 0x123456, 0x008000);
        page = std::make_unique<Options>(nullptr);
    }
    ~OptionsPage() override {
        pgrInit.setViewFlag(flags);
        pgrInit.setLargeRpqSize(limit);
        pgrInit.setColors(colours[0], colours[1], colours[2], colours[3], colours[4]);
    }
    // The type is part of the search: "check_echo" names both a check box and a colour box, and T
    // picks one of them. Without a match the result is null, and the helpers below use it
    // untested.
    template <typename T>
    T* child(const char* name) const {
        return page->findChild<T*>(QString::fromLatin1(name));
    }
    bool checked(const char* name) const { return child<QAbstractButton>(name)->isChecked(); }
    QString priorityInfo() const { return child<QVX_QT_InfoText>("info_priority")->getText(); }

    int flags;
    int limit;
    QRgb colours[5];
    std::unique_ptr<Options> page;
};

TEST_F(OptionsPage, ShowsTheDefaultFlagsAndColours) {
    struct Case {
        const char* name;
        bool checked;
    };
    for (const Case& c : {Case{"check_echo", false}, Case{"check_errors", true}, Case{"check_warnings", true},
                          Case{"check_statistic", false}, Case{"check_legend", true}, Case{"check_smaller", true},
                          Case{"check_swprint", false}, Case{"allpages", false}, Case{"radio_curpage", true},
                          Case{"check_pgrpriority", false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checked(c.name), c.checked);
    }
    EXPECT_EQ(priorityInfo(), QStringLiteral("If the chapter has errors or warnings, the chapter will be forced activated."));
    const auto boxes = page->findChildren<QVX_QT4_ComboBox*>(QStringLiteral("check_echo"));
    ASSERT_EQ(boxes.size(), 1);
    // Gray, 0x808080, is one of the seven standing choices. A colour that is not among them would
    // add an eighth entry.
    EXPECT_EQ(boxes.front()->count(), 7);
    EXPECT_EQ(boxes.front()->currentText(), QStringLiteral("gray"));
    // Saves a picture of the page when the variable names a file; without it the test shows
    // nothing on screen.
    if (const QString picture = qEnvironmentVariable("PGRVIEW_OPTIONS_SCREENSHOT"); !picture.isEmpty()) {
        page->show();
        page->grab().save(picture);
    }
}

TEST_F(OptionsPage, OkWritesItsFlagsColoursAndLimitAndKeepsTheOthers) {
    child<QAbstractButton>("check_echo")->setChecked(true);
    child<QAbstractButton>("check_errors")->setChecked(false);
    child<QAbstractButton>("allpages")->setChecked(true);
    child<QAbstractButton>("check_pgrpriority")->setChecked(true);
    page->findChildren<QVX_QT4_ComboBox*>(QStringLiteral("check_statistic")).front()->setCurrentId(0x800080);
    // The field accepts both numbers, but OK stores 100 for a limit that is not above 0.
    for (const int entered : {0, -5}) {
        SCOPED_TRACE(entered);
        child<QVX_QT_IntEdit>("edit_largerpqsize")->setValue(entered);
        page->slotOk();
        EXPECT_EQ(pgrInit.largeRpqSize(), 100);
    }
    // The start value 5223 is 0x1467, the result 0x1757. Unchecking errors clears 0x20, and the
    // three boxes checked above add 0x10, 0x100 and 0x200. The lowest three bits are not the
    // page's and must survive.
    EXPECT_EQ(pgrInit.viewFlag(), (default_view_flags & 0x7) | 0x10 | 0x40 | 0x100 | 0x200 | 0x400 | 0x1000);
    // The top byte of a QRgb is its alpha value, so the comparison masks it out.
    EXPECT_EQ(pgrInit.statisticColor() & 0xFFFFFF, 0x800080u);
    EXPECT_EQ(pgrInit.echoColor() & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(pgrInit.warningColor() & 0xFFFFFF, 0x000080u);
    child<QVX_QT_IntEdit>("edit_largerpqsize")->setValue(250);
    page->slotOk();
    EXPECT_EQ(pgrInit.largeRpqSize(), 250);
}

// The limit as the user types it: a refused key leaves the digits before it, and what reads as no number or
// none above 0 stores 100.
TEST_F(OptionsPage, OkStoresTheLimitAsTyped) {
    const struct {
        const char* keys;
        // A refused key does not end the typing: "12x3" gives 123. Of eleven nines the first nine
        // stay, as a tenth would exceed the largest int, 2147483647, which itself is still
        // accepted.
        int stored;
    } cases[] = {{"250", 250}, {"-5", 100}, {"-", 100}, {"0", 100}, {"12x3", 123}, {"2147483647", 2147483647},
                 {"99999999999", 999999999}, {"", 100}};
    auto* edit = child<QVX_QT_IntEdit>("edit_largerpqsize");
    page->show();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.keys);
        edit->setFocus();
        // Selecting and deleting everything first keeps the digits of the case before out of this
        // one.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromLatin1(each.keys));
        QTest::keyClick(edit, Qt::Key_Return);
        page->slotOk();
        EXPECT_EQ(pgrInit.largeRpqSize(), each.stored);
    }
}

// Colours that none of the choices names are shown as themselves and kept by OK.
TEST_F(OptionsPage, OkKeepsColoursOfTheSettingsThatAreNoChoice) {
    pgrInit.setColors(0x123456, 0xFF0000, 0x008000, 0x000080, 0x0000FF);
    page = std::make_unique<Options>(nullptr);
    const auto echo = page->findChildren<QVX_QT4_ComboBox*>(QStringLiteral("check_echo")).front();
    EXPECT_EQ(echo->count(), 8);
    EXPECT_EQ(echo->currentText(), QStringLiteral("#123456"));
    EXPECT_EQ(page->findChildren<QVX_QT4_ComboBox*>(QStringLiteral("check_errors")).front()->count(), 7);
    page->slotOk();
    EXPECT_EQ(pgrInit.echoColor() & 0xFFFFFF, 0x123456u);
    EXPECT_EQ(pgrInit.legendColor() & 0xFFFFFF, 0x0000FFu);
    // Black has the value 0, which must be stored as a colour and not be taken for a missing
    // choice.
    echo->setCurrentId(0);
    page->slotOk();
    EXPECT_EQ(pgrInit.echoColor() & 0xFFFFFF, 0u);
}

TEST_F(OptionsPage, PriorityInfoFollowsTheCheckBox) {
    child<QAbstractButton>("check_pgrpriority")->setChecked(true);
    // The text changes as soon as the box does, without OK.
    EXPECT_EQ(priorityInfo(), QStringLiteral("Modified chapter settings will be saved and restored."));
    child<QAbstractButton>("check_pgrpriority")->setChecked(false);
    EXPECT_EQ(priorityInfo(), QStringLiteral("If the chapter has errors or warnings, the chapter will be forced activated."));
}

TEST(OptionCollectorPage, JoinsOnlyTheUserOptions) {
    // 3 and 0x201 contain the bit of kind 1 and are still refused, so the kind has to match as a
    // whole value, not as a mask.
    for (const int kind : {2, 3, 0x201}) {
        SCOPED_TRACE(kind);
        QVX_QT_TreeDialog dialog;
        EXPECT_FALSE(OptionCollector().addOptions(&dialog, kind));
        EXPECT_EQ(dialog.getDialogTree()->topLevelItemCount(), 0);
    }
    QVX_QT_TreeDialog dialog;
    EXPECT_TRUE(OptionCollector().addOptions(&dialog, 1));
    ASSERT_EQ(dialog.getDialogTree()->topLevelItemCount(), 1);
    EXPECT_EQ(dialog.getDialogTree()->topLevelItem(0)->text(0), QStringLiteral("Report Browser"));
    EXPECT_TRUE(dialog.findChild<Options*>(QStringLiteral("pgr_options")));
}

}  // namespace
