/*
 * Drives the library's Qt widgets the way a program and its user would, and compares what they
 * then report, measure or paint. Windows are really shown, and tests wait until they are exposed
 * or active before they click or measure, since geometry and input count on that. The helpers
 * tip_over, right_end_of_ink, width_of_ink and choose_in_menu read back what a user would see or
 * pick. The NativeHosting tests embed or block windows of a second X11 client, OtherProgram, which
 * tells them where clicks and the keyboard arrive. Tests build their own widgets, so they can run
 * in any order.
 */
#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/qt/action.h>
#include <qvx/qt/bold_label.h>
#include <qvx/qt/hbox.h>
#include <qvx/qt/label.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/list_widget.h>
#include <qvx/qt/menu.h>
#include <qvx/qt/pictures.h>
#include <qvx/qt/progress_bar.h>
#include <qvx/qt/push_button.h>
#include <qvx/qt/signal_mapper.h>
#include <qvx/qt/splitter.h>
#include <qvx/qt/stacked_widget.h>
#include <qvx/qt/status_bar.h>
#include <qvx/qt/status_label.h>
#include <qvx/qt/text_edit.h>
#include <qvx/qt/tool_bar.h>
#include <qvx/qt/tool_button.h>
#include <qvx/qt/vbox.h>
#include <qvx/qt/win_host.h>
#include <qvx/qt/win_widget.h>

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "other_program.h"
#include <shown_text.h>

