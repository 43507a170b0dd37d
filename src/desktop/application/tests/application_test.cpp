/*
 * Exercises one live application object through its public calls and checks the results against
 * settings read back, signals counted and widgets typed into. main builds that object before the
 * tests run, and the tests reach it through application(). The settings, the keypad mapping flag,
 * the recent file list and the default locale therefore outlive a single test. Some tests put such
 * state back at their end, and a new test that changes it has to consider those that run after it.
 */
#include <gtest/gtest.h>
#include <qvx/qt/application.h>
#include <qvx/qt/pictures.h>
#include <qvx/qt/settings.h>

#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <clocale>
#include <cstdlib>
#include <functional>

#include <qvx/qt/country_table.h>
#include "qt_tests.h"
#include "tests/counting_application.h"

namespace {

// The cast is unchecked and holds because main constructs a CountingApplication as the process's
// application object; it can't be used before that.
CountingApplication& application() {
    return *static_cast<CountingApplication*>(QCoreApplication::instance());
}

// A null text removes the key, while an empty but non-null text is stored as an empty value. The
// language cases depend on this difference.
void store_language(QSettings::Scope scope, const QString& text) {
    QVX_QT_Settings settings(scope, "General");
    if (text.isNull()) {
        settings.remove("Konfiguration/Language");
    } else {
        settings.setValue("Konfiguration/Language", text);
    }
    settings.sync();
}

TEST(Application, KeepsItsIdFlagsAndSettings) {
    EXPECT_EQ(application().getAppId(), 7);
    // The value main passes comes back whole here, while the id above is only the 7 out of 0x107.
    EXPECT_EQ(application().getFlags(), 0x107);
    // The id has an underscore where the name has a space; the settings file name below keeps the
    // space.
    EXPECT_EQ(application().id(), "Beam_Tool");
    ASSERT_NE(application().getAppSettings(), nullptr);
    EXPECT_TRUE(application().getAppSettings()->fileName().endsWith("/Beam Tool.ini"));

    // Written with leading slashes and read back without them: both spellings reach the same
    // entry.
    application().setAppSettings("/Export", "/Folder", QString("/data"));
    QString text;
    EXPECT_TRUE(application().getAppSettings("Export", "Folder", text, "none"));
    EXPECT_EQ(text, "/data");
    // An empty string counts as a stored value, so the read succeeds and the default is not used.
    // The null string further down removes the entry, so the read reports false and fills in
    // "none".
    application().setAppSettings("Export", "Folder", QString(""));
    EXPECT_TRUE(application().getAppSettings("Export", "Folder", text, "none"));
    EXPECT_EQ(text, "");
    application().setAppSettings("Export", "Folder", QString());
    EXPECT_FALSE(application().getAppSettings("Export", "Folder", text, "none"));
    EXPECT_EQ(text, "none");

    QVX_QT_ApplicationInterface::setGeneralSettings("Konfiguration", "Units", 3);
    int number = 0;
    EXPECT_TRUE(QVX_QT_ApplicationInterface::getGeneralSettings("/Konfiguration", "/Units", number, 0));
    EXPECT_EQ(number, 3);
}

TEST(Application, LeavesReplacedSettingsToWhoeverReplacedThem) {
    // A module installs its own settings for a while and then puts the program's back.
    const QPointer<QVX_QT_Settings> program_settings = application().getAppSettings();
    auto* module_settings = new QVX_QT_Settings("Beam Module");
    application().setAppSettings(module_settings);
    EXPECT_EQ(application().getAppSettings(), module_settings);
    ASSERT_FALSE(program_settings.isNull()) << "the settings replaced were deleted";
    // The program's settings go back before the module's are deleted, so the application never
    // holds a pointer to a deleted object. The QPointer would have turned null if the replacement
    // had deleted them.
    application().setAppSettings(program_settings);
    EXPECT_TRUE(program_settings->fileName().endsWith("/Beam Tool.ini"));
    delete module_settings;
}

TEST(Application, PassesNativeEventsToItsFilter) {
    // Counted relative to the value found, since events may have reached the filter earlier in the
    // run.
    const int before = application().filtered;
    EXPECT_FALSE(CountingApplication::dispatch_native_event()) << "the filter lets every event through";
    EXPECT_EQ(application().filtered, before + 1);
    EXPECT_NE(application().qt_metacast("QAbstractNativeEventFilter"), nullptr);
    EXPECT_NE(application().qt_metacast("QVX_QT_ApplicationInterface"), nullptr);
}

TEST(Application, ShowsTheMakersLogoAsWindowIcon) {
    // Compares rendered pixels, since two icons built separately can't be compared as objects.
    EXPECT_EQ(QApplication::windowIcon().pixmap(16).toImage(), qvx_qt_icon(0, 16).pixmap(16).toImage());
}

TEST(Application, ReadsNumbersInTheCLocale) {
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    // strtod follows LC_NUMERIC: under a locale with a decimal comma it would stop at the point
    // and return 1.
    EXPECT_EQ(std::strtod("1.5", nullptr), 1.5);
}

TEST(Application, MapsTheKeypadCommaToAPoint) {
    QLineEdit edit;
    edit.show();
    ASSERT_TRUE(QVX_QT_Application::getMapKommaToPunkt()) << "on unless the General settings turn it off";
    // Three presses give ".,,": the keypad comma is mapped, the ordinary comma is not, and the
    // keypad comma stays a comma once the mapping is off.
    QTest::keyClick(&edit, Qt::Key_Comma, Qt::KeypadModifier);
    QTest::keyClick(&edit, Qt::Key_Comma);
    QVX_QT_Application::setMapKommaToPunkt(false);
    QTest::keyClick(&edit, Qt::Key_Comma, Qt::KeypadModifier);
    EXPECT_EQ(edit.text(), ".,,");

    // Saving writes the current flag, now off, as 0. The -1 default would show that nothing had
    // been stored.
    QVX_QT_Application::saveMapKommaToPunkt();
    int stored = -1;
    QVX_QT_ApplicationInterface::getGeneralSettings("Konfiguration", "DezimalPoint", stored, -1);
    EXPECT_EQ(stored, 0);
    QVX_QT_Application::setMapKommaToPunkt(true);
}

// Once for each key press, whether it comes through the window, as a key pressed does, straight to a widget, or
// to a window that shows no widgets, as a drawing window of its own does.
TEST(Application, ReportsCtrlAltHomeAndEndOncePerKeyPress) {
    QLineEdit edit;
    edit.show();
    // The window route below needs edit.windowHandle(), which is null until the widget has a
    // native window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    QWindow drawing;
    drawing.resize(100, 100);
    drawing.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&drawing));
    const std::function<void(Qt::Key, Qt::KeyboardModifiers)> routes[] = {
        [&edit](Qt::Key key, Qt::KeyboardModifiers modifiers) { QTest::keyClick(edit.windowHandle(), key, modifiers); },
        [&edit](Qt::Key key, Qt::KeyboardModifiers modifiers) { QTest::keyClick(&edit, key, modifiers); },
        [&drawing](Qt::Key key, Qt::KeyboardModifiers modifiers) { QTest::keyClick(&drawing, key, modifiers); },
    };
    for (const auto& press : routes) {
        // Fresh spies for each route, so the counts start from zero.
        QSignalSpy home(&application(), &QVX_QT_Application::signalCtrlAltHome);
        QSignalSpy end(&application(), &QVX_QT_Application::signalCtrlAltEnd);
        // An extra Shift doesn't prevent the report, but Control without Alt gives none, so the
        // two Home presses count as one.
        press(Qt::Key_Home, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        press(Qt::Key_End, Qt::ControlModifier | Qt::AltModifier);
        press(Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(home.count(), 1);
        EXPECT_EQ(end.count(), 1);
    }
}

TEST(Application, KeepsTheRecentFilesNewestFirst) {
    QSignalSpy changed(&application(), &QVX_QT_Application::signalRecentFileListChanged);
    for (const char* file : {"/m/a.dat", "/m/b.dat", "/m/c.dat"}) {
        EXPECT_TRUE(application().addToRecentFileList(file));
    }
    // The comparison ignores case, and a file already in front changes nothing: false is returned
    // and the signal count stays at 3.
    EXPECT_FALSE(application().addToRecentFileList("/M/C.dat")) << "already first";
    EXPECT_EQ(changed.count(), 3);
    // The part from the bar on is not used to tell files apart: this entry replaces "/m/a.dat" and
    // moves to the front. getRecentFile then returns the path without that part, and an empty
    // string for index 3, past the three entries.
    EXPECT_TRUE(application().addToRecentFileList("/m/a.dat|view=2"));
    EXPECT_EQ(application().getRecentFileList(), (QStringList{"/m/a.dat|view=2", "/m/c.dat", "/m/b.dat"}));
    EXPECT_EQ(application().getRecentFile(0), "/m/a.dat");
    EXPECT_EQ(application().getRecentFile(3), "");
    for (int index = 0; index < 8; ++index) {
        application().addToRecentFileList(QString("/m/n%1.dat").arg(index));
    }
    // Eight new names on top of three entries exceed the limit, so the oldest drop off and the
    // last one added, n7, leads.
    EXPECT_EQ(application().getRecentFileList().size(), QVX_QT_Settings::getMaxRecentFileListCount());
    EXPECT_EQ(application().getRecentFile(0), "/m/n7.dat");
    EXPECT_TRUE(application().removeFromRecentFileList("/m/n7.dat"));
    EXPECT_FALSE(application().removeFromRecentFileList("/m/none.dat"));
    application().saveRecentFileList();
    EXPECT_EQ(application().getAppSettings()->getRecentFileList(), application().getRecentFileList());
}

TEST(Application, FindsTheLanguageOfTheUserThenTheMachine) {
    struct Case {
        QString user;
        QString machine;
        int language;
    };
    // The user's text wins if it isn't empty, otherwise the machine's is used. Leading digits are
    // enough, so " 4x" gives 4. Text without a number, or a number out of range such as 1000 or
    // -3, gives 1 without falling back to the machine's 2.
    const Case cases[] = {
        {"7", QString(), 7}, {"1000", QString(), 1}, {"-3", QString(), 1}, {QString(), "2", 2},
        {"", "2", 2},        {" 4x", "2", 4},        {"abc", "2", 1},      {QString(), QString(), 1},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.user.toStdString() + " / " + each.machine.toStdString());
        store_language(QSettings::UserScope, each.user);
        store_language(QSettings::SystemScope, each.machine);
        EXPECT_EQ(QVX_QT_ApplicationInterface::getGeneralLanguage(), each.language);
    }
    store_language(QSettings::SystemScope, QString());

    QVX_QT_ApplicationInterface::setGeneralLanguage(9);
    EXPECT_EQ(QVX_QT_Settings(QSettings::UserScope, "General").value("Konfiguration/Language"), "9");
    // With a German default locale the system language is 0, and the same call that stored "9"
    // before now stores "0".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(QVX_QT_ApplicationInterface::getSystemLanguage(), 0);
    QVX_QT_ApplicationInterface::setGeneralLanguage(9);
    EXPECT_EQ(QVX_QT_Settings(QSettings::UserScope, "General").value("Konfiguration/Language"), "0");
    QLocale::setDefault(QLocale::c());
    // A negative language removes the user's entry instead of storing it.
    QVX_QT_ApplicationInterface::setGeneralLanguage(-1);
    EXPECT_FALSE(QVX_QT_Settings(QSettings::UserScope, "General").contains("Konfiguration/Language"));
}

