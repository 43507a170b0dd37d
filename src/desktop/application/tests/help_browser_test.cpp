#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <pipe_swap.h>
#include <qvx/qt/help_browser.h>
#include <screenshots.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextCodec>
#include <QTextDocument>
#include <QUrl>

namespace {

QString shown_text(QWidget& browser) {
    return browser.findChild<QTextBrowser*>()->toPlainText();
}

void close_by_its_button(QPointer<QVX_QT_HelpBrowser>& browser) {
    QTest::mouseClick(browser->findChild<QPushButton*>("button_close"), Qt::LeftButton);
    EXPECT_TRUE(qvx::testing::wait_for("the closed help browser to go", [&] { return browser.isNull(); }));
}

TEST(HelpBrowser, ShowsAHelpTextAndGoesWhenClosed) {
    QPointer<QVX_QT_HelpBrowser> browser =
        new QVX_QT_HelpBrowser(nullptr, QString("<h3>Bending</h3><p>Mandrels by bar diameter.</p>"), "Schedules");
    ASSERT_TRUE(qvx::testing::exposed(browser));
    EXPECT_EQ(browser->objectName(), "QVX_QT_HelpBrowser");
    EXPECT_EQ(browser->windowTitle(), "Quorvex: Manual about Schedules");
    EXPECT_EQ(shown_text(*browser), "Bending\nMandrels by bar diameter.");
    EXPECT_GE(browser->findChild<QTextBrowser*>()->width(), 500);
    EXPECT_EQ(browser->focusWidget(), browser->findChild<QPushButton*>("button_close"));
    qvx::testing::save_screenshot(*browser, "help_browser.png");
    close_by_its_button(browser);

    QTemporaryDir folder;
    QFile file(folder.filePath("manual.htm"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<p>Straight bars first.</p>");
    file.close();
    browser = new QVX_QT_HelpBrowser(nullptr, file, "");
    EXPECT_EQ(browser->windowTitle(), "Quorvex: Manual about ");
    EXPECT_EQ(shown_text(*browser), "Straight bars first.");
    EXPECT_FALSE(file.isOpen());
    close_by_its_button(browser);
}

// A help page without a charset line is read as UTF-8 where its bytes are whole UTF-8, whatever the system's
// encoding: in a Latin-1 system "Träger" in UTF-8 showed as "TrÃ¤ger". Other bytes are read in the system's
// encoding, as before, and a charset line holds over both.
TEST(HelpBrowser, ReadsAHelpFileAsTheEncodingItsBytesShow) {
    struct Latin1System {
        Latin1System() { QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1")); }
        ~Latin1System() { QTextCodec::setCodecForLocale(kept); }
        QTextCodec* kept = QTextCodec::codecForLocale();
    } const system;
    const struct {
        const char* name;
        QByteArray bytes;
        QString shown;
    } pages[] = {
        {"utf-8", "<p>Tr\xC3\xA4ger</p>", QString::fromUtf8("Tr\u00E4ger")},
        {"latin-1", "<p>Tr\xE4ger</p>", QString::fromUtf8("Tr\u00E4ger")},
        {"charset line", "<meta charset=\"iso-8859-1\"><p>Tr\xC3\xA4ger</p>", QString::fromUtf8("Tr\u00C3\u00A4ger")},
        {"windows-1252 quotes in the system's latin-1", "<p>\x84Tr\xE4ger\x93</p>",
         QString::fromUtf8("\u201ETr\u00E4ger\u201C")},
    };
    QTemporaryDir folder;
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        QFile file(folder.filePath("manual.htm"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(page.bytes);
        file.close();
        QPointer<QVX_QT_HelpBrowser> browser = new QVX_QT_HelpBrowser(nullptr, file, "Loads");
        EXPECT_EQ(shown_text(*browser), page.shown);
        browser->close();
        EXPECT_TRUE(qvx::testing::wait_for("the closed help browser to go", [&] { return browser.isNull(); }));
    }
}

// What is no plain file is no help text: a named pipe under the name was waited at for good, and its writer's text
// shown; a device was read for ever.
TEST(HelpBrowser, WarnsOnceOfAFileItCannotOpen) {
    QTemporaryDir folder;
    const qvx::testing::PipeWriter writer(QFile::encodeName(folder.filePath("piped.htm")).toStdString(),
                                          "<p>Piped</p>");
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.htm"));
    ASSERT_EQ(symlink("/dev/zero", QFile::encodeName(folder.filePath("zero.htm")).constData()), 0);
    for (const QString& name : {QStringLiteral("/nonexistent/manual.htm"), folder.filePath("piped.htm"),
                                folder.filePath("folder.htm"), folder.filePath("zero.htm")}) {
        SCOPED_TRACE(name.toStdString());
        QStringList warnings;
        QFile file(name);
        QPointer<QVX_QT_HelpBrowser> browser;
        {
            const auto answer = qvx::testing::ModalAnswer::each([&](QWidget* window) {
                auto& box = static_cast<QMessageBox&>(*window);
                warnings << box.windowTitle() + " | " + box.text();
                box.accept();
            });
            browser = new QVX_QT_HelpBrowser(nullptr, file, "Loads");
        }
        EXPECT_EQ(warnings, QStringList{"Quorvex: Error | Cannot open: " + name});
        EXPECT_TRUE(browser->isVisible());
        EXPECT_EQ(browser->windowTitle(), "Quorvex: Manual about Loads");
        EXPECT_TRUE(shown_text(*browser).isEmpty());
        EXPECT_FALSE(file.isOpen());
        browser->close();
        EXPECT_TRUE(qvx::testing::wait_for("the closed help browser to go", [&] { return browser.isNull(); }));
    }
}

// A help page's link or picture whose name leads to a named pipe or a device is no page or picture: the link led to
// the pipe's writer's text, or was waited at for good, and a device was read for ever. It leads to an empty page,
// as to a missing one.
TEST(HelpBrowser, FollowsNoLinkAndShowsNoPictureOfWhatIsNoPlainFile) {
    QTemporaryDir folder;
    const QString pipe = folder.filePath("piped.htm");
    const qvx::testing::PipeWriter writer(QFile::encodeName(pipe).toStdString(), "<p>Piped</p>");
    const QString zero = folder.filePath("zero.htm");
    ASSERT_EQ(symlink("/dev/zero", QFile::encodeName(zero).constData()), 0);
    for (const QString& target : {pipe, zero}) {
        SCOPED_TRACE(target.toStdString());
        const QString page = "<p>Loads</p><a href=\"" + QUrl::fromLocalFile(target).toString() +
                             "\">more</a><img src=\"" + target + "\">";
        QPointer<QVX_QT_HelpBrowser> browser = new QVX_QT_HelpBrowser(nullptr, page, "Loads");
        ASSERT_TRUE(qvx::testing::exposed(browser));
        auto& text = *browser->findChild<QTextBrowser*>();
        ASSERT_TRUE(text.document()->resource(QTextDocument::ImageResource, QUrl(target)).toByteArray().isEmpty());
        text.setFocus();
        QTest::keyClick(&text, Qt::Key_Tab);
        ASSERT_EQ(text.textCursor().selectedText(), "more");
        QTest::keyClick(&text, Qt::Key_Return);
        EXPECT_TRUE(shown_text(*browser).isEmpty());
        browser->close();
        EXPECT_TRUE(qvx::testing::wait_for("the closed help browser to go", [&] { return browser.isNull(); }));
    }
}

}  // namespace
