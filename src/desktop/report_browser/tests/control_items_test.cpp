/*
 * Writes reports made of control records, reads them back into a model and checks the pages,
 * flags, settings and error lines that come out. The records cover included text and picture
 * files, page settings, titles, breaks and page offsets. Files that cannot be included are
 * reported as text on the page being read, and the tests look for those lines as well as for what
 * follows them. All tests share a fixture with one temporary report and one folder, and a record
 * names its files by full path.
 */
#include "report_files.h"

#include <gtest/gtest.h>
#include <pipe_swap.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <limits>

#include "qvx/q/testkit/fresh_process.h"
#include "qvx/qt/page_layout.h"
#include "sample_report.h"

namespace {

using namespace pgrview_test;
using qvx::report::control_record;

// Breaks and other lines that are not text are left out, so an expected list names just what can
// be read on the page.
QStringList textsOf(const RpqNode* page) {
    QStringList texts;
    for (const RpqLine& line : page->lines->lines)
        if (line.kind == RpqKind::text) texts << line.text;
    return texts;
}

class ControlItems : public ::testing::Test {
  protected:
    ControlItems() : report("control") {}
    qvx::q::testkit::FreshProcess process;
    TemporaryReport report;
    QTemporaryDir folder;
};

TEST_F(ControlItems, IncludeTextFilesImagesAndReportMissingOnes) {
    const QString text = folder.filePath("notes.txt");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("first note\nsecond note\n");
    file.close();
    const QString picture = folder.filePath("plan.png");
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    // At 4000 dots a metre, 200 pixels are 0.05 m, which makes the 50 mm expected below, and 100
    // pixels make 25 mm. The resolution has to be set before saving, as the reader takes it from
    // the file.
    image.setDotsPerMeterX(4000);
    image.setDotsPerMeterY(4000);
    ASSERT_TRUE(image.save(picture));
    ASSERT_TRUE(report.write([&](qvx::report::ReportWriter& writer) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "PROGA - x"));
        // The text after ">" is the title of the new page, and the blanks around the sign do not
        // count. The picture's record below starts with "=" before the path.
        writer.write(control_record(11, 0, (text + " > Notes").toStdString()));
        writer.write(control_record(11, 0, ("=" + picture + ">Plan").toStdString()));
        // This record has no title and its file is missing. It opens no page of its own: the
        // module ends with two children, and the error and the path land on the page before, the
        // plan's.
        writer.write(control_record(11, 0, folder.filePath("gone.txt").toStdString()));
    }));
    const auto model = readReport(report.qpath());
    RpqNode* module = model->moduleList().front();
    ASSERT_EQ(module->children.size(), 2u);
    RpqNode* notes = module->children[0].get();
    EXPECT_EQ(notes->displayText(), "Notes");
    EXPECT_TRUE(notes->is(RpqFlag::includedText));
    EXPECT_EQ(textsOf(notes), (QStringList{"first note", "second note"}));
    RpqNode* plan = module->children[1].get();
    EXPECT_EQ(plan->displayText(), "Plan");
    EXPECT_TRUE(plan->is(RpqFlag::image | RpqFlag::picture));
    EXPECT_EQ(plan->width, 50);
    EXPECT_EQ(plan->height, 25);
    // The module lists its pictures by pointers to nodes that its children own, so the entry is
    // the very node of the plan page.
    EXPECT_EQ(module->pictures, std::vector<RpqNode*>{plan});
    EXPECT_EQ(textsOf(plan), (QStringList{"+++++ Error: File doesn't exist.", folder.filePath("gone.txt")}));
}

