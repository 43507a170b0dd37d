/*
 * Drives the start page and its web-address label as real widgets: clicks go in through QTest, and
 * the results are read from button texts, tool tips and the addresses that a link catcher
 * collects. The recent-file list belongs to the one application object of the test program, so the
 * fixture empties it before and after a test. A typical test makes files in the fixture's
 * temporary folder, enters them in that list and then shows a page, because the page builds its
 * entries as it shows. The helpers search the page anew on each call, since a rebuilt list has new
 * buttons.
 */
#include <bounded_wait.h>
#include <shown_text.h>
#include <gtest/gtest.h>
#include <qvx/qt/application.h>
#include <qvx/qt/start_up.h>
#include <qvx/qt/www_label.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <algorithm>

#include "frame/start_up_parts.h"
#include "frame_fixture.h"
#include "link_catcher.h"

namespace {

// The cast is unchecked, so the test program must have created its application object as a
// QVX_QT_Application before a test calls this.
QVX_QT_Application& application() {
    return *static_cast<QVX_QT_Application*>(QCoreApplication::instance());
}

// A program's window with the two project slots that the start page calls.
class ProjectWindow : public qvx::testing::TestMainWindow {
    Q_OBJECT

  public:
    // Two separate counters, so that a test can tell which slot was called and how often.
    int created = 0;
    int asked_to_open = 0;