namespace {

TEST(Boxes, HoldTheirWidgetsWithoutMargins) {
    QVX_QT_HBox row(nullptr, "row");
    auto* label = new QLabel("inside");
    row.addWidget(label);
    row.resize(200, 40);
    row.show();
    ASSERT_TRUE(qvx::testing::exposed(&row));
    // The label covers the whole row, which holds only if neither the layout nor the box adds a
    // margin.
    EXPECT_EQ(label->geometry(), row.rect());
    EXPECT_EQ(row.objectName(), "row");

    // A null name is accepted and gives an empty object name.
    QVX_QT_VBox column(nullptr, nullptr);
    EXPECT_EQ(column.objectName(), "");
    EXPECT_EQ(column.layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    column.addWidget(new QLabel("a"));
    EXPECT_EQ(column.layout()->count(), 1);

    QVX_QT_HBox emptied(nullptr, "emptied");
    // The box has to cope with its layout having been deleted from outside: adding a widget then
    // neither crashes nor makes a new layout. The label gets the box as its parent directly, so it
    // is still deleted with it.
    delete emptied.layout();
    emptied.addWidget(new QLabel("lost", &emptied));
    EXPECT_EQ(emptied.layout(), nullptr);

    QVX_QT_VBox emptied_column(nullptr, "emptied column");
    delete emptied_column.layout();
    emptied_column.addWidget(new QLabel("lost", &emptied_column));
    EXPECT_EQ(emptied_column.layout(), nullptr);
}

TEST(Layouts, TakeTheirNameMarginAndSpacing) {
    QWidget parent;
    // The layout belongs to the widget passed to it, which deletes it; the two numbers are the
    // margin, used on the four sides, and the spacing.
    auto* spaced = new QVX_QT_HBoxLayout(&parent, 5, 3, "spaced");
    EXPECT_EQ(spaced->contentsMargins(), QMargins(5, 5, 5, 5));
    EXPECT_EQ(spaced->spacing(), 3);
    EXPECT_EQ(spaced->objectName(), "spaced");
    // Without a parent widget the single number is the spacing, not a margin.
    QVX_QT_VBoxLayout unnamed(7, nullptr);
    EXPECT_EQ(unnamed.spacing(), 7);
    EXPECT_EQ(unnamed.objectName(), "");
    QWidget other;
    QVX_QT_BoxLayout* box = new QVX_QT_BoxLayout(QBoxLayout::RightToLeft, &other, "box");
    EXPECT_EQ(box->direction(), QBoxLayout::RightToLeft);
    QWidget grid_parent;
    EXPECT_EQ((new QVX_QT_GridLayout(&grid_parent, "grid"))->objectName(), "grid");
}

TEST(Labels, StatusLabelsStayOneLineHighAndReportLeftClicks) {
    QVX_QT_StatusLabel status(nullptr, "status");
    // Taken before the text is set, so that the comparison below shows three lines of text making
    // the label no higher.
    const int height = status.height();
    status.setText("first line\nsecond line\nthird line");
    status.show();
    ASSERT_TRUE(qvx::testing::exposed(&status));
    EXPECT_EQ(status.height(), height);
    EXPECT_EQ(status.textFormat(), Qt::PlainText);
    EXPECT_EQ(status.alignment(), Qt::AlignHCenter | Qt::AlignVCenter);

    QSignalSpy clicked(&status, &QVX_QT_StatusLabel::clicked);
    QTest::mouseClick(&status, Qt::RightButton);
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseClick(&status, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);

    QWidget bar;
    QVX_QT_Label* made = QVX_QT_Label::newStatusLabel(&bar, "made");
    EXPECT_EQ(made->parent(), &bar);
    EXPECT_EQ(made->objectName(), "made");
    EXPECT_EQ(made->textFormat(), Qt::PlainText);
    // Equal limits mean a fixed height, so a layout can't stretch or squeeze the label.
    EXPECT_EQ(made->minimumHeight(), made->maximumHeight());
}

// The tip a hover over `widget` shows, empty where it shows none.
QString tip_over(QWidget& widget) {
    // The tip is shared by the whole program, so one left by an earlier label is taken down first.
    QToolTip::hideText();
    const QPoint middle = widget.rect().center();
    QHelpEvent hover(QEvent::ToolTip, middle, widget.mapToGlobal(middle));
    QApplication::sendEvent(&widget, &hover);
    // A widget without a tip ignores the event. The accepted flag decides, because the text alone
    // could still be that of a tip which is on its way out.
    return hover.isAccepted() ? QToolTip::text() : QString();
}

// A long text in a status label, such as a path the user opened, leaves the window its width on the screen: the label
// shows the start of the text and all of it as its tip, unless the program gave it a tip of its own.
TEST(Labels, StatusLabelsKeepALongTextFromWideningTheWindow) {
    QMainWindow window;
    auto* bar = new QVX_QT_StatusBar(&window, "statusbar");
    window.setStatusBar(bar);
    // 27 characters repeated 100 times give 2700, far more than a screen is wide in the label's
    // font.
    const QString path = QStringLiteral("/home/user/projects/bridge/").repeated(100);
    const QString german = QStringLiteral("Träger über Stütze ").repeated(60);
    auto* clickable = new QVX_QT_StatusLabel(path, bar, "path");
    QVX_QT_Label* made = QVX_QT_Label::newStatusLabel(bar, "member");
    made->setText(german);
    auto* tipped = new QVX_QT_StatusLabel(german, bar, "tipped");
    tipped->setToolTip("Member of the selection");
    auto* short_one = new QVX_QT_StatusLabel("Ready", bar, "ready");
    // The list's type is spelled out because the pointers are of two classes, from which the
    // compiler can't deduce a common one.
    for (QWidget* label : std::initializer_list<QWidget*>{clickable, made, tipped, short_one}) {
        bar->addPermanentWidget(label);
    }
    window.resize(600, 400);
    ASSERT_TRUE(qvx::testing::show_active(window));
    // The minimum width counts and not just the present one: a window isn't made narrower than its
    // minimum, so a label that demanded its full text would push the window beyond the screen.
    EXPECT_LE(window.minimumSizeHint().width(), window.screen()->availableGeometry().width());
    EXPECT_EQ(window.width(), 600);
    // The cut is a matter of painting; text() still gives the program the whole path.
    EXPECT_EQ(clickable->text(), path);
    EXPECT_EQ(qvx::testing::shown_in_tip(tip_over(*clickable)), path);
    EXPECT_EQ(qvx::testing::shown_in_tip(tip_over(*made)), german);
    // This text is too long as well, yet the tip the program set wins over the full text.
    EXPECT_EQ(tip_over(*tipped), "Member of the selection");
    EXPECT_EQ(tip_over(*short_one), "");
}

// A status label shows its text as it stands, markup included, and so does the tip of a cut one.
TEST(Labels, StatusLabelsShowMarkupInTheirTipsAsText) {
    QMainWindow window;
    auto* bar = new QVX_QT_StatusBar(&window, "statusbar");
    window.setStatusBar(bar);
    // The texts hold what a rich text display would change: tags, an entity, an image, a run of
    // two blanks and a line break. Each is long enough to be cut, since a text that fits would
    // have no tip to look at.
    const QString texts[] = {
        QStringLiteral("<b>bridge</b> &amp; <i>pier</i> ").repeated(40),
        QStringLiteral("/home/user/<img src=\"x.png\">/").repeated(40),
        QStringLiteral("<table><tr><td>a  b</td></tr></table>").repeated(40),
        QStringLiteral("<i>first</i>\n  second ").repeated(40),
    };
    std::vector<QLabel*> labels;
    // Each text goes into both kinds of status label, the clickable class and the one
    // newStatusLabel makes, as both have to escape it.
    for (const QString& text : texts) {
        labels.push_back(new QVX_QT_StatusLabel(text, bar, "clickable"));
        labels.push_back(QVX_QT_Label::newStatusLabel(bar, "made"));
        labels.back()->setText(text);
    }
    for (QLabel* label : labels) {
        bar->addPermanentWidget(label);
    }
    window.resize(600, 400);
    ASSERT_TRUE(qvx::testing::show_active(window));
    for (QLabel* label : labels) {
        SCOPED_TRACE(label->text().left(20).toStdString());
        // Comparing with text() and not with a table entry also shows that the label kept its own
        // text unchanged.
        EXPECT_EQ(qvx::testing::shown_in_tip(tip_over(*label)), label->text());
    }
}

// The right end of the ink a widget shows, in its own pixels; -1 where it shows none.
int right_end_of_ink(QWidget& widget) {
    const QImage picture = widget.grab().toImage();
    // The corner pixel is taken as the background, so the helper works as long as no ink reaches
    // the top left corner.
    const int background = qGray(picture.pixel(0, 0));
    for (int x = picture.width() - 1; x >= 0; --x) {
        for (int y = 0; y < picture.height(); ++y) {
            // Grey values run from 0 to 255. A difference of up to 64 is passed over, so that the
            // faint edges of smoothed letters don't count as ink. The scan goes from the right, so
            // the first hit is the answer.
            if (std::abs(qGray(picture.pixel(x, y)) - background) > 64) {
                return x;
            }
        }
    }
    return -1;
}

// A status label shows its text on its one line, line breaks as spaces: whole where it fits, so with no tip, and
// otherwise cut with "…" at the label's end. The status bar stays one line high.
TEST(Labels, StatusLabelsShowATextOfManyLinesOnOne) {
    // Made of many lines and wider than the window at once, so both the joining of lines and the
    // cut are at work.
    const QString long_lines = QStringLiteral("Erste Zeile\nzweite Zeile ").repeated(30);
    struct Case {
        QString text;
        // Empty where the width isn't compared, as for the tab and the cut text.
        QString one_line;  // the text as a single line shows it
        bool cut;
    } const cases[] = {
        {"Line one\nLine two", "Line one Line two", false},
        {"Feld\r\nTräger", "Feld  Träger", false},
        {QStringLiteral("Stütze\u2028Decke"), "Stütze Decke", false},
        {"tab\there", "", false},
        {long_lines, "", true},
    };
    // A carriage return and a line feed become a space each, which is why "Feld\r\nTräger" is
    // expected with two blanks. The Unicode line separator U+2028 counts as a line break too.
    for (const Case& one : cases) {
        SCOPED_TRACE(one.text.left(30).toStdString());
        QMainWindow window;
        auto* bar = new QVX_QT_StatusBar(&window, "statusbar");
        window.setStatusBar(bar);
        auto* clickable = new QVX_QT_StatusLabel(one.text, bar, "clickable");
        QVX_QT_Label* made = QVX_QT_Label::newStatusLabel(bar, "made");
        made->setText(one.text);
        bar->addPermanentWidget(clickable);
        bar->addPermanentWidget(made);
        window.resize(600, 300);
        ASSERT_TRUE(qvx::testing::show_active(window));
        // A bar that grew with the number of lines would show up here as a higher window or in the
        // next check as a bar of two label heights.
        EXPECT_EQ(window.height(), 300);
        EXPECT_LT(bar->height(), 2 * clickable->height());
        for (QLabel* label : {static_cast<QLabel*>(clickable), static_cast<QLabel*>(made)}) {
            EXPECT_EQ(label->text(), one.text);
            // The tip gives the text with its line breaks, not the joined line, and is there just
            // for the text that is cut.
            EXPECT_EQ(tip_over(*label).toStdString(), (one.cut ? one.text : QString()).toStdString());
            if (!one.one_line.isEmpty()) {
                // The room inside the label has to hold the joined line; a width worked out from
                // the longest single line would be too small.
                EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(one.one_line));
            }
            if (one.cut) {
                // The ellipsis stands at the label's end, where a text cut at its first line break ended far before.
                EXPECT_GE(right_end_of_ink(*label), label->width() - label->fontMetrics().averageCharWidth() * 2);
            }
        }
    }
}

// The width of the ink a widget shows, in its own pixels; 0 where it shows none.
int width_of_ink(QWidget& widget) {
    const QImage picture = widget.grab().toImage();
    const int background = qGray(picture.pixel(0, 0));
    // Starting values no column can have: the first ink found replaces both, and without ink
    // `right` stays below `left`, which gives 0. Ink in columns 3 to 7 gives 7 - 3 + 1 = 5.
    int left = picture.width();
    int right = -1;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (std::abs(qGray(picture.pixel(x, y)) - background) > 64) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return right < left ? 0 : right - left + 1;
}

// A centred label draws a tab as a space, so a status label with tabs is as wide as the text it shows, and given just
// that width it shows the text whole, with no tip.
TEST(Labels, StatusLabelsWithTabsAreAsWideAsTheTextTheyShow) {
    // Several tabs in a row tell most: widened to tab stops, as in text aligned to the left, they
    // would take far more room than three spaces.
    for (const QString& text : {QStringLiteral("tab\t\t\there"), QStringLiteral("a\tb\tc\td"),
                                QStringLiteral("Feld\tTräger\nStütze")}) {
        SCOPED_TRACE(text.toStdString());
        QMainWindow window;
        auto* bar = new QVX_QT_StatusBar(&window, "statusbar");
        window.setStatusBar(bar);
        auto* label = new QVX_QT_StatusLabel(text, bar, "clickable");
        bar->addPermanentWidget(label);
        window.resize(600, 300);
        ASSERT_TRUE(qvx::testing::show_active(window));
        const int shown = width_of_ink(*label);
        // Allows for the space beside the outer letters, which belongs to the label's width but
        // holds no ink.
        const int slack = 2 * label->fontMetrics().averageCharWidth();
        EXPECT_LE(label->sizeHint().width(), shown + slack);
        // Now the label gets just the width of its text. If it still reckoned with wide tabs, it
        // would find the text too long, cut it and offer a tip.
        label->setFixedWidth(shown + slack);
        // Lets the layout act on the new width before the label is painted and measured again.
        QApplication::processEvents();
        EXPECT_EQ(width_of_ink(*label), shown);
        EXPECT_EQ(tip_over(*label), "");
    }
}

// A status label is one line of the font it shows high, with its padding and border, also where the program or a
// style sheet gives it another font or padding once it is made; a height the program fixed itself stays.
TEST(Labels, StatusLabelsFollowTheirFontWithTheirHeight) {
    // Five labels change in different ways after they are made and before they are shown: a larger
    // font, a font from a style sheet, a smaller font, padding with a border, and a height the
    // program fixed.
    QMainWindow window;
    auto* bar = new QVX_QT_StatusBar(&window, "statusbar");
    window.setStatusBar(bar);
    auto* larger = new QVX_QT_StatusLabel("Larger\tÄgypten gjpq", bar, "larger");
    QFont large = larger->font();
    // Needs a default font sized in points; pointSize() gives -1 for a font sized in pixels.
    large.setPointSize(3 * large.pointSize());
    larger->setFont(large);
    QVX_QT_Label* styled = QVX_QT_Label::newStatusLabel(bar, "styled");
    styled->setText("Styled gjpq");
    styled->setStyleSheet("font-size: 40px");
    auto* smaller = new QVX_QT_StatusLabel("Smaller", bar, "smaller");
    QFont small = smaller->font();
    small.setPixelSize(6);
    smaller->setFont(small);
    auto* padded = new QVX_QT_StatusLabel("Padded gjpq", bar, "padded");
    padded->setStyleSheet("padding: 6px; border: 2px solid red");
    auto* fixed = new QVX_QT_StatusLabel("Fixed", bar, "fixed");
    // The height is fixed before the large font is set, so the font change that follows must leave
    // the 9 pixels alone.
    fixed->setFixedHeight(9);
    fixed->setFont(large);
    for (QLabel* label : {static_cast<QLabel*>(larger), static_cast<QLabel*>(styled), static_cast<QLabel*>(smaller),
                          static_cast<QLabel*>(padded), static_cast<QLabel*>(fixed)}) {
        bar->addPermanentWidget(label);
    }
    window.resize(900, 300);
    ASSERT_TRUE(qvx::testing::show_active(window));

    // The expected height comes from a font built here, with the label's family and the 40 pixels
    // of the style sheet, and not from the label's own metrics.
    QFont styled_font = styled->font();
    styled_font.setPixelSize(40);
    // The bar's own height has to follow as well. For the padded label 6 pixels of padding and 2
    // of border, above and below, add 16 to the line. `fixed` is left out, since it keeps its 9
    // pixels whatever its font needs.
    const struct {
        QLabel* label;
        int line;
    } expected[] = {{larger, QFontMetrics(large).height()},
                    {styled, QFontMetrics(styled_font).height()},
                    {smaller, QFontMetrics(small).height()},
                    {padded, QFontMetrics(padded->font()).height() + 2 * (6 + 2)}};
    for (const auto& one : expected) {
        SCOPED_TRACE(one.label->objectName().toStdString());
        EXPECT_EQ(one.label->height(), one.line);
        EXPECT_EQ(one.label->sizeHint().height(), one.line);
        EXPECT_GE(bar->height(), one.line);
    }
    EXPECT_EQ(fixed->height(), 9);
}

// A margin the program gives a status label of either kind while it shows, or takes back, changes its height with it,
// so that its text keeps a whole line.
TEST(Labels, StatusLabelsFollowAMarginGivenWhileTheyShow) {
    QMainWindow window;
    auto* bar = new QVX_QT_StatusBar(&window, "statusbar");
    window.setStatusBar(bar);
    auto* own = new QVX_QT_StatusLabel("Own gjpq", bar, "own");
    QVX_QT_Label* library = QVX_QT_Label::newStatusLabel(bar, "library");
    library->setText("Library gjpq");
    bar->addPermanentWidget(own);
    bar->addPermanentWidget(library);
    window.resize(900, 300);
    ASSERT_TRUE(qvx::testing::show_active(window));
    // Starts large and goes down to none, so that the height is seen to grow and to shrink again.
    for (const int margin : {9, 3, 0}) {
        SCOPED_TRACE(margin);
        for (QLabel* label : {static_cast<QLabel*>(own), static_cast<QLabel*>(library)}) {
            SCOPED_TRACE(label->objectName().toStdString());
            label->setMargin(margin);
            // The margin lies above and below the line, so a margin of 9 adds 18 pixels.
            const int line = label->fontMetrics().height() + 2 * margin;
            // The layout takes up a new size hint later through the event loop, so the test waits
            // until both the label and the bar around it have followed.
            EXPECT_TRUE(qvx::testing::wait_for("a line of the new margin",
                                               [&] { return label->height() == line && bar->height() >= line; }))
                << label->height() << " in " << bar->height();
            EXPECT_EQ(label->sizeHint().height(), line);
        }
    }
}

TEST(Labels, BoldLabelsChangeOnlyTheWeight) {
    // A label with the default font to compare with: family and size have to match, and just the
    // weight may differ.
    QLabel plain("plain");
    QVX_QT_BoldLabel bold("bold", nullptr, "bold");
    EXPECT_TRUE(bold.font().bold());
    EXPECT_EQ(bold.font().family(), plain.font().family());
    EXPECT_EQ(bold.font().pointSize(), plain.font().pointSize());
    EXPECT_EQ(bold.objectName(), "bold");

    QLabel buddy;
    // Here the first argument is the buddy, the widget the label belongs to in use, and the parent
    // comes after the text.
    QVX_QT_Label rich(&buddy, "<b>x</b>", nullptr, "rich", Qt::RichText);
    EXPECT_EQ(rich.buddy(), &buddy);
    EXPECT_EQ(rich.textFormat(), Qt::RichText);
    EXPECT_EQ(QVX_QT_Label(nullptr, nullptr).objectName(), "");
}

// Opens `menu` and presses `keys` in it once it is open; gives what the menu's exec gives.
template <class Menu>
auto choose_in_menu(Menu& menu, std::vector<Qt::Key> keys,
                    qvx::testing::CallSite where = qvx::testing::CallSite::here()) {
    // Has to be set up before exec, which doesn't return until the menu closes. The keys are
    // copied into the callback, and the object stays alive until exec is done.
    const auto answer = qvx::testing::ModalAnswer::popup(
        [keys](QWidget* open) {
            // Keys go one after the other to the menu that opened; the list should end with one
            // that closes it, such as Return or Escape, or exec would go on waiting.
            for (const Qt::Key key : keys) {
                QTest::keyClick(open, key);
            }
        },
        where);
    return menu.exec(QPoint(100, 100));
}

TEST(Menus, ReportTheChosenEntryById) {
    QVX_QT_Menu menu("Edit", nullptr, "edit");
    // An unknown id gives null, here in a menu that has no entries yet.
    EXPECT_EQ(menu.actionId(3), nullptr);
    QSignalSpy chosen(&menu, &QVX_QT_Menu::signalTriggeredId);
    QVX_QT_Action* cut = menu.addActionId(qvx_qt_icon(2001, 16), "Cut", 11);
    menu.addActionId("Paste", 12);
    menu.addAction("Plain");
    EXPECT_EQ(menu.actionId(11), cut);
    EXPECT_EQ(cut->getId(), 11);
    EXPECT_EQ(cut->icon().pixmap(24).width(), 24);

    // The first Down highlights "Cut", the second "Paste", which Return picks. The id arrives both
    // through the action exec gives back and through the signal, which is to come once.
    QVX_QT_Action* result = choose_in_menu(menu, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getId(), 12);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.front().front().toInt(), 12);

