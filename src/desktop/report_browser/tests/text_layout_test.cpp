/*
 * Tests how report entries are broken into pages, on small report trees built in memory.
 * LayoutReport writes the entries, format() lays a whole module out and counts its pages, and
 * build() then lays out one page with a new RpqPage, so the two calls share just what the
 * formatting left in the nodes. Tests therefore format before they build, with the same metrics
 * and flags. Tables of cases pin single rules with exact heights, two tests with random modules
 * check that lines and pictures are neither doubled nor out of place, and the last test runs
 * several modules through repaginate().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include <QTextBoundaryFinder>

#include "pgrview/pagination.h"
#include "pgrview/rpq_node.h"
#include "pgrview/rpq_page.h"

namespace {

// Heights in the cases count in this unit: a page of 10 lines is 50 high, and a picture 40 high
// takes the room of 8 lines.
constexpr double line_height = 5.0;
// Includes the bits 0x02, 0x04 and 0x08, which HidesSwitchedOffMessages sets one at a time to show
// one group of messages.
constexpr int all_shown = 0x2F;

/// A module of page nodes whose lines the tests write.
class LayoutReport {
  public:
    // module_ is made from root_, which works because root_ is declared first and so is
    // constructed first. Swapping the two members would call newChild() on a node that does not
    // exist yet.
    LayoutReport() : module_(root_.newChild()) { addModule(module_); }
    /// A new module, into which pages are written from now on.
    RpqNode* useNewModule() {
        // The earlier module stays in the tree, but module() no longer returns it. A test with two
        // modules must take the pointer to the first one before this call.
        module_ = addModule(root_.newChild());
        return module_;
    }

    /// A new text page with its object line.
    RpqNode* page() {
        // The object line is the first in the list and takes no room on a text page: a page entry
        // with 8 numbered lines still leaves 2 lines free on a page of 10.
        RpqNode* node = module_->newChild();
        node->flags |= RpqFlag::page;
        node->lines = std::make_unique<RpqLineList>();
        node->lines->appendObject(node, 1);
        return node;
    }
    /// A new page without an object line, as the reader makes for text before a module's first page item.
    RpqNode* generatedPage() {
        RpqNode* node = module_->newChild();
        node->flags |= RpqFlag::page;
        node->lines = std::make_unique<RpqLineList>();
        return node;
    }
    /// A new text page of `count` numbered lines after its object line.
    RpqNode* pageOfLines(int count) {
        RpqNode* node = page();
        lines(node, count);
        return node;
    }
    /// A new page of `count` numbered lines without an object line.
    RpqNode* generatedPageOfLines(int count) {
        RpqNode* node = generatedPage();
        lines(node, count);
        return node;
    }
    RpqNode* picture(int width, int height) {
        RpqNode* node = page();
        node->flags |= RpqFlag::picture;
        node->width = width;
        node->height = height;
        // Changes the object line that page() has just appended. An entry from generatedPage() has
        // an empty list, so front() would have nothing to return there.
        node->lines->lines.front().code = 2;
        return node;
    }
    static RpqLine& text(RpqNode* page, int code, const QString& text, int high = 0, int sub = 0) {
        RpqLine line;
        line.code = code;
        line.text = text;
        line.high = high;
        line.sub = sub;
        return *page->lines->appendText(std::move(line));
    }
    static void lines(RpqNode* page, int count, int code = 0) {
        for (int at = 0; at < count; ++at) text(page, code, QStringLiteral("line %1").arg(at));
    }

    RpqNode* module() { return module_; }

  private:
    static RpqNode* addModule(RpqNode* module) {
        module->flags |= RpqFlag::module;
        // Each module starts on page 1 until something moves it. A test that formats a second
        // module by itself sets startPage by hand, whereas repaginate() sets it from the modules
        // before.
        module->startPage = 1;
        return module;
    }

    // Must stay above module_, whose initializer calls it.
    RpqNode root_;
    RpqNode* module_;
};

// The usable height is exactly `lines` whole lines, so a case that fills a page to its last line
// has no slack. The usable width of 190 holds three pictures 50 wide side by side.
PageMetrics metricsOfLines(int lines, int columns = 80) {
    PageMetrics metrics;
    metrics.columns = columns;
    metrics.linesPerPage = lines;
    metrics.lineHeight = line_height;
    metrics.usableHeight = lines * line_height;
    metrics.usableWidth = 190;
    return metrics;
}

/// Formats the module on pages of `metrics`; its page count.
int format(RpqNode* module, const PageMetrics& metrics, int flags = all_shown) {
    // Page number 0 asks for no particular page: the call walks the whole module, records in its
    // nodes where pages and entries start, and returns the count.
    RpqPage page(nullptr, nullptr);
    page.setMetrics(metrics);
    return page.layout(module, 0, flags, false);
}

// Lays out page `number` alone and returns its lines. The new RpqPage knows nothing of the pages
// before it, so the result depends on the starts that format() recorded; other metrics or flags
// here than there would not match them. The expectation on pageNumber() reports a page that could
// not be reached.
std::vector<RpqPageLine> build(RpqNode* module, int number, const PageMetrics& metrics, int flags = all_shown) {
    RpqPage page(nullptr, nullptr);
    page.setMetrics(metrics);
    page.layout(module, number, flags, false);
    EXPECT_EQ(page.pageNumber(), number);
    return page.lines();
}

// Keeps the order of the page lines, one text for each, so an index into the result is also a row
// of a page of plain text.
QStringList textsOf(const std::vector<RpqPageLine>& lines) {
    QStringList texts;
    for (const RpqPageLine& line : lines) texts << line.text;
    return texts;
}

// With 8 columns the cut in "alpha beta gamma" falls inside "beta", so the piece ends at the blank
// at 5 and the next starts at 6, past that blank. A text without blanks is cut at the width and no
// character is skipped: from 4 with width 4, the next piece starts at 8.
TEST(TextLayout, WrapsAtBlanksOrHardAtTheWidth) {
    const QString text = QStringLiteral("alpha beta gamma");
    EXPECT_EQ(wrapText(text, 0, 8).text, QStringLiteral("alpha"));
    EXPECT_EQ(wrapText(text, 0, 8).next, 6);
    EXPECT_EQ(wrapText(text, 6, 8).text, QStringLiteral("beta"));
    EXPECT_EQ(wrapText(text, 11, 8).text, QStringLiteral("gamma"));
    EXPECT_EQ(wrapText(QStringLiteral("abcdefghij"), 0, 4).text, QStringLiteral("abcd"));
    EXPECT_EQ(wrapText(QStringLiteral("abcdefghij"), 4, 4).next, 8);
}

// A line is wrapped here when its `high` value has 0x4. With 80 columns, 161 characters need
// pieces of 80, 80 and 1, and the text with blanks has its blank at 78, so both letters after it
// must move down together.
TEST(TextLayout, WrappedPiecesNeverPassTheColumns) {
    // Texts one or two characters longer than whole lines, with and without blanks near the end.
    const QString blanks = QString(78, QLatin1Char('x')) + QStringLiteral(" yy");
    for (const QString& text : {QString(81, QLatin1Char('x')), QString(161, QLatin1Char('x')),
                                QString(82, QLatin1Char('x')), blanks}) {
        SCOPED_TRACE(text.size());
        LayoutReport report;
        LayoutReport::text(report.page(), 0, text, 0x4);
        ASSERT_EQ(format(report.module(), metricsOfLines(10)), 1);
        const QStringList lines = textsOf(build(report.module(), 1, metricsOfLines(10)));
        for (const QString& line : lines) EXPECT_LE(line.size(), 80) << qPrintable(line);
        // The blank at which a line wraps is dropped, so both sides are compared without blanks.
        // What remains must be equal, or a character was lost or doubled at a cut.
        EXPECT_EQ(lines.join(QString()).remove(QLatin1Char(' ')), QString(text).remove(QLatin1Char(' ')));
    }
}

// Eight lines leave two rows on the first page. The long line of 250 characters makes pieces of
// 80, 80, 80 and 10: two go on page 1, and page 2 must resume at the third one, not at the start
// of the line, before "after" follows.
TEST(TextLayout, ContinuesAWrappedLineOnTheNextPageFromItsStart) {
    LayoutReport report;
    RpqNode* page = report.pageOfLines(8);
    const QString long_line(250, QLatin1Char('x'));
    LayoutReport::text(page, 0, long_line, 0x4);
    LayoutReport::text(page, 0, QStringLiteral("after"));
    const PageMetrics metrics = metricsOfLines(10);

    EXPECT_EQ(format(report.module(), metrics), 2);
    ASSERT_EQ(report.module()->pageStarts.size(), 2u);
    EXPECT_EQ(report.module()->pageStarts[1].continuation, 1);

    const QStringList first = textsOf(build(report.module(), 1, metrics));
    ASSERT_EQ(first.size(), 10);
    EXPECT_EQ(first[8].size(), 80);
    EXPECT_EQ(first[9].size(), 80);
    const QStringList second = textsOf(build(report.module(), 2, metrics));
    ASSERT_EQ(second.size(), 3);
    EXPECT_EQ(second[0].size(), 80);
    EXPECT_EQ(second[1].size(), 10);
    EXPECT_EQ(second[2], QStringLiteral("after"));
}

// A face is one code point but two UTF-16 units, and sizes here count units. The line has 1 + 260
// = 261 of them, and position 80 lies between the two halves of a face, so the first piece has to
// stop at 79; pieces of 80, 80 and 22 follow.
TEST(TextLayout, AWrappedLineIsCutHardOnlyBetweenCharacters) {
    LayoutReport report;
    RpqNode* page = report.pageOfLines(8);
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
    // Each face takes two columns; after the "x" the hard cuts at 80 columns fall inside one.
    const QString line = QLatin1Char('x') + face.repeated(130);
    LayoutReport::text(page, 0, line, 0x4);
    const PageMetrics metrics = metricsOfLines(40);
    ASSERT_EQ(format(report.module(), metrics), 1);
    const QStringList texts = textsOf(build(report.module(), 1, metrics));
    // The numbered lines begin with "l", so the first text that begins with "x" is the first
    // piece. The long line is the last of the module, which is why everything from there on
    // belongs to it.
    const auto starts = std::find_if(texts.begin(), texts.end(), [](const QString& text) { return text.startsWith('x'); });
    ASSERT_NE(starts, texts.end()) << texts.size();
    const int first = static_cast<int>(starts - texts.begin());
    const QStringList pieces = texts.mid(first);
    EXPECT_EQ(pieces.size(), 4);
    QString joined;
    for (const QString& piece : pieces) {
        EXPECT_LE(piece.size(), 80);
        EXPECT_FALSE(piece.front().isLowSurrogate() || piece.back().isHighSurrogate()) << piece.size();
        joined += piece;
    }
    EXPECT_EQ(joined, line) << "no character is lost";
}

// On 60 lines with 50 used, 10 are left: a block of 20 moves to the next page, while one of 21 is
// too long to be kept together and may be split. With 40 used, 20 lines fit exactly and stay. The
// limit does not depend on the page: on a page of 10 lines, a block of 11 asks for a break even at
// the top.
TEST(TextLayout, MovesBlocksOfUpToTwentyLines) {
    RpqPage page(nullptr, nullptr);
    page.setMetrics(metricsOfLines(60));
    EXPECT_FALSE(page.breaksBlock(50 * line_height, 21));
    EXPECT_TRUE(page.breaksBlock(50 * line_height, 20));
    EXPECT_FALSE(page.breaksBlock(40 * line_height, 20));
    page.setMetrics(metricsOfLines(10));
    EXPECT_TRUE(page.breaksBlock(0, 11));
    EXPECT_FALSE(page.breaksBlock(0, 21));
}

// After 29, 30 and 31 lines there are 31, 30 and 29 free, so only the last falls short of the 30
// asked for. The text has at most 36 lines and would fit on one page, so a second page can come
// from nothing but the break.
TEST(TextLayout, BreaksForAShareOfThePage) {
    for (const int before : {29, 30, 31}) {
        SCOPED_TRACE(before);
        LayoutReport report;
        RpqNode* page = report.page();
        LayoutReport::lines(page, before);
        page->lines->appendControl(RpqKind::percentBreak, 50);
        LayoutReport::lines(page, 5);
        // 50 % of 60 lines asks for 30 free lines.
        EXPECT_EQ(format(report.module(), metricsOfLines(60)), before > 30 ? 2 : 1);
    }
}

// Ten lines fill the first page, so the break stands at the top of the second. Without a mark it
// has nothing left to do and disappears: two pages, the second with 3 lines. With `high` 0x8 it
// prints a separator across the 80 columns, alone on page 2, and the text goes on page 3.
TEST(TextLayout, AnInsertedBreakAtThePageTopMakesAPageOfItsOwn) {
    for (const int mark : {0, 0x8}) {
        SCOPED_TRACE(mark);
        LayoutReport report;
        RpqNode* page = report.page();
        LayoutReport::lines(page, 10);
        page->lines->appendControl(RpqKind::lineBreak, 0)->high = mark;
        LayoutReport::lines(page, 3);
        const PageMetrics metrics = metricsOfLines(10);
        const int pages = format(report.module(), metrics);
        if (mark == 0) {
            EXPECT_EQ(pages, 2);
            EXPECT_EQ(build(report.module(), 2, metrics).size(), 3u);
        } else {
            ASSERT_EQ(pages, 3);
            const auto alone = build(report.module(), 2, metrics);
            ASSERT_EQ(alone.size(), 1u);
            EXPECT_EQ(alone[0].code, PageLineCode::separator);
            EXPECT_TRUE(alone[0].text.contains(QStringLiteral(" New Page ")));
            EXPECT_EQ(alone[0].text.size(), 80);
            EXPECT_EQ(build(report.module(), 3, metrics).size(), 3u);
        }
    }
}

// A heading needs itself and two lines of ordinary text on the page, so 3 free lines keep it and 2
// move it. Before a message it needs the whole message: with 3 message lines, 4 free lines are
// enough and 3 are not.
TEST(TextLayout, KeepsAHeadingWithWhatFollows) {
    struct Case {
        int messageLines;  ///< 0: ordinary text after the heading
        int linesLeft;
        bool moves;
    };
    for (const Case c : {Case{0, 3, false}, Case{0, 2, true}, Case{3, 4, false}, Case{3, 3, true}}) {
        SCOPED_TRACE(testing::Message() << c.messageLines << " " << c.linesLeft);
        LayoutReport report;
        RpqNode* page = report.pageOfLines(20 - c.linesLeft);
        LayoutReport::text(page, 3, QStringLiteral("Heading"));
        if (c.messageLines > 0) {
            LayoutReport::text(page, 33, QStringLiteral("message"));
            for (int at = 1; at < c.messageLines; ++at) LayoutReport::text(page, 0, QStringLiteral("more"));
        } else {
            LayoutReport::lines(page, 3);
        }
        const PageMetrics metrics = metricsOfLines(20);
        format(report.module(), metrics);
        const auto first = build(report.module(), 1, metrics);
        EXPECT_EQ(first.back().text == QStringLiteral("line %1").arg(19 - c.linesLeft), c.moves);
    }
}

// A heading was kept with a picture after it only when it was the one heading before the picture: the first of two
// headings, or a heading before a switched-off entry, stayed alone at the page's foot while the picture began the
// next page. A heading moved for a picture that no page holds below it stood alone on a page of its own: a frameless
// picture, which always begins a page, is one. Headings before a row are printed with it.
TEST(TextLayout, KeepsHeadingsWithThePictureTheyHead) {
    struct Case {
        const char* what;
        int linesBefore;
        int headings;
        bool switchedOffBetween;
        int height;
        std::vector<int> headingPages;
        int picturePage;
        bool captioned = true;
        bool frameless = false;
        bool captionedSecondInRow = false;
        int headingsInEntryOfTheirOwn = 0;
    };
    // Pages are 50 high and a line or caption takes 5. In the first case 7 lines (35), the picture
    // (20) and its caption come to 60, so both headings move with the picture. In the row case 3
    // lines and 35 make exactly 50, and the caption of the second picture tips it over; on page 2
    // the headings, row and caption fill 50 exactly. A picture of 48 cannot stand below a heading
    // on any page, so its heading stays behind.
    const Case cases[] = {
        {"two headings", 5, 2, false, 20, {2, 2}, 2},
        {"a switched-off entry between", 5, 1, true, 30, {2}, 2},
        {"a picture that no page holds below its heading", 3, 1, false, 48, {1}, 2},
        {"two headings before a row whose second picture has the caption", 1, 2, false, 35, {2, 2}, 2, false, false,
         true},
        {"a frameless picture, which stands on a page of its own", 5, 2, false, 20, {1, 1}, 2, true, true},
        {"two headings over a picture without a caption that fills the page below them", 5, 2, false, 40, {2, 2}, 2,
         false},
        {"three headings over a picture without a caption that fills the page below them", 4, 3, false, 35, {2, 2, 2},
         2, false},
        {"headings in an entry of their own after the first", 6, 3, false, 20, {2, 2, 2}, 2, true, false, false, 2},
        {"an entry of headings and a switched-off entry after the first", 6, 3, true, 20, {2, 2, 2}, 2, true, false,
         false, 1},
    };
    const PageMetrics metrics = metricsOfLines(10);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        LayoutReport report;
        RpqNode* text = report.pageOfLines(test.linesBefore);
        RpqNode* own = nullptr;
        for (int at = 1; at <= test.headings; ++at) {
            // Headings from this one on go into an entry of their own. With 3 headings and 2 in
            // that entry, the switch comes at the second; with 0 it would come after the last, so
            // the loop does not reach it.
            if (at == test.headings - test.headingsInEntryOfTheirOwn + 1) own = report.page();
            // The headings get the codes 2, 3 and 4 in turn, each one below the heading before it.
            LayoutReport::text(own ? own : text, 1 + at, QStringLiteral("Heading%1").arg(at));
        }
        // This entry lies between the headings and the picture in the tree but prints nothing, so
        // looking for the picture a heading belongs to has to pass over it.
        if (test.switchedOffBetween) report.pageOfLines(2)->flags &= ~RpqFlag::active;
        RpqNode* picture = report.picture(50, test.height);
        if (test.captioned) {
            picture->flags |= RpqFlag::captioned;
            picture->setDisplayText(QStringLiteral("Caption"));
        }
        if (test.frameless) picture->flags |= RpqFlag::noFrame;
        LayoutReport::text(picture, 43, QString());
        if (test.captionedSecondInRow) {
            RpqNode* second = report.picture(50, test.height);
            second->flags |= RpqFlag::captioned;
            second->setDisplayText(QStringLiteral("Caption"));
            LayoutReport::text(second, 43, QString());
        }
        report.pageOfLines(1);
        const int pages = format(report.module(), metrics);
        // Zero stays for a heading that was not printed at all. Should one appear on several
        // pages, the last page counts.
        std::vector<int> headingPages(test.headings);
        int picturePage = 0;
        for (int number = 1; number <= pages; ++number) {
            for (const RpqPageLine& line : build(report.module(), number, metrics)) {
                if (line.code == PageLineCode::picture) picturePage = number;
                for (int at = 1; at <= test.headings; ++at)
                    if (line.text == QStringLiteral("Heading%1").arg(at)) headingPages[at - 1] = number;
            }
        }
        EXPECT_EQ(headingPages, test.headingPages);
        EXPECT_EQ(picturePage, test.picturePage);
    }
}

// Code 37 is an error with `sub` 0 and a warning with `sub` 1, and each has its own flag. The line
// of code 33 goes with the warning after it: it shows under 0x04 and is hidden under 0x02,
// although an error stands earlier on the page. The plain line shows whatever the flags.
TEST(TextLayout, HidesSwitchedOffMessages) {
    LayoutReport report;
    RpqNode* page = report.page();
    LayoutReport::text(page, 0, QStringLiteral("plain"));
    LayoutReport::text(page, 37, QStringLiteral("error"), 0, 0);
    LayoutReport::text(page, 37, QStringLiteral("warning"), 0, 1);
    LayoutReport::text(page, 33, QStringLiteral("introduces"));
    LayoutReport::text(page, 37, QStringLiteral("second warning"), 0, 1);
    LayoutReport::text(page, 34, QStringLiteral("statistics"));
    const PageMetrics metrics = metricsOfLines(20);
    struct Case {
        int flags;
        QStringList shown;
    };
    for (const Case& c : {Case{0x02, {"plain", "error"}},
                          Case{0x04, {"plain", "warning", "introduces", "second warning"}},
                          Case{0x08, {"plain", "statistics"}}}) {
        SCOPED_TRACE(c.flags);
        format(report.module(), metrics, c.flags);
        EXPECT_EQ(textsOf(build(report.module(), 1, metrics, c.flags)), c.shown);
    }
    format(report.module(), metrics);
    // With everything shown, index 3 is the "introduces" line, and it is listed with the warning's
    // code.
    EXPECT_EQ(build(report.module(), 1, metrics)[3].code, PageLineCode::warning);
}

TEST(TextLayout, ShowsEditFieldValuesAsTheReaderKnowsThemAndTheEchoAsRead) {
    LayoutReport report;
    RpqNode* page = report.page();
    const QString field = QStringLiteral("shape <EDIT:SHAPE,ENUM=A,B,C>1</EDIT>, t = <EDIT:T,FORMAT=%.2f>0.3</EDIT>");
    LayoutReport::text(page, 0, field);
    LayoutReport::text(page, PageLineCode::echo, field);
    const PageMetrics metrics = metricsOfLines(10);
    format(report.module(), metrics);
    EXPECT_EQ(textsOf(build(report.module(), 1, metrics)),
              QStringList({"shape <EDIT:SHAPE,ENUM=A,B,C>B</EDIT>, t = <EDIT:T,FORMAT=%.2f>0.30</EDIT>", field}));
}

// The usable height is 2.5 and a line takes 5, so no line fits on any page. A layout that kept
// moving such a line to the next page would not end; each page has to take one. The 200 characters
// make 3 pieces, and with the two lines after them that gives 5 pages.
TEST(TextLayout, EndsOnAPageLowerThanALine) {
    LayoutReport report;
    RpqNode* page = report.page();
    LayoutReport::text(page, 0, QString(200, QLatin1Char('y')), 0x4);
    LayoutReport::lines(page, 2);
    PageMetrics metrics = metricsOfLines(1);
    metrics.usableHeight = line_height / 2;
    EXPECT_EQ(format(report.module(), metrics), 5);
    for (int number = 1; number <= 5; ++number) EXPECT_EQ(build(report.module(), number, metrics).size(), 1u);
}

// On pages of 4 lines the first entry's 6 lines fill page 1 and half of page 2, so the second
// entry starts on page 2 and runs over to page 3. Entries without an object line have to take
// their start from their first text line, and in the next module from that module's own start
// page.
TEST(TextLayout, APageEntryThatBeginsWithTextStartsOnTheFirstPageItFills) {
    LayoutReport report;
    RpqNode* module = report.module();
    RpqNode* first = report.generatedPageOfLines(6);
    RpqNode* second = report.pageOfLines(3);
    RpqNode* next = report.useNewModule();
    // Set by hand since format() does not move one module behind another; the 9 lines before it
    // take three pages.
    next->startPage = 4;
    RpqNode* third = report.generatedPageOfLines(2);
    const PageMetrics metrics = metricsOfLines(4);
    format(module, metrics);
    format(next, metrics);
    EXPECT_EQ(std::vector<int>({first->startPage, first->startLine, second->startPage, third->startPage}),
              std::vector<int>({1, 0, 2, 4}));
}

// The entry switched off has no object line, so its first text line is all there is to recognise
// it by. It must take no room either: the entry after it starts on page 1.
TEST(TextLayout, LeavesOutAPageEntrySwitchedOffThatBeginsWithText) {
    LayoutReport report;
    RpqNode* first = report.generatedPage();
    LayoutReport::text(first, 0, QStringLiteral("switched off"));
    RpqNode* second = report.page();
    LayoutReport::text(second, 0, QStringLiteral("shown"));
    first->flags &= ~RpqFlag::active;
    const PageMetrics metrics = metricsOfLines(4);
    EXPECT_EQ(format(report.module(), metrics), 1);
    EXPECT_EQ(textsOf(build(report.module(), 1, metrics)), QStringList{QStringLiteral("shown")});
    EXPECT_EQ(second->startPage, 1);
}

// Three pictures 50 wide take 150 of the usable 190 and form one row. Two lines above put its top
// at 10, the same for all three, and the caption line at 10 + 40 = 50.
TEST(TextLayout, SetsPicturesOfEqualHeightSideBySide) {
    LayoutReport report;
    report.pageOfLines(2);
    RpqNode* pictures[3];
    for (RpqNode*& picture : pictures) {
        picture = report.picture(50, 40);
        picture->flags |= RpqFlag::captioned;
        picture->setDisplayText(QStringLiteral("Picture"));
        LayoutReport::text(picture, 43, QString());
    }
    report.pageOfLines(1);
    const PageMetrics metrics = metricsOfLines(60);
    format(report.module(), metrics);
    EXPECT_EQ(pictures[0]->rowColumn, 1);
    EXPECT_EQ(pictures[1]->rowColumn, 2);
    EXPECT_EQ(pictures[2]->rowColumn, 3);
    const auto lines = build(report.module(), 1, metrics);
    std::vector<double> pictureTops;
    for (const RpqPageLine& line : lines)
        if (line.code == PageLineCode::picture) pictureTops.push_back(line.y);
    EXPECT_EQ(pictureTops, std::vector<double>(3, 2 * line_height));
    const auto caption = std::find_if(lines.begin(), lines.end(),
                                      [](const RpqPageLine& line) { return line.text.contains(QLatin1String("Picture")); });
    ASSERT_NE(caption, lines.end());
    EXPECT_EQ(caption->y, 2 * line_height + 40);
    // The captions of a row share one page line, so the three texts are counted in it instead of
    // in three lines.
    EXPECT_EQ(caption->text.count(QStringLiteral("Picture")), 3);
}

// A row's second picture began a new page when the first left less than a line below it, or after a page break
// between the two, and was then placed its height above that page's top. Every picture of a row stands whole on a
// page, beside the pictures of its row that stand on the same page, and every caption shows once.
TEST(TextLayout, EveryPictureOfARowStandsWholeOnAPage) {
    struct Case {
        const char* what;
        int height;
        bool breakAfterFirst;
        std::vector<int> pages;
        std::vector<int> rowColumns;
    };
    const Case cases[] = {
        {"the first fills its page", 48, false, {1, 1, 1}, {1, 2, 3}},
        {"a page break after the first", 40, true, {1, 2, 2}, {1, 1, 2}},
        {"a page break after the first, which fills its page", 48, true, {1, 2, 2}, {1, 1, 2}},
    };
    const PageMetrics metrics = metricsOfLines(10);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        LayoutReport report;
        std::vector<RpqNode*> pictures;
        for (int at = 0; at < 3; ++at) {
            pictures.push_back(report.picture(50, test.height));
            pictures.back()->flags |= RpqFlag::captioned;
            pictures.back()->setDisplayText(QStringLiteral("Picture%1").arg(at + 1));
            LayoutReport::text(pictures.back(), 43, QString());
            if (at == 0 && test.breakAfterFirst)
                pictures.back()->lines->appendControl(RpqKind::percentBreak, 0);
        }
        const int pages = format(report.module(), metrics);
        // Zero in pageOf means that the picture has not been seen yet, which is also how a second
        // print of it is noticed.
        std::vector<int> pageOf(pictures.size()), rowColumns;
        QString captions;
        for (int number = 1; number <= pages; ++number) {
            for (const RpqPageLine& line : build(report.module(), number, metrics)) {
                // Captions are gathered over all pages, so one that is repeated on another page
                // counts twice. Counting by name works because no caption here is the start of
                // another, as "Picture1" would be of "Picture10".
                captions += line.text;
                if (line.code != PageLineCode::picture)
                    continue;
                // The source line of a picture leads back to its node, which tells which of the
                // pictures was placed here.
                const auto picture = std::find(pictures.begin(), pictures.end(), line.source->node);
                ASSERT_NE(picture, pictures.end());
                EXPECT_EQ(pageOf[picture - pictures.begin()], 0) << "each picture once";
                pageOf[picture - pictures.begin()] = number;
                EXPECT_GE(line.y, 0) << "picture " << picture - pictures.begin() + 1 << " above its page";
                EXPECT_LE(line.y + test.height, metrics.usableHeight);
            }
        }
        for (const RpqNode* picture : pictures)
            rowColumns.push_back(picture->rowColumn);
        EXPECT_EQ(pageOf, test.pages);
        EXPECT_EQ(rowColumns, test.rowColumns);
        for (int at = 1; at <= 3; ++at)
            EXPECT_EQ(captions.count(QStringLiteral("Picture%1").arg(at)), 1) << at;
    }
}

// A row kept room below it for a caption line only when its first picture had a caption, so the caption of a later
// picture was placed below the page's usable height. A row moves to a new page when the caption of any of its pictures
// would not fit.
TEST(TextLayout, ARowKeepsRoomForTheCaptionOfAnyOfItsPictures) {
    const PageMetrics metrics = metricsOfLines(10);
    for (const int captioned : {0, 1}) {
        SCOPED_TRACE(captioned);
        LayoutReport report;
        report.pageOfLines(1);
        RpqNode* pictures[2];
        for (RpqNode*& picture : pictures) {
            picture = report.picture(50, 42);
            LayoutReport::text(picture, 43, QString());
        }
        pictures[captioned]->flags |= RpqFlag::captioned;
        pictures[captioned]->setDisplayText(QStringLiteral("Picture"));
        ASSERT_EQ(format(report.module(), metrics), 2);
        const auto lines = build(report.module(), 2, metrics);
        const auto caption = std::find_if(lines.begin(), lines.end(), [](const RpqPageLine& line) {
            return line.text.contains(QLatin1String("Picture"));
        });
        ASSERT_NE(caption, lines.end()) << "the row and its caption on the second page";
        EXPECT_LE(caption->y + metrics.lineHeight, metrics.usableHeight);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const RpqPageLine& line) { return line.code == PageLineCode::picture; }),
                  2);
    }
}

// A row's first picture kept room for the caption of a picture that a page break after it then parted from the row:
// formatting began a new page with it, while the page before, built on its own, still found room for it there, so
// the picture printed on both pages. A break that leaves the pictures side by side leaves the caption its line.
TEST(TextLayout, APictureAPageBreakPartsFromItsRowPrintsOnce) {
    struct Case {
        const char* what;
        int height;
        int percent;
        std::vector<int> pages;
    };
    const Case cases[] = {
        {"a break for no room", 40, 0, {1, 2}},
        {"a break for more room than is left", 40, 100, {1, 2}},
        {"a break for the room that is left", 30, 20, {1, 1}},
    };
    const PageMetrics metrics = metricsOfLines(10);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        LayoutReport report;
        report.pageOfLines(2);
        RpqNode* pictures[] = {report.picture(50, test.height), report.picture(50, test.height)};
        LayoutReport::text(pictures[0], 43, QString());
        pictures[0]->lines->appendControl(RpqKind::percentBreak, test.percent);
        pictures[1]->flags |= RpqFlag::captioned;
        pictures[1]->setDisplayText(QStringLiteral("Caption"));
        LayoutReport::text(pictures[1], 43, QString());
        const int pageCount = format(report.module(), metrics);
        std::vector<int> pages;
        for (int number = 1; number <= pageCount; ++number) {
            for (const RpqPageLine& line : build(report.module(), number, metrics)) {
                // One entry is added for each picture line, so a picture that prints on two pages
                // makes the list longer than the two pages expected.
                if (line.code == PageLineCode::picture) pages.push_back(number);
                if (line.text.contains(QLatin1String("Caption"))) {
                    EXPECT_LE(line.y + metrics.lineHeight, metrics.usableHeight);
                }
            }
        }
        EXPECT_EQ(pages, test.pages);
    }
}

/// Whether `cut` is `whole` up to a place that parts no character as the reader sees it.
bool isWholeCharacterPrefix(const QString& cut, const QString& whole) {
    if (!whole.startsWith(cut)) return false;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, whole);
    characters.setPosition(static_cast<int>(cut.size()));
    return characters.isAtBoundary();
}

TEST(TextLayout, LongCaptionsOfARowOfPicturesAreCutWithoutPartingACharacter) {
    // Each from an even and an odd place on, so that the cut falls inside a character in one of the two.
    const QString characters[] = {
        QString::fromUtf8("\xF0\x9D\x90\x80"),           // one code point beyond the first plane
        QString::fromUtf8("e\xCC\x81"),                   // a letter and its accent
        QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"),  // a thumb and its skin tone
    };
    for (const QString& character : characters) {
        SCOPED_TRACE(character.toStdString());
        LayoutReport report;
        report.pageOfLines(2);
        const QString wide = character.repeated(200);
        // The "x" shifts each character by one UTF-16 unit. A cut at a fixed count that lands
        // between two characters in one caption lands inside one in the other.
        const QStringList captions{wide, QStringLiteral("x") + wide};
        for (const QString& caption : captions) {
            RpqNode* picture = report.picture(50, 40);
            picture->flags |= RpqFlag::captioned;
            picture->setDisplayText(caption);
            LayoutReport::text(picture, 43, QString());
        }
        report.pageOfLines(1);
        const PageMetrics metrics = metricsOfLines(60);
        format(report.module(), metrics);
        int rows = 0;
        for (const RpqPageLine& line : build(report.module(), 1, metrics)) {
            const QStringList shown = line.text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (shown.size() != 2 || !shown[0].startsWith(character.left(1))) continue;
            ++rows;
            EXPECT_TRUE(isWholeCharacterPrefix(shown[0], captions[0])) << shown[0].toStdString();
            EXPECT_TRUE(isWholeCharacterPrefix(shown[1], captions[1])) << shown[1].toStdString();
        }
        // Without this count the test would also pass if no caption line was found and nothing was
        // compared.
        EXPECT_EQ(rows, 1);
    }
}

/// A random module: text pages of plain lines, headings, message blocks, errors, wrapped lines, page breaks
/// and rows below spanned cells.
void fillRandomly(LayoutReport& report, std::mt19937& random) {
    const auto pick = [&](int count) { return static_cast<int>(random() % count); };
    int serial = 0;
    // The running number makes every label unique, so a failure message names one certain line.
    const auto label = [&](const char* kind) { return QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(++serial); };
    for (int pages = 1 + pick(5); pages > 0; --pages) {
        RpqNode* page = report.page();
        for (int lines = pick(60); lines > 0; --lines) {
            switch (pick(10)) {
            case 0: LayoutReport::text(page, 2 + pick(3), label("heading")); break;
            case 1: {
                LayoutReport::text(page, 33, label("message"));
                for (int more = pick(4); more > 0; --more) LayoutReport::text(page, 0, label("detail"));
                break;
            }
            case 2: LayoutReport::text(page, 37, label("error"), 0, pick(2)); break;
            case 3: LayoutReport::text(page, 0, QString(pick(300), QLatin1Char('w')) + label(" wrapped"), 0x4); break;
            case 4: page->lines->appendControl(pick(2) ? RpqKind::lineBreak : RpqKind::percentBreak, pick(40)); break;
            case 5: LayoutReport::text(page, 1, QString()); break;
            case 6: {
                LayoutReport::text(page, 32, label("cell"));
                LayoutReport::text(page, 0, label("row"));
                break;
            }
            default: LayoutReport::text(page, 0, label("plain")); break;
            }
        }
    }
}

// Pages are built in shuffled order, each on its own, and then read in page order. A page that
// relied on the one built before it, or that began elsewhere than the page before it ended, would
// show as a line missing, doubled or out of order.
TEST(TextLayout, PagesBuiltAloneHoldEachLineOnceInOrder) {
    std::mt19937 random(41);
    for (int run = 0; run < 60; ++run) {
        SCOPED_TRACE(run);
        LayoutReport report;
        fillRandomly(report, random);
        const int flags = static_cast<int>(random() % 0x40);
        // Pages have 10 to 59 lines and 40 to 99 columns, so wrapped lines of up to some 300
        // characters can run over several rows and across a page end.
        const PageMetrics metrics = metricsOfLines(10 + static_cast<int>(random() % 50), 40 + random() % 60);
        const int pages = format(report.module(), metrics, flags);
        std::vector<int> order(std::max(pages, 0));
        for (int at = 0; at < pages; ++at) order[at] = at + 1;
        std::shuffle(order.begin(), order.end(), random);
        // One place more than there are pages, so that page numbers, which start at 1, can be used
        // as indexes directly.
        std::vector<std::vector<RpqPageLine>> built(pages + 1);
        for (const int number : order) built[number] = build(report.module(), number, metrics, flags);

        std::vector<const RpqLine*> seen;
        for (int number = 1; number <= pages; ++number) {
            EXPECT_FALSE(built[number].empty()) << "page " << number;
            for (const RpqPageLine& line : built[number]) {
                // Lines without a source, and separators, do not stand for a text line of the
                // report and are not counted.
                if (!line.source || line.code == PageLineCode::separator) continue;
                const bool repeated = std::find(seen.begin(), seen.end(), line.source) != seen.end();
                if (repeated && (line.code == PageLineCode::heading || line.code == PageLineCode::lowerHeading))
                    continue;  // headings repeat at the top of a page
                // Comparing with the last source seen also covers a wrapped line that goes on at
                // the top of the next page. The same source after some other line is a real repeat
                // and fails below.
                if (!seen.empty() && seen.back() == line.source) continue;  // further pieces of a wrapped line
                EXPECT_FALSE(repeated) << line.text.toStdString();
                seen.push_back(line.source);
            }
        }
        // In the order of the report, and every shown text line is there.
        std::vector<const RpqLine*> expected;
        // Keeps just the lines that were seen, in the order of the tree, so the comparison tests
        // order and repeats but cannot notice a missing line. The loop after it does that for
        // plain lines, which print under any flags; the random flags may rightly hide messages and
        // errors.
        for (RpqNode* page = report.module()->firstEntry(); page; page = page->nextEntry())
            for (const RpqLine& line : page->lines->lines)
                if (std::find(seen.begin(), seen.end(), &line) != seen.end()) expected.push_back(&line);
        EXPECT_EQ(seen, expected);
        for (RpqNode* page = report.module()->firstEntry(); page; page = page->nextEntry()) {
            for (const RpqLine& line : page->lines->lines) {
                if (line.kind == RpqKind::text && line.code == 0 && line.text.startsWith(QLatin1String("plain"))) {
                    EXPECT_NE(std::find(seen.begin(), seen.end(), &line), seen.end()) << line.text.toStdString();
                }
            }
        }
    }
}

/// A random module of text pages, headings and pictures of a few heights, some captioned, some followed by a page
/// break, so that rows of pictures form and pages break within them.
std::vector<RpqNode*> fillWithPictures(LayoutReport& report, std::mt19937& random) {
    const auto pick = [&](int count) { return static_cast<int>(random() % count); };
    constexpr int heights[] = {20, 35, 48, 60};
    std::vector<RpqNode*> pictures;
    for (int entries = 2 + pick(10); entries > 0; --entries) {
        if (pick(3) == 0) {
            RpqNode* page = report.pageOfLines(pick(8));
            if (pick(3) == 0)
                LayoutReport::text(page, 2, QStringLiteral("heading"));
            continue;
        }
        RpqNode* picture = report.picture(30 + pick(70), heights[pick(4)]);
        if (pick(2)) {
            picture->flags |= RpqFlag::captioned;
            picture->setDisplayText(QStringLiteral("Caption"));
        }
        LayoutReport::text(picture, 43, QString());
        // One picture in five gets a break with the value 0, 20 or 40, which may part it from its
        // row or leave the row together.
        if (pick(5) == 0)
            picture->lines->appendControl(pick(2) ? RpqKind::lineBreak : RpqKind::percentBreak, pick(3) * 20);
        pictures.push_back(picture);
    }
    return pictures;
}

TEST(TextLayout, EveryPictureOfRandomRowsStandsOnceWithinItsPage) {
    std::mt19937 random(7);
    for (int run = 0; run < 300; ++run) {
        SCOPED_TRACE(run);
        LayoutReport report;
        const std::vector<RpqNode*> pictures = fillWithPictures(report, random);
        const PageMetrics metrics = metricsOfLines(10 + static_cast<int>(random() % 6));
        const int pages = format(report.module(), metrics);
        std::vector<int> seen(pictures.size());
        for (int number = 1; number <= pages; ++number) {
            // A picture taller than the page, and the caption below it, stand at the page's top and may reach past it.
            double rowTop = 0, rowHeight = 0;
            for (const RpqPageLine& line : build(report.module(), number, metrics)) {
                // Relies on the picture lines coming before the caption line of their row. A
                // picture of 48 at the top of a page of 50 leaves no line for a caption, so its
                // caption is exempt; one of 35 leaves 15 and its caption must fit. Before the
                // first picture, rowHeight is 0 and nothing is exempt.
                const bool overTall = rowTop == 0 && rowHeight + metrics.lineHeight > metrics.usableHeight;
                if (line.text.contains(QLatin1String("Caption")) && !overTall) {
                    EXPECT_LE(line.y + metrics.lineHeight, metrics.usableHeight) << "a caption on page " << number;
                }
                if (line.code != PageLineCode::picture)
                    continue;
                const auto at = std::find(pictures.begin(), pictures.end(), line.source->node) - pictures.begin();
                ++seen[at];
                rowTop = line.y;
                rowHeight = pictures[at]->height;
                EXPECT_GE(line.y, 0) << "picture " << at << " on page " << number;
                // At the page top a picture may be too tall for any page, and moving it on would
                // not help. Further down it must fit whole, since a new page would have given it
                // more room.
                if (line.y > 0) {
                    EXPECT_LE(line.y + rowHeight, metrics.usableHeight) << "picture " << at << " on page " << number;
                }
            }
        }
        EXPECT_EQ(seen, std::vector<int>(pictures.size(), 1)) << "each picture once";
    }
}

// On pages of 10 lines the first module takes 3 pages for 25 lines, so the second starts on page
// 4. After 10 more lines the first takes 4 pages; just that module is given as changed, and the
// second must be moved to page 5 together with the start page of its entry.
TEST(TextPagination, FormatsTheChangedModulesAndMovesTheOthers) {
    LayoutReport report;
    RpqNode* first = report.module();
    RpqNode* firstPage = report.pageOfLines(25);
    RpqNode* second = report.useNewModule();
    RpqNode* secondPage = report.pageOfLines(5);
    RpqPage page(nullptr, nullptr);
    page.setMetrics(metricsOfLines(10));

    const Pagination all = repaginate({first, second}, page, nullptr, nullptr, all_shown, false, 1, nullptr);
    EXPECT_EQ(all.pageCount, 4);
    EXPECT_EQ(second->startPage, 4);
    EXPECT_EQ(secondPage->startPage, 4);

    LayoutReport::lines(firstPage, 10);
    // The anchor is a line of the module that moves, so the current page follows it from 4 to 5.
    // The pointer stays good because nothing is appended to that entry afterwards.
    const RpqLine* anchor = &secondPage->lines->lines.back();
    const Pagination changed = repaginate({first, second}, page, first, first, all_shown, false, 4, anchor);
    EXPECT_EQ(changed.pageCount, 5);
    EXPECT_EQ(first->pageSpan, 4);
    EXPECT_EQ(second->startPage, 5);
    EXPECT_EQ(secondPage->startPage, 5);
    EXPECT_EQ(changed.currentPage, 5);
    // Page 5 was not formatted anew but moved, so this shows that its recorded starts still serve
    // to build it.
    page.layout(second, 5, all_shown, false);
    EXPECT_EQ(page.lines().size(), 5u);

    // With the second module switched off 4 pages remain. There is no anchor to follow, so the
    // current page 5 is brought back to the last page.
    second->flags &= ~RpqFlag::active;
    const Pagination hidden = repaginate({first, second}, page, nullptr, nullptr, all_shown, false, 5, nullptr);
    EXPECT_EQ(hidden.pageCount, 4);
    EXPECT_EQ(hidden.currentPage, 4);
}

}  // namespace

