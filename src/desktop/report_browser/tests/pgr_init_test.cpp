/*
 * Stores option texts in a settings file, lets PgrInit read them and checks the values it gives,
 * then takes the opposite way through writeSettings() and looks at the stored texts. The fixture
 * holds the application whose settings object both directions go through, and clears the keys
 * afterwards because the file outlives a test. One test forks a second process to change the same
 * file between reading and writing. The BrowserOptions tests at the end need no file: they check
 * values that PgrInit derives from a printer's measures and from flag bits.
 */
#include "pgrview/pgr_init.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QSettings>

#include "qvx/qt/application_interface.h"
#include "qvx/qt/settings.h"

namespace {

/// The browser's settings in a settings file of the test's own.
class BrowserSettings : public ::testing::Test {
  protected:
    BrowserSettings() : application(7) { application.setAppSettings(new QVX_QT_Settings(QStringLiteral("pgrtest"))); }
    // Values left in the file would be read by the next test as its own starting point. The test
    // with the second process removes the further keys it stores by itself.
    ~BrowserSettings() override {
        for (const char* key : {"Colors", "TreeAreaWidth", "PenScale", "LargeRpqSize", "ExportType", "ExportPath"})
            application.removeAppSettings(section, key);
    }
    // The default handed to getAppSettings() tells a key that is not stored from one stored with
    // an empty text.
    QString stored(const QString& key) {
        QString value;
        application.getAppSettings(section, key, value, QStringLiteral("(none)"));
        return value;
    }