    EXPECT_EQ(choose_in_menu(menu, {Qt::Key_Escape}), nullptr);
    // Up in a menu just opened goes to the last entry, "Plain". It was added without an id, so
    // exec gives null although an entry was picked, and the count below shows that no id was
    // signalled either.
    EXPECT_EQ(choose_in_menu(menu, {Qt::Key_Up, Qt::Key_Return}), nullptr) << "a plain entry is no id entry";
    EXPECT_EQ(chosen.count(), 1);
}

TEST(Menus, ActionsAndMappersCarryIds) {
    QVX_QT_Action action("Open", QKeySequence("Ctrl+O"), nullptr, "open");
    // An action has the id 0 until the program gives it one.
    EXPECT_EQ(action.getId(), 0);
    action.setId(7);
    EXPECT_EQ(action.getId(), 7);
    EXPECT_EQ(action.shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(action.objectName(), "open");
    QSignalSpy triggered(&action, &QAction::triggered);
    // activate() fires the action as a user's choice would, so the ordinary triggered signal is
    // what tells of it.
    action.activate();
    EXPECT_EQ(triggered.count(), 1);

    QVX_QT_SignalMapper mapper(nullptr, "mapper");
    QSignalSpy mapped(&mapper, &QSignalMapper::mappedInt);
    // The mapper sends 42, the number given here, and not the action's own id, which is 7.
    mapper.addAction(&action, 42);
    action.trigger();
    ASSERT_EQ(mapped.count(), 1);
    EXPECT_EQ(mapped.front().front().toInt(), 42);
    EXPECT_EQ(QVX_QT_ActionGroup(nullptr, "group").objectName(), "group");
}

TEST(Wrappers, CarryTheirNamesAndAddressPagesById) {
    EXPECT_EQ(QVX_QT_Splitter(Qt::Vertical, nullptr, "mainSplitter").objectName(), "mainSplitter");
    EXPECT_EQ(QVX_QT_TextEdit("text", nullptr, "notes").toPlainText(), "text");

    QVX_QT_StackedWidget stack(nullptr, "pages");
    auto* five = new QLabel("five");
    // The result is the page's position, 0 for the first one, while the second argument is the id
    // under which setCurrentID finds it.
    EXPECT_EQ(stack.addWidget(five, 5), 0);
    stack.setCurrentID(5);
    EXPECT_EQ(stack.currentWidget(), five);
    auto* replacement = new QLabel("new five");
    // Using an id a second time points it at the newer page. The old page isn't expected to show
    // under this id any more.
    stack.addWidget(replacement, 5);
    stack.setCurrentID(5);
    EXPECT_EQ(stack.currentWidget(), replacement);

    QVX_QT_StackedWidget flip(nullptr, "flip");
    auto* zero = new QLabel("0");
    auto* one = new QLabel("1");
    flip.addWidget(zero, 0);
    flip.addWidget(one, 1);
    flip.setCurrentID(0);
    // change() goes from the page shown to the other one of the two and back again.
    flip.change();
    EXPECT_EQ(flip.currentWidget(), one);
    flip.change();
    EXPECT_EQ(flip.currentWidget(), zero);
    // An id nobody added leaves the page shown as it is.
    flip.setCurrentID(7);
    EXPECT_EQ(flip.currentWidget(), zero);

    // A page deleted by its owner is forgotten, even where a later page takes its place in memory.
    QVX_QT_StackedWidget stack_of_three(nullptr, "three");
    auto* first = new QWidget;
    auto* second = new QWidget;
    stack_of_three.addWidget(first, 0);
    stack_of_three.addWidget(second, 1);
    stack_of_three.setCurrentID(1);
    delete first;
    // The allocator hands the freed place to the next widget of the same size.
    stack_of_three.addWidget(new QWidget, 9);
    // The id 0 belonged to the deleted page. If the stack still went by that page's address, the
    // page added under 9 could answer to it; instead nothing changes and `second` stays.
    stack_of_three.setCurrentID(0);
    EXPECT_EQ(stack_of_three.currentWidget(), second);

    QVX_QT_ListWidget list(nullptr, "list");
    auto* item = new QVX_QT_ListWidgetItem("a", &list);
    EXPECT_EQ(item->listWidget(), &list);
    QListWidget plain;
    auto* stray = new QVX_QT_ListWidgetItem("b");
    plain.addItem(stray);
    // The item does sit in a list, but in a plain QListWidget. The wrapper's listWidget() answers
    // with the library's own list class, so here it gives null.
    EXPECT_EQ(stray->listWidget(), nullptr);
}

TEST(Buttons, PushButtonsReportRightClicksAtTheCursor) {
    QVX_QT_PushButton button("Press", nullptr, "press");
    button.show();
    ASSERT_TRUE(qvx::testing::exposed(&button));
    // The focus policy lets the button be reached with both Tab and a click.
    EXPECT_EQ(button.focusPolicy(), Qt::StrongFocus);
    QSignalSpy requested(&button, &QVX_QT_PushButton::contextMenuRequested);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(requested.count(), 0);
    // The position is given inside the button, and the signal has to carry the same point in
    // screen coordinates, which is what a menu's popup or exec takes.
    QTest::mouseClick(&button, Qt::RightButton, {}, QPoint(5, 6));
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.front().front().toPoint(), button.mapToGlobal(QPoint(5, 6)));
}

