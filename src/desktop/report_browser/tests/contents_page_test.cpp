/*
 * Writes small reports to a temporary folder, opens them as documents, inserts a table of contents
 * and reads the lines its layout produced. Page numbers come from laying out the modules first, on
 * an image that takes the place of a printer, after which the contents are laid out with the
 * numbers known. One test checks the numbers and their alignment, the other the place where a long
 * caption is cut.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "pgrview/pgr_doc.h"
#include "pgrview/print_layout.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_page.h"
#include "qvx/q/gks.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/qt/painter.h"
#include "qvx/report/writer.h"
#include "qvx/t/page_layout.h"
#include "report_files.h"
#include "sample_report.h"

namespace {

using namespace pgrview_test;

/// Page numbers of the contents: the page flag that asks for them.
constexpr int contents_page_numbers = 0x4;

// Each module gets a header, a "Results" heading that becomes its entry in the contents, and 70
// lines of values. False means that the file could not be opened or closed properly, so callers
// assert on the result before they read the file.
bool writeThreeModules(const QString& path) {
    qvx::report::ReportWriter writer(qvx::q::gks::layer());
    if (!writer.open(path.toStdString())) return false;
    for (const char* title : {"PROGA - first", "PROGB - second", "PROGC - third"}) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, title));
        writer.write(textLine(2, "Results"));
        for (int line = 0; line < 70; ++line) writer.write(textLine(0, "value " + std::to_string(line)));
    }
    return writer.close();
}

/// Lays out report pages on a picture of printer proportions, with the contents' page numbers asked for, as a print
/// run does, and hands the page to `work`.
template <typename Work>
void withPrintedPage(PgrDoc& document, Work work) {
    QImage surface(800, 1100, QImage::Format_RGB32);
    QVX_QT_Painter painter(&surface);
    PrintLayout print(&document, nullptr);
    // The painter is set before the page is built and laid out, since measuring text needs a
    // device. It is taken back at the end because the layout keeps the pointer and the painter is
    // local to this call.
    print.setPainter(&painter);
    print.pageLayout()->setPageFlag(contents_page_numbers);
    RpqPage page(&document, &print);
    work(page);
    print.setPainter(nullptr);
}

TEST(ContentsPage, ListsTheModulesWithTheirPageNumbersRightAligned) {
    qvx::q::testkit::FreshProcess process;
    QTemporaryDir folder;
    const QString path = folder.filePath("three.rpq");
    ASSERT_TRUE(writeThreeModules(path));
    PgrDoc document;
    ASSERT_TRUE(document.openDocument(path));
    RpqModel& model = *document.rpqModel();
    RpqNode* contents = model.insertTableOfContents();
    ASSERT_TRUE(contents);

    int columns = 0;
    withPrintedPage(document, [&](RpqPage& page) {
        // Pages are numbered through all modules. layout returns the last page it used, so the
        // next module starts one later: a module that starts on 3 and ends on 4 gets a span of 2,
        // and the next one starts on 5.
        int start = 1;
        for (RpqNode* node : model.moduleList()) {
            node->startPage = start;
            start = page.layout(node, 0, 0x2F, false) + 1;
            node->pageSpan = start - node->startPage;
        }
        // Building a contents page writes the page numbers formatting has given the entries since.
        page.layout(contents, contents->startPage, 0x2F, false);
        // The width in characters is read while the page exists, as the checks after the call have
        // no page left to ask.
        columns = page.metrics().columns;
    });

    // Entries are told from the other lines of the contents by their dots.
    QStringList numbered;
    for (const RpqLine& line : contents->lines->lines)
        if (line.text.contains(QLatin1String("..."))) numbered << line.text;
    ASSERT_EQ(numbered.size(), 3);
    std::vector<int> expected;
    // The number beside an entry is the start page of the module's first entry, not of the module.
    // Nodes in the list without the module flag, or without an entry, have no number to compare.
    for (RpqNode* node : model.moduleList())
        if (node->is(RpqFlag::module) && node->firstEntry()) expected.push_back(node->firstEntry()->startPage);
    for (int at = 0; at < 3; ++at) {
        SCOPED_TRACE(numbered[at].toStdString());
        EXPECT_EQ(numbered[at].size(), columns);
        // The last six characters are a blank and the number padded to five: page 3 reads "
        // 3". The dots must run right up to that blank, and the whole line must fill the page's
        // columns exactly.
        EXPECT_EQ(numbered[at].right(6), QString::asprintf(" %5d", expected[at]));
        EXPECT_TRUE(numbered[at].left(columns - 6).endsWith(QLatin1Char('.')));
    }
}

// A caption cut before its dots kept half a character beyond the first plane, or a letter without its accent.
TEST(ContentsPage, ALongCaptionIsCutBeforeItsDotsWithoutHalfACharacter) {
    // Both samples take two UTF-16 units, the first as a surrogate pair, the second as a letter
    // with a combining accent. 200 of them are 400 units, far longer than the line.
    for (const char* character : {"\xF0\x9D\x90\x80", "e\xCC\x81"}) {
        SCOPED_TRACE(character);
        qvx::q::testkit::FreshProcess process;
        QTemporaryDir folder;
        const QString path = folder.filePath("wide.rpq");
        // Characters of two units, from an even and an odd place on: one of the two falls on the cut.
        std::string wide;
        for (int count = 0; count < 200; ++count) wide += character;
        const QString whole = QString::fromUtf8(character);
        {
            // The writer lives in its own block and is closed before the document opens the file.
            qvx::report::ReportWriter writer(qvx::q::gks::layer());
            ASSERT_TRUE(writer.open(path.toStdString()));
            // The added "x" shifts every pair by one unit, which gives the even and the odd case.
            for (const std::string& caption : {wide, "x" + wide}) {
                writer.start_module();
                writer.write(moduleHeader(203, 991231, "PROGA - first"));
                writer.write(textLine(2, caption));
                writer.write(textLine(0, "value"));
            }
            ASSERT_TRUE(writer.close());
        }
        PgrDoc document;
        ASSERT_TRUE(document.openDocument(path));
        RpqModel& model = *document.rpqModel();
        RpqNode* contents = model.insertTableOfContents();
        ASSERT_TRUE(contents);
        withPrintedPage(document, [&](RpqPage& page) { page.layout(contents, contents->startPage, 0x2F, false); });

        int cut = 0;
        for (const RpqLine& line : contents->lines->lines) {
            if (!line.text.contains(whole)) continue;
            SCOPED_TRACE(line.text.toStdString());
            ++cut;
            // Every first unit must belong to a whole character, so the two counts are equal, and
            // the next check does the same for the second units. This works as long as the caption
            // holds no other "e", which would be counted as a half.
            EXPECT_EQ(line.text.count(whole[0]), line.text.count(whole)) << "no first half without its second";
            EXPECT_EQ(line.text.count(whole[1]), line.text.count(whole)) << "no second half without its first";
            EXPECT_TRUE(line.text.right(6).startsWith(QLatin1Char(' ')) && line.text.back().isDigit())
                << "the page number follows the cut caption";
        }
        // Both captions must have been found. Otherwise a contents page without them would pass
        // with no check made.
        EXPECT_EQ(cut, 2);
    }
}

}  // namespace
