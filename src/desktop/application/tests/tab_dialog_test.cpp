/*
 * Checks the tabbed dialog from the outside: which buttons its setters make or remove, which
 * signals and results the clicks and keys bring, and how its pages and button row are laid out. A
 * test builds its own dialog, configures it, shows it with show_active and then reads signal
 * spies, positions or the keyboard focus. Several tests feed it far too long texts, because the
 * dialog has to stay on the screen by scrolling its pages and its button row. Changes made while
 * it shows take effect partly through later events, so such checks wait before they measure.
 */
#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <qvx/qt/check_box.h>
#include <qvx/qt/combo_box.h>
#include <qvx/qt/tab_dialog.h>
#include <screen_bounds.h>
#include <screenshots.h>

#include <QApplication>
#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <functional>

namespace {

// Searches all levels below the dialog, so buttons inside the scrolled row are found. Tool
// buttons, such as those that scroll a tab bar, are not QPushButtons and do not count.
QList<QPushButton*> push_buttons(QWidget& dialog) {
    return dialog.findChildren<QPushButton*>();
}

TEST(TabDialog, StartsWithAnOkButtonThatAppliesAndCloses) {
    QVX_QT_TabDialog dialog(nullptr, "settings");
    dialog.addTab(new QLabel("loads"), "Loads");
    ASSERT_EQ(push_buttons(dialog).size(), 1);
    EXPECT_TRUE(dialog.hasOkButton());
    EXPECT_EQ(dialog.getOkButton()->objectName(), "ok");
    EXPECT_TRUE(dialog.getOkButton()->isDefault());
    EXPECT_FALSE(dialog.hasCancelButton() || dialog.hasHelpButton() || dialog.hasApplyButton() ||
                 dialog.hasCalcButton() || dialog.hasApplyCombo() || dialog.hasAdditionalButton());
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // The spies are connected before the dialog shows, or the signal of the showing would be
    // missed.
    QSignalSpy shown(&dialog, &QVX_QT_TabDialog::aboutToShow);
    QSignalSpy applied(&dialog, &QVX_QT_TabDialog::applyButtonPressed);
    ASSERT_TRUE(qvx::testing::show_active(dialog));
    EXPECT_EQ(shown.count(), 1);
    QTest::mouseClick(dialog.getOkButton(), Qt::LeftButton);
    // The OK button a dialog starts with sends the apply signal and also closes the dialog as
    // accepted.
    EXPECT_EQ(applied.count(), 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(TabDialog, RemovesAndRemakesItsButtonsByTheirTexts) {
    QVX_QT_TabDialog dialog;
    QSignalSpy applied(&dialog, &QVX_QT_TabDialog::applyButtonPressed);
    // An empty text removes the OK button, and a text makes it again.
    dialog.setOkButton("");
    EXPECT_FALSE(dialog.hasOkButton());
    dialog.setOkButton("OK");
    ASSERT_TRUE(dialog.hasOkButton());
    ASSERT_TRUE(qvx::testing::show_active(dialog));
    QTest::mouseClick(dialog.getOkButton(), Qt::LeftButton);
    EXPECT_EQ(applied.count(), 1);
    // The remade OK button differs from the one a dialog starts with: its click sends the apply
    // signal but leaves the dialog open.
    EXPECT_TRUE(dialog.isVisible());

    // For Apply an empty text works as a switch: with no button present it makes one without a
    // text, and with one present it removes it, as the second call below shows.
    dialog.setApplyButton("");
    ASSERT_TRUE(dialog.hasApplyButton());
    EXPECT_EQ(dialog.getApplyButton()->text(), "");
    EXPECT_EQ(dialog.getApplyButton()->objectName(), "apply settings");
    QTest::mouseClick(dialog.getApplyButton(), Qt::LeftButton);
    EXPECT_EQ(applied.count(), 2);
    dialog.setApplyButton("");
    EXPECT_FALSE(dialog.hasApplyButton());
    // Spelled with a capital K, this setter does not remove the button on an empty text, as
    // setOkButton does; the button reads "OK" afterwards.
    dialog.setOKButton("");
    EXPECT_EQ(dialog.getOkButton()->text(), "OK");

    QSignalSpy cancelled(&dialog, &QVX_QT_TabDialog::cancelButtonPressed);
    dialog.setCancelButton();
    EXPECT_EQ(dialog.getCancelButton()->objectName(), "cancel dialog");
    QTest::mouseClick(dialog.getCancelButton(), Qt::LeftButton);
    EXPECT_EQ(cancelled.count(), 1);
    // Cancel sends its signal and also closes the dialog as rejected.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(TabDialog, AsksForHelpOnF1) {
    QVX_QT_TabDialog dialog;
    QSignalSpy help(&dialog, &QVX_QT_TabDialog::helpButtonPressed);
    ASSERT_TRUE(qvx::testing::show_active(dialog));
    QTest::keyClick(&dialog, Qt::Key_F1);
    // F1 asks for help although the dialog has no Help button yet.
    EXPECT_EQ(help.count(), 1);
    dialog.setHelpButton();
    EXPECT_EQ(dialog.getHelpButton()->text(), "Help");
    QTest::keyClick(&dialog, Qt::Key_F1);
    QTest::mouseClick(dialog.getHelpButton(), Qt::LeftButton);
    // One from F1 before the button existed, one from F1 after, one from the click. F1 must not
    // count twice once there is a button.
    EXPECT_EQ(help.count(), 3);
    EXPECT_TRUE(dialog.isVisible());
}

// The horizontal stretches of the button row, the layout of the OK button's parent.
int stretches_of_row(QVX_QT_TabDialog& dialog) {
    // Goes by way of the OK button, so the dialog needs one. The result is -1 where the button's
    // parent has no layout, which sets that apart from a row with no stretch.
    QLayout* row = dialog.getOkButton()->parentWidget()->layout();
    int stretches = 0;
    if (!row) {
        return -1;
    }
    for (int i = 0; i < row->count(); ++i) {
        QSpacerItem* spacer = row->itemAt(i)->spacerItem();
        // Adds 1 for a spacer that expands sideways and 0 otherwise. An item that holds a widget
        // has no spacer item, hence the null check before the call.
        stretches += spacer && spacer->expandingDirections().testFlag(Qt::Horizontal);
    }
    return stretches;
}

TEST(TabDialog, LaysOutEveryElementOfItsButtonRow) {
    QVX_QT_TabDialog dialog(nullptr, "export");
    dialog.addTab(new QLabel("Which loads to export"), "Loads");
    dialog.addTab(new QLabel("Which results"), "Results");
    // The dialog takes over this box, and the QPointer shows later when it is deleted.
    QPointer<QVX_QT4_ComboBox> mine = new QVX_QT4_ComboBox(nullptr, "mine");
    dialog.SetQvxButton(true, true, true, true, true, true, mine);
    dialog.setAdditionalButton("Defaults", "defaults", "Take the defaults");
    dialog.setCalcButton("Export at once");
    EXPECT_EQ(dialog.getApplyCombo(), mine.data());
    EXPECT_EQ(dialog.getCalcCheck()->objectName(), "calc");
    EXPECT_TRUE(dialog.getCalcCheck()->isChecked());
    EXPECT_EQ(dialog.getAdditionalButton()->toolTip(), "Take the defaults");
    // False removes nothing: the call adds the elements that are asked for and leaves the others
    // as they are.
    dialog.SetQvxButton(false, false, false, false, false, false, nullptr);
    EXPECT_TRUE(dialog.hasOkButton() && dialog.hasCancelButton() && dialog.hasHelpButton() && dialog.hasApplyButton() &&
                dialog.hasCalcButton() && dialog.hasApplyCombo());
    dialog.resize(640, 300);
    ASSERT_TRUE(qvx::testing::show_active(dialog));
    EXPECT_EQ(stretches_of_row(dialog), 2);
    // Measured in the row: on a screen narrower than the row it scrolls, and shows its right end.
    QWidget* row = dialog.getOkButton()->parentWidget();
    // Left edge of a widget in the row's own coordinates, which do not change as the row scrolls.
    const auto x = [&](QWidget* widget) { return widget->mapTo(row, QPoint()).x(); };
    // The row starts 8 pixels from its left edge with the check box and ends 7 pixels before its
    // right edge with Help.
    EXPECT_EQ(x(dialog.getCalcCheck()), 8);
    EXPECT_LT(x(dialog.getCalcCheck()), x(dialog.getAdditionalButton()));
    EXPECT_LT(x(dialog.getAdditionalButton()), x(mine));
    EXPECT_LT(x(mine), x(dialog.getOkButton()));
    EXPECT_LT(x(dialog.getOkButton()), x(dialog.getApplyButton()));
    EXPECT_LT(x(dialog.getApplyButton()), x(dialog.getCancelButton()));
    EXPECT_LT(x(dialog.getCancelButton()), x(dialog.getHelpButton()));
    EXPECT_EQ(x(dialog.getHelpButton()) + dialog.getHelpButton()->width(), row->width() - 7);
    qvx::testing::expect_on_the_screen(dialog, {dialog.getOkButton(), dialog.getApplyButton(),
                                                dialog.getCancelButton(), dialog.getHelpButton()});
    // Help's rectangle in the dialog's coordinates, taken by way of the screen, so that it
    // includes how far the row is scrolled.
    const QRect shown(dialog.mapFromGlobal(dialog.getHelpButton()->mapToGlobal(QPoint())), dialog.getHelpButton()->size());
    EXPECT_TRUE(dialog.rect().contains(shown));
    qvx::testing::save_screenshot(dialog, "tab_dialog.png");

    QSignalSpy calc(&dialog, &QVX_QT_TabDialog::calcButtonPressed);
    QTest::mouseClick(dialog.getCalcCheck(), Qt::LeftButton);
    EXPECT_EQ(calc.count(), 1);
    // An empty label text removes the box, and the box passed along with it is not put in its
    // place.
    dialog.setApplyCombo("", new QVX_QT4_ComboBox(nullptr, "ignored"));
    EXPECT_FALSE(dialog.hasApplyCombo());
    // The box given earlier was owned by the dialog and is gone as soon as it is removed.
    EXPECT_TRUE(mine.isNull());
    dialog.setCalcButton("");
    EXPECT_FALSE(dialog.hasCalcButton());
    // With a label but no box, the dialog makes a box of its own.
    dialog.setApplyCombo("On:", nullptr);
    EXPECT_EQ(dialog.getApplyCombo()->objectName(), "applyCombo");

    QPointer<QPushButton> first = dialog.getAdditionalButton();
    dialog.setAdditionalButton("Load", "load", "Load the defaults");
    EXPECT_EQ(dialog.getAdditionalButton()->objectName(), "load");
    // A widget laid out into a shown window shows itself once events are handled.
    EXPECT_TRUE(
        qvx::testing::wait_for("the new button to show", [&] { return dialog.getAdditionalButton()->isVisible(); }));
    // The replaced button is hidden but not yet destroyed, so a pointer to it stays usable here,
    // while getAdditionalButton already gives the new one.
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(first->isVisible());
}

// Long texts in a page, its title or any part of the button row keep the dialog on the screen: the pages scroll,
// and so does a row wider than the screen, showing OK, Cancel and Help at its right end as far as they fit.
TEST(TabDialog, StaysOnTheScreenBesideLongTexts) {
    // 40 characters repeated 40 times, 1600 in a single line that does not wrap.
    const QString wide = QStringLiteral("Export the loads of every selected beam ").repeated(40);
    QString tall;
    for (int line = 0; line < 300; ++line) {
        tall += QStringLiteral("Load case %1\n").arg(line);
    }
    struct Case {
        const char* name;
        // The lambdas below hold `wide` and `tall` by reference, which works because both live
        // until the end of the test.
        std::function<void(QVX_QT_TabDialog&)> set;
    };
    const Case cases[] = {
        {"page title", [&](QVX_QT_TabDialog& d) { d.addTab(new QLabel("x"), wide); }},
        {"wide page", [&](QVX_QT_TabDialog& d) { d.addTab(new QLabel(wide), "Loads"); }},
        {"tall page", [&](QVX_QT_TabDialog& d) { d.addTab(new QLabel(tall), "Loads"); }},
        {"check box", [&](QVX_QT_TabDialog& d) { d.setCalcButton(wide); }},
        {"additional button", [&](QVX_QT_TabDialog& d) { d.setAdditionalButton(wide, "more", wide); }},
        {"apply-on label", [&](QVX_QT_TabDialog& d) { d.setApplyCombo(wide, nullptr); }},
        {"apply-on entry", [&](QVX_QT_TabDialog& d) { d.getApplyCombo()->addItem(wide); }},
        {"everything",
         [&](QVX_QT_TabDialog& d) {
             d.addTab(new QLabel(wide + tall), wide);
             d.setCalcButton(wide);
             d.setAdditionalButton(wide, "more", "");
             d.setApplyCombo(wide, nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVX_QT_TabDialog dialog(nullptr, "export");
        // Comes before the case's own change, because the "apply-on entry" case adds to a combo
        // box that this call has to have made.
        dialog.SetQvxButton(true, true, true, false, true, true, nullptr);
        c.set(dialog);
        ASSERT_TRUE(qvx::testing::show_active(dialog));
        QTest::qWait(50);  // a combo box widens once shown
        qvx::testing::expect_on_the_screen(dialog, {dialog.getOkButton(), dialog.getApplyButton(),
                                                    dialog.getCancelButton(), dialog.getHelpButton()});
    }
    // Pages and texts that grow a dialog while it shows move it back onto the screen.
    {
        QVX_QT_TabDialog dialog(nullptr, "export");
        dialog.SetQvxButton(true, true, true, false, true, false, nullptr);
        dialog.addTab(new QLabel("x"), "Loads");
        ASSERT_TRUE(qvx::testing::show_active(dialog));
        // The dialog already shows with a small page, so from here on it has to grow and still end
        // up on the screen.
        dialog.addTab(new QLabel(tall), "Load cases");
        dialog.showTab(1);
        dialog.setCalcButton(wide);
        // Lets the pending layout and resize events run before the position is measured.
        QTest::qWait(50);
        qvx::testing::expect_on_the_screen(dialog, {dialog.getOkButton(), dialog.getCancelButton()});
    }
    // A button with a text wider than the screen is scrolled to.
    QVX_QT_TabDialog dialog(nullptr, "export");
    dialog.setCancelButton(wide);
    ASSERT_TRUE(qvx::testing::show_active(dialog));
    // The frame geometry includes the title bar and borders, so these have to lie on the screen
    // too, not just the contents.
    EXPECT_TRUE(dialog.screen()->availableGeometry().contains(dialog.frameGeometry()));
    for (const QScrollArea* area : dialog.findChildren<QScrollArea*>()) {
        // Picks the scroll area that holds the button row and passes over those of the pages.
        if (area->widget()->isAncestorOf(dialog.getCancelButton())) {
            // A maximum above 0 means that the row is wider than what is seen of it; a value equal
            // to the maximum means that it stands scrolled to its right end.
            EXPECT_GT(area->horizontalScrollBar()->maximum(), 0);
            EXPECT_EQ(area->horizontalScrollBar()->value(), area->horizontalScrollBar()->maximum());
        }
    }
}

// A page whose text wraps keeps all of it: the page is as tall as the text at the page's width, scrolled where that
// is taller than the screen holds, whether the text was set before the dialog showed or after.
TEST(TabDialog, KeepsAWrappedTextOfAPageWhole) {
    QString words;
    for (int word = 0; word < 3000; ++word) {
        words += QStringLiteral("beam%1 ").arg(word);
    }
    for (const bool before : {true, false}) {
        for (const int count : {300, 3000}) {
            SCOPED_TRACE(testing::Message() << count << (before ? " words set before showing" : " set after"));
            // Takes the first `count` words: 300 gives "beam0" to "beam299".
            const QString text = words.section(QLatin1Char(' '), 0, count - 1);
            QVX_QT_TabDialog dialog(nullptr, "loads");
            auto* page = new QWidget;
            // A short text to start with, so that in the "after" rounds the dialog is first laid
            // out for a single line and then has to adapt.
            auto* label = new QLabel(QStringLiteral("x"));
            label->setWordWrap(true);
            (new QVBoxLayout(page))->addWidget(label);
            dialog.addTab(page, QStringLiteral("Loads"));
            if (before) {
                label->setText(text);
            }
            ASSERT_TRUE(qvx::testing::show_active(dialog));
            // In the "before" rounds this sets the same text again, so both kinds of round are
            // measured with equal contents.
            label->setText(text);
            QTest::qWait(100);
            // The height of the text wrapped at the label's present width. The height limit of 1
            // << 24 pixels is far beyond what the words need, so it does not affect the result.
            const int needed =
                label->fontMetrics().boundingRect(0, 0, label->width(), 1 << 24, Qt::TextWordWrap, text).height();
            EXPECT_GE(label->height(), needed) << label->width();
            qvx::testing::expect_on_the_screen(dialog, {dialog.getOkButton()});
        }
    }
}

// Tab and Shift+Tab reach every control of a dialog whose pages and buttons scroll, and each is scrolled into view
// as it takes the focus, the buttons at the left of the row among them; a dialog that fits stops only at its
// controls, as it did before it could scroll.
TEST(TabDialog, ShowsEachControlTheKeyboardReaches) {
    const QString wide = QStringLiteral("Export the loads of every selected beam ").repeated(40);
    for (const bool fits : {true, false}) {
        SCOPED_TRACE(fits ? "fits" : "scrolls");
        QVX_QT_TabDialog dialog(nullptr, "export");
        // Small enough for any screen: OK and Cancel beside three fields; else every element, one of them long.
        dialog.SetQvxButton(true, true, !fits, false, !fits, !fits, nullptr);
        auto* fields = new QWidget;
        auto* form = new QFormLayout(fields);
        // Sixty fields make the page taller than its view, so that moving the focus has to scroll
        // it.
        for (int row = 0; row < (fits ? 3 : 60); ++row) {
            form->addRow(QStringLiteral("Beam %1").arg(row), new QLineEdit);
        }
        dialog.addTab(fields, "Beams");
        if (!fits) {
            dialog.setCalcButton(wide);
        }
        ASSERT_TRUE(qvx::testing::show_active(dialog));
        // The fields and the tab bar, then OK and Cancel, or four buttons, the combo box and the check box.
        const int controls = fits ? 3 + 1 + 2 : 60 + 1 + 6;
        // A dialog that scrolls has 69 stops, because the scroll area of the page and that of the
        // row take the focus as well.
        const int stops = fits ? controls : controls + 2;  // and the two areas where they scroll
        // Once forward and once backward, as scrolling to a control from below or from the right
        // is a case of its own.
        for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
            QSet<QWidget*> reached;
            for (int press = 0; press < stops; ++press) {
                // The key goes to the widget that has the focus now, so each press carries on from
                // where the last one ended.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
                QWidget* focused = QApplication::focusWidget();
                // Must stop the test, since the lines below and the next key press use this
                // widget.
                ASSERT_NE(focused, nullptr);
                reached.insert(focused);
                EXPECT_TRUE(qvx::testing::in_view(*focused)) << focused->metaObject()->className();
                if (fits) {
                    EXPECT_EQ(qobject_cast<QScrollArea*>(focused), nullptr);
                }
            }
            EXPECT_TRUE(reached.contains(dialog.getOkButton()) && (fits || reached.contains(dialog.getCalcCheck())));
            // As many different widgets as presses: none was reached twice, so the round covers
            // the expected number of stops and no control keeps the focus to itself.
            EXPECT_EQ(reached.size(), stops);
        }
    }
}

TEST(TabDialog, ReportsTheCurrentPage) {
    QVX_QT_TabDialog dialog;
    auto* loads = new QLabel("loads");
    auto* results = new QLabel("results");
    dialog.addTab(loads, "Loads");
    dialog.addTab(results, "Results");
    // The signal exists with a page and with an index as argument, so qOverload has to say which
    // one is watched.
    QSignalSpy pages(&dialog, qOverload<QWidget*>(&QVX_QT_TabDialog::currentChanged));
    QSignalSpy indexes(&dialog, qOverload<int>(&QVX_QT_TabDialog::currentChanged));
    dialog.showTab(1);
    EXPECT_EQ(dialog.currentPage(), results);
    // An assertion, because the next lines read the first recorded signal.
    ASSERT_EQ(pages.count(), 1);
    EXPECT_EQ(pages[0][0].value<QWidget*>(), results);
    EXPECT_EQ(indexes[0][0].toInt(), 1);
    // Changes the title of a page that is already in the dialog; the page keeps its place, as
    // widget(0) shows below.
    dialog.changeTab(loads, "All loads");
    EXPECT_EQ(dialog.tabLabel(loads), "All loads");
    dialog.setTabEnabled(loads, false);
    EXPECT_FALSE(dialog.isTabEnabled(loads));
    EXPECT_EQ(dialog.widget(0), loads);

    // The third argument makes the dialog modal. Such a dialog reports a change of page by its
    // index and does not send the signal that carries the page.
    QVX_QT_TabDialog modal(nullptr, "modal", true);
    modal.addTab(new QLabel("a"), "A");
    modal.addTab(new QLabel("b"), "B");
    QSignalSpy no_pages(&modal, qOverload<QWidget*>(&QVX_QT_TabDialog::currentChanged));
    QSignalSpy modal_indexes(&modal, qOverload<int>(&QVX_QT_TabDialog::currentChanged));
    modal.showTab(1);
    EXPECT_EQ(no_pages.count(), 0);
    EXPECT_EQ(modal_indexes.count(), 1);
    EXPECT_TRUE(modal.isModal());
}

}  // namespace