// A folder or a named pipe of the name is reported as no file on the page, at once.
TEST_F(ControlItems, IncludeNoFolderOrPipe) {
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.txt"));
    // Nothing ever writes to this pipe. A plain open for reading would block on it, and the test
    // would hang instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("pipe.txt")).constData(), 0600), 0);
    ASSERT_TRUE(report.write([&](qvx::report::ReportWriter& writer) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "PROGA - x"));
        // The heading opens the page on which both errors are then expected.
        writer.write(textLine(2, "Results"));
        for (const char* name : {"folder.txt", "pipe.txt"})
            writer.write(control_record(11, 0, (folder.filePath(name) + ">Included").toStdString()));
    }));
    const auto model = readReport(report.qpath());
    RpqNode* module = model->moduleList().front();
    // Neither name opens a page, although both records carry a title. The two errors follow the
    // heading in the order of the records.
    ASSERT_EQ(module->children.size(), 1u);
    const QString missing = QStringLiteral("+++++ Error: File doesn't exist.");
    EXPECT_EQ(textsOf(module->children[0].get()),
              (QStringList{"Results", missing, folder.filePath("folder.txt"), missing, folder.filePath("pipe.txt")}));
}

// A report naming a picture file of some kilobytes that claims more pixels than a report shows decoded it whole, its
// hundreds of megabytes for every reading; the page says why it is left out, and what comes before and after it is
// shown. A picture larger than any icon but within a report's limit is shown.
TEST_F(ControlItems, IncludedPictureClaimingTooManyPixelsIsReportedOnThePage) {
    // 12000 x 11000 are 132 million pixels, above the limit of 128 million; 9000 x 9000 are 81
    // million, below it.
    const std::pair<const char*, QSize> pictures[] = {{"huge.png", {12000, 11000}}, {"large.png", {9000, 9000}}};
    for (const auto& [name, size] : pictures) {
        // One bit a pixel and a single colour keep the images small here and in the file, while
        // the size claimed in the header stays large.
        QImage image(size, QImage::Format_Mono);
        image.fill(1);
        ASSERT_TRUE(image.save(folder.filePath(name)));
    }
    QFile notes(folder.filePath("notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly) && notes.write("after the plans\n") > 0);
    notes.close();
    ASSERT_TRUE(report.write([&](qvx::report::ReportWriter& writer) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "PROGA - x"));
        writer.write(textLine(2, "Results"));
        // The picture that is refused comes first, so that the large one and the notes after it
        // show that reading goes on.
        for (const char* name : {"huge.png", "large.png", "notes.txt"})
            writer.write(control_record(11, 0, (folder.filePath(name) + ">Included").toStdString()));
    }));
    const auto model = readReport(report.qpath());
    RpqNode* module = model->moduleList().front();
    ASSERT_EQ(module->children.size(), 3u);
    // The refused picture opens no page: its error and path stand under the heading, and the next
    // child is already the large picture. The list of pictures leaves it out too.
    EXPECT_EQ(textsOf(module->children[0].get()),
              (QStringList{"Results", "+++++ Error: The picture claims more than 128 million pixels.",
                           folder.filePath("huge.png")}));
    RpqNode* large = module->children[1].get();
    ASSERT_TRUE(large->image);
    EXPECT_EQ(large->image->size(), QSize(9000, 9000));
    EXPECT_EQ(module->pictures, std::vector<RpqNode*>{large});
    EXPECT_EQ(textsOf(module->children[2].get()), QStringList{"after the plans"});
}