TEST(Buttons, FactoriesMakeTheStandardButtons) {
    QWidget dialog;
    // The flag chooses between the two looks: with text, or a flat button with just an icon. In
    // both the tip or the icon tells what it does.
    QVX_QT_PushButton* with_text = QVX_QT_PushButton::newButton(&dialog, true, "new_text");
    EXPECT_EQ(with_text->text(), "New");
    EXPECT_EQ(with_text->toolTip(), "New...");
    QVX_QT_PushButton* icon = QVX_QT_PushButton::newButton(&dialog, false, "new_icon");
    EXPECT_TRUE(icon->text().isEmpty());
    EXPECT_TRUE(icon->isFlat());
    EXPECT_FALSE(icon->icon().isNull());
    // Fixed in size and square, so that a layout can't stretch the icon button.
    EXPECT_EQ(icon->minimumSize(), icon->maximumSize());
    EXPECT_EQ(icon->width(), icon->height());
    EXPECT_EQ(QVX_QT_PushButton::deleteButton(&dialog, "delete")->toolTip(), "Delete...");
    EXPECT_EQ(QVX_QT_PushButton::browseButton(&dialog, "browse")->parent(), &dialog);

    QVX_QT_ToolButton* visualisation = QVX_QT_ToolButton::aniButton(&dialog, "ani");
    EXPECT_EQ(visualisation->text(), "System Visualisation...");
    EXPECT_TRUE(visualisation->autoRaise());
    EXPECT_EQ(visualisation->icon().pixmap(32).width(), 32);

    // The height of an ordinary button depends on the style and font in use. The status button is
    // expected to have a fixed height exactly where an ordinary one is 24 pixels high, so the last
    // check compares two truth values and holds under other styles too.
    const bool standard = QVX_QT_PushButton(nullptr, nullptr).sizeHint().height() == 24;
    QVX_QT_PushButton* status = QVX_QT_PushButton::newStatusButton(&dialog, "status");
    EXPECT_EQ(status->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(status->isFlat());
    EXPECT_EQ(status->minimumHeight() == status->maximumHeight(), standard);
}

TEST(Buttons, ToolButtonsReportTheDropDownEntryByPosition) {
    QWidget window;
    auto* button = new QVX_QT_ToolButton(&window, "undo");
    // Before a drop-down is set up a list of entries has no effect, and in particular makes no
    // menu.
    button->showDropDownList({"ignored"});
    EXPECT_EQ(button->menu(), nullptr) << "no drop-down yet";
    button->setWidthDropDownList();
    QMenu* menu = button->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "undo_menu");
    // Setting up the drop-down again keeps the menu, so pointers to it and its connections stay
    // good.
    button->setWidthDropDownList();
    EXPECT_EQ(button->menu(), menu);

    QSignalSpy drop_down(button, &QVX_QT_ToolButton::signalDropDown);
    QSignalSpy clicked(button, &QVX_QT_ToolButton::signalClicked);
    button->showDropDownList({"first", "second", "third"});
    window.show();
    // popup() returns at once, unlike exec(), so the test can go on to click in the open menu.
    menu->popup(QPoint(50, 50));
    ASSERT_TRUE(qvx::testing::exposed(menu));
    // Opening the menu sends this signal, which gives the program its chance to fill the list.
    EXPECT_EQ(drop_down.count(), 1);
    auto* list = menu->findChild<QListWidget*>("undo_list");
    ASSERT_NE(list, nullptr);
    // Mouse events in a list go to its viewport, and visualItemRect gives positions there. The
    // item at index 2 is the third entry and is reported as 3, since positions count from 1.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.front().front().toInt(), 3);
    EXPECT_FALSE(menu->isVisible());
}

