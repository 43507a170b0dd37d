/*
 * Checks how the records of one module are divided into pages and how text records are put
 * together into lines. Each test passes readModule a function that writes the records after the
 * module header, then compares the children of the module read back, in order, with the expected
 * titles, flags and first lines. The tests differ mainly in the order of the records, because what
 * a text does depends on what came before it: the same code can open a page, name it or just add a
 * line.
 */
#include "report_files.h"

#include <gtest/gtest.h>

#include "qvx/q/testkit/fresh_process.h"
#include "sample_report.h"

namespace {

using namespace pgrview_test;
using qvx::report::control_record;
using qvx::report::Record;

/// Reads a report of one module whose content is `records`.
std::unique_ptr<RpqModel> readModule(const char* name, const std::function<void(qvx::report::ReportWriter&)>& fill) {
    // This report is local and ends its life on return, while the model lives on in the test. The
    // tests therefore look only at what the model already holds.
    TemporaryReport report(name);
    EXPECT_TRUE(report.write([&](qvx::report::ReportWriter& writer) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "PROGA - x"));
        fill(writer);
    }));
    return readReport(report.qpath());
}

// One expected child of the module, compared by expectPages. Flags beyond the given ones are
// allowed, whereas an objectCode of 0 demands that the first line is no object line.
struct Page {
    QString title;
    unsigned flags;   ///< bits the page must have
    int objectCode;   ///< of its first line; 0 for a page without object line
};

// Compares number and order of the pages as well as their content. The count is asserted first,
// since the loop indexes the children by the expected list. The function returns void because the
// ASSERT macros need that; they leave this function, not the test that called it.
void expectPages(const RpqNode* module, const std::vector<Page>& expected) {
    ASSERT_EQ(module->children.size(), expected.size());
    for (std::size_t at = 0; at < expected.size(); ++at) {
        SCOPED_TRACE(expected[at].title.toStdString());
        const RpqNode* page = module->children[at].get();
        EXPECT_EQ(page->displayText(), expected[at].title);
        EXPECT_EQ(page->flags & expected[at].flags, expected[at].flags);
        ASSERT_TRUE(page->lines && !page->lines->empty());
        const RpqLine& first = page->lines->lines.front();
        EXPECT_EQ(first.kind == RpqKind::object ? first.code : 0, expected[at].objectCode);
    }
}

/// The texts of the page's 'p' lines other than block ends.
QStringList textsOf(const RpqNode* page) {
    // The page must have lines, as the pointer is not tested here. Code 43 marks the block ends
    // that are left out, so the expected lists need to name just the written texts.
    QStringList texts;
    for (const RpqLine& line : page->lines->lines)
        if (line.kind == RpqKind::text && line.code != 43) texts << line.text;
    return texts;
}

TEST(ModulePages, OpenTheIntroductionAndTheConclusion) {
    qvx::q::testkit::FreshProcess process;
    const auto model = readModule("introduction", [](auto& writer) {
        writer.write(textLine(2, "Results"));
        // The last argument tells the parts of code 35 apart: 0 opens the introduction and 2 the
        // conclusion. The plain line between them carries no such mark and stays on the
        // introduction's page.
        writer.write(textLine(35, "Opening words", 0));
        writer.write(textLine(1, "more words"));
        writer.write(textLine(35, "Closing words", 2));
        writer.write(control_record(4, 0, "Chapter"));
    });
    const RpqPageNames& names = model->reading.names;
    RpqNode* module = model->moduleList().front();
    using namespace RpqFlag;
    // "Results" comes from a text and starts without an object line, hence 0. The two pages of
    // code 35 get their titles from the model's names, not from their text. The chapter's title
    // and its code 4 come from the control record.
    expectPages(module, {{"Results", generated, 0},
                         {names.introduction, generated, 35},
                         {names.conclusion, generated, 35},
                         {"Chapter", page, 4}});
    EXPECT_EQ(textsOf(module->children[1].get()), (QStringList{"Opening words", "more words"}));
    EXPECT_EQ(textsOf(module->children[2].get()), QStringList{"Closing words"});
}

TEST(ModulePages, LeaveOutAnIntroductionWithoutText) {
    qvx::q::testkit::FreshProcess process;
    const auto model = readModule("empty", [](auto& writer) {
        writer.write(textLine(35, "", 0));
        writer.write(control_record(4, 0, "Chapter"));
        writer.write(textLine(1, "text"));
    });
    // The empty text opens no page, and it leaves nothing behind on the chapter either: its first
    // line is the chapter's own object line.
    expectPages(model->moduleList().front(), {{"Chapter", RpqFlag::page, 4}});
}

