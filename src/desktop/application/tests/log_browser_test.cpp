#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <qvx/qt/log_browser.h>
#include <screenshots.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <cerrno>
#include <cstring>

#include "link_catcher.h"
#include "pipe_swap.h"

namespace {

const char* const log_text =
    "<html><body><h2>Beam 1</h2><p>Load case 1: <b>ab</b> passed.</p><p>Load case 2: ab passed.</p>"
    "<p>Load case 3: see <a href=\"qvxtest://manual/loads\">the manual</a>.</p>"
    "<p>Bars: <a href=\"bars.htm\">the schedule</a>, <a href=\"#loads\">the loads</a>.</p></body></html>";

// The log's folder, with the log of the run "Run1" that the calculation program wrote.
class LogFolder {
  public:
    LogFolder() {
        QFile log(folder_.filePath("run1.htm"));
        log.open(QIODevice::WriteOnly);
        log.write(log_text);
    }
    QString path() const { return folder_.path(); }

  private:
    QTemporaryDir folder_;
};

QTextBrowser& browser_of(QWidget& window) {
    return *window.findChild<QTextBrowser*>();
}

QLineEdit& field_of(QWidget& window) {
    return *window.findChild<QLineEdit*>();
}

QPushButton& button(QWidget& window, const char* name) {
    return *window.findChild<QPushButton*>(name);
}

// Where the current match begins, or -1 without one.
int match_start(QWidget& window) {
    const QTextCursor cursor = browser_of(window).textCursor();
    return cursor.hasSelection() ? cursor.selectionStart() : -1;
}

QColor field_colour(QWidget& window) {
    QLineEdit& field = field_of(window);
    return field.palette().color(field.backgroundRole());
}

TEST(LogBrowser, ShowsTheLogOfARun) {
    LogFolder folder;
    QVX_QT_LogBrowser browser(nullptr, "Run1", folder.path(), "runlog");
    EXPECT_TRUE(browser.isVisible());
    EXPECT_FALSE(browser.isModal());
    EXPECT_EQ(browser.windowTitle(), "Quorvex: Log File RUN1");
    EXPECT_TRUE(browser_of(browser).toPlainText().startsWith("Beam 1\nLoad case 1: ab passed."));
    // Its first size, within a smaller screen.
    EXPECT_EQ(browser.size(), QSize(1000, 600).boundedTo(browser.screen()->availableGeometry().size()));
    for (const char* name : {"btn_prev", "btn_next", "btn_copytext", "btn_copyhtml", "btn_close"}) {
        EXPECT_FALSE(button(browser, name).icon().isNull()) << name;
    }
    for (const QString odd : {"Halle#2", "Halle 50%20", "Halle?3"}) {
        QFile log(QDir(folder.path()).filePath(odd.toLower() + ".htm"));
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write("<p>" + odd.toUtf8() + "</p>");
        log.close();
        QVX_QT_LogBrowser named(nullptr, odd, folder.path());
        EXPECT_EQ(browser_of(named).toPlainText(), odd);
    }
    QVX_QT_LogBrowser without_folder("Run1", QPixmap(), "");
    EXPECT_EQ(browser_of(without_folder).searchPaths(), QStringList{QCoreApplication::applicationDirPath()});
    EXPECT_TRUE(
        browser_of(without_folder).toPlainText().contains(QCoreApplication::applicationDirPath() + "/run1.htm"));
}

// A log written under the run's name as given, with capitals, is shown where no lower-case one is beside it; the
// lower-case one comes first where both are there.
TEST(LogBrowser, ShowsALogNamedWithTheRunsCapitals) {
    LogFolder folder;
    const QDir log_folder(folder.path());
    for (const char* name : {"Frame2.htm", "Run1.htm"}) {
        QFile log(log_folder.filePath(name));
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write(QByteArray("<p>") + name + "</p>");
    }
    QVX_QT_LogBrowser frame(nullptr, "Frame2", folder.path());
    EXPECT_EQ(browser_of(frame).toPlainText(), "Frame2.htm");
    EXPECT_EQ(frame.windowTitle(), "Quorvex: Log File FRAME2");
    QVX_QT_LogBrowser run(nullptr, "Run1", folder.path());
    EXPECT_TRUE(browser_of(run).toPlainText().startsWith("Beam 1"));
}

// In a folder that tells cases apart the log is found however its name's letters are cased, as where cases are one,
// and a folder under the lower-case name does not hide it.
TEST(LogBrowser, FindsALogWhoseNameIsCasedOtherwise) {
    LogFolder folder;
    const QDir log_folder(folder.path());
    for (const char* name : {"FRAME9.htm", "Frame3.htm", "Träger.HTM"}) {
        QFile log(log_folder.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write(QByteArray("<p>") + name + "</p>");
    }
    ASSERT_TRUE(log_folder.mkdir("frame3.htm"));
    const std::pair<const char*, const char*> cases[] = {
        {"Frame9", "FRAME9.htm"}, {"frame9", "FRAME9.htm"}, {"Frame3", "Frame3.htm"}, {"TRÄGER", "Träger.HTM"}};
    for (const auto& [run, shown] : cases) {
        SCOPED_TRACE(run);
        QVX_QT_LogBrowser browser(nullptr, QString::fromUtf8(run), folder.path());
        EXPECT_EQ(browser_of(browser).toPlainText(), QString::fromUtf8(shown));
    }
}

// A log that cannot be read left a blank view, as if the run had logged nothing: the view names the log and tells why,
// and a named pipe under its name is not waited at, nor a device read for ever.
TEST(LogBrowser, TellsWhyALogCannotBeShown) {
    LogFolder folder;
    const QDir log_folder(folder.path());
    const qvx::testing::PipeWriter writer(QFile::encodeName(log_folder.filePath("piped.htm")).toStdString(),
                                          "<p>Piped</p>");
    ASSERT_TRUE(log_folder.mkdir("folder.htm"));
    const auto link = [&](const char* target, const char* name) {
        return symlink(target, QFile::encodeName(log_folder.filePath(name)).constData()) == 0;
    };
    ASSERT_TRUE(link("/dev/zero", "zero.htm") && link("gone.htm", "broken.htm") && link("loop.htm", "loop.htm"));
    const std::pair<const char*, QString> cases[] = {
        {"Piped", "it is a named pipe, not a file."},
        {"Folder", "it is a folder, not a file."},
        {"Zero", "it is a device, not a file."},
        {"Missing", "there is no such file."},
        {"Broken", "there is no such file."},
        {"Loop", "it cannot be read (" + QString::fromLocal8Bit(std::strerror(ELOOP)) + ")."},
    };
    for (const auto& [name, why] : cases) {
        SCOPED_TRACE(name);
        QVX_QT_LogBrowser browser(nullptr, name, folder.path());
        EXPECT_TRUE(browser.isVisible());
        const QString log = log_folder.absoluteFilePath(QString(name).toLower() + ".htm");
        EXPECT_EQ(browser_of(browser).toPlainText(), "The log " + log + " cannot be shown: " + why);
    }
    QVX_QT_LogBrowser run(nullptr, "Run1", folder.path());
    EXPECT_TRUE(browser_of(run).toPlainText().startsWith("Beam 1"));
}

// A picture of the log under a name that leads to a named pipe or a device is no picture: the view read the pipe's
// writer's bytes as one, and a device for ever, whether the log names the picture by its path or as a file address.
TEST(LogBrowser, ShowsNoPictureOfWhatIsNoPlainFile) {
    LogFolder folder;
    const QDir log_folder(folder.path());
    const QString pipe = log_folder.filePath("piped.png");
    const qvx::testing::PipeWriter writer(QFile::encodeName(pipe).toStdString(), "\x89PNG piped bytes");
    const QString zero = log_folder.filePath("zero.png");
    ASSERT_EQ(symlink("/dev/zero", QFile::encodeName(zero).constData()), 0);
    for (const QString& picture : {pipe, QUrl::fromLocalFile(pipe).toString(), zero}) {
        SCOPED_TRACE(picture.toStdString());
        QFile log(log_folder.filePath("pictured.htm"));
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write("<p>Beam 2</p><img src=\"" + picture.toUtf8() + "\"><p>passed</p>");
        log.close();
        QVX_QT_LogBrowser browser(nullptr, "Pictured", folder.path());
        QTextDocument& shown = *browser_of(browser).document();
        EXPECT_EQ(shown.toPlainText(), "Beam 2" + QString(QChar::ObjectReplacementCharacter) + "\npassed");
        ASSERT_TRUE(shown.resource(QTextDocument::ImageResource, QUrl(picture)).toByteArray().isEmpty());
    }
}

// A log without a charset line is read as UTF-8 where its bytes are whole UTF-8, as a Latin-1 text with letters above
// 127 practically never is: "Träger" in UTF-8 showed as "TrÃ¤ger", and typing "Träger" found nothing. A Latin-1 log
// reads as before, and a charset line or a byte-order mark holds over the guess. A log still being written may end
// within a character, and its bytes 0x80 to 0x9F are the quotes and dashes of windows-1252, not control characters.
TEST(LogBrowser, ReadsALogAsTheEncodingItsBytesShow) {
    const struct {
        const char* name;
        QByteArray bytes;
        QString shown;
    } logs[] = {
        {"utf-8", "<p>Tr\xC3\xA4ger \xE2\x82\xAC 5</p>", QString::fromUtf8("Tr\u00E4ger \u20AC 5")},
        {"latin-1", "<p>Tr\xE4ger \xB5m</p>", QString::fromUtf8("Tr\u00E4ger \u00B5m")},
        {"latin-1 with one pair that looks like UTF-8", "<p>Tr\xE4ger \xC3\xA4</p>",
         QString::fromUtf8("Tr\u00E4ger \u00C3\u00A4")},
        {"charset line", "<html><head><meta charset=\"windows-1252\"></head><p>Tr\xC3\xA4ger \x80</p>",
         QString::fromUtf8("Tr\u00C3\u00A4ger \u20AC")},
        {"byte-order mark", "\xEF\xBB\xBF<p>Tr\xC3\xA4ger</p>", QString::fromUtf8("Tr\u00E4ger")},
        {"utf-8 cut within its last character, as a log still written", "<p>Tr\xC3\xA4ger \xE2\x82",
         QString::fromUtf8("Tr\u00E4ger \uFFFD")},
        {"ascii but for a letter above 127 at its end", "<p>Caf\xE9", QString::fromUtf8("Caf\u00E9")},
        {"windows-1252 quotes, dash and euro sign", "<p>\x84Tr\xE4ger\x93 \x96 5 \x80</p>",
         QString::fromUtf8("\u201ETr\u00E4ger\u201C \u2013 5 \u20AC")},
        {"the same under a latin-1 charset line", "<meta charset=\"iso-8859-1\"><p>\x93x\x94</p>",
         QString::fromUtf8("\u201Cx\u201D")},
    };
    for (const auto& log : logs) {
        SCOPED_TRACE(log.name);
        QTemporaryDir folder;
        QFile file(QDir(folder.path()).filePath("run2.htm"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(log.bytes);
        file.close();
        QVX_QT_LogBrowser browser(nullptr, "Run2", folder.path());
        EXPECT_EQ(browser_of(browser).toPlainText(), log.shown);
    }

    QTemporaryDir folder;
    QFile file(QDir(folder.path()).filePath("run2.htm"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(logs[0].bytes);
    file.close();
    QVX_QT_LogBrowser browser(nullptr, "Run2", folder.path());
    ASSERT_TRUE(qvx::testing::show_active(browser));
    // Typed key by key, as a German keyboard gives the umlaut: a key of its own with its letter as the text.
    for (const QChar letter : QString::fromUtf8("Tr\u00E4ger")) {
        const auto key = static_cast<Qt::Key>(letter.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Click, &field_of(browser), key, QString(letter), Qt::NoModifier);
    }
    EXPECT_EQ(browser_of(browser).textCursor().selectedText(), QString::fromUtf8("Tr\u00E4ger"));
    EXPECT_EQ(field_colour(browser), QColor(Qt::white));
}

TEST(LogBrowser, FindsAsTheUserTypes) {
    LogFolder folder;
    QVX_QT_LogBrowser browser(nullptr, "Run1", folder.path());
    ASSERT_TRUE(qvx::testing::show_active(browser));
    QLineEdit& field = field_of(browser);
    ASSERT_TRUE(field.hasFocus());
    QTest::keyClicks(&field, "ab");
    const int first = match_start(browser);
    EXPECT_EQ(browser_of(browser).textCursor().selectedText(), "ab");
    EXPECT_EQ(field_colour(browser), QColor(Qt::white));
    QTest::keyClick(&field, 'c');
    EXPECT_EQ(field_colour(browser), QColor(Qt::red));
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field_colour(browser), QColor(Qt::white));
    EXPECT_EQ(match_start(browser), first);

    field.clear();
    browser_of(browser).moveCursor(QTextCursor::Start);
    QTest::keyClicks(&field, "load case");
    const int one = match_start(browser);
    // The shortcut clicks its button once the button has shown itself pressed.
    QSignalSpy next(&button(browser, "btn_next"), &QPushButton::clicked);
    QTest::keyClick(&field, Qt::Key_F3);
    ASSERT_TRUE(qvx::testing::signalled(next, "the Next button to be clicked by its shortcut"));
    const int two = match_start(browser);
    button(browser, "btn_next").click();
    const int three = match_start(browser);
    EXPECT_TRUE(one < two && two < three) << one << " " << two << " " << three;
    button(browser, "btn_next").click();
    EXPECT_EQ(match_start(browser), one);
    button(browser, "btn_prev").click();
    EXPECT_EQ(match_start(browser), three);
    button(browser, "btn_prev").click();
    EXPECT_EQ(match_start(browser), two);
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(match_start(browser), three);
    EXPECT_TRUE(browser.isVisible());
}

TEST(LogBrowser, MarksMatchesYellowWhileTheFieldHasTheFocus) {
    LogFolder folder;
    QVX_QT_LogBrowser browser(nullptr, "Run1", folder.path());
    ASSERT_TRUE(qvx::testing::show_active(browser));
    QTextBrowser& view = browser_of(browser);
    EXPECT_EQ(view.palette().color(QPalette::Highlight), QColor(Qt::yellow));
    EXPECT_EQ(view.palette().color(QPalette::HighlightedText), QColor(Qt::black));
    view.setFocus();
    EXPECT_NE(view.palette().color(QPalette::Highlight), QColor(Qt::yellow));
    field_of(browser).setFocus();
    EXPECT_EQ(view.palette().color(QPalette::Highlight), QColor(Qt::yellow));
}

TEST(LogBrowser, CopiesTheLogAsPlainTextOrFormatted) {
    LogFolder folder;
    QVX_QT_LogBrowser browser(nullptr, "Run1", folder.path());
    const QString plain = browser_of(browser).toPlainText();
    QClipboard* clipboard = QApplication::clipboard();
    button(browser, "btn_copytext").click();
    EXPECT_EQ(clipboard->text(), plain);
    EXPECT_FALSE(clipboard->mimeData()->hasHtml());
    button(browser, "btn_copyhtml").click();
    ASSERT_TRUE(clipboard->mimeData()->hasHtml());
    EXPECT_TRUE(clipboard->mimeData()->html().contains("font-weight:600;\">ab</span>"));
    EXPECT_EQ(clipboard->text(), plain);
    EXPECT_FALSE(browser_of(browser).textCursor().hasSelection());
}

TEST(LogBrowser, OpensLinksOnTheDesktopAndStaysOnTheLog) {
    LogFolder folder;
    qvx::testing::LinkCatcher catcher;
    QVX_QT_LogBrowser browser(nullptr, "Run1", folder.path());
    ASSERT_TRUE(qvx::testing::show_active(browser));
    QTextBrowser& view = browser_of(browser);
    for (const char* text : {"the manual", "the schedule", "the loads"}) {
        QTextCursor link = view.document()->find(text);
        link.setPosition(link.selectionStart() + 3);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.cursorRect(link).center());
    }
    const QString log = QDir(folder.path()).filePath("run1.htm");
    EXPECT_EQ(catcher.opened, (QList<QUrl>{QUrl("qvxtest://manual/loads"),
                                           QUrl::fromLocalFile(QDir(folder.path()).filePath("bars.htm")),
                                           QUrl(QUrl::fromLocalFile(log).toString() + "#loads")}));
    EXPECT_EQ(view.source(), QUrl("run1.htm"));
    EXPECT_TRUE(view.toPlainText().startsWith("Beam 1"));
}

// A folder given relative to the working folder: a file beside the log still goes to the desktop as a whole
// path, since the desktop's own working folder need not be ours.
TEST(LogBrowser, OpensAFileBesideALogInARelativeFolder) {
    LogFolder folder;
    const QDir log_folder(folder.path());
    const QString working_folder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(log_folder.absoluteFilePath("..")));
    qvx::testing::LinkCatcher catcher;
    {
        QVX_QT_LogBrowser browser(nullptr, "Run1", log_folder.dirName());
        ASSERT_TRUE(qvx::testing::show_active(browser));
        QTextBrowser& view = browser_of(browser);
        QTextCursor link = view.document()->find("the schedule");
        link.setPosition(link.selectionStart() + 3);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.cursorRect(link).center());
    }
    QDir::setCurrent(working_folder);
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(log_folder.absoluteFilePath("bars.htm"))});
}

TEST(LogBrowser, GoesWhenTheUserClosesIt) {
    LogFolder folder;
    qvx_qt_showLogFile(static_cast<QWidget*>(nullptr), "Run1", folder.path());
    QPointer<QWidget> browser = QApplication::topLevelWidgets().isEmpty() ? nullptr : [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == "logbrowser" && widget->isVisible()) {
                return widget;
            }
        }
        return static_cast<QWidget*>(nullptr);
    }();
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(qvx::testing::exposed(browser));
    qvx::testing::save_screenshot(*browser, "log_browser.png");
    button(*browser, "btn_close").click();
    QTest::qWait(50);
    EXPECT_TRUE(browser.isNull());
}

}  // namespace