// An entry picked with the keys is taken on Return as a click takes it; Escape takes none.
TEST(Buttons, ToolButtonsTakeTheDropDownEntryPickedWithTheKeys) {
    struct Case {
        std::vector<Qt::Key> keys;
        std::vector<int> reported;
    };
    // The first Down picks the first entry, so two reach the second. In the second case three
    // Downs and one Up come to the same entry, and Enter on the number pad counts like Return.
    const Case cases[] = {{{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, {2}},
                          {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Enter}, {2}},
                          {{Qt::Key_Down, Qt::Key_Escape}, {}}};
    for (const Case& each : cases) {
        QWidget window;
        auto* button = new QVX_QT_ToolButton(&window, "undo");
        button->setWidthDropDownList();
        QSignalSpy clicked(button, &QVX_QT_ToolButton::signalClicked);
        button->showDropDownList({"first", "second", "third"});
        window.show();
        button->menu()->popup(QPoint(50, 50));
        ASSERT_TRUE(qvx::testing::exposed(button->menu()));
        auto* list = button->menu()->findChild<QListWidget*>("undo_list");
        ASSERT_NE(list, nullptr);
        for (const Qt::Key key : each.keys)
            QTest::keyClick(list, key);
        // Gathering the numbers of all signals makes an entry reported twice fail as well as a
        // wrong one or none.
        std::vector<int> reported;
        for (const QList<QVariant>& signal : clicked)
            reported.push_back(signal.front().toInt());
        EXPECT_EQ(reported, each.reported);
        EXPECT_FALSE(button->menu()->isVisible());
    }
}

TEST(Bars, TheStatusBarShowsAndHidesThroughItsAction) {
    QWidget window;
    auto* status = new QVX_QT_StatusBar(&window, "statusbar");
    window.show();
    ASSERT_TRUE(qvx::testing::exposed(&window));
    QAction* toggle = status->toggleViewAction();
    // Asking again gives the same action, so a menu that already holds it stays in step with the
    // bar.
    EXPECT_EQ(status->toggleViewAction(), toggle);
    // The action belongs to the window around the bar, not to the bar.
    EXPECT_EQ(toggle->parent(), &window);
    EXPECT_EQ(toggle->text(), "&Statusbar");
    EXPECT_TRUE(toggle->isChecked());
    toggle->trigger();
    EXPECT_FALSE(status->isVisible());
    // The check mark follows the bar's visibility, so a menu shows the right state after the bar
    // has gone.
    EXPECT_FALSE(status->toggleViewAction()->isChecked());
    EXPECT_EQ(QVX_QT_ToolBar("Edit", &window, "edit_bar").objectName(), "edit_bar");
}

TEST(Bars, ProgressBarsFitIntoTheStatusBar) {
    QWidget tall;
    tall.setMinimumHeight(30);
    auto* layout = new QVBoxLayout(&tall);
    auto* filler = new QLabel("x");
    // A fixed height of 30 makes the parent's size hint at least 30, above the limit of 20, so the
    // bar's height comes out as 20 - 2 = 18.
    filler->setFixedHeight(30);
    layout->addWidget(filler);
    QVX_QT_ProgressBar progress(250, &tall, "progress");
    EXPECT_EQ(progress.totalSteps(), 250);
    progress.setProgress(100);
    EXPECT_EQ(progress.value(), 100);
    progress.setStatusBarMode(false);
    EXPECT_FALSE(progress.statusBarMode());
    // Setting the mode, even to false, replaces the total of 250 steps by 100, so a program has to
    // set its own total after this call.
    EXPECT_EQ(progress.maximum(), 100);
    EXPECT_EQ(progress.maximumWidth(), 100);
    EXPECT_EQ(progress.maximumHeight(), std::min(tall.sizeHint().height(), 20) - 2);
    EXPECT_FALSE(progress.isTextVisible());
    progress.setStatusBarMode(true);
    EXPECT_TRUE(progress.statusBarMode());

    QVX_QT_ProgressBar orphan(nullptr, "orphan");
    orphan.setStatusBarMode(true);
    // Without a parent there is no height to go by, and the bar takes the 18 of a standard status
    // bar.
    EXPECT_EQ(orphan.maximumHeight(), 18);

    // A parent without a layout has no size hint, and one whose layout holds nothing yet hints at its margins alone,
    // however wide; the bar is then as high as in a standard status bar, not a line or two.
    for (const int margin : {-1, 0, 1, 2, 3}) {
        SCOPED_TRACE(margin);
        QWidget parent;
        // -1 stands for a parent without a layout; the other values give it an empty one.
        if (margin >= 0) {
            (new QHBoxLayout(&parent))->setContentsMargins(0, margin, 0, margin);
        }
        QVX_QT_ProgressBar placed(&parent, "placed");
        placed.setStatusBarMode(true);
        EXPECT_EQ(placed.maximumHeight(), 18);
    }
    // So does one that holds only what shows nothing: a hidden label, a stretch, a row with nothing in it yet.
    const std::pair<const char*, std::function<void(QHBoxLayout&)>> nothing_shown[] = {
        {"a hidden label",
         [](QHBoxLayout& row) {
             auto* label = new QLabel(QStringLiteral("Ready"));
             row.addWidget(label);
             // A widget hidden on purpose takes no room in its layout, so the hint comes from the
             // margins alone although the layout has an item.
             label->hide();
         }},
        {"a stretch", [](QHBoxLayout& row) { row.addStretch(); }},
        {"an empty row", [](QHBoxLayout& row) { row.addLayout(new QHBoxLayout); }},
    };
    for (const auto& [what, fill] : nothing_shown) {
        // The margins alone would hint at 4, 6 and 18 pixels, and less 2 the bar would be 2, 4 or
        // 16 high. The last is near enough to a real height that a mere lower limit would let it
        // through.
        for (const int margin : {2, 3, 9}) {
            SCOPED_TRACE(std::string(what) + ", margins " + std::to_string(margin));
            QWidget parent;
            auto* row = new QHBoxLayout(&parent);
            row->setContentsMargins(0, margin, 0, margin);
            fill(*row);
            QVX_QT_ProgressBar placed(&parent, "placed");
            placed.setStatusBarMode(true);
            EXPECT_EQ(placed.maximumHeight(), 18);
        }
    }
    // A layout that holds something hints at the height the bar then takes.
    QWidget compact;
    auto* row = new QHBoxLayout(&compact);
    row->setContentsMargins(0, 0, 0, 0);
    // Declared after `compact`, so it is destroyed first and takes itself out of its parent. The
    // other way round the parent would try to delete an object that lives on the stack.
    QWidget item;
    item.setFixedHeight(10);
    row->addWidget(&item);
    QVX_QT_ProgressBar fitted(&compact, "fitted");
    fitted.setStatusBarMode(true);
    // The item is 10 high, the margins are 0, and the bar stays 2 below that.
    EXPECT_EQ(fitted.maximumHeight(), 8);
}