TEST(ModulePages, GiveEarlyMessagesAPageOfTheirOwnOnlyWhenNoTextPageComesFirst) {
    struct Case {
        const char* name;
        // Writes what follows the message. This alone decides whether the message gets a page of
        // its own.
        std::function<void(qvx::report::ReportWriter&)> after;
        std::vector<QString> titles;
    };
    const Case cases[] = {
        {"module end", [](auto&) {}, {"Errors/Warnings"}},
        {"picture", [](auto& writer) { drawPicture(writer, {"Plan"}); }, {"Errors/Warnings", "Plan"}},
        {"text page", [](auto& writer) { writer.write(textLine(2, "Results")); }, {"Results"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew in each round, so that every case starts on its own.
        qvx::q::testkit::FreshProcess process;
        const auto model = readModule("messages", [&](auto& writer) {
            writer.write(textLine(37, "Warnung", 1));
            c.after(writer);
        });
        RpqNode* module = model->moduleList().front();
        ASSERT_EQ(module->children.size(), c.titles.size());
        for (std::size_t at = 0; at < c.titles.size(); ++at)
            EXPECT_EQ(module->children[at]->displayText(), c.titles[at]);
        const RpqNode* first = module->children.front().get();
        // Wherever the message ends up, the first page holds its text, and both that page and the
        // module carry the warnings flag. In the last case this is the page "Results", which
        // swallows the earlier message.
        EXPECT_TRUE(first->is(RpqFlag::warnings));
        EXPECT_TRUE(textsOf(first).contains("Warnung"));
        EXPECT_TRUE(module->is(RpqFlag::warnings));
    }
}

TEST(ModulePages, OpenAPageForATitleOrACommentAfterAPicture) {
    qvx::q::testkit::FreshProcess process;
    const auto model = readModule("comment", [](auto& writer) {
        writer.write(textLine(2, "Results"));
        drawPicture(writer, {"Plan"});
        // The leading blank decides: this text does not become a title, so the page after the
        // picture gets the general name for comments. "Next page" below starts without a blank,
        // becomes the title itself and yields a page with another flag. Both pages start with an
        // object line of code 31.
        writer.write(textLine(2, " indented, stays"));
        writer.write(textLine(1, ""));
        drawPicture(writer, {"Section"});
        writer.write(textLine(2, "Next page"));
    });
    RpqNode* module = model->moduleList().front();
    using namespace RpqFlag;
    expectPages(module, {{"Results", generated, 0},
                         {"Plan", picture, 29},
                         {model->reading.names.comment, generated, 31},
                         {"Section", picture, 29},
                         {"Next page", page, 31}});
}

TEST(ModuleLines, JoinContinuedLinesAndIndentTheLineAfterEmptyCells) {
    qvx::q::testkit::FreshProcess process;
    const auto model = readModule("joined", [](auto& writer) {
        writer.write(textLine(2, "Results"));
        // Code 0 leaves a line open, and the next text is appended to it. The joined line takes
        // the code of the piece that ends it, here 1.
        writer.write(textLine(0, "first "));
        writer.write(textLine(0, "and "));
        writer.write(textLine(1, "last part"));
        // The blanks of the empty cells add up and move to the front of the next line: 4 + 2 = 6
        // blanks before "indented". They make no lines of their own.
        writer.write(textLine(32, "    "));
        writer.write(textLine(32, "  "));
        writer.write(textLine(3, "indented"));
        // In texts of code 35 a closing "$$" continues the line. The mark is removed and the
        // blanks at the joint shrink to one, so "Summary $$" and "   goes on $$" give "Summary
        // goes on".
        writer.write(textLine(35, "Summary $$", 1));
        writer.write(textLine(35, "   goes on $$", 1));
        writer.write(textLine(35, " and ends", 1));
    });
    RpqNode* module = model->moduleList().front();
    ASSERT_EQ(module->children.size(), 2u);
    const RpqNode* page = module->children[0].get();
    EXPECT_EQ(textsOf(page), (QStringList{"Results", "first and last part", "      indented"}));
    EXPECT_EQ(textsOf(module->children[1].get()), QStringList{"Summary goes on and ends"});
    const auto joined = std::find_if(page->lines->lines.begin(), page->lines->lines.end(),
                                     [](const RpqLine& line) { return line.text == "first and last part"; });
    ASSERT_NE(joined, page->lines->lines.end());
    EXPECT_EQ(joined->code, 1);
}

// Continued lines that add up to more than a line holds lost the pieces past it, while the line's end still joined:
// six pieces of 1,000 characters and "END" gave one line of 4,003 characters.
TEST(ModuleLines, ALineContinuedPastWhatALineHoldsKeepsAllItsTextOnFurtherLines) {
    qvx::q::testkit::FreshProcess process;
    const auto model = readModule("long", [](auto& writer) {
        writer.write(textLine(2, "Results"));
        // Every piece has its own letter, so a lost, doubled or misplaced one shows in the
        // comparison below.
        for (int piece = 0; piece < 6; ++piece) writer.write(textLine(0, std::string(1000, char('A' + piece))));
        writer.write(textLine(3, "END"));
        writer.write(textLine(1, "next"));
    });
    const RpqNode* page = model->moduleList().front()->children.at(0).get();
    std::vector<const RpqLine*> lines;
    for (const RpqLine& line : page->lines->lines)
        if (line.kind == RpqKind::text) lines.push_back(&line);
    // The heading, the full line, the rest and "next". Block ends are not filtered out here, so an
    // additional one would fail the count.
    ASSERT_EQ(lines.size(), 4u) << textsOf(page).join("|").toStdString();
    const QString pieces = QString(1000, 'A') + QString(1000, 'B') + QString(1000, 'C') + QString(1000, 'D');
    EXPECT_EQ(lines[1]->text, pieces);
    EXPECT_EQ(lines[1]->code, 1) << "a full line is a plain one";
    // The break falls between two pieces: four of them make 4,000 characters, and the fifth begins
    // the further line, which reaches 2,003 with "END".
    EXPECT_EQ(lines[2]->text, QString(1000, 'E') + QString(1000, 'F') + "END");
    EXPECT_EQ(lines[2]->code, 3) << "the rest ends as the line does";
    EXPECT_EQ(lines[3]->text, "next");
}

}  // namespace
