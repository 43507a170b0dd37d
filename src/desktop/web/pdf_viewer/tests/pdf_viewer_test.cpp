#include <gtest/gtest.h>
#include <qvx/log/log.h>
#include <qvx/qt5/pdf_viewer.h>
#include <qvx/qt5/pdf_viewer_widget_adapter.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>

#include "five_page_pdf.h"

namespace qvx::qt5 {
namespace {

namespace fs = std::filesystem;

constexpr int patience_milliseconds = 30000;

bool wait_until(const std::function<bool()>& condition, int milliseconds = patience_milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

// Evaluates a script in the viewer page and waits for its answer.
QVariant evaluate(PdfViewerWidgetAdapter& viewer, const QString& script) {
    std::optional<QVariant> answer;
    viewer.findChild<QWebEngineView*>()->page()->runJavaScript(script,
                                                               [&answer](const QVariant& result) { answer = result; });
    wait_until([&answer] { return answer.has_value(); });
    return answer.value_or(QVariant());
}

int current_page(PdfViewerWidgetAdapter& viewer) {
    const QVariant page = evaluate(viewer,
                                   "typeof PDFViewerApplication !== 'undefined' && PDFViewerApplication.pdfDocument"
                                   " ? PDFViewerApplication.page : 0");
    return page.toInt();
}

bool reaches_page(PdfViewerWidgetAdapter& viewer, int page) {
    return wait_until([&] { return current_page(viewer) == page; });
}

class PdfViewerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / "documents";
        fs::create_directories(folder_);
        pdf_ = folder_ / "a b#1.pdf";
        testing::write_five_page_pdf(pdf_);
        viewer_ = std::make_unique<PdfViewerWidgetAdapter>();
        viewer_->resize(700, 800);
        viewer_->show();
    }

    void save_screenshot(const char* name) {
        const QString folder = QStringLiteral(QVX_RUN_DIR "/../screenshots");
        QDir().mkpath(folder);
        EXPECT_TRUE(viewer_->grab().save(folder + "/" + name));
    }

    fs::path folder_;
    fs::path pdf_;
    std::unique_ptr<PdfViewerWidgetAdapter> viewer_;
};

TEST_F(PdfViewerTest, OpensAFileWithBlankAndHashAndPagesThroughIt) {
    viewer_->open(pdf_.string(), "");
    viewer_->jump_to_end();
    viewer_->previous_page();
    ASSERT_TRUE(reaches_page(*viewer_, 4));
    EXPECT_EQ(evaluate(*viewer_, "PDFViewerApplication.pagesCount").toInt(), 5);
    viewer_->next_page();
    ASSERT_TRUE(reaches_page(*viewer_, 5));
    viewer_->jump_to_page(2);
    ASSERT_TRUE(reaches_page(*viewer_, 2));
    // Let the page paint before it is photographed.
    wait_until([] { return false; }, 1500);
    save_screenshot("pdf_viewer.png");
}

TEST_F(PdfViewerTest, OpensAtANamedDestination) {
    viewer_->open(pdf_.string(), "chapter_3");
    ASSERT_TRUE(reaches_page(*viewer_, 3));
    viewer_->jump_to_destination("chapter_5");
    ASSERT_TRUE(reaches_page(*viewer_, 5));
}

TEST_F(PdfViewerTest, GoesOnAfterAFileThatCannotBeOpened) {
    viewer_->open((folder_ / "missing.pdf").string(), "");
    viewer_->open(pdf_.string(), "chapter_4");
    ASSERT_TRUE(reaches_page(*viewer_, 4));
    EXPECT_TRUE(evaluate(*viewer_, "PDFViewerApplication.url").toString().endsWith("/a b%231.pdf"));
}

TEST_F(PdfViewerTest, NeverLetsTheViewerCompileScriptsFromDocuments) {
    viewer_->jump_to_page(1);
    ASSERT_TRUE(wait_until(
        [this] { return evaluate(*viewer_, "typeof PDFViewerApplicationOptions !== 'undefined'").toBool(); }));
    EXPECT_EQ(evaluate(*viewer_, "PDFViewerApplicationOptions.get('isEvalSupported')"), QVariant(false));
    EXPECT_EQ(evaluate(*viewer_, "PDFViewerApplicationOptions.get('defaultUrl')"), QVariant(QString()));
}

TEST_F(PdfViewerTest, AnswersThatComeAfterDestructionAreDropped) {
    viewer_->open(pdf_.string(), "chapter_2");
    // Destroyed while the page loads, while commands wait and while an answer is outstanding.
    wait_until([] { return false; }, 50);
    viewer_.reset();
    auto later = std::make_unique<PdfViewerWidgetAdapter>();
    later->open(pdf_.string(), "");
    wait_until([&later] { return current_page(*later) == 1; });
    later.reset();
    wait_until([] { return false; }, 1000);
}

TEST_F(PdfViewerTest, FlatFunctionsDriveAViewerAndIgnoreANullHandle) {
    for (QWidget* nothing : {static_cast<QWidget*>(nullptr)}) {
        qvx_pdf_viewer_open(nothing, "x.pdf");
        qvx_pdf_viewer_jump_to_destination(nothing, "d");
        qvx_pdf_viewer_jump_to_page(nothing, 2);
        qvx_pdf_viewer_jump_to_end(nothing);
        qvx_pdf_viewer_next_page(nothing);
        qvx_pdf_viewer_previous_page(nothing);
    }
    QWidget host;
    QWidget* handle = qvx_pdf_viewer_create(&host);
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

std::string read_file(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Stops the process log to read it, so it runs last.
TEST_F(PdfViewerTest, LogsEveryStepUnderTheWidgetsNumber) {
    viewer_->open(pdf_.string(), "");
    viewer_->jump_to_end();
    ASSERT_TRUE(reaches_page(*viewer_, 5));
    wait_until([] { return false; }, 300);
    viewer_.reset();
    qvx::log::stop();

    const std::string log = read_file(fs::temp_directory_path() / "qvx_pdf_viewer_test.log");
    for (const std::string& line : {
             std::string("pdf view=0: create view"),
             std::string("QWebEngineView::loadStarted"),
             std::string("QWebEngineView::urlChanged url=file://"),
             std::string("QWebEngineView::loadFinished -> success=1"),
             std::string("start IO"),
             "open(" + pdf_.string() + ", )",
             "runJavaScript: g_is_ready = false;PDFViewerApplication.open(\"file://" + pdf_.parent_path().string() +
                 "/a b%231.pdf\")",
             std::string("jump_to_end()"),
             std::string("runJavaScript: PDFViewerApplication.page = PDFViewerApplication.pagesCount;"),
             std::string("result="),
             std::string("IO: continue"),
             std::string("destroy view"),
         }) {
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace qvx::qt5

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