TEST(NativeHosting, AWinWidgetOnOurOwnWindowIsItsChildAndSitsAtItsCentre) {
    QWidget frame;
    frame.setGeometry(100, 100, 400, 300);
    frame.show();
    ASSERT_TRUE(qvx::testing::exposed(&frame));
    // winId() gives the frame a native window, and the host finds the widget behind that id in its
    // own program, so it can become an ordinary child.
    auto* host = new QWinWidget(frame.winId());
    EXPECT_EQ(host->parentWidget(), &frame);
    EXPECT_EQ(host->parentWindow(), frame.winId());
    host->center();
    const QRect outer = frame.frameGeometry();
    // The host has no size of its own: it is a point in the middle of the frame, window decoration
    // included. Without decoration that is (100 + 200, 100 + 150).
    EXPECT_EQ(host->geometry(), QRect(outer.x() + outer.width() / 2, outer.y() + outer.height() / 2, 0, 0));

    auto* dialog = new QDialog(host);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Turns null when the host is deleted, so the test can ask about it without touching freed
    // memory.
    QPointer<QWinWidget> watched(host);
    dialog->show();
    dialog->close();
    // A widget that deletes itself on close is deleted by a posted event. No event loop runs here,
    // so the event is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull()) << "the host goes with a dialog that deletes itself on close";
}

TEST(NativeHosting, DialogsOnAForeignWindowAreItsTransientsAndTheWrapperGoesWithTheWidget) {
    // A window without a widget is foreign to the widget library, as another program's would be.
    QWindow foreign;
    foreign.setGeometry(100, 100, 400, 300);
    foreign.show();
    ASSERT_TRUE(qvx::testing::exposed(&foreign));
    auto* host = new QWinWidget(foreign.winId());
    // With no widget to be a child of, the host is tied to the foreign window by its own window's
    // transient parent, which keeps it in front of that window.
    EXPECT_EQ(host->parentWidget(), nullptr);
    ASSERT_NE(host->windowHandle()->transientParent(), nullptr);
    // The ids are compared and not the pointers, since the transient parent is a wrapper object
    // around the same native window.
    EXPECT_EQ(host->windowHandle()->transientParent()->winId(), foreign.winId());

    auto* dialog = new QDialog(host);
    dialog->setModal(true);
    dialog->show();
    // The dialog's native window and its ties are there once it has been shown.
    ASSERT_TRUE(qvx::testing::exposed(dialog));
    ASSERT_NE(dialog->windowHandle()->transientParent(), nullptr);
    EXPECT_EQ(dialog->windowHandle()->transientParent()->winId(), foreign.winId());
    dialog->hide();

    // Taken before the host goes, as the way to the wrapper leads through the host's window.
    const QPointer<QWindow> wrapper(host->windowHandle()->transientParent());
    delete host;
    EXPECT_TRUE(wrapper.isNull());
    EXPECT_TRUE(foreign.isVisible()) << "the foreign window itself stays";
}

TEST(NativeHosting, AWinWidgetCentresOnAForeignWindowInsideAFrame) {
    // A frame such as a window manager puts a program's window in.
    QWindow frame;
    frame.setGeometry(100, 100, 420, 330);
    frame.show();
    ASSERT_TRUE(qvx::testing::exposed(&frame));
    QWindow foreign(&frame);
    foreign.setGeometry(10, 20, 400, 300);
    foreign.show();
    ASSERT_TRUE(qvx::testing::exposed(&foreign));
    QWinWidget host(foreign.winId());
    host.center();
    // The foreign window lies at (10, 20) in a frame at (100, 100), so its corner is at (110, 120)
    // on the screen, and half of 400 by 300 is added. Going by its position in the frame would put
    // the host 100 pixels too far left and up.
    EXPECT_EQ(host.pos(), QPoint(110 + 200, 120 + 150));
}

TEST(NativeHosting, AWinHostKeepsItsWindowAtItsOwnSize) {
    QWidget native;
    native.resize(50, 50);
    const WId id = native.winId();
    QWinHost host;
    // 0 stands for no window.
    EXPECT_EQ(host.window(), 0u);
    host.setWindow(id);
    EXPECT_EQ(host.window(), id);
    host.resize(300, 200);
    host.show();
    ASSERT_TRUE(qvx::testing::exposed(&host));
    auto* container = host.findChild<QWidget*>();
    ASSERT_NE(container, nullptr);
    // The hosted window was 50 by 50 and is stretched to the host's 300 by 200.
    EXPECT_EQ(container->geometry(), host.rect());
}

TEST(NativeHosting, AWinHostForgetsAWindowThatIsGone) {
    WId gone = 0;
    {
        QWindow window;
        window.create();
        // The id outlives the window, which is destroyed at the end of this block.
        gone = window.winId();
    }
    // Gives the display server time to carry out the destruction, so that the host meets an id
    // that is really gone.
    QTest::qWait(50);
    QWinHost host;
    host.setWindow(gone);
    EXPECT_EQ(host.window(), 0u);
    // Neither the id nor an empty container stays behind.
    EXPECT_EQ(host.findChild<QWidget*>(), nullptr);
}

TEST(NativeHosting, AModalDialogOverAnotherProgramsFrameKeepsThePointerFromItAndGivesTheFocusBack) {
    qvx::testing::OtherProgram other;
    ASSERT_TRUE(other.connected());
    // A parent of 0 makes a top-level window; the edit below is its child, from (10, 10) to (160,
    // 40) inside it.
    const xcb_window_t frame = other.show_window(0, {100, 100, 400, 300});
    const xcb_window_t edit = other.show_window(frame, {10, 10, 150, 30});
    other.focus(edit);
    // (20, 20) lies within the edit, while (20, 280) is far below it and hits just the frame.
    const QPoint on_edit = other.on(frame, {20, 20});
    const QPoint on_frame = other.on(frame, {20, 280});
    // Shows that clicks do arrive before anything blocks them. Without this, the empty results
    // further down could come from clicks that miss.
    ASSERT_EQ(other.click(on_edit), std::vector<xcb_window_t>{edit});

    QWinWidget host(frame);
    host.showCentered();
    // Hiding a dialog and deleting it while it shows take different ways through Qt, and both have
    // to release the frame.
    for (const bool delete_it : {false, true}) {
        SCOPED_TRACE(delete_it ? "deleted while shown" : "hidden");
        auto* dialog = new QDialog(&host);
        dialog->setModal(true);
        // Beside the frame, which ends at x = 500, so the dialog doesn't itself cover the points
        // that are clicked.
        dialog->setGeometry(600, 100, 200, 100);
        ASSERT_TRUE(qvx::testing::show_active(*dialog));
        // A window manager hands the keyboard over once the program has taken its message.
        EXPECT_TRUE(
            qvx::testing::wait_for("the dialog to have the keyboard",
                                   [&] { return other.focused() == static_cast<xcb_window_t>(dialog->winId()); }))
            << "the keyboard is at " << other.focused();
        // The blocked program handing the keyboard on to its edit late, after the dialog had it, loses it to the
        // dialog again: the user would otherwise type into the window that the dialog blocks.
        other.focus(edit);
        EXPECT_TRUE(
            qvx::testing::wait_for("the dialog to take the keyboard back",
                                   [&] { return other.focused() == static_cast<xcb_window_t>(dialog->winId()); }))
            << "the keyboard is at " << other.focused();
        // A click on the blocked frame reaches none of the other program's windows, neither the
        // edit nor the frame itself.
        EXPECT_TRUE(other.click(on_edit).empty());
        EXPECT_TRUE(other.click(on_frame).empty());

        if (delete_it) {
            delete dialog;
        } else {
            dialog->hide();
        }
        // The frame takes clicks again as soon as the dialog has gone.
        EXPECT_EQ(other.click(on_frame), std::vector<xcb_window_t>{frame});
        EXPECT_EQ(other.focused(), edit) << "the frame's focus child has the keyboard again";
        if (!delete_it) {
            // The hidden dialog is still a child of the host and is removed here, so that the
            // second round starts without it.
            delete dialog;
        }
        // The next round is to start, like the first, with the keyboard at the edit.
        other.focus(edit);
    }
}

