#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/os/paths.h>
#include <qvx/qt/about_dialog.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWebEngineView>
#include <filesystem>
#include <fstream>
#include <functional>

namespace qvx::qt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void write_page(const fs::path& file, const std::string& title) {
    std::ofstream(file) << "<html><head><title>" << title << "</title></head><body style=\"font-family: sans-serif\">"
                        << "<h2>" << title << "</h2><p>Version 26.0</p><p>Structural analysis and design.</p>"
                        << "</body></html>";
}

// How long the about box may take to open, show its page and close on a busy machine.
constexpr auto dialog_patience = 3 * testing::patience;

// Shows the about box, runs `inspect` on it once it is open, then closes it by clicking OK, as a user does.
// The box runs an event loop of its own: one that never opens or never closes fails the test at the answer, and
// a run that takes longer than all that ends the program with a message rather than hanging.
void show_and_inspect(const fs::path& page, const std::function<void(QDialog&)>& inspect) {
    const testing::Watchdog watchdog("the about box to open, show its page and close", dialog_patience);
    const testing::ModalAnswer answer(testing::answer_as<QDialog>([&](QDialog& dialog) {
        inspect(dialog);
        QTest::mouseClick(dialog.findChild<QPushButton*>(), Qt::LeftButton);
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the about box stayed open after OK was clicked";
            dialog.reject();
        }
    }));
    if (page.empty()) {
        AboutDialog::show(nullptr);
    } else {
        AboutDialog::show(nullptr, page);
    }
}

QUrl shown_url(QDialog& dialog) {
    return dialog.findChild<QWebEngineView*>()->url();
}

QUrl local_url(const fs::path& path) {
    return QUrl::fromLocalFile(QString::fromStdString(path.string()));
}

class AboutDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path program = qvx::os::executable_path();
        own_page_ = program.parent_path() / (program.filename().string() + ".about.html");
        given_page_ = fs::temp_directory_path() / "given.about.html";
    }
    void TearDown() override {
        fs::remove(own_page_);
        fs::remove(given_page_);
    }

    fs::path own_page_;
    fs::path given_page_;
};

TEST_F(AboutDialogTest, ShowsTheProgramsOwnPageUnderTheLogo) {
    write_page(own_page_, "About the test program");
    show_and_inspect({}, [this](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Quorvex: About");
        EXPECT_EQ(shown_url(dialog), local_url(own_page_));
        auto* view = dialog.findChild<QWebEngineView*>();
        EXPECT_TRUE(testing::wait_for("the page's title", [view] { return view->title() == "About the test program"; }));

        const auto* logo = dialog.findChild<QLabel*>();
        ASSERT_NE(logo, nullptr);
        EXPECT_EQ(logo->pixmap(Qt::ReturnByValue).size(), QSize(242, 45));
        EXPECT_GE(logo->parentWidget()->minimumWidth(), 363);
        EXPECT_FALSE(dialog.windowIcon().availableSizes().isEmpty());
        EXPECT_EQ(dialog.windowIcon().availableSizes().front(), QSize(32, 32));

        // Let the page paint before it is photographed.
        testing::let_events_run(1s);
        const QString folder = QStringLiteral(QVX_RUN_DIR "/../screenshots");
        QDir().mkpath(folder);
        EXPECT_TRUE(dialog.grab().save(folder + "/about_dialog.png"));
    });
}

TEST_F(AboutDialogTest, AGivenPageWinsWhenItExists) {
    write_page(own_page_, "Own");
    write_page(given_page_, "Given");
    show_and_inspect(given_page_, [this](QDialog& dialog) { EXPECT_EQ(shown_url(dialog), local_url(given_page_)); });

    const fs::path missing = fs::temp_directory_path() / "missing.html";
    show_and_inspect(missing, [this](QDialog& dialog) { EXPECT_EQ(shown_url(dialog), local_url(own_page_)); });

    const fs::path folder = fs::temp_directory_path();
    show_and_inspect(folder, [&folder](QDialog& dialog) { EXPECT_EQ(shown_url(dialog), local_url(folder)); });
}

TEST_F(AboutDialogTest, AGivenRelativePageIsTheOneInTheWorkingFolder) {
    write_page(own_page_, "Own");
    write_page(given_page_, "Given");
    const fs::path working_folder = fs::current_path();
    fs::current_path(given_page_.parent_path());
    show_and_inspect(given_page_.filename(), [this](QDialog& dialog) {
        EXPECT_EQ(shown_url(dialog), local_url(given_page_));
        auto* view = dialog.findChild<QWebEngineView*>();
        EXPECT_TRUE(testing::wait_for("the given page's title", [view] { return view->title() == "Given"; }));
    });
    fs::current_path(working_folder);
}

// "link/../p.html" names the page beside the link's target, as the file system reads it; the view must not read
// the ".." against the link's own name and show the page beside the link.
TEST_F(AboutDialogTest, APageNamedThroughALinkAndItsParentIsTheOneTheFileSystemNames) {
    const fs::path root = fs::temp_directory_path() / "about_link";
    fs::remove_all(root);
    fs::create_directories(root / "target/deep");
    fs::create_directories(root / "work");
    write_page(root / "target/p.html", "Beside the target");
    write_page(root / "work/p.html", "Beside the link");
    fs::create_directory_symlink(root / "target/deep", root / "work/link");
    const fs::path working_folder = fs::current_path();
    fs::current_path(root / "work");
    for (const fs::path& page : {fs::path("link/../p.html"), root / "work/link/../p.html"}) {
        SCOPED_TRACE(page.string());
        show_and_inspect(page, [](QDialog& dialog) {
            auto* view = dialog.findChild<QWebEngineView*>();
            EXPECT_TRUE(
                testing::wait_for("the target's page", [view] { return view->title() == "Beside the target"; }));
        });
    }
    fs::current_path(working_folder);
    fs::remove_all(root);
}

// Escape closes the box also while its page has the keys, as it closes every other dialog.
TEST_F(AboutDialogTest, ClosesOnEscapeWhileThePageHasTheKeys) {
    write_page(own_page_, "Own");
    const testing::Watchdog watchdog("the about box to open and close on Escape", dialog_patience);
    const testing::ModalAnswer answer(testing::answer_as<QDialog>([](QDialog& dialog) {
        auto* view = dialog.findChild<QWebEngineView*>();
        ASSERT_TRUE(testing::wait_for("the page", [view] { return view->title() == "Own"; }));
        ASSERT_TRUE(testing::show_active(dialog));
        view->setFocus();
        ASSERT_TRUE(testing::takes_keys(*view, "the page"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        if (!testing::wait_for("the about box to close", [&dialog] { return !dialog.isVisible(); })) {
            ADD_FAILURE() << "Escape left the about box open";
            dialog.reject();
        }
    }));
    AboutDialog::show(nullptr);
}

TEST_F(AboutDialogTest, OpensEmptyWithoutAnyPageAndKeepsWithinItsSizes) {
    show_and_inspect({}, [](QDialog& dialog) {
        EXPECT_TRUE(shown_url(dialog).isEmpty());
        dialog.resize(100, 100);
        EXPECT_EQ(dialog.size(), QSize(350, 400));
        dialog.resize(1000, 1000);
        EXPECT_EQ(dialog.size(), QSize(500, 500));
    });
}

}  // namespace
}  // namespace qvx::qt