// A picture cut short, inside its header or signature too, is reported on the page, never shown as a text of its
// bytes; a text that begins as a picture format with a signature of letters does stays a text.
TEST_F(ControlItems, IncludedPictureCutShortIsReportedAndNoText) {
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    // A format that the installed Qt cannot write fails the expectation in here, so TIFF and WebP
    // need their image plugins. It is EXPECT and not ASSERT because the lambda returns a value,
    // which ASSERT does not allow.
    const auto encoded = [&](const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        EXPECT_TRUE(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, format));
        return bytes;
    };
    const QByteArray png = encoded("PNG");
    const QByteArray jpeg = encoded("JPG");
    const QByteArray tiff = encoded("TIFF");
    const QByteArray webp = encoded("WEBP");
    const QByteArray bitmap = encoded("BMP");
    // A GIF's signature and the start of its screen descriptor, as a writer killed at once leaves it.
    const QByteArray gif("GIF89a\xC8\0d\0", 10);
    // The order matters: damaged pictures come first and the four texts last, as the checks below
    // count on it. The texts begin with "P1", "BM", "RIFF" and "GIF89a", letters that also open
    // picture formats, and must still be read as text.
    const std::vector<std::pair<QString, QByteArray>> files = {
        {folder.filePath("half.png"), png.left(png.size() / 2)},
        {folder.filePath("signature.png"), png.left(8)},
        {folder.filePath("in-signature.png"), png.left(5)},
        {folder.filePath("half.jpg"), jpeg.left(jpeg.size() / 2)},
        {folder.filePath("half.tif"), tiff.left(tiff.size() / 2)},
        {folder.filePath("header.tif"), tiff.left(6)},
        {folder.filePath("half.webp"), webp.left(webp.size() / 2)},
        {folder.filePath("header.gif"), gif},
        {folder.filePath("header.bmp"), bitmap.left(10)},
        {folder.filePath("loads.txt"), "P1 = 20 kN\n"},
        {folder.filePath("cars.txt"), "BMW results\n"},
        {folder.filePath("riff.txt"), "RIFF notes\n"},
        {folder.filePath("formats.txt"), "GIF89a\tand GIF87a compared\n"},
    };
    // 13 files less the 4 texts leave 9 damaged ones. A new text at the end needs this 4 changed,
    // and the number of pages below with it.
    const std::size_t damaged = files.size() - 4;
    for (const auto& [path, bytes] : files) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    ASSERT_TRUE(report.write([&](qvx::report::ReportWriter& writer) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "PROGA - x"));
        writer.write(textLine(2, "Results"));
        for (const auto& [path, bytes] : files) writer.write(control_record(11, 0, (path + ">Included").toStdString()));
    }));
    const auto model = readReport(report.qpath());
    RpqNode* module = model->moduleList().front();
    // The heading's page and one page for each of the four texts; the damaged pictures open none.
    ASSERT_EQ(module->children.size(), 5u);
    QStringList reported{"Results"};
    // Each damaged file adds two lines to the heading's page, the error and its path, in the order
    // of the records.
    for (std::size_t at = 0; at < damaged; ++at)
        reported << QStringLiteral("+++++ Error: The picture cannot be read.") << files[at].first;
    EXPECT_EQ(textsOf(module->children[0].get()), reported);
    EXPECT_EQ(textsOf(module->children[1].get()), QStringList{"P1 = 20 kN"});
    EXPECT_EQ(textsOf(module->children[2].get()), QStringList{"BMW results"});
    EXPECT_EQ(textsOf(module->children[3].get()), QStringList{"RIFF notes"});
    // The tab stands after six characters and is filled up to column 8, hence the two blanks.
    // Joining the lines with a bar would show a second line if there were one.
    EXPECT_EQ(textsOf(module->children[4].get()).join('|').toStdString(), "GIF89a  and GIF87a compared");
    EXPECT_TRUE(module->pictures.empty());
}

// An included picture whose name another program gives to a named pipe while the report is read is not
// waited on for a writer; each read takes the picture or reports the file missing.
TEST_F(ControlItems, IncludedPictureIsNotWaitedOnWhenAPipeTakesItsName) {
    const QString picture = folder.filePath("plan.png");
    // The report stores just the name of the picture. The file itself need not exist yet, as its
    // name and its bytes are handed to the helper further down.
    ASSERT_TRUE(report.write([&](qvx::report::ReportWriter& writer) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "PROGA - x"));
        writer.write(control_record(11, 0, ("=" + picture + ">Plan").toStdString()));
    }));
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"));
    const auto met = qvx::testing::read_while_a_pipe_takes_the_name(QFile::encodeName(picture).toStdString(),
                                                                    png.toStdString(), [&] {
                                                                        const auto model = readReport(report.qpath());
                                                                        // The answer is kept loose on purpose of this check:
                                                                        // a reading counts once it yields a module, whether
                                                                        // the picture was taken or reported missing. What
                                                                        // matters below is that none of them waited.
                                                                        return !model->moduleList().empty();
                                                                    });
    EXPECT_FALSE(met.waited) << "waited for a writer on the pipe";
}