// A modal dialog shown over the one that blocks another program's frame (a message box of that dialog, say)
// keeps the keyboard from the frame as the first one does, and hands it on as each closes.
TEST(NativeHosting, AModalDialogOverTheBlockingOneKeepsTheKeyboardFromTheFrame) {
    qvx::testing::OtherProgram other;
    ASSERT_TRUE(other.connected());
    const xcb_window_t frame = other.show_window(0, {100, 100, 400, 300});
    const xcb_window_t edit = other.show_window(frame, {10, 10, 150, 30});
    other.focus(edit);

    QWinWidget host(frame);
    host.showCentered();
    QDialog first(&host);
    first.setModal(true);
    first.setGeometry(600, 100, 200, 100);
    ASSERT_TRUE(qvx::testing::show_active(first));
    // A child of the first dialog and not of the host, so the block has to reach through a chain
    // of dialogs.
    QDialog second(&first);
    second.setModal(true);
    second.setGeometry(650, 300, 200, 100);
    ASSERT_TRUE(qvx::testing::show_active(second));
    const auto keyboard_at = [&](const QWidget& dialog) {
        return qvx::testing::wait_for("the keyboard at " + dialog.objectName().toStdString(),
                                      [&] { return other.focused() == static_cast<xcb_window_t>(dialog.winId()); });
    };
    // The names go into the messages of keyboard_at, so they are set before its first use.
    second.setObjectName("the second dialog");
    first.setObjectName("the first dialog");
    ASSERT_TRUE(keyboard_at(second)) << "the keyboard is at " << other.focused();
    // Twice, since taking the keyboard back has to work again after it has worked once.
    for (int grab = 0; grab < 2; ++grab) {
        other.focus(edit);
        EXPECT_TRUE(keyboard_at(second)) << "the keyboard is at " << other.focused();
    }

    second.hide();
    ASSERT_TRUE(qvx::testing::active(&first));
    // With the second dialog gone, the first has to guard the keyboard by itself again.
    other.focus(edit);
    EXPECT_TRUE(keyboard_at(first)) << "the keyboard is at " << other.focused();
    first.hide();
    EXPECT_TRUE(
        qvx::testing::wait_for("the frame's edit to have the keyboard again", [&] { return other.focused() == edit; }))
        << "the keyboard is at " << other.focused();
}

// Where the modal dialog that blocks another program's frame closes while another modal dialog on the widget is
// still shown, the frame stays blocked, to the pointer and the keyboard, until that one closes too.
TEST(NativeHosting, TheFrameStaysBlockedWhileAnyModalDialogOnTheWidgetShows) {
    qvx::testing::OtherProgram other;
    ASSERT_TRUE(other.connected());
    const xcb_window_t frame = other.show_window(0, {100, 100, 400, 300});
    const xcb_window_t edit = other.show_window(frame, {10, 10, 150, 30});
    other.focus(edit);
    const QPoint on_frame = other.on(frame, {20, 280});

    QWinWidget host(frame);
    host.showCentered();
    QDialog first(&host);
    first.setModal(true);
    first.setGeometry(600, 100, 200, 100);
    ASSERT_TRUE(qvx::testing::show_active(first));
    // Both dialogs are children of the host, side by side. The first one began the block, and the
    // test closes it while the second still shows.
    QDialog second(&host);
    second.setModal(true);
    second.setGeometry(650, 300, 200, 100);
    ASSERT_TRUE(qvx::testing::show_active(second));

    first.hide();
    // Closing the dialog that began the block must not lift it.
    EXPECT_TRUE(other.click(on_frame).empty()) << "the frame took a click while the second dialog shows";
    other.focus(edit);
    EXPECT_TRUE(qvx::testing::wait_for("the second dialog to take the keyboard back",
                                       [&] { return other.focused() == static_cast<xcb_window_t>(second.winId()); }))
        << "the keyboard is at " << other.focused();

    second.hide();
    EXPECT_EQ(other.click(on_frame), std::vector<xcb_window_t>{frame});
    EXPECT_TRUE(
        qvx::testing::wait_for("the frame's edit to have the keyboard again", [&] { return other.focused() == edit; }))
        << "the keyboard is at " << other.focused();
}

// Three modal dialogs and one that is not modal on another program's frame, closed or hidden in every order: the
// frame takes neither clicks nor the keyboard while any modal one shows, and both again once the last has gone.
TEST(NativeHosting, TheFrameIsBlockedUntilTheLastOfSeveralModalDialogsGoes) {
    // next_permutation goes through the six orders just when it starts from the sorted one, and
    // then returns false. With closing and hiding that makes twelve runs.
    int orders[] = {0, 1, 2};
    do {
        for (const bool closed : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "order " << orders[0] << orders[1] << orders[2]
                                              << (closed ? ", closed" : ", hidden"));
            // A new client and new windows for each run, so that no focus or block is carried over
            // from the run before.
            qvx::testing::OtherProgram other;
            ASSERT_TRUE(other.connected());
            const xcb_window_t frame = other.show_window(0, {100, 100, 400, 300});
            const xcb_window_t edit = other.show_window(frame, {10, 10, 150, 30});
            other.focus(edit);
            const QPoint on_frame = other.on(frame, {20, 280});

            QWinWidget host(frame);
            host.showCentered();
            // Not modal and shown throughout: it must neither lift the block while modal dialogs
            // show nor keep it up after they have gone.
            QDialog tool(&host);
            tool.setGeometry(600, 500, 200, 100);
            ASSERT_TRUE(qvx::testing::show_active(tool));
            // Declared after the host, so these dialogs are destroyed before the host would delete
            // them as its children.
            std::vector<std::unique_ptr<QDialog>> modals;
            for (int k = 0; k < 3; ++k) {
                modals.push_back(std::make_unique<QDialog>(&host));
                modals.back()->setModal(true);
                // Each dialog starts 120 pixels below the last and is 100 high, so they don't lie
                // over each other, and the three end at y = 440, above the tool dialog at 500.
                modals.back()->setGeometry(600 + 40 * k, 100 + 120 * k, 200, 100);
                ASSERT_TRUE(qvx::testing::show_active(*modals.back()));
            }
            for (int step = 0; step < 3; ++step) {
                QDialog& going = *modals[static_cast<std::size_t>(orders[step])];
                // close() gives a bool and hide() nothing; the cast lets both stand in one
                // conditional expression.
                closed ? void(going.close()) : going.hide();
                // After the last dialog the frame is free again, so the checks for a blocked frame
                // no longer apply and those behind the loop take over.
                if (step == 2) {
                    break;
                }
                EXPECT_TRUE(other.click(on_frame).empty()) << "the frame took a click after step " << step;
                other.focus(edit);
                EXPECT_TRUE(qvx::testing::wait_for("a modal dialog to take the keyboard back", [&] {
                    // Which of the remaining dialogs takes the keyboard back is left open; it just
                    // has to be one that still shows.
                    for (const auto& modal : modals) {
                        if (modal->isVisible() && other.focused() == static_cast<xcb_window_t>(modal->winId())) {
                            return true;
                        }
                    }
                    return false;
                })) << "after step " << step << " the keyboard is at " << other.focused();
            }
            EXPECT_TRUE(qvx::testing::wait_for("the frame's edit to have the keyboard again", [&] {
                return other.focused() == edit;
            })) << "the keyboard is at " << other.focused();
            EXPECT_EQ(other.click(on_frame), std::vector<xcb_window_t>{frame});
        }
    } while (std::next_permutation(std::begin(orders), std::end(orders)));
}

