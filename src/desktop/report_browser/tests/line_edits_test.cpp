/*
 * Checks the edits a reader can make to a shown report: inserting and deleting lines and page
 * breaks, undoing them, adding a contents list, and copying selections. Most tests place the
 * cursor by looking a text up in the current page layout, call one edit of the view, then look the
 * same text up again to see how far it moved and which page holds it. An edit lays the pages out
 * anew, so a line index or page number taken earlier may mean another line afterwards. Some tests
 * add a second pane on the same document and require it to follow edits made in the first.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>

#include "message_box_answers.h"
#include "pgrview/rpq_model.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/report/c_api.h"
#include "qvx/report/writer.h"
#include "sample_report.h"
#include "text_view_harness.h"

namespace {

using namespace pgrview_test;
using qvx::report::control_record;
using qvx::report::kind::text_line;
using qvx::report::text_line_record;

// The control record that ends each block below; the page break tests count and switch these.
constexpr int line_break_control = 2;

bool writeEditReport(const QString& path) {
    return writeModuleReport(path.toStdString(), "BEAM - results", [](qvx::report::ReportWriter& writer) {
        for (int block = 0; block < 3; ++block) {
            for (int line = 0; line < 5; ++line)
                writer.write(text_line_record(text_line, 1, 0, 0, 0,
                                              "Block " + std::to_string(block) + " line " + std::to_string(line)));
            writer.write(control_record(line_break_control, 0, ""));
        }
        writer.write(text_line_record(text_line, 1, 0, 0, 0, "The end"));
    });
}

class LineEdits : public ShownReportTest {
  protected:
    LineEdits() : ShownReportTest("edits.rpq", writeEditReport) {}
    // Gives the line's index on the page, or -1 when the page does not hold the text, which is how
    // the tests recognise a hidden line.
    int lineWith(int page, const char* word) const { return harness.lineWith(page, word); }
    // The text must be on that page in the current layout, since the result of the lookup goes to
    // the view unchecked.
    void cursorOn(int page, const char* word) { view->setCursor(page, lineWith(page, word), 0, nullptr); }
    int pages() const { return view->pageCount(); }
};

TEST_F(LineEdits, InsertedLinesGoForGoodAndReportLinesComeBack) {
    cursorOn(1, "Block 0 line 3");
    const int before = lineWith(1, "Block 0 line 3");
    ASSERT_TRUE(view->insertLine(false));
    EXPECT_EQ(lineWith(1, "Block 0 line 3"), before + 1) << "a blank line stands before it";
    EXPECT_TRUE(view->pageLines(1)[before].text.isEmpty());
    EXPECT_EQ(view->modifiedLineCount(), 1);
    EXPECT_TRUE(harness.document.isModified());

    // The blank line took the index the report line had, so this cursor stands on the inserted
    // line and the deletion removes it outright.
    view->setCursor(1, before, 0, nullptr);
    ASSERT_TRUE(view->deleteLine());
    EXPECT_EQ(lineWith(1, "Block 0 line 3"), before);
    cursorOn(1, "Block 0 line 3");
    ASSERT_TRUE(view->deleteLine());
    EXPECT_EQ(lineWith(1, "Block 0 line 3"), -1) << "hidden";
    // One, not two: the inserted line no longer counts once deleted, and only the hidden report
    // line is left as a change.
    EXPECT_EQ(view->modifiedLineCount(), 1);
    view->undoAllModifications();
    // The old index also shows that undoing did not bring the deleted blank line back; with it the
    // line would stand at before + 1.
    EXPECT_EQ(lineWith(1, "Block 0 line 3"), before);
    EXPECT_EQ(view->modifiedLineCount(), 0);
}

TEST_F(LineEdits, UndoRemovesEveryInsertedLineAndBreak) {
    const int pagesBefore = pages();
    for (int turn = 0; turn < 2; ++turn) {
        // Looked up anew each turn, because the first blank line pushed this one down by one.
        cursorOn(1, "Block 0 line 2");
        ASSERT_TRUE(view->insertLine(false));
    }
    cursorOn(1, "Block 0 line 1");
    ASSERT_TRUE(view->insertLine(true));
    EXPECT_EQ(pages(), pagesBefore + 1) << "an inserted break always opens a page";
    // Two blank lines and one break.
    EXPECT_EQ(view->modifiedLineCount(), 3);
    view->undoAllModifications();
    EXPECT_EQ(pages(), pagesBefore);
    EXPECT_EQ(view->modifiedLineCount(), 0);
    EXPECT_EQ(lineWith(1, "Block 0 line 2"), lineWith(1, "Block 0 line 1") + 1);
}

TEST_F(LineEdits, ATitleLineInsertsAtTheEndOfTheEntryBeforeAndTheLineBelowItRefuses) {
    RpqModel& model = *harness.document.rpqModel();
    RpqNode* before = model.moduleList().front()->firstEntry();
    ASSERT_TRUE(model.insertText(model.indexOf(before), {"Note", "note body"}, true));
    // The text went in through the model, so the view has to lay out its pages before the page
    // count and the lookups below can find it.
    view->formatPages(nullptr, nullptr);
    const std::size_t lines = before->lines->count();
    const int page = pages();
    ASSERT_GE(lineWith(page, "Note"), 0) << "the text follows the report's last page break";

    cursorOn(page, "Note");
    ASSERT_TRUE(view->insertLine(false));
    ASSERT_EQ(before->lines->count(), lines + 1);
    EXPECT_EQ(before->lines->lines.back().high, 0x8) << "the blank line ends the entry before the text";

    // The refusal is reported as a line on standard output here, so the capture has to start
    // before the edit.
    testing::internal::CaptureStdout();
    cursorOn(page, "note body");
    EXPECT_FALSE(view->insertLine(false)) << "the line above is the text's title";
    EXPECT_NE(testing::internal::GetCapturedStdout().find("At this point it is not possible to insert a line."),
              std::string::npos);
    EXPECT_EQ(before->lines->count(), lines + 1);
}

TEST_F(LineEdits, PageBreaksAreCountedAsTheySwitch) {
    const int pagesBefore = pages();
    struct Step {
        bool active;
        int changed;
        const char* text;
    };
    // The steps build on each other: the first turns off the report's three breaks, the second
    // finds none left to turn off and so reports 0, and the third turns the same three on again.
    for (const Step& step : {Step{false, 3, "\nThere are 3 page breaks removed."},
                             Step{false, 0, "\nThere are 0 page breaks removed."},
                             Step{true, 3, "\nThere are 3 page breaks activated."}}) {
        SCOPED_TRACE(step.text);
        // Has to exist before the call, since the message box opens and is answered while the call
        // is still running.
        const BoxAnswer box;
        EXPECT_EQ(view->switchPageBreaks(true, step.active), step.changed);
        EXPECT_EQ(box.said(), QString::fromLatin1(step.text));
    }
    EXPECT_EQ(pages(), pagesBefore);
}

TEST_F(LineEdits, ADeletedLineLeavesNoOtherPaneHoldingIt) {
    RpqView other(&harness.document, nullptr, "bottom_rpqview");
    other.resize(900, 600);
    other.initView(nullptr, harness.print.get());
    other.setDisplayFlags(0x2F);
    QObject::connect(&harness.document, &PgrDoc::signalClearCachedPages, &other, &RpqView::slotClearCachedPages);
    cursorOn(1, "Block 0 line 3");
    // Taken before the insertion, so afterwards this index is that of the blank line, which is the
    // one deleted below.
    const int at = lineWith(1, "Block 0 line 3");
    ASSERT_TRUE(view->insertLine(false));
    // Lays the other pane out with the blank line in it, so that the count below includes a line
    // which the deletion then has to take away.
    other.formatPages(nullptr, nullptr);
    const std::size_t shownLines = other.pageLines(1).size();
    view->setCursor(1, at, 0, nullptr);
    ASSERT_TRUE(view->deleteLine());
    EXPECT_EQ(other.pageLines(1).size(), shownLines - 1) << "the other pane lays the page out anew";
}

TEST_F(LineEdits, NoCursorRefusesAndTheContentsComeOnce) {
    // Without the suite's application an error box is a line on standard output.
    testing::internal::CaptureStdout();
    // No cursor has been set in this test, so both edits have no line to work on and return false.
    EXPECT_FALSE(view->deleteLine());
    EXPECT_FALSE(view->insertLine(true));
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("At this point it is not possible to delete a line."), std::string::npos) << said;
    EXPECT_NE(said.find("At this point it is not possible to insert a line."), std::string::npos) << said;
    const auto contents = [this] {
        int count = 0;
        for (RpqNode* node : harness.document.rpqModel()->flatNodes())
            if (node && node->is(RpqFlag::contents)) ++count;
        return count;
    };
    view->insertContents();
    view->insertContents();
    EXPECT_EQ(contents(), 1);
    EXPECT_TRUE(view->displayFlags() & DisplayFlag::contents);
    view->removeContents();
    EXPECT_EQ(contents(), 0);
    EXPECT_FALSE(view->displayFlags() & DisplayFlag::contents);
    // Removing the list must not keep it from being inserted again.
    view->insertContents();
    EXPECT_EQ(contents(), 1);
}

}  // namespace

namespace {

TEST_F(LineEdits, ACopyAcrossAnInsertedBreakHoldsAFormFeedOnlyAsPlainText) {
    cursorOn(1, "Block 0 line 2");
    ASSERT_TRUE(view->insertLine(true));
    view->selectAll();
    const QString plain = view->selectedText(false).value_or(QString());
    const QString spreadsheet = view->selectedText(true).value_or(QString());
    EXPECT_TRUE(plain.startsWith(QLatin1String("Block 0 line 0\nBlock 0 line 1\n"))) << plain.left(80).toStdString();
    EXPECT_TRUE(plain.contains(QLatin1String("\f\nBlock 0 line 2\n")));
    EXPECT_FALSE(spreadsheet.contains(QLatin1Char('\f')));
    EXPECT_TRUE(plain.endsWith(QLatin1String("The end")));
    EXPECT_TRUE(spreadsheet.contains(QLatin1String("Block\t0\tline\t2"))) << "every word counts once a number was seen";

    // The first page now ends at the inserted break, so the line below the break belongs to page
    // 2.
    view->selectPage(1);
    EXPECT_FALSE(view->selectedText(false).value_or(QString()).contains(QLatin1String("Block 0 line 2")));
}

// A small table closed by a record of code 43, a line after it, and a second module. The end
// record bounds the column selection and the second module's header bounds the module selection.
bool writeTableReport(const QString& path) {
    return writeModuleReport(path.toStdString(), "BEAM - results", [](qvx::report::ReportWriter& writer) {
        for (const char* line : {"Section   Area", "IPE 300   53.8", "IPE 400   84.5"})
            writer.write(text_line_record(text_line, 1, 0, 0, 0, line));
        writer.write(text_line_record(text_line, 43, 0, 0, 0, ""));
        writer.write(text_line_record(text_line, 1, 0, 0, 0, "after the table"));
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "COLUMN - results"));
        writer.write(text_line_record(text_line, 1, 0, 0, 0, "second module"));
    });
}

TEST(ReadyMadeSelections, AColumnRunsToTheTableEndAndAModuleToTheNextOne) {
    qvx::q::testkit::FreshProcess process;
    QTemporaryDir folder;
    const QString path = folder.filePath("table.rpq");
    ASSERT_TRUE(writeTableReport(path));
    TextViewHarness shown{path};
    ASSERT_TRUE(shown.opened);
    RpqView& view = *shown.view;
    view.formatPages(nullptr, nullptr);
    const int row = shown.lineWith(1, "IPE 300");
    const int end = shown.lineWith(1, "IPE 400");
    ASSERT_GE(row, 0);
    ASSERT_EQ(view.pageLines(1)[end + 1].code, 43) << "the table's end";

    // In "IPE 300   53.8" the number fills columns 10 to 13, so column 11 is inside it. The
    // selection has to widen to the word's start at 10 and end at 14, one past its last character.
    view.setCursor(1, row, 11, nullptr);
    view.selectColumn();
    const auto place = [](const TextPosition& at) { return std::tuple(at.page, at.line, at.column); };
    EXPECT_EQ(place(view.selectionStart()), std::tuple(1, row, 10)) << "from the start of the word under the cursor";
    EXPECT_EQ(place(view.selectionEnd()), std::tuple(1, end, 14)) << "to the line before the table's end";
    EXPECT_EQ(view.selectedText(false).value_or(QString()), QStringLiteral("53.8\n84.5"));

    view.setCursor(1, row, 0, nullptr);
    view.selectSection(true);
    RpqNode* second = shown.document.rpqModel()->moduleList()[1];
    EXPECT_EQ(view.selectionStart().page, 1);
    EXPECT_EQ(view.selectionStart().line, 0);
    const QString module = view.selectedText(false).value_or(QString());
    EXPECT_TRUE(module.contains(QLatin1String("after the table"))) << module.toStdString();
    EXPECT_FALSE(module.contains(QLatin1String("second module"))) << "ends before the module at page "
                                                                  << second->startPage;
}

}  // namespace

// A second pane on the same report: each edit made in one pane re-lays the other too, with the other's own display
// settings, so that both count the report's pages and both reach its last one.
TEST_F(LineEdits, EveryPaneFollowsALineOrPageBreakEdit) {
    // Unlike in the test of a deleted line, no signal is connected by hand here.
    RpqView other(&harness.document, nullptr, "bottom_rpqview");
    other.resize(900, 600);
    other.initView(nullptr, harness.print.get());
    const int flags = view->displayFlags();
    other.setDisplayFlags(flags);
    other.formatPages(nullptr, nullptr);
    ASSERT_EQ(other.pageCount(), pages());
    struct Step {
        const char* name;
        std::function<void()> edit;
        // Set for the edits that report their result in a message box.
        bool tells = false;
    };
    const std::vector<Step> steps{
        {"Insert Page Break", [&] { cursorOn(1, "Block 0 line 2"), view->insertLine(true); }},
        {"Insert Line", [&] { cursorOn(2, "Block 0 line 3"), view->insertLine(false); }},
        {"Delete Line", [&] { cursorOn(2, "Block 0 line 4"), view->deleteLine(); }},
        {"Delete All Page Breaks", [&] { view->switchPageBreaks(true, false); }, true},
        {"Activate All Page Breaks", [&] { view->switchPageBreaks(true, true); }, true},
        {"Delete Page Breaks here", [&] { view->setCurrentPage(1), view->switchPageBreaks(false, false); }, true},
        {"Undo All Modifications", [&] { view->undoAllModifications(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Starts on the last page, so that an edit that reduces the page count takes away the page
        // the other pane stands on.
        other.setCurrentPage(other.pageCount());
        // Made only for the steps that open a box, because an answer that no box uses fails the
        // test.
        std::optional<BoxAnswer> box;
        if (step.tells) box.emplace();
        step.edit();
        EXPECT_EQ(other.pageCount(), pages());
        other.setCurrentPage(other.pageCount());
        EXPECT_EQ(other.currentPage(), pages());
        bool end = false;
        for (const RpqPageLine& line : other.pageLines(other.pageCount())) end = end || line.text.contains("The end");
        EXPECT_TRUE(end) << "the other pane's last page is the report's";
        EXPECT_EQ(other.displayFlags(), flags) << "the other pane keeps its own display settings";
    }
}