// An included text whose name another program gives to a named pipe while the report is read shows the text
// of the file opened, or the file as missing: never a page without either.
TEST_F(ControlItems, IncludedTextIsTheFileOpenedWhenAPipeTakesItsName) {
    const QString notes = folder.filePath("notes.txt");
    ASSERT_TRUE(report.write([&](qvx::report::ReportWriter& writer) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "PROGA - x"));
        writer.write(control_record(11, 0, (notes + ">Notes").toStdString()));
    }));
    const QStringList read{"first note", "second note"};
    const QStringList missing{"+++++ Error: File doesn't exist.", notes};
    // Output printed during the repeated readings is captured and dropped. The capture has to be
    // ended by the matching call after them, since googletest allows one at a time.
    testing::internal::CaptureStdout();
    const auto met = qvx::testing::read_while_a_pipe_takes_the_name(
        QFile::encodeName(notes).toStdString(), "first note\nsecond note\n", [&] {
            const auto model = readReport(report.qpath());
            const QStringList texts = textsOf(model->moduleList().front()->children.front().get());
            // Two results are right, depending on which file had the name when it was opened: both
            // notes, or the error with the path. An empty page or half of the text fails the
            // reading.
            return texts == read || texts == missing;
        });
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(met.waited) << "waited for a writer on the pipe";
    EXPECT_TRUE(met.all_answered) << "a page neither of the text nor of the missing file";
}

TEST_F(ControlItems, OpenTheInputPageAndTakeThePageSettings) {
    ASSERT_TRUE(report.write([](qvx::report::ReportWriter& writer) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "PROGA - x"));
        writer.write(control_record(8, 1000, ""));
        writer.write(control_record(21, 1, ""));
        // The second to fourth integers come back as the input page's style 95, width 297 and
        // height 420.
        writer.write({'o', 0, {17, 95, 297, 420, 1}, {}, {}, {}});
        writer.write(textLine(36, "  1 +PROG $ echo"));
        writer.write(textLine(40, "input"));
        writer.write(textLine(2, "Results"));
        writer.write(textLine(1, "value"));
    }));
    const auto model = readReport(report.qpath());
    RpqNode* module = model->moduleList().front();
    // The text after the "$" of the kind 36 line takes the place of the header's "x" in the
    // module's title.
    EXPECT_EQ(module->displayText(), "PROGA : echo");
    // The record's language of 1000 is not taken over.
    EXPECT_NE(model->reading.language, 1000);
    ASSERT_EQ(module->children.size(), 2u);
    RpqNode* input = module->children[0].get();
    EXPECT_EQ(input->displayText(), model->reading.names.inputData);
    EXPECT_FALSE(input->displayText().isEmpty());
    EXPECT_TRUE(input->is(RpqFlag::inputData | RpqFlag::distance | RpqFlag::noFrame));
    EXPECT_EQ(input->pageWidth, 297);
    EXPECT_EQ(input->pageHeight, 420);
    EXPECT_EQ(input->pageStyle, 95);
    // None of the records written above has the code 30; the reader gives it to the first line
    // itself.
    EXPECT_EQ(input->lines->lines.front().code, 30);
    RpqNode* results = module->children[1].get();
    EXPECT_EQ(results->displayText(), "Results");
    // The size of 297 x 420 holds for the input page alone. The page opened by the heading is 210
    // wide again.
    EXPECT_EQ(results->pageWidth, 210);
    EXPECT_TRUE(results->is(RpqFlag::distance));
}

