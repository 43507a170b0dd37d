/*
 * Tests text and message search on three levels: the page functions of RpqView on hand-made lines,
 * the search of a shown view, and the commands and dialog around it. The page functions take a
 * position by reference and move it to the hit, while the view keeps its last hit, from which
 * searching again goes on. The commands share static state of PgrView, namely the history box, the
 * direction and the actions, so the helpers here clear the box and set the direction before they
 * search. A search that finds nothing opens a message box, so an answer has to be in place before
 * the search is started.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QLineEdit>
#include <optional>

#include "message_box_answers.h"
#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_init.h"
#include "pgrview/pgr_view.h"
#include "pgrview/pgr_window.h"
#include "pgrview/print_layout.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_view.h"
#include "pgrview/search_dialog.h"
#include "pgrview/text_search.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/qt/action.h"
#include "qvx/qt/combo_box.h"
#include "qvx/qt/printer.h"
#include "qvx/report/writer.h"
#include "report_window_harness.h"
#include "sample_report.h"
#include "test_host.h"
#include "text_view_harness.h"

namespace {

using namespace pgrview_test;
using qvx::report::kind::text_line;
using qvx::report::text_line_record;

// The code the report's error lines are written with; the hand-made lines of the message test
// carry 37 and 38 instead.
constexpr int stored_message = 15;

// Builds the lines of a page directly from code and text, so that the page functions can be tested
// without a report or a view.
std::vector<RpqPageLine> page(std::initializer_list<std::pair<int, const char*>> lines) {
    std::vector<RpqPageLine> laidOut;
    for (const auto& [code, text] : lines) laidOut.push_back({code, QString::fromUtf8(text), nullptr, 0});
    return laidOut;
}

// Columns and lengths count the text without its tags: "design" is at column 5 of "Beam design". A
// length covers the page's characters, not the search text's: "shear check" matches 12, with both
// blanks of the page, and "beamdesign" matches 11. A trailing blank in the search text takes one
// blank if there is one, so "shear " gives 6 and "shea " only 4. A forward search ends at the line
// with code -2, which hides "after". Backward, a hit that begins at the start column does not
// count, hence no "check" from column 7. SearchFullText finds "design" although it lies before the
// start.
TEST(PageSearch, MatchesTextWithoutRegardToCaseBlanksAndTags) {
    const auto lines = page({{1, "Beam <b>design</b>"}, {-1, ""}, {1, "shear  check fails"}, {-2, "-- New Page --"},
                             {1, "after the break"}});
    struct Case {
        const char* wanted;
        int flags;
        int line;
        int column;
        int foundLine;
        int foundColumn;
        int length;
    };
    for (const Case& c : {Case{"DESIGN", 0, 0, 0, 0, 5, 6}, Case{"shear check", 0, 0, 0, 2, 0, 12},
                          Case{"beamdesign", 0, 0, 0, 0, 0, 11}, Case{"shea ", 0, 0, 0, 2, 0, 4},
                          Case{"shear ", 0, 0, 0, 2, 0, 6}, Case{"after", 0, 0, 0, -1, -1, 0},
                          Case{"Beam", SearchBackward, 2, 18, 0, 0, 4}, Case{"check", SearchBackward, 2, 7, -1, -1, 0},
                          Case{"design", SearchFullText, 2, 9, 0, 5, 6},
                          Case{"a line too long for any line here", 0, 0, 0, -1, -1, 0}}) {
        SCOPED_TRACE(c.wanted);
        // Copies, because searchTextInPage moves both to the hit.
        int line = c.line, column = c.column;
        const int length = RpqView::searchTextInPage(QString::fromLatin1(c.wanted), c.flags, column, line, lines);
        EXPECT_EQ(length, c.length);
        // On a miss only the length of 0 is checked; the -1 entries of the table are not compared.
        if (!c.length) continue;
        EXPECT_EQ(line, c.foundLine);
        EXPECT_EQ(column, c.foundColumn);
    }
}

TEST(PageSearch, FindsMessagesByTheirFirstLine) {
    const auto lines = page({{37, "Error: continued from before"}, {1, "text"}, {37, "+Error one"}, {37, "more of one"},
                             {37, "+Error two"}, {38, "+Warning"}});
    struct Case {
        int flags;
        bool positioned;
        int line;
        int found;
    };
    for (const Case& c : {Case{0, false, 0, 0}, Case{0, true, 0, 2}, Case{0, true, 2, 4}, Case{0, true, 3, 4},
                          Case{0, true, 4, -1}, Case{SearchBackward, false, 0, 4}, Case{SearchBackward, true, 4, 2},
                          Case{SearchBackward, true, 3, 2}, Case{SearchBackward, true, 2, -1}}) {
        SCOPED_TRACE(testing::Message() << c.flags << " " << c.positioned << " " << c.line);
        int line = c.line;
        const int length = RpqView::searchMessageInPage(true, c.flags, c.positioned, line, lines);
        EXPECT_EQ(length > 0 ? line : -1, c.found);
    }
}

bool writeSearchReport(const QString& path) {
    return writeModuleReport(path.toStdString(), "BEAM - results", [](qvx::report::ReportWriter& writer) {
        writer.write(text_line_record(text_line, stored_message, 0, 0, 0, "+Error: first line"));
        writer.write(text_line_record(text_line, stored_message, 0, 0, 0, "+Error: one"));
        writer.write(text_line_record(text_line, stored_message, 0, 0, 0, "+Error: two"));
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "COLUMN - results"));
        writer.write(text_line_record(text_line, 1, 0, 0, 0, "a needle above"));
        for (int line = 0; line < 120; ++line)
            writer.write(text_line_record(text_line, 1, 0, 0, 0, "Result line " + std::to_string(line)));
    });
}

// Opens the search report in a view for each test, so no test starts from the hit or cursor of
// another.
class Search : public ShownReportTest {
  protected:
    Search() : ShownReportTest("search.rpq", writeSearchReport) {}
    int lineWith(int page, const char* word) const { return harness.lineWith(page, word); }
};

TEST_F(Search, FindsAnErrorOnTheFirstLineWithoutACursor) {
    ASSERT_FALSE(view->cursor().valid);
    ASSERT_EQ(lineWith(1, "first line"), 0) << "the report begins with the error";
    view->search(QString(), SearchKindErrors, SearchContinue, 0);
    EXPECT_EQ(view->lastHit().page, 1);
    EXPECT_EQ(view->lastHit().line, lineWith(1, "first line"));
}

TEST_F(Search, FindsConsecutiveErrorsBothWays) {
    const int one = lineWith(1, "Error: one");
    const int two = lineWith(1, "Error: two");
    view->setCursor(1, one, 0, nullptr);
    view->search(QString(), SearchKindErrors, SearchContinue, 0);
    EXPECT_EQ(view->lastHit().line, two);
    // The cursor was set only once: each further search starts from the hit before it, here from
    // `two` back to `one`.
    view->search(QString(), SearchKindErrors, SearchContinue | SearchBackward, 0);
    EXPECT_EQ(view->lastHit().line, one);
    view->search(QString(), SearchKindErrors, SearchContinue | SearchBackward, 0);
    EXPECT_EQ(view->lastHit().line, lineWith(1, "first line"));
}

TEST_F(Search, AroundFindsAHitAboveTheCursorAndTheEndIsReported) {
    ASSERT_EQ(lineWith(2, "needle"), 0);
    // The cursor is placed below the needle, so a plain forward search has to miss it and only
    // SearchAround, which goes on from the beginning, can reach it.
    view->setCursor(2, 3, 0, nullptr);
    {
        // Must exist before the search, which opens the message box. The block ends its life
        // before the next search, which is expected to succeed.
        const BoxAnswer box;
        view->search(QStringLiteral("needle"), SearchKindText, 0, 0);
        EXPECT_EQ(view->lastHitLength(), 0);
        EXPECT_EQ(box.said(), QStringLiteral("End of file reached.\n\nSearch string: \"needle\" could not be found."));
    }
    view->search(QStringLiteral("needle"), SearchKindText, SearchAround, 0);
    EXPECT_EQ(view->lastHit().page, 2);
    EXPECT_EQ(view->lastHit().line, lineWith(2, "needle"));
    EXPECT_EQ(view->lastHit().column, 2);
    EXPECT_EQ(view->lastHitLength(), 6);
}

TEST_F(Search, SearchingAgainStepsThroughTheHits) {
    view->setCursor(1, 0, 0, nullptr);
    std::vector<int> lines;
    for (int turn = 0; turn < 3; ++turn) {
        view->search(QStringLiteral("line 1"), SearchKindText, SearchContinue, 0);
        lines.push_back(view->lastHit().line);
    }
    EXPECT_EQ(lines[1], lines[0] + 9) << "Result line 1, then Result line 10";
    EXPECT_EQ(lines[2], lines[1] + 1);
}

TEST(SearchCommands, TheToolBarHistorySearchesAgainAndTheDirectionIsShared) {
    ShownReportWindow report;
    ASSERT_TRUE(report.open("history.rpq", writeSearchReport));
    PgrView* window = report.window;
    RpqView* view = report.view;
    ASSERT_TRUE(PgrView::boxSuchen);
    QVX_QT4_ComboBox& history = *PgrView::boxSuchen;
    // The box is static, and entries left in it would shift the indexes and counts checked below.
    history.clear();

    history.addItem(QStringLiteral("Result line 1"));
    history.addItem(QStringLiteral("needle"));
    window->slotSearchText(1);
    EXPECT_EQ(view->lastHitLength(), 6) << "the chosen entry is searched";
    EXPECT_EQ(history.itemText(0), QStringLiteral("needle")) << "and comes first";
    EXPECT_EQ(history.count(), 2);

    history.setCurrentIndex(1);
    std::vector<int> hits;
    for (int turn = 0; turn < 2; ++turn) {
        window->slotSearchText();
        hits.push_back(view->lastHit().line);
    }
    EXPECT_EQ(hits[1], hits[0] + 9) << "searching again goes on after the last hit: line 1, then line 10";
    EXPECT_EQ(history.itemText(0), QStringLiteral("Result line 1"));
    EXPECT_EQ(history.count(), 2) << "the searched text is moved to the top, not added";

    ASSERT_FALSE(PgrView::searchBackward);
    PgrView::actionSearchDirection->trigger();
    EXPECT_TRUE(PgrView::searchBackward);
    EXPECT_EQ(PgrView::actionSearchText->text(), QStringLiteral("Search Text Backward"));
    window->slotSearchText();
    EXPECT_EQ(view->lastHit().line, hits[0]) << "backward from the last hit";
    PgrView::actionSearchDirection->trigger();
    EXPECT_FALSE(PgrView::searchBackward);
    EXPECT_EQ(PgrView::actionSearchErrors->text(), QStringLiteral("Search Errors Foreward"));
}

/// Types `text` key by key, also the letters that are no ASCII.
void typeKeys(QWidget* widget, const QString& text) {
    // Qt's key codes for letters are those of the capitals, while the event's text keeps the case
    // typed: "ä" is sent with the key of "Ä" and the text "ä".
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

using Hit = std::pair<int, int>;  ///< the line and column of a hit on page 1; -1, -1 for none

/// What pressing "Search Text" `presses` times finds on page 1 with `typed` in the tool-bar box, from a cursor at
/// the start of `cursorLine`, in the direction asked: the hits, and the texts of the not-found messages answered.
struct SearchedAgain {
    std::vector<Hit> hits;
    QStringList notFound;
};
SearchedAgain searchAgain(RpqView& view, const char* typed, bool backward, int cursorLine, int presses) {
    // The action only toggles, so it is triggered just when the direction differs from the one
    // asked.
    if (PgrView::searchBackward != backward) PgrView::actionSearchDirection->trigger();
    QVX_QT4_ComboBox& history = *PgrView::boxSuchen;
    history.clear();
    typeKeys(history.lineEdit(), QString::fromUtf8(typed));
    view.setCursor(1, cursorLine, 0, nullptr);
    SearchedAgain searched;
    {
        // Answers every message box of the loop and collects its text in `searched`; the block
        // ends this before `searched` is returned.
        const auto answers = qvx::testing::ModalAnswer::each(qvx::testing::keeping_message_texts(searched.notFound));
        for (int press = 0; press < presses; ++press) {
            PgrView::actionSearchText->trigger();
            searched.hits.emplace_back(view.lastHit().line, view.lastHit().column);
        }
    }
    // Leaves the shared direction forward again for whatever searches next.
    if (PgrView::searchBackward) PgrView::actionSearchDirection->trigger();
    return searched;
}

bool writeCloseHits(const QString& path) {
    return writeTextLinesReport(path.toStdString(), {"N1 N1N1 end", "N1N1", "Maß ÄN1"});
}

// Blanks count for nothing in a match, so a search text may be longer than its hit. Searching again went on the
// text's length behind the last hit and passed over a hit right behind it; a line whose rest was shorter than the
// text, or that ended before a trailing blank of it, was passed over too.
TEST(SearchCommands, SearchingAgainFindsEveryHitWhateverTheSearchTextsBlanks) {
    ShownReportWindow report;
    ASSERT_TRUE(report.open("close.rpq", writeCloseHits));
    // Six hits and then a miss, so seven presses give exactly one message. The cursor stands at
    // the start of a line both times: forward, the hit right at the cursor counts, and backward,
    // the hit at column 5 of the cursor's own line is still found first.
    const std::vector<Hit> forward{{0, 0}, {0, 3}, {0, 5}, {1, 0}, {1, 2}, {2, 5}, {-1, -1}};
    const std::vector<Hit> backward{{2, 5}, {1, 2}, {1, 0}, {0, 5}, {0, 3}, {0, 0}, {-1, -1}};
    for (const char* typed : {"n 1", "N  1", "n1 ", "N1", "N 1  "}) {
        for (const bool back : {false, true}) {
            SCOPED_TRACE(std::string(typed) + (back ? ", backward" : ""));
            const SearchedAgain searched = searchAgain(*report.view, typed, back, back ? 2 : 0, 7);
            EXPECT_EQ(searched.hits, back ? backward : forward);
            ASSERT_EQ(searched.notFound.size(), 1);
            EXPECT_TRUE(searched.notFound[0].startsWith(back ? "Top of file reached." : "End of file reached."));
        }
    }
    EXPECT_EQ(searchAgain(*report.view, "äN 1", false, 0, 1).hits, (std::vector<Hit>{{2, 4}})) << "an umlaut in the other case";
    // The length is that of "ÄN1" on the page, not of the four characters typed.
    EXPECT_EQ(report.view->lastHitLength(), 3);
}

// Goes through three outcomes of an error search: refused while errors are hidden, agreed to and
// found, and finally without a hit because the chapter with the errors is deactivated.
TEST(MessageSearch, ShowsHiddenErrorsOnlyWhenAskedAndCountsDeactivatedChapters) {
    ShownReportWindow report;
    ASSERT_TRUE(report.open("errors.rpq", writeSearchReport));
    PgrView* window = report.window;
    RpqView* view = report.view;

    // The view flags of this run show no errors by default.
    window->slotUpdateGUI();
    ASSERT_FALSE(view->displayFlags() & DisplayFlag::errors);
    ASSERT_FALSE(PgrView::actionToggleErrors->isChecked());
    {
        const BoxAnswer declined(QMessageBox::Cancel);
        window->slotSearchErrors();
        EXPECT_TRUE(declined.said().startsWith("All errors are hidden")) << declined.said().toStdString();
    }
    EXPECT_EQ(view->lastHitLength(), 0) << "declined: nothing searched";
    EXPECT_FALSE(view->displayFlags() & DisplayFlag::errors);

    {
        const BoxAnswer agreed(QMessageBox::Yes);
        window->slotSearchErrors();
    }
    EXPECT_TRUE(view->displayFlags() & DisplayFlag::errors);
    EXPECT_EQ(view->lastHit().page, 1);
    EXPECT_EQ(view->lastHit().line, 0) << "the report's first line is an error";
    // The toggle is compared only after slotUpdateGUI(), which brings the shared actions in line
    // with the view.
    window->slotUpdateGUI();
    EXPECT_TRUE(PgrView::actionToggleErrors->isChecked());

    RpqModel& model = *window->document()->rpqModel();
    // The first module holds all the errors of the report. The pages are laid out anew afterwards,
    // so that the search no longer meets its lines.
    model.setActive(model.indexOf(model.moduleList().front()), false);
    view->formatPages(nullptr, nullptr);
    {
        const BoxAnswer end;
        window->slotSearchErrors();
        EXPECT_EQ(end.said(), "End of file reached.\n\nNo errors found, but it exists several deactivated chapters "
                              "which contain errors.");
    }
    // No module has a warning, deactivated or not, so the message differs from the one for errors.
    const BoxAnswer no_warning;
    window->slotSearchWarnings();
    EXPECT_EQ(no_warning.said(), "The file does not contain any warning.");
}

// The dialog's buttons are looked up by object name: renaming one in the dialog makes findChild
// return null here. The flags are compared as a whole, so SearchAround alone also shows that
// unchecking "check_back" removed the backward flag, and SearchFullText alone that "radio_full"
// replaced "radio_around".
TEST(SearchDialog, TakesTheSharedDirectionAndHistoryAndReportsItsChoice) {
    QVX_QT4_ComboBox history(nullptr, "box_suchen");
    history.addItem(QStringLiteral("moment"));
    history.addItem(QStringLiteral("shear"));
    history.setCurrentIndex(1);
    SearchDlg dialog(nullptr, "pgr_suchen");
    dialog.initSearch(true, &history);
    EXPECT_EQ(dialog.searchText(), QStringLiteral("shear"));
    EXPECT_EQ(dialog.searchFlags(), SearchBackward);
    EXPECT_EQ(dialog.searchKind(), SearchKindText);
    dialog.findChild<QAbstractButton*>(QStringLiteral("radio_around"))->setChecked(true);
    dialog.findChild<QAbstractButton*>(QStringLiteral("radio_warnings"))->setChecked(true);
    dialog.findChild<QAbstractButton*>(QStringLiteral("check_back"))->setChecked(false);
    EXPECT_EQ(dialog.searchFlags(), SearchAround);
    EXPECT_EQ(dialog.searchKind(), SearchKindWarnings);
    dialog.findChild<QAbstractButton*>(QStringLiteral("radio_full"))->setChecked(true);
    EXPECT_EQ(dialog.searchFlags(), SearchFullText);
}

}  // namespace