    const QString section = QStringLiteral("Konfiguration");
    QVX_QT_ApplicationInterface application;
};

TEST_F(BrowserSettings, FallBackToDefaultsForValuesOutOfRange) {
    application.setAppSettings(section, QStringLiteral("TreeAreaWidth"), 10000);
    application.setAppSettings(section, QStringLiteral("PenScale"), QStringLiteral("30,60"));
    // Lists that are too short are treated in two ways. A pen scale of two numbers is dropped
    // whole, so 30 and 60 give way to 25 and 75. A colour list fills the colours in order and
    // leaves 0 for those it does not reach: echo 1, error 2, warning and legend 0.
    application.setAppSettings(section, QStringLiteral("Colors"), QStringLiteral("1,2"));
    PgrInit options;
    options.readSettings(application);
    EXPECT_EQ(options.treeAreaWidth(), 2500);
    EXPECT_EQ(options.smallScale(), 25);
    EXPECT_EQ(options.largeScale(), 75);
    EXPECT_EQ(options.echoColor(), 1u);
    EXPECT_EQ(options.errorColor(), 2u);
    EXPECT_EQ(options.warningColor(), 0u);
    EXPECT_EQ(options.legendColor(), 0u);
}

// The options page stores a limit of none or less as 100, so a settings file holding one means the same; taken
// as it stands, every report would be read in parts and ask how to load it.
TEST_F(BrowserSettings, ReadALargeReportLimitOfNoneOrLessAsTheDefault) {
    // "1e3" is among them because only a plain whole number counts; read as a floating-point
    // number it would give 1000.
    for (const char* value : {"0", "-5", "x", "1e3"}) {
        SCOPED_TRACE(value);
        application.setAppSettings(section, QStringLiteral("LargeRpqSize"), QString::fromLatin1(value));
        PgrInit options;
        options.readSettings(application);
        EXPECT_EQ(options.largeRpqSize(), 100);
    }
    // A small limit above zero is taken as it stands, so the default replaces only what is no
    // usable limit.
    application.setAppSettings(section, QStringLiteral("LargeRpqSize"), 3);
    PgrInit options;
    options.readSettings(application);
    EXPECT_EQ(options.largeRpqSize(), 3);
}

// A pen scale that is no number, or none an int can hold, leaves all three at their defaults.
TEST_F(BrowserSettings, KeepThePenScalesForAValueThatHoldsNoThreeNumbers) {
    // 1e999 is beyond a double, 3e9 fits a double but not an int with its largest value of
    // 2147483647, and "10,,75" has an empty middle. One such number also discards the good ones
    // beside it: the 10 in "10,x,75" is not taken.
    for (const char* value : {"1e999,50,75", "nan,50,75", "10,inf,75", "10,x,75", "10,50,3e9", "10,,75"}) {
        SCOPED_TRACE(value);
        application.setAppSettings(section, QStringLiteral("PenScale"), QString::fromLatin1(value));
        PgrInit options;
        options.readSettings(application);
        EXPECT_EQ(options.smallScale(), 25);
        EXPECT_EQ(options.thickScale(), 50);
        EXPECT_EQ(options.largeScale(), 75);
    }
    // Blanks around a number do no harm, a fraction is cut off rather than rounded (10.9 gives 10,
    // not 11), and a negative number is kept.
    application.setAppSettings(section, QStringLiteral("PenScale"), QStringLiteral(" 10.9, -5 ,75"));
    PgrInit options;
    options.readSettings(application);
    EXPECT_EQ(options.smallScale(), 10);
    EXPECT_EQ(options.thickScale(), -5);
}

TEST_F(BrowserSettings, WriteOnlyWhatDiffersFromTheDefaults) {
    PgrInit options;
    options.writeSettings(application);
    for (const char* key : {"Colors", "PenScale", "LargeRpqSize", "ExportPath"}) EXPECT_EQ(stored(key), "(none)") << key;
    // The tree width is the exception here: it is stored even at its default.
    EXPECT_EQ(stored("TreeAreaWidth"), "2500");

    options.setColors(0x800080, 0xFF0000, 0x008000, 0x000080, 0x010203);
    options.setScale(10, 50, 75);
    options.setLargeRpqSize(1);
    options.writeSettings(application);
    // Colours are stored as decimal numbers in the order of setColors(): 0x010203 is 1 * 65536 + 2
    // * 256 + 3 = 66051.
    EXPECT_EQ(stored("Colors"), "8388736,16711680,32768,128,66051");
    // Only the first scale differs from 25, 50, 75, yet the three are stored together, since a
    // shorter list would be dropped on reading.
    EXPECT_EQ(stored("PenScale"), "10,50,75");
    EXPECT_EQ(stored("LargeRpqSize"), "1");

    PgrInit again;
    again.readSettings(application);
    EXPECT_EQ(again.legendColor(), 0x010203u);
    EXPECT_EQ(again.smallScale(), 10);
    EXPECT_EQ(again.largeRpqSize(), 1);
}

// Another copy of the browser changes every option while this one runs; this one changed only the large-report limit,
// and its end leaves the other's changes standing.
TEST_F(BrowserSettings, KeepAnotherProgramsChangesOfOptionsThisOneLeftAsItReadThem) {
    PgrInit options;
    options.readSettings(application);
    // A process of its own shares no settings object in memory with this one, so its changes can
    // arrive only through the file. It starts after options has read the settings, which makes
    // what options holds out of date.
    const pid_t other = ::fork();
    if (other == 0) {
        QVX_QT_ApplicationInterface another(7);
        another.setAppSettings(new QVX_QT_Settings(QStringLiteral("pgrtest")));
        PgrInit theirs;
        theirs.readSettings(another);
        theirs.setSearchTexts({"beam", "slab"});
        theirs.setViewFlag(0x10);
        theirs.setColors(1, 2, 3, 4, 5);
        theirs.setZoomIndex(4);
        theirs.setTreeAreaWidth(900);
        theirs.setScale(10, 20, 30);
        theirs.setExportType(64);
        theirs.setExportPfad(QStringLiteral("/tmp/pictures"));
        theirs.writeSettings(another);
        // _exit() runs no destructors, so the changes must be brought to the file by sync() first.
        // It also keeps the child from going on with the test run or flushing output buffers
        // copied from the parent.
        another.getAppSettings()->sync();
        ::_exit(another.getAppSettings()->status() == QSettings::NoError ? 0 : 1);
    }
    int status = 0;
    // Waiting for the child's end puts its changes in the file before this process writes; without
    // it the order would be left to chance.
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    options.setLargeRpqSize(7);
    options.writeSettings(application);
    application.getAppSettings()->sync();
    const QSettings file(application.getAppSettings()->fileName(), QSettings::IniFormat);
    const std::pair<const char*, std::string> expected[] = {
        {"Search/SearchText1", "beam"},
        {"Search/SearchText2", "slab"},
        {"Konfiguration/View", "16"},
        {"Konfiguration/Colors", "1,2,3,4,5"},
        {"Konfiguration/ZoomIndex", "4"},
        {"Konfiguration/TreeAreaWidth", "900"},
        {"Konfiguration/PenScale", "10,20,30"},
        {"Konfiguration/ExportType", "64"},
        {"Konfiguration/ExportPath", "/tmp/pictures"},
        {"Konfiguration/LargeRpqSize", "7"},
    };
    for (const auto& [key, text] : expected) {
        // QSettings may give a text with commas as a list, so the value is joined again before it
        // is compared; a single value is a list of one and stays the same.
        EXPECT_EQ(file.value(key).toStringList().join(',').toStdString(), text) << key;
    }
    for (int at = 1; at <= 2; ++at)
        application.removeAppSettings("Search", QStringLiteral("SearchText%1").arg(at));
    for (const char* key : {"View", "ZoomIndex"})
        application.removeAppSettings(section, key);
}

TEST(BrowserOptions, TakeA4At300DpiFromAPrinterThatTellsNothing) {
    PgrInit options;
    // A width of 0 is enough for the printer to count as telling nothing. A4 at 300 dpi is 2480
    // dots wide, and 2480 * 96 / 300 = 793.6 gives 794 on a screen of 96 dpi.
    options.setPageFromPrinter(0, 3507, 300, 300, 96, 96);
    EXPECT_EQ(options.logicalPageWidth(), 794);
    EXPECT_EQ(options.logicalPageHeight(), 1122);
    // Twice the dots at twice the resolution is the same sheet: 4960 * 96 / 600 is 793.6 again.
    options.setPageFromPrinter(4960, 7016, 600, 600, 96, 96);
    EXPECT_EQ(options.logicalPageWidth(), 794);
    EXPECT_EQ(options.categoryColor(0x20000), 0xFF0000u);
    EXPECT_EQ(options.categoryColor(0x40), 0u);
}

TEST(BrowserOptions, GiveTheTextViewsDisplaySwitchesOfTheViewFlags) {
    PgrInit options;
    struct Case {
        int viewFlags;
        int displayFlags;
    };
    // Four of the bits move down by four places, but 0x400 becomes 0x20, five places down, so one
    // common shift would not do. The last case sets the other bits below 0x8000 and expects none
    // of them to show through.
    for (const Case& c : {Case{0, 0}, Case{0x10 | 0x40 | 0x400, 0x01 | 0x04 | 0x20}, Case{0x20 | 0x80, 0x02 | 0x08},
                          Case{0x7FFF & ~(0x10 | 0x20 | 0x40 | 0x80 | 0x400), 0}}) {
        SCOPED_TRACE(c.viewFlags);
        options.setViewFlag(c.viewFlags);
        EXPECT_EQ(options.displayFlags(), c.displayFlags);
    }
}

}  // namespace