TEST(Application, NamesTheCountryOfALanguage) {
    // Language 12 has no country code and yields an empty string.
    const std::pair<int, const char*> cases[] = {{0, "DE"}, {1, "EN"}, {2, "FR"}, {12, ""}, {18, "BG"}, {17, "KR"}};
    for (const auto& [language, code] : cases) {
        EXPECT_EQ(qvx::qt::country_code_of_language(language), code) << language;
    }
}

TEST(Application, TurnsExperimentalFeaturesOnOnlyForOne) {
    QSettings maker(QSettings::IniFormat, QSettings::UserScope, "Quorvex");
    EXPECT_FALSE(QVX_QT_ApplicationInterface::experimentalOn());
    maker.setValue("Experimental", 1);
    // Writes the value out so that the check, which doesn't use this settings object, can see it.
    maker.sync();
    EXPECT_TRUE(QVX_QT_ApplicationInterface::experimentalOn());
    maker.setValue("Experimental", 2);
    maker.sync();
    EXPECT_FALSE(QVX_QT_ApplicationInterface::experimentalOn());
}

TEST(Application, FindsNoDocumentWindowWithoutAWindowManager) {
    EXPECT_EQ(QVX_QT_Application::findWindow("editor", "/work/a.dat"), 0u);
    EXPECT_EQ(QVX_QT_Application::findAndactivateWindow("editor", "/work/a.dat"), 0u);
}

