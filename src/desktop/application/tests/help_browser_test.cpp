#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/qt/help_browser.h>
#include <screenshots.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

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

TEST(HelpBrowser, WarnsOnceOfAFileItCannotOpen) {
    QStringList warnings;
    QFile missing("/nonexistent/manual.htm");
    QPointer<QVX_QT_HelpBrowser> browser;
    {
        const auto answer = qvx::testing::ModalAnswer::each([&](QWidget* window) {
            auto& box = static_cast<QMessageBox&>(*window);
            warnings << box.windowTitle() + " | " + box.text();
            box.accept();
        });
        browser = new QVX_QT_HelpBrowser(nullptr, missing, "Loads");
    }
    EXPECT_EQ(warnings, QStringList{"Quorvex: Error | Cannot open: /nonexistent/manual.htm"});
    EXPECT_TRUE(browser->isVisible());
    EXPECT_EQ(browser->windowTitle(), "Quorvex: Manual about Loads");
    EXPECT_TRUE(shown_text(*browser).isEmpty());
    browser->close();
    EXPECT_TRUE(qvx::testing::wait_for("the closed help browser to go", [&] { return browser.isNull(); }));
}

}  // namespace