  public slots:
    // Slots of a class with Q_OBJECT can be called through the meta-object; as the class stands in
    // a source file, its generated .moc file is included at the end.
    void slotProjectNew() { ++created; }
    void slotProjectOpen() { ++asked_to_open; }
};

// Compares the whole text and gives the first match, or null where no button has that text.
QToolButton* button_of(QWidget& page, const QString& text) {
    for (QToolButton* button : page.findChildren<QToolButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

// The files of the recent-file entries, in their order: each entry carries its file's path as tip. A long path is
// shown shortened, so the tip, not the text, names the file.
QStringList recent_entries(QWidget& page) {
    QStringList files;
    for (QToolButton* button : page.findChildren<QToolButton*>()) {
        // A tip is what tells an entry from the page's other buttons: with an empty recent-file
        // list the page still holds the buttons of the manuals, and the result has to be empty.
        if (!button->toolTip().isEmpty()) {
            // The tip goes through shown_in_tip so that the result can be compared with plain
            // paths, even for names that hold tags or entities.
            files << qvx::testing::shown_in_tip(button->toolTip());
        }
    }
    return files;
}

// The recent-file entry that opens `path`.
QToolButton* entry_of(QWidget& page, const QString& path) {
    // Null where the path has no entry. The button lives just until the page makes its list anew,
    // so look it up again after that or hold it in a QPointer.
    for (QToolButton* button : page.findChildren<QToolButton*>()) {
        if (qvx::testing::shown_in_tip(button->toolTip()) == path) {
            return button;
        }
    }
    return nullptr;
}

// Whether the entry of `path` shows the path, or, where it is long, at least its file's name at the end.
bool shows_its_file(QWidget& page, const QString& path) {
    const QToolButton* entry = entry_of(page, path);
    // The "/" before the name makes the whole file name count: "/first.beam" matches a shortened
    // path's end, while "myfirst.beam" would not. The null check comes first, so a missing entry
    // gives false.
    return entry != nullptr && (entry->text() == path || entry->text().endsWith('/' + QFileInfo(path).fileName()));
}

struct StartUpFixture : ::testing::Test {
    // Deleted with its files when the fixture is destroyed, which is after TearDown has taken
    // their paths off the recent-file list.
    QTemporaryDir folder;
    ProjectWindow window;

    void SetUp() override {
        // Walks a copy, because the loop removes paths from the application's list while it runs.
        for (const QString& path : QStringList(application().getRecentFileList())) {
            application().removeFromRecentFileList(path);
        }
    }
    void TearDown() override {
        for (const QString& path : QStringList(application().getRecentFileList())) {
            application().removeFromRecentFileList(path);
        }
    }
    // Makes an empty file, closed as `output` goes out of scope, and returns its path. Opening a
    // file creates no folder, so a name such as "x/Beam.beam" needs its folder made first.
    QString file(const QString& name) {
        const QString path = folder.filePath(name);
        QFile output(path);
        EXPECT_TRUE(output.open(QIODevice::WriteOnly));
        return path;
    }
};

}  // namespace

TEST_F(StartUpFixture, ListsTheRecentFilesWhenItShowsNext) {
    QVX_QT_StartUp page(nullptr, "start");
    page.resize(900, 600);
    page.show();
    ASSERT_TRUE(qvx::testing::exposed(&page));
    EXPECT_TRUE(recent_entries(page).isEmpty()) << "only the heading";
    ASSERT_NE(button_of(page, "Verification Manual - Design"), nullptr);
    ASSERT_NE(page.findChild<QVX_QT_WWWLabel*>("www_quorvex"), nullptr);

    page.hide();
    const QString first = file("first.beam");
    const QString second = file("second.beam");
    application().addToRecentFileList(first);
    application().addToRecentFileList(second);
    // The page is hidden while the two files are added, so its buttons are still those of the
    // first showing.
    EXPECT_TRUE(recent_entries(page).isEmpty()) << "rebuilt only as it shows";
    page.show();
    // The file added last comes first.
    EXPECT_EQ(recent_entries(page), (QStringList{second, first}));
    EXPECT_TRUE(shows_its_file(page, first));
    EXPECT_TRUE(shows_its_file(page, second));
}

TEST_F(StartUpFixture, OpensTheClickedRecentFileAndListsItFirst) {
    const QString first = file("first.beam");
    const QString second = file("second.beam");
    application().addToRecentFileList(first);
    application().addToRecentFileList(second);
    QVX_QT_StartUp page(nullptr, "start");
    page.show();
    ASSERT_TRUE(qvx::testing::exposed(&page));
    // A QPointer turns null when its button is destroyed, which is how the test later sees that
    // the list was rebuilt.
    QPointer<QToolButton> entry = entry_of(page, first);
    ASSERT_NE(entry, nullptr);
    QTest::mouseClick(entry, Qt::LeftButton);
    // The page has no parent here, yet the click has to reach the fixture's window, which records
    // the path.
    EXPECT_EQ(window.opened, QStringList{first});
    // Adding a listed file again moves it to the front without a second entry: second, first
    // becomes first, second.
    application().addToRecentFileList(first);
    EXPECT_TRUE(qvx::testing::wait_for("the list to be made anew once the click is answered",
                                       [&] { return entry == nullptr; }));
    EXPECT_EQ(recent_entries(page), (QStringList{first, second}));
}

// A "&" of a path is shown as it is, not taken for the mark of a key that opens the file.
TEST_F(StartUpFixture, ShowsAmpersandsOfARecentFileAsTheyAre) {
    ASSERT_TRUE(QDir(folder.path()).mkdir("R&D"));
    const QString path = file("R&D/a&&b.beam");
    application().addToRecentFileList(path);
    QVX_QT_StartUp page(nullptr, "start");
    page.show();
    ASSERT_TRUE(qvx::testing::exposed(&page));
    const QList<QToolButton*> entries = page.findChildren<QToolButton*>();
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [&](const QToolButton* button) { return button->toolTip() == path; });
    ASSERT_NE(entry, entries.end());
    // In a button's text a single "&" marks the next character as its shortcut and "&&" shows one
    // "&", so an empty mnemonic means that no "&" was left single before a letter.
    EXPECT_TRUE(QKeySequence::mnemonic((*entry)->text()).isEmpty());
    QString shown = (*entry)->text();
    // Turns the text into what a user sees. Pairs are set aside first, or remove() would take them
    // too: "R&&D/a&&&&b.beam" keeps three marks, loses no single "&", and becomes "R&D/a&&b.beam".
    shown.replace("&&", QChar(0x1)).remove('&').replace(QChar(0x1), '&');
    EXPECT_TRUE(shown.endsWith("/R&D/a&&b.beam")) << shown.toStdString();
}

// A "\" of a recent file's name is a character of it, as its entry opens it: "x\Beam.beam" is not shown as the
// "Beam.beam" of a folder "x" beside it, whose own file's entry would read the same.
TEST_F(StartUpFixture, ShowsARecentFileNamedWithABackslashAsItIsWritten) {
    ASSERT_TRUE(QDir(folder.path()).mkdir("x"));
    // Relies on a file system where "\" is an ordinary character of a name; where it separates
    // folders, both paths would name one file.
    const QString backslash = file("x\\Beam.beam");
    const QString inside = file("x/Beam.beam");
    for (const QString& path : {backslash, inside}) {
        application().addToRecentFileList(path);
    }
    QVX_QT_StartUp page(nullptr, "start");
    page.show();
    ASSERT_TRUE(qvx::testing::exposed(&page));
    ASSERT_NE(entry_of(page, backslash), nullptr);
    ASSERT_NE(entry_of(page, inside), nullptr);
    EXPECT_TRUE(entry_of(page, backslash)->text().endsWith("/x\\Beam.beam"))
        << entry_of(page, backslash)->text().toStdString();
    EXPECT_TRUE(entry_of(page, inside)->text().endsWith("/x/Beam.beam")) << entry_of(page, inside)->text().toStdString();
}

// A path that looks like markup is named as it stands by its entry's tip.
TEST_F(StartUpFixture, NamesARecentFileThatLooksLikeMarkupAsItIs) {
    // Read as markup, the first name would lose its tags and show "&amp;" as "&"; the second would
    // show "<b>" for its entities and run its two spaces together. The closing tag has no "/",
    // which a file name cannot hold.
    const QString paths[] = {file("<b>pier<b> &amp; deck.beam"), file("a&lt;b&gt;  c.beam")};
    for (const QString& path : paths) {
        application().addToRecentFileList(path);
    }
    QVX_QT_StartUp page(nullptr, "start");
    page.show();
    ASSERT_TRUE(qvx::testing::exposed(&page));
    const QStringList entries = recent_entries(page);
    for (const QString& path : paths) {
        EXPECT_TRUE(entries.contains(path)) << path.toStdString() << " among " << entries.join(", ").toStdString();
    }
}

TEST_F(StartUpFixture, HandsNewAndOpenToTheProgramsWindow) {
    QVX_QT_StartUp page(&window, "start");
    button_of(page, "New Project")->click();
    // One click on the first button and two on this one give different counts, so swapped slots
    // would be noticed.
    button_of(page, "Open Project")->click();
    button_of(page, "Open Project")->click();
    EXPECT_EQ(window.created, 1);
    EXPECT_EQ(window.asked_to_open, 2);
}

TEST_F(StartUpFixture, OpensTheManualsBesideTheProgram) {
    // Made before the clicks, as it has to be in place when the page opens an address.
    qvx::testing::LinkCatcher catcher;
    QVX_QT_StartUp page(nullptr, "start");
    page.show();
    QTest::mouseClick(button_of(page, "Verification Manual - Design"), Qt::LeftButton);
    QTest::mouseClick(button_of(page, "Verification Manual - Mechanical"), Qt::LeftButton);
    const QDir program(QCoreApplication::applicationDirPath());
    EXPECT_EQ(catcher.opened, (QList<QUrl>{QUrl::fromLocalFile(program.filePath("proofbook_design.pdf")),
                                           QUrl::fromLocalFile(program.filePath("proofbook_mechanics.pdf"))}));
}

TEST(StartUpResources, OpenTheEditionOfTheGeneralLanguage) {
    using qvx::qt::frame::DesktopAddresses;
    // The addresses all differ, so the returned text shows which field was chosen.
    const DesktopAddresses sites{"tutorials", "portal de", "portal", "train en/", "train de/", "train fr/", "maker"};
    // Id 1 depends on the language: 0 gives "portal de", 1 and 2 give "portal". Ids 3 and 4 give a
    // manual's file name, and ids 100 and 2 hand back the text passed as second argument.
    const struct {
        int id;
        int language;
        const char* target;
    } cases[] = {
        {0, 0, "tutorials"},
        {1, 0, "portal de"},
        {1, 1, "portal"},
        {1, 2, "portal"},
        {3, 2, "proofbook_design.pdf"},
        {4, 0, "proofbook_mechanics.pdf"},
        {100, 0, "movie link"},
        {2, 0, "movie link"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(testing::Message() << "id " << entry.id << ", language " << entry.language);
        EXPECT_EQ(qvx::qt::frame::start_up_resource(entry.id, "movie link", entry.language, sites), entry.target);
    }
    EXPECT_EQ(qvx::qt::frame::training_base(0, sites), "train de/");
    EXPECT_EQ(qvx::qt::frame::training_base(2, sites), "train fr/");
    EXPECT_EQ(qvx::qt::frame::training_base(1, sites), "train en/");
    // Language 3 has no address of its own here and gets the same one as language 1.
    EXPECT_EQ(qvx::qt::frame::training_base(3, sites), "train en/");
}

TEST_F(StartUpFixture, UnderlinesTheWebAddressUnderTheMouse) {
    QVX_QT_WWWLabel label("example.org", nullptr, "www");
    // Kept to check that leaving brings back the role the label had, whichever that was.
    const QPalette::ColorRole role = label.foregroundRole();
    QEvent enter(QEvent::Enter);
    // sendEvent delivers at once and takes no ownership, so the event can live on the stack and no
    // real mouse has to move.
    QCoreApplication::sendEvent(&label, &enter);
    EXPECT_TRUE(label.font().underline());
    EXPECT_EQ(label.foregroundRole(), QPalette::Link);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&label, &leave);
    EXPECT_FALSE(label.font().underline());
    EXPECT_EQ(label.foregroundRole(), role);
    qvx::testing::LinkCatcher catcher;
    label.show();
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl("http://example.org")});
}

#include "start_up_test.moc"