// At namespace scope so that the lambda below can record the widget it makes without capturing
// anything.
QWidget* made_parent = nullptr;

TEST(Application, ResolvesTheParentOfADialog) {
    // Starts as true so that the check two lines down proves the call cleared it.
    bool owns = true;
    EXPECT_EQ(resolveParentWidget(false, owns, nullptr), nullptr);
    EXPECT_FALSE(owns);
    QWidget given;
    EXPECT_EQ(resolveParentWidget(true, owns, &given), &given);
    EXPECT_EQ(resolveParentWidget(true, owns, nullptr), QApplication::activeWindow());
    qvx_qt_setFctMainWidget([](bool) { return made_parent = new QWidget; });
    // The registered function is consulted only when no window is active, which depends on the
    // platform the test runs on. The widget it makes then belongs to the caller, as owns reports,
    // and is deleted here.
    if (QApplication::activeWindow() == nullptr) {
        QWidget* parent = resolveParentWidget(true, owns, nullptr);
        EXPECT_EQ(parent, made_parent);
        EXPECT_TRUE(owns);
        delete parent;
    }
    qvx_qt_setFctMainWidget(nullptr);
}

}  // namespace

// The path is set first because it applies only to settings objects created afterwards, and the
// application makes its own when constructed.
int main(int argc, char** argv) {
    // The machine's settings of this run, in a folder of its own.
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope,
                       QString::fromLocal8Bit(qgetenv("TEMP")) + "/machine-settings");
    CountingApplication application("Beam Tool", argc, argv, 0x107);
    return qvx::testing::run_qt_tests(argc, argv);
}