TEST(NativeHosting, AWindowLessDialogLeavesTheFrameOpenToThePointer) {
    qvx::testing::OtherProgram other;
    ASSERT_TRUE(other.connected());
    const xcb_window_t frame = other.show_window(0, {100, 100, 400, 300});
    QWinWidget host(frame);
    QDialog dialog(&host);
    dialog.setGeometry(600, 100, 200, 100);
    ASSERT_TRUE(qvx::testing::show_active(dialog));
    // The counterpart to the tests above: having a dialog on the host blocks nothing by itself,
    // the dialog has to be modal.
    EXPECT_EQ(other.click(other.on(frame, {20, 280})), std::vector<xcb_window_t>{frame})
        << "a dialog that is not modal";
}

// A host that makes its own window, here in the other program, and notes its id. With the id a
// test can ask the display server about the window after the host has gone. It keeps a reference
// to the other program, which therefore has to be declared before the host.
class MakingHost : public QWinHost {
  public:
    explicit MakingHost(qvx::testing::OtherProgram& other) : other_(other) {}
    // 0 until createWindow has run. It keeps the id even when the window has been replaced, taken
    // by another host or destroyed.
    WId made = 0;

  protected:
    WId createWindow(WId parent) override {
        // The new window is a child of the host's native window. X11 window ids have 32 bits,
        // while a WId may be wider, hence the cast.
        made = other_.show_window(static_cast<xcb_window_t>(parent), {0, 0, 50, 50});
        return made;
    }

  private:
    qvx::testing::OtherProgram& other_;
};

TEST(NativeHosting, AWinHostDestroysTheWindowItMadeAndNoOther) {
    qvx::testing::OtherProgram other;
    ASSERT_TRUE(other.connected());
    auto host = std::make_unique<MakingHost>(other);
    host->resize(200, 100);
    host->show();
    ASSERT_TRUE(qvx::testing::exposed(host.get()));
    // Copied, because the host and its member are gone when the id is needed.
    const WId made = host->made;
    ASSERT_NE(made, 0u);
    EXPECT_EQ(host->window(), made);
    EXPECT_EQ(host->findChild<QWidget*>()->geometry(), host->rect());
    host.reset();
    EXPECT_FALSE(other.exists(made)) << "with its host";

    host = std::make_unique<MakingHost>(other);
    host->resize(200, 100);
    host->show();
    ASSERT_TRUE(qvx::testing::exposed(host.get()));
    const xcb_window_t given = other.show_window(0, {0, 0, 50, 50});
    // Taking another window ends the host's own one at once, not first when the host is destroyed.
    host->setWindow(given);
    EXPECT_FALSE(other.exists(host->made)) << "when another window is hosted";
    EXPECT_EQ(host->window(), given);
    host.reset();
    // The difference is who made the window: the host destroys what createWindow gave it and lets
    // go of what came through setWindow.
    EXPECT_TRUE(other.exists(given)) << "a window given to the host is not its own";
}

// A program that moves another program's window from one host to another leaves it shown in the second, where
// it still takes clicks, when the first host goes.
TEST(NativeHosting, AWindowTakenByASecondHostStaysThereWhenTheFirstGoes) {
    qvx::testing::OtherProgram other;
    ASSERT_TRUE(other.connected());
    const xcb_window_t given = other.show_window(0, {0, 0, 50, 50});
    QWidget top;
    top.setGeometry(100, 100, 400, 200);
    auto first = std::make_unique<QWinHost>(&top);
    first->setGeometry(0, 0, 200, 200);
    auto* second = new QWinHost(&top);
    second->setGeometry(200, 0, 200, 200);
    top.show();
    ASSERT_TRUE(qvx::testing::exposed(&top));
    first->setWindow(given);
    second->setWindow(given);
    // A window sits in one host at a time, so the first forgets it when the second takes it.
    EXPECT_EQ(first->window(), 0u);
    // The move from one host to the other sends events through the display server. The wait lets
    // them arrive before the first host goes, and the next one does the same for what its end sets
    // off.
    QTest::qWait(50);
    first.reset();
    QTest::qWait(50);
    EXPECT_EQ(second->window(), given);
    // The click shows that the window is visible in the second host and takes input there, which
    // its id alone wouldn't prove.
    EXPECT_EQ(other.click(second->mapToGlobal(second->rect().center())), std::vector<xcb_window_t>{given});

    // A window the first host made is no longer its to destroy.
    auto maker = std::make_unique<MakingHost>(other);
    maker->resize(100, 100);
    maker->show();
    ASSERT_TRUE(qvx::testing::exposed(maker.get()));
    // The second host lets go of `given` here and takes the window the maker made, so destroying
    // the maker must now leave that window alone.
    second->setWindow(maker->made);
    maker.reset();
    EXPECT_TRUE(other.exists(second->window()));
}

// A window that one host made and another took is never left hidden with no host to destroy it: when the second
// lets it go, it goes back to its maker where that shows nothing, and is destroyed where it shows another window or
// went first.
TEST(NativeHosting, AWindowAHostMadeGoesBackToItOrIsDestroyedWhenTheHostThatTookItLetsItGo) {
    qvx::testing::OtherProgram other;
    ASSERT_TRUE(other.connected());
    // What has become of the maker when the second host lets the window go decides where the
    // window ends up.
    enum class Maker { ShowsNothing, ShowsAnother, WentFirst };
    for (const Maker maker_then : {Maker::ShowsNothing, Maker::ShowsAnother, Maker::WentFirst}) {
        SCOPED_TRACE(static_cast<int>(maker_then));
        QWidget top;
        // `top` is declared before the two hosts, so the pointers delete them first and `top`
        // finds no child left to delete.
        top.setGeometry(100, 100, 400, 200);
        auto maker = std::make_unique<MakingHost>(other);
        maker->setParent(&top);
        maker->setGeometry(0, 0, 200, 200);
        auto taker = std::make_unique<QWinHost>(&top);
        taker->setGeometry(200, 0, 200, 200);
        top.show();
        ASSERT_TRUE(qvx::testing::exposed(&top));
        const auto made = static_cast<xcb_window_t>(maker->made);
        ASSERT_NE(made, 0u);
        // Giving a host the window it already shows must not count as replacing it, or the host
        // would destroy the window it is about to show.
        maker->setWindow(made);
        ASSERT_TRUE(other.exists(made)) << "given again to the host that shows it";
        ASSERT_EQ(maker->window(), made);
        taker->setWindow(made);
        ASSERT_EQ(maker->window(), 0u);
        const xcb_window_t given = other.show_window(0, {0, 0, 50, 50});
        if (maker_then == Maker::ShowsAnother) {
            // The maker now shows another window and has no room to take its own one back.
            maker->setWindow(given);
        } else if (maker_then == Maker::WentFirst) {
            maker.reset();
            EXPECT_TRUE(other.exists(made)) << "shown by the host that took it";
        }
        // The taker lets go by being destroyed, which is the moment the three cases differ.
        taker.reset();
        QTest::qWait(50);
        if (maker_then == Maker::ShowsNothing) {
            EXPECT_EQ(maker->window(), made);
            // Back with its maker, the window is visible again and takes clicks in the middle of
            // it.
            EXPECT_EQ(other.click(maker->mapToGlobal(maker->rect().center())), std::vector<xcb_window_t>{made});
            // Once returned, the window is the maker's to destroy again, so after this the check
            // below holds for the three cases alike.
            maker.reset();
        }
        EXPECT_FALSE(other.exists(made));
        EXPECT_TRUE(other.exists(given)) << "a window given to a host is not its own";
    }
}

}  // namespace

