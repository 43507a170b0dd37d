/*
 * Drives real viewer widgets through their methods and the flat functions, then asks the page
 * inside, by script, what it shows. Commands are issued without waiting for the page to load, so
 * the tests also check that they are held back and run in order. Waits go through bounded polling
 * that keeps events running, since page and answers need the event loop. The last test reads the
 * process log and depends on widgets made by the tests before it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <bounded_wait.h>
#include <qvx/log/log.h>
#include <qvx/qt5/pdf_viewer.h>
#include <qvx/qt5/pdf_viewer_widget_adapter.h>

#include <QApplication>
#include <QDir>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <vector>

#include "five_page_pdf.h"
#include "viewer_pages.h"

namespace qvx::qt5 {
namespace {

namespace fs = std::filesystem;

using namespace std::chrono_literals;

using testing::current_page;
using testing::evaluate;
using testing::reaches_page;

// Gives each test a freshly written PDF and its own visible viewer. Tests that destroy the viewer
// early reset viewer_, and the fixture's own clean-up then finds nothing left to delete.
class PdfViewerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / "documents";
        fs::create_directories(folder_);
        // An unescaped hash would start the fragment of a URL and cut the name short, so this name
        // shows whether the path is escaped: the page must report "a b%231.pdf".
        pdf_ = folder_ / "a b#1.pdf";
        testing::write_five_page_pdf(pdf_);
        viewer_ = std::make_unique<PdfViewerWidgetAdapter>();
        viewer_->resize(700, 800);
        viewer_->show();
    }

    void save_screenshot(const char* name) {
        const QString folder = QStringLiteral(QVX_RUN_DIR "/../screenshots");
        QDir().mkpath(folder);
        // A picture that cannot be saved fails the test but does not stop it.
        EXPECT_TRUE(viewer_->grab().save(folder + "/" + name));
    }

    fs::path folder_;
    fs::path pdf_;
    std::unique_ptr<PdfViewerWidgetAdapter> viewer_;
};

// Reads the style sheet deployed beside the test program and looks for each picture it mentions; a
// picture named twice is checked and counted twice.
TEST(PdfViewerFolder, HoldsEveryPictureThatTheViewerNames) {
    const fs::path viewer = QCoreApplication::applicationDirPath().toStdString() + "/pdf_viewer/web";
    std::ifstream style_sheet(viewer / "viewer.css");
    const std::string text{std::istreambuf_iterator<char>(style_sheet), std::istreambuf_iterator<char>()};
    const std::regex picture(R"(images/[A-Za-z0-9_-]+\.svg)");
    int named = 0;
    for (auto found = std::sregex_iterator(text.begin(), text.end(), picture); found != std::sregex_iterator();
         ++found, ++named) {
        EXPECT_TRUE(fs::is_regular_file(viewer / found->str())) << found->str();
    }
    // Without this count a missing or empty style sheet would pass, as the loop would find nothing
    // to check.
    EXPECT_GT(named, 30) << "the tool bar's pictures";
}

TEST_F(PdfViewerTest, OpensAFileWithBlankAndHashAndPagesThroughIt) {
    viewer_->open(pdf_.string(), "");
    // These calls follow the open at once. Page 4 appears only if they are kept and run in order:
    // the end is page 5, and one back is 4.
    viewer_->jump_to_end();
    viewer_->previous_page();
    ASSERT_TRUE(reaches_page(*viewer_, 4));
    EXPECT_EQ(evaluate(*viewer_, "PDFViewerApplication.pagesCount").toInt(), 5);
    viewer_->next_page();
    ASSERT_TRUE(reaches_page(*viewer_, 5));
    viewer_->jump_to_page(2);
    ASSERT_TRUE(reaches_page(*viewer_, 2));
    // Let the page paint before it is photographed.
    qvx::testing::let_events_run(1500ms);
    save_screenshot("pdf_viewer.png");
}

TEST_F(PdfViewerTest, OpensAtANamedDestination) {
    viewer_->open(pdf_.string(), "chapter_3");
    ASSERT_TRUE(reaches_page(*viewer_, 3));
    viewer_->jump_to_destination("chapter_5");
    ASSERT_TRUE(reaches_page(*viewer_, 5));
}

TEST_F(PdfViewerTest, OpensADocumentByItsAddress) {
    // Hands over a complete file URL instead of a path, with the hash already escaped as %23 by
    // QUrl.
    viewer_->open_http(QUrl::fromLocalFile(QString::fromStdString(pdf_.string())).toString().toStdString());
    viewer_->jump_to_page(3);
    ASSERT_TRUE(reaches_page(*viewer_, 3));
    EXPECT_TRUE(evaluate(*viewer_, "PDFViewerApplication.url").toString().endsWith("/a b%231.pdf"));
}

TEST_F(PdfViewerTest, GoesOnAfterAFileThatCannotBeOpened) {
    // The open script marks the viewer ready on failure as well as on success; otherwise the
    // second open would wait for ever behind this one.
    viewer_->open((folder_ / "missing.pdf").string(), "");
    viewer_->open(pdf_.string(), "chapter_4");
    ASSERT_TRUE(reaches_page(*viewer_, 4));
    EXPECT_TRUE(evaluate(*viewer_, "PDFViewerApplication.url").toString().endsWith("/a b%231.pdf"));
}

TEST_F(PdfViewerTest, NeverLetsTheViewerCompileScriptsFromDocuments) {
    viewer_->jump_to_page(1);
    ASSERT_TRUE(qvx::testing::wait_for("the viewer's options", [this] {
        // typeof answers "undefined" for a name that does not exist yet, where naming it directly
        // would raise a script error while the page is still loading.
        return evaluate(*viewer_, "typeof PDFViewerApplicationOptions !== 'undefined'").toBool();
    }));
    EXPECT_EQ(evaluate(*viewer_, "PDFViewerApplicationOptions.get('isEvalSupported')"), QVariant(false));
    EXPECT_EQ(evaluate(*viewer_, "PDFViewerApplicationOptions.get('defaultUrl')"), QVariant(QString()));
}

TEST_F(PdfViewerTest, AnswersThatComeAfterDestructionAreDropped) {
    viewer_->open(pdf_.string(), "chapter_2");
    // Destroyed while the page loads, while commands wait and while an answer is outstanding.
    qvx::testing::let_events_run(50ms);
    // Answers may still be on their way to the destroyed widget. The events run by the later
    // viewer and by the final wait give them time to arrive, when touching the old widget could
    // crash the test.
    viewer_.reset();
    auto later = std::make_unique<PdfViewerWidgetAdapter>();
    later->open(pdf_.string(), "");
    EXPECT_TRUE(reaches_page(*later, 1)) << "a later viewer still works";
    later.reset();
    qvx::testing::let_events_run(1s);
}

TEST_F(PdfViewerTest, FlatFunctionsDriveAViewerAndIgnoreANullHandle) {
    // These calls have no result to compare; the test passes this part when each returns without a
    // crash.
    for (QWidget* nothing : {static_cast<QWidget*>(nullptr)}) {
        qvx_pdf_viewer_open(nothing, "x.pdf");
        qvx_pdf_viewer_jump_to_destination(nothing, "d");
        qvx_pdf_viewer_jump_to_page(nothing, 2);
        qvx_pdf_viewer_jump_to_end(nothing);
        qvx_pdf_viewer_next_page(nothing);
        qvx_pdf_viewer_previous_page(nothing);
    }
    // The host owns the created widget as its Qt child and deletes it at the end of the test, so
    // the handle must not be deleted here.
    QWidget host;
    QWidget* handle = qvx_pdf_viewer_create(&host);
    // The cast to a reference throws if the handle is some other kind of widget, which fails the
    // test here.
    auto& viewer = dynamic_cast<PdfViewerWidgetAdapter&>(*handle);
    EXPECT_EQ(handle->parentWidget(), &host);
    handle->resize(600, 700);
    host.resize(600, 700);
    host.show();
    qvx_pdf_viewer_open(handle, pdf_.c_str());
    qvx_pdf_viewer_jump_to_end(handle);
    ASSERT_TRUE(reaches_page(viewer, 5));
    qvx_pdf_viewer_jump_to_page(handle, 2);
    ASSERT_TRUE(reaches_page(viewer, 2));
    qvx_pdf_viewer_jump_to_destination(handle, "chapter_4");
    ASSERT_TRUE(reaches_page(viewer, 4));
}

// A file that cannot be opened gives an empty list, which the search for "create view" then
// reports.
std::vector<std::string> read_lines(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The log's time of day of a line ("... 14:05:09.004211 ..."), in milliseconds.
double milliseconds_of(const std::string& line) {
    static const std::regex time_of_day(R"((\d\d):(\d\d):(\d\d\.\d+))");
    std::smatch found;
    if (!std::regex_search(line, found, time_of_day)) {
        ADD_FAILURE() << "no time in " << line;
        return 0;
    }
    // For 14:05:09.004211 this is ((14 * 60 + 5) * 60 + 9.004211) * 1000 = 50709004.211.
    return ((std::stod(found[1]) * 60 + std::stod(found[2])) * 60 + std::stod(found[3])) * 1000;
}

// Finds each text in a line after the line of the text before it: the events came in this order.
std::vector<std::string> lines_in_order(const std::vector<std::string>& log, const std::vector<std::string>& texts) {
    std::vector<std::string> found;
    auto from = log.begin();
    for (const std::string& text : texts) {
        from = std::find_if(from, log.end(), [&text](const std::string& line) { return line.find(text) != line.npos; });
        if (from == log.end()) {
            ADD_FAILURE() << "not found in order: " << text;
            // Returns the lines found so far, so callers must check the count before they index
            // the result.
            return found;
        }
        // Steps past the matched line, so that one line cannot stand for two texts.
        found.push_back(*from++);
    }
    return found;
}

// Stops the process log to read it, so it runs last.
TEST_F(PdfViewerTest, LogsEveryStepUnderTheWidgetsNumberInOrderOneTickApart) {
    viewer_->open(pdf_.string(), "");
    viewer_->jump_to_end();
    viewer_->jump_to_page(1);
    viewer_->jump_to_page(2);
    viewer_->jump_to_page(3);
    ASSERT_TRUE(reaches_page(*viewer_, 3));
    qvx::testing::let_events_run(300ms);
    // The widget must go before the log stops, or its "destroy view" line would be missing.
    viewer_.reset();
    qvx::log::stop();

    const std::vector<std::string> log = read_lines(fs::temp_directory_path() / "qvx_pdf_viewer_test.log");
    // The widgets of the process are numbered from 0; this test's widget is the last one made.
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [](const std::string& line) { return line.ends_with("pdf view=0: create view"); }),
              log.end());
    // Searching from the end finds the newest widget, whose number depends on how many tests ran
    // before.
    const auto last_made =
        std::find_if(log.rbegin(), log.rend(), [](const std::string& line) { return line.ends_with(": create view"); });
    ASSERT_NE(last_made, log.rend());
    // The 2 takes in the colon and blank: a line ending in "pdf view=7: create view" gives "pdf
    // view=7: ".
    const std::string prefix = last_made->substr(last_made->find("pdf view="),
                                                 last_made->find(": create view") - last_made->find("pdf view=") + 2);
    // The number must not be 0, so this test needs an earlier widget in the same process and fails
    // when run alone.
    EXPECT_THAT(prefix, ::testing::MatchesRegex("pdf view=[1-9][0-9]*: "));
    // The commands were issued up front, yet their lines are expected only after the page has
    // loaded and "start IO" is logged. The checks below use positions in this list, so a text
    // added or removed here shifts them.
    const std::vector<std::string> found = lines_in_order(
        log, {
                 prefix + "create view",
                 prefix + "QWebEngineView::urlChanged url=file://" +
                     QCoreApplication::applicationDirPath().toStdString() + "/pdf_viewer/web/viewer.html",
                 prefix + "QWebEngineView::loadStarted",
                 prefix + "QWebEngineView::loadFinished -> success=1",
                 prefix + "start IO",
                 prefix + "open(" + pdf_.string() + ", )",
                 prefix + "runJavaScript: g_is_ready = false;PDFViewerApplication.open(\"file://" +
                     pdf_.parent_path().string() + "/a b%231.pdf\")",
                 prefix + "result=",
                 prefix + "IO: continue",
                 prefix + "jump_to_end()",
                 prefix + "runJavaScript: PDFViewerApplication.page = PDFViewerApplication.pagesCount;",
                 prefix + "jump_to_page(1)",
                 prefix + "runJavaScript: PDFViewerApplication.page = 1;",
                 prefix + "runJavaScript: PDFViewerApplication.page = 2;",
                 prefix + "runJavaScript: PDFViewerApplication.page = 3;",
                 prefix + "destroy view",
             });
    // Stops the test when a text was missing, before the positions up to 14 are read.
    ASSERT_EQ(found.size(), 16u);
    // Entry 3 is the finished load and entry 4 is "start IO".
    EXPECT_GE(milliseconds_of(found[4]) - milliseconds_of(found[3]), 500) << "the viewer starts after the page";
    // The tick is a coarse timer, which may fire up to 5 % early.
    constexpr double shortest_tick = 95;
    // Entries 12, 13 and 14 are the scripts for pages 1, 2 and 3, which were requested back to
    // back; only the tick can set them apart.
    EXPECT_GE(milliseconds_of(found[13]) - milliseconds_of(found[12]), shortest_tick) << "one command a tick";
    EXPECT_GE(milliseconds_of(found[14]) - milliseconds_of(found[13]), shortest_tick) << "one command a tick";
}

}  // namespace
}  // namespace qvx::qt5