TEST_F(ControlItems, SetTheFontStateAlignmentBreaksAndModuleTexts) {
    ASSERT_TRUE(report.write([](qvx::report::ReportWriter& writer) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "PROGA - x"));
        writer.write(control_record(10, 0, "MOD1"));
        writer.write(control_record(9, 0, "Seite"));
        writer.write(control_record(12, 3, ""));
        writer.write(control_record(13, 2, ""));
        // Every round writes a title, a font profile and an alignment, in this order. The title
        // opens the page, and the two records after it apply to that page.
        for (const int profile : {-3, -2, -1, 5}) {
            // The blanks at the end must be gone from the page's title, which the expected titles
            // check.
            writer.write(control_record(4, 0, "Caption " + std::to_string(profile) + "   "));
            writer.write(control_record(18, profile, ""));
            writer.write(control_record(24, 7, ""));
        }
        writer.write(textLine(1, "line"));
        // Both breaks ask for more than is allowed and follow the last text, so they end up as the
        // last two lines of the last page.
        writer.write(control_record(2, 300, ""));
        writer.write(control_record(6, 150, ""));
    }));
    const auto model = readReport(report.qpath());
    RpqNode* module = model->moduleList().front();
    EXPECT_EQ(module->moduleName, "MOD1");
    EXPECT_EQ(module->pageString, "Seite");
    EXPECT_EQ(module->pageOffset, 3);
    EXPECT_EQ(module->pageLayout, 2);
    EXPECT_EQ(model->reading.pageOffsetCount, 1);
    struct Expected {
        const char* title;
        int fontState;
    };
    // Profile -3 gives state 2, -2 gives 1 and -1 gives 0. A positive profile such as 5 gives 0 as
    // well.
    const Expected pages[] = {{"Caption -3", 2}, {"Caption -2", 1}, {"Caption -1", 0}, {"Caption 5", 0}};
    ASSERT_EQ(module->children.size(), std::size(pages));
    for (std::size_t at = 0; at < std::size(pages); ++at) {
        SCOPED_TRACE(pages[at].title);
        const RpqNode* page = module->children[at].get();
        EXPECT_EQ(page->displayText(), pages[at].title);
        EXPECT_EQ(page->fontState, pages[at].fontState);
        EXPECT_EQ(page->pictureAlign, 7);
        EXPECT_EQ(page->lines->lines.front().code, 4);
    }
    // Page breaks hold at most 255 lines and 100 per cent of the page.
    const RpqLine& last = module->children.back()->lines->lines.back();
    EXPECT_EQ(last.kind, RpqKind::percentBreak);
    EXPECT_EQ(last.code, 100);
    // The line break of 300 was written before the percentage, so it is the last line but one, cut
    // to 255.
    const RpqLine& before = *std::prev(module->children.back()->lines->lines.end(), 2);
    EXPECT_EQ(before.kind, RpqKind::lineBreak);
    EXPECT_EQ(before.code, 255);
}

// A module numbers its pages on from its first page: one so far out that the pages after it would pass the end
// of the numbers (a damaged report) is refused as a page layout file's is, and the module keeps its own numbers.
TEST_F(ControlItems, RefuseAFirstPageTheModulesPagesCannotFollow) {
    // -99999 is what the module holds when no offset was taken, so a refused value must leave it
    // there and must not be counted. The furthest offset itself is still taken and one more is
    // refused, which pins the limit from both sides. A small negative offset such as -4 is valid,
    // but the lowest int is refused like the highest.
    const struct {
        int stored;
        int taken;
        int counted;
    } cases[] = {{3, 3, 1},
                 {-4, -4, 1},
                 {QVX_QT_PageLayout::furthestPageOffset, QVX_QT_PageLayout::furthestPageOffset, 1},
                 {QVX_QT_PageLayout::furthestPageOffset + 1, -99999, 0},
                 {std::numeric_limits<int>::max(), -99999, 0},
                 {std::numeric_limits<int>::min(), -99999, 0}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.stored);
        // Each round writes the report anew under the same name, and the count belongs to the
        // model read from it, so it is 0 or 1 and does not add up over the rounds.
        ASSERT_TRUE(report.write([&](qvx::report::ReportWriter& writer) {
            writer.start_module();
            writer.write(moduleHeader(203, 991231, "PROGA - x"));
            writer.write(control_record(12, each.stored, ""));
            writer.write(textLine(1, "line"));
        }));
        const auto model = readReport(report.qpath());
        EXPECT_EQ(model->moduleList().front()->pageOffset, each.taken);
        EXPECT_EQ(model->reading.pageOffsetCount, each.counted);
    }
}

}  // namespace
