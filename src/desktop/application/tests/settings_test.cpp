#include <fcntl.h>
#include <gtest/gtest.h>
#include <qvx/os/process.h>
#include <qvx/q/testkit/swap_at_open.h>
#include <qvx/qt/settings.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QColor>
#include <QDataStream>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QPointF>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QStorageInfo>
#include <QStyle>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTextCodec>
#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "qvx/q/testkit/file_size_limit.h"
#include "qvx/q/testkit/refused_locks.h"
#include "warning_catcher.h"

namespace {

constexpr const char* program = "Beam Tool";

TEST(Settings, KeepsTypedValuesAcrossARestartInAFilePythonReads) {
    QString file;
    {
        QVX_QT_Settings settings(program);
        settings.setCommonKey("/DezimalPoint", 1, "/Konfiguration");
        settings.setCommonKey("Factor", 2.5, "Konfiguration");
        settings.setCommonKey("Name", QString::fromUtf8("Stütze"), "Konfiguration");
        settings.setCommonKey("Narrow", "text", "Konfiguration");
        settings.setCommonKey("Flag", true, "Konfiguration");
        settings.setCommonKey("List", QStringList{"a", "b"}, "Konfiguration");
        settings.setCommonKey("Top", 7);
        settings.setFont("Table", QFont("DejaVu Sans", 11));
        settings.setPath("Export", "/data/export");
        file = settings.fileName();
    }
    EXPECT_TRUE(file.endsWith("/Quorvex/" QVX_RELEASE_YEAR_TEXT "/Beam Tool.ini")) << file.toStdString();

    QVX_QT_Settings settings(program);
    bool existed = false;
    EXPECT_EQ(settings.getIntCommonKey("DezimalPoint", 0, "Konfiguration", &existed), 1);
    EXPECT_TRUE(existed);
    EXPECT_EQ(settings.getDoubleCommonKey("Factor", 0, "/Konfiguration/"), 2.5);
    EXPECT_EQ(settings.getStringCommonKey("Name", "", "Konfiguration"), QString::fromUtf8("Stütze"));
    EXPECT_EQ(settings.getStringCommonKey("Narrow", "", "Konfiguration"), "text");
    EXPECT_TRUE(settings.getBoolCommonKey("Flag", false, "Konfiguration"));
    EXPECT_EQ(settings.getStringListCommonKey("List", "Konfiguration"), (QStringList{"a", "b"}));
    EXPECT_EQ(settings.getIntCommonKey("Top", 0, ""), 7);
    EXPECT_EQ(settings.getIntCommonKey("Missing", -99999, "Konfiguration", &existed), -99999);
    EXPECT_FALSE(existed);
    EXPECT_EQ(settings.getIntCommonKey("dezimalpoint", 5, "Konfiguration"), 5) << "keys are case-sensitive";
    EXPECT_EQ(settings.getFont("Table", QFont()).pointSize(), 11);
    EXPECT_EQ(settings.getFont("Missing", QFont("Serif", 3)).pointSize(), 3);
    EXPECT_EQ(settings.getPath("Export", ""), "/data/export");
    settings.removeCommonKey("Top");
    EXPECT_EQ(settings.getIntCommonKey("Top", -1), -1);
    settings.sync();

    const int parsed =
        qvx::os::run({"python3", "-c",
                      "import configparser, sys\n"
                      "parser = configparser.RawConfigParser()\n"
                      "parser.optionxform = str\n"
                      "parser.read(sys.argv[1], encoding='utf-8')\n"
                      "k = parser['Konfiguration']\n"
                      "assert k['DezimalPoint'] == '1' and k['Factor'] == '2.5' and k['Flag'] == 'true', dict(k)\n"
                      "assert parser['Path']['Export'] == '/data/export'\n",
                      file.toStdString()});
    EXPECT_EQ(parsed, 0);
}

TEST(Settings, KeepsAtLeastEightRecentFilesWithoutGaps) {
    QVX_QT_Settings settings("Recent");
    settings.setValue("Recent File List/File3", "three");
    settings.setValue("Recent File List/File5", "five");
    EXPECT_EQ(settings.getRecentFileList(), (QStringList{"three", "five"}));

    QStringList ten;
    for (int index = 1; index <= 10; ++index) {
        ten << QString("file%1").arg(index);
    }
    settings.setRecentFileList(ten);
    EXPECT_EQ(settings.getRecentFileList(), ten.mid(0, 8));
    settings.setRecentFileList({"only"});
    EXPECT_EQ(settings.getRecentFileList(), QStringList{"only"});
    EXPECT_FALSE(settings.contains("Recent File List/File2"));

    QVX_QT_Settings::setMaxRecentFileListCount(5);
    EXPECT_EQ(QVX_QT_Settings::getMaxRecentFileListCount(), 8);
    QVX_QT_Settings::setMaxRecentFileListCount(12);
    EXPECT_EQ(QVX_QT_Settings::getMaxRecentFileListCount(), 12);
    QVX_QT_Settings::setMaxRecentFileListCount(10);
    EXPECT_EQ(QVX_QT_Settings::getMaxRecentFileListCount(), 10);
    settings.setRecentFileList(ten);
    EXPECT_EQ(settings.getRecentFileList(), ten);
}

TEST(Settings, RestoresDialogsOnlyOntoAScreen) {
    QVX_QT_Settings settings("Dialogs");
    auto dialog = std::make_unique<QDialog>();
    dialog->setObjectName("options");
    dialog->setGeometry(40, 50, 300, 200);
    settings.saveGeometry(dialog.get());
    EXPECT_FALSE(settings.value("Geometry/options/isMaximized").toBool());

    QDialog restored;
    restored.setObjectName("options");
    restored.resize(100, 100);
    settings.restoreGeometry(&restored, -1, -1, -1, -1);
    EXPECT_EQ(restored.pos(), QPoint(40, 50));
    EXPECT_EQ(restored.size(), QSize(300, 200));

    settings.setValue("Geometry/options/posX", 50000);
    QDialog off_screen;
    off_screen.setObjectName("options");
    off_screen.resize(100, 100);
    settings.restoreGeometry(&off_screen, -1, -1, -1, -1);
    EXPECT_EQ(off_screen.size(), QSize(100, 100));

    settings.setValue("Geometry/options/posX", 40);
    qputenv("QVX_QS_TEST", "1");
    QDialog under_test;
    under_test.setObjectName("options");
    under_test.resize(100, 100);
    settings.restoreGeometry(&under_test, -1, -1, -1, -1);
    EXPECT_EQ(under_test.size(), QSize(100, 100));
    qunsetenv("QVX_QS_TEST");

    settings.removeGeometry(dialog.get());
    EXPECT_FALSE(settings.contains("Geometry/options/posX"));
    EXPECT_TRUE(settings.contains("Geometry/options/isMaximized"));
}

// The name of a program whose settings file was written by hand, as an editor would, with the geometry of the
// dialog "options"; empty when it could not be written. Each call names a program of its own, as Qt keeps what
// it read of a file and reads it again only where its size or time has changed.
QString program_with_options_geometry(const QString& x, const QString& y, const QString& width, const QString& height) {
    static int written = 0;
    const QString program = QStringLiteral("Hand Edited %1").arg(++written);
    const QString path = QVX_QT_Settings(program).fileName();
    QFile file(path);
    if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return {};
    }
    const QString text("[Geometry]\noptions\\posX=%1\noptions\\posY=%2\noptions\\width=%3\noptions\\height=%4\n");
    return file.write(text.arg(x, y, width, height).toUtf8()) > 0 ? program : QString();
}

QString program_with_options_geometry(int x, int y, int width, int height) {
    return program_with_options_geometry(QString::number(x), QString::number(y), QString::number(width),
                                         QString::number(height));
}

// The geometry of a dialog "options" standing at 30, 40 of the screen, 100 x 100, once restored from the settings
// of `program` with 250 x 150 given for a size that cannot be used.
QRect options_restored_from(const QString& program) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVX_QT_Settings settings(program);
    QDialog dialog;
    dialog.setObjectName("options");
    dialog.setGeometry(screen.left() + 30, screen.top() + 40, 100, 100);
    settings.restoreGeometry(&dialog, -1, -1, 250, 150);
    return dialog.geometry();
}

// A dialog's position and size beyond an int, in a damaged file, are as far off as the file says, not wrapped
// round onto the screen: a position is refused and a size is the given one.
TEST(Settings, RestoresNoGeometryWrappedRoundFromANumberBeyondAnInt) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const qlonglong wrap = qlonglong(1) << 32;
    const struct {
        qlonglong x;
        qlonglong width;
        bool moved;
        int shown_width;
    } cases[] = {
        {screen.left() + 10 + wrap, 300, false, 100},
        {screen.left() + 10 - wrap, 300, false, 100},
        {screen.left() + 10, 300 + wrap, true, 250},
        {screen.left() + 10, 300 - 2 * wrap, true, 250},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.x << " + " << each.width);
        const QString program =
            program_with_options_geometry(QString::number(each.x), QString::number(screen.top() + 20),
                                          QString::number(each.width), QStringLiteral("200"));
        ASSERT_FALSE(program.isEmpty());
        const QRect dialog = options_restored_from(program);
        EXPECT_EQ(dialog.x() != screen.left() + 30, each.moved);
        EXPECT_EQ(dialog.width(), each.shown_width);
    }
}

// A settings file edited by hand or damaged may hold any integer as a dialog's position and width; an edge of
// the dialog as it will be shown, at its current width where none is stored, must lie on a screen.
TEST(Settings, RestoresADamagedGeometryOnlyWhereAnEdgeLiesOnAScreen) {
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        int x;
        int width;
        bool restored;
    };
    const Case cases[] = {
        {screen.right() + 1000, most, false},
        {most, most, false},
        {most, 1, false},
        {least, -1, false},
        {least, least, false},
        {screen.left() - 500, 600, true},
        {screen.left() - 600, 600, false},
        {screen.left() + 10, most, true},
        {screen.right() + 1, -1, false},
        {screen.right() + 1, 0, false},
        {screen.left() - 50, -1, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.x << " + " << each.width);
        const QString program = program_with_options_geometry(each.x, screen.top() + 20, each.width, 200);
        ASSERT_FALSE(program.isEmpty());
        QVX_QT_Settings settings(program);
        ASSERT_EQ(settings.value("Geometry/options/width").toInt(), each.width);
        QDialog dialog;
        dialog.setObjectName("options");
        dialog.setGeometry(screen.left() + 30, screen.top() + 40, 100, 100);
        settings.restoreGeometry(&dialog, -1, -1, -1, -1);
        EXPECT_EQ(dialog.x() != screen.left() + 30, each.restored);
    }
}

// A stored size of none, below a pixel or beyond the desktop would leave a dialog nobody can see or use; the
// given size stands in for it, and a stored position is checked with the size that is used.
TEST(Settings, RestoresNoSizeADialogCannotBeShownWith) {
    constexpr int most = std::numeric_limits<int>::max();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize desktop = QGuiApplication::primaryScreen()->availableVirtualSize();
    struct Case {
        int x;
        int width;
        int height;
        QSize shown;
        bool moved;
    };
    const int on_screen = screen.left() + 10;
    const Case cases[] = {
        {on_screen, 300, 200, {300, 200}, true},
        {on_screen, -5, 200, {250, 200}, true},
        {on_screen, 0, 0, {250, 150}, true},
        {on_screen, 300, -7, {300, 150}, true},
        {on_screen, desktop.width() + 1, 200, {250, 200}, true},
        {on_screen, 300, most, {300, 150}, true},
        {on_screen, -1, 200, {100, 200}, true},
        {screen.left() - 2147483000, 2147483500, 200, {100, 100}, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.x << ": " << each.width << " x " << each.height);
        const QString program = program_with_options_geometry(each.x, screen.top() + 20, each.width, each.height);
        ASSERT_FALSE(program.isEmpty());
        const QRect dialog = options_restored_from(program);
        EXPECT_EQ(dialog.size(), each.shown);
        EXPECT_EQ(dialog.x() != screen.left() + 30, each.moved);
    }
}

// A size stored on a larger screen, a position stored on a screen to the left that is gone, or a dialog dragged
// half off, may run past this screen's edge from the position stored, where its fields, OK or Cancel could not be
// reached: it is shifted back onto the screen, and a dialog that fits where it stood stays there.
TEST(Settings, RestoresADialogRunningPastTheScreensEdgeBackOntoIt) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        QPoint stored;
        QSize size;
        QPoint shown;
    } cases[] = {
        {{screen.left() + 100, screen.top() + 100}, screen.size(), screen.topLeft()},
        {{screen.right() - 99, screen.top() + 20}, {300, 200}, {screen.right() - 299, screen.top() + 20}},
        {{screen.left() + 20, screen.bottom() - 9}, {300, 200}, {screen.left() + 20, screen.bottom() - 199}},
        {{screen.left() + 20, screen.top() + 20}, {300, 200}, {screen.left() + 20, screen.top() + 20}},
        {{screen.left() - 100, screen.top() + 20}, {300, 200}, {screen.left(), screen.top() + 20}},
        {{screen.left() - 299, screen.top() + 20}, {300, 200}, {screen.left(), screen.top() + 20}},
        {{screen.left() - 99, screen.bottom() - 9}, {300, 200}, {screen.left(), screen.bottom() - 199}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.stored.x() << ", " << each.stored.y());
        const QString program =
            program_with_options_geometry(each.stored.x(), each.stored.y(), each.size.width(), each.size.height());
        ASSERT_FALSE(program.isEmpty());
        const QRect dialog = options_restored_from(program);
        EXPECT_EQ(dialog.size(), each.size);
        EXPECT_EQ(dialog.topLeft(), each.shown);
    }
}

// The size given for a dialog with nothing stored, or the one it has, may be made for a larger screen than this
// one; no more of the desktop than there is can be given to the dialog.
TEST(Settings, RestoresNoDialogLargerThanTheDesktop) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize desktop = QGuiApplication::primaryScreen()->availableVirtualSize();
    struct Case {
        QSize given;
        QSize current;
        QSize shown;
    };
    const Case cases[] = {
        {{desktop.width() + 200, desktop.height() + 1}, {100, 100}, desktop},
        {{desktop.width() + 1, 150}, {100, 100}, {desktop.width(), 150}},
        {{-1, -1}, {desktop.width() + 300, 120}, {desktop.width(), 120}},
        {{300, 200}, {100, 100}, {300, 200}},
    };
    QVX_QT_Settings settings("Large Defaults");
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.given.width() << " x " << each.given.height());
        QDialog dialog;
        dialog.setObjectName("options");
        dialog.resize(each.current);
        settings.restoreGeometry(&dialog, screen.left() + 10, screen.top() + 10, each.given.width(),
                                 each.given.height());
        EXPECT_EQ(dialog.size(), each.shown);
    }
}

TEST(Settings, RestoresSplitterStates) {
    QVX_QT_Settings settings("Splitters");
    QSplitter splitter;
    splitter.setObjectName("split");
    splitter.addWidget(new QWidget);
    splitter.addWidget(new QWidget);
    splitter.resize(400, 100);
    splitter.setSizes({100, 300});
    settings.saveSplitterPosition(&splitter, "main");
    EXPECT_TRUE(settings.contains("Geometry/main/split"));

    QSplitter other;
    other.setObjectName("split");
    other.addWidget(new QWidget);
    other.addWidget(new QWidget);
    EXPECT_TRUE(settings.restoreSplitterPosition(&other, "main"));
    EXPECT_FALSE(settings.restoreSplitterPosition(nullptr, "main"));
    settings.saveSplitterPosition(nullptr, "main");
}

// A splitter state damaged in the file, its count of sizes beyond what it holds, leaves the splitter as it is: Qt
// would make room for that many sizes first, and a few damaged bytes would end the program as a dialog opened.
TEST(Settings, RestoresNoSplitterStateThatClaimsMoreSizesThanItHolds) {
    QTemporaryDir folder;
    const QString file = folder.filePath("damaged.ini");
    for (const quint32 count : {0x7fffffffu, 0x40000000u, 3u}) {
        SCOPED_TRACE(count);
        QByteArray state;
        QDataStream stream(&state, QIODevice::WriteOnly);
        stream << qint32(0xff) << qint32(0) << count << qint32(100) << qint32(300);
        QSettings(file, QSettings::IniFormat).setValue("Geometry/main/split", state);
        QSplitter splitter;
        splitter.setObjectName("split");
        splitter.addWidget(new QWidget);
        splitter.addWidget(new QWidget);
        splitter.resize(400, 100);
        splitter.setSizes({250, 150});
        const QList<int> before = splitter.sizes();
        QVX_QT_Settings settings(file, QSettings::IniFormat);
        EXPECT_FALSE(settings.restoreSplitterPosition(&splitter, "main"));
        EXPECT_EQ(splitter.sizes(), before);
    }
}

// A state cut after its sizes, or with an orientation that is neither, leaves the splitter as it was: Qt would take
// the missing or damaged fields and lay the splitter out in neither direction.
TEST(Settings, RestoresNoSplitterStateCutShortOrInNoOrientation) {
    QTemporaryDir folder;
    const QString file = folder.filePath("damaged.ini");
    const auto state_of = [](qint32 orientation, int cut_to) {
        QByteArray state;
        QDataStream stream(&state, QIODevice::WriteOnly);
        stream << qint32(0xff) << qint32(1) << QList<int>{100, 300} << true << qint32(5) << true << orientation << true;
        return cut_to < 0 ? state : state.left(cut_to);
    };
    // The marker, the version and the two sizes with their count take 20 bytes.
    const struct {
        const char* what;
        QByteArray state;
        bool restored;
    } cases[] = {
        {"whole", state_of(Qt::Vertical, -1), true},
        {"cut after the sizes", state_of(Qt::Vertical, 20), false},
        {"cut within the orientation", state_of(Qt::Vertical, 28), false},
        {"orientation 0", state_of(0, -1), false},
        {"orientation 7", state_of(7, -1), false},
        {"orientation -1", state_of(-1, -1), false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        QSettings(file, QSettings::IniFormat).setValue("Geometry/main/split", each.state);
        QSplitter splitter(Qt::Horizontal);
        splitter.setObjectName("split");
        splitter.addWidget(new QWidget);
        splitter.addWidget(new QWidget);
        QVX_QT_Settings settings(file, QSettings::IniFormat);
        EXPECT_EQ(settings.restoreSplitterPosition(&splitter, "main"), each.restored);
        EXPECT_EQ(splitter.orientation(), each.restored ? Qt::Vertical : Qt::Horizontal);
        EXPECT_EQ(splitter.handleWidth(), each.restored ? 5 : splitter.style()->pixelMetric(QStyle::PM_SplitterWidth));
    }
}

QByteArray bytes_of(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

QByteArray streamed(const QVariant& value) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << value;
    return bytes;
}

// A settings variable or HOME that is relative, or HOME unset, puts a program's settings neither in the working
// folder nor at the root, but in the user's own settings folder.
TEST(Settings, KeepsTheFileInTheUsersFolderWhateverTheVariablesHold) {
    const QByteArray home = qgetenv("HOME");
    const QByteArray settings = qgetenv("XDG_CONFIG_HOME");
    const struct {
        const char* home;
        const char* settings;
    } cases[] = {{home.constData(), "cfg"}, {home.constData(), "./cfg"}, {"h", nullptr}, {nullptr, nullptr}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.home ? c.home : "(unset)") + ", " + (c.settings ? c.settings : "(unset)"));
        c.home ? qputenv("HOME", c.home) : qunsetenv("HOME");
        c.settings ? qputenv("XDG_CONFIG_HOME", c.settings) : qunsetenv("XDG_CONFIG_HOME");
        const QString file = QVX_QT_Settings(QStringLiteral("placed")).fileName();
        EXPECT_TRUE(QFileInfo(file).isAbsolute()) << file.toStdString();
        EXPECT_FALSE(file.startsWith(QDir::currentPath())) << file.toStdString();
        EXPECT_FALSE(file.startsWith("/.config")) << file.toStdString();
        EXPECT_TRUE(file.contains("/.config/Quorvex/") && file.endsWith("/placed.ini")) << file.toStdString();
    }
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", settings);
}

TEST(Settings, WritesAndReadsQtsIniFiles) {
    const std::pair<QString, QVariant> values[] = {
        {"Top", 7},
        {"Numbers/int", -12},
        {"Numbers/double", 0.1},
        {"Numbers/large", 1e300},
        {"Numbers/flag", true},
        {"Numbers/no number", std::numeric_limits<double>::quiet_NaN()},
        {"Numbers/no single number", std::numeric_limits<float>::quiet_NaN()},
        {"Texts/umlaut", QString::fromUtf8("Stütze")},
        {"Texts/at", "@Variant"},
        {"Texts/comma", "a,b"},
        {"Texts/empty", ""},
        {"Texts/nul", QString("a") + QChar(0) + "b"},
        {"Texts/odd key %=ä", "value"},
        {"General/section", "named General"},
        {"Lists/none", QStringList()},
        {"Lists/one", QStringList{"one"}},
        {"Lists/two", QStringList{"a", "b"}},
        {"Lists/mixed", QVariantList{1, "x", 2.5}},
        {"Lists/variants", QVariantList{QColor(Qt::red), QColor(Qt::blue)}},
        {"Other/bytes", QByteArray("\0\xff\n@", 4)},
        {"Other/rect", QRect(1, 2, 3, 4)},
        {"Other/point of no number", QPointF(std::numeric_limits<double>::quiet_NaN(), 1)},
        {"Other/colour", QColor(10, 20, 30)},
        {"Other/time", QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC)},
        {"Other/none", QVariant()},
    };
    QSettings plain(QSettings::IniFormat, QSettings::UserScope, "Quorvex/" QVX_RELEASE_YEAR_TEXT, "Plain Tool");
    QVX_QT_Settings ours("Format Tool");
    for (const auto& [key, value] : values) {
        plain.setValue(key, value);
        ours.setValue(key, value);
    }
    plain.sync();
    ours.sync();
    EXPECT_EQ(ours.status(), QSettings::NoError);
    EXPECT_EQ(bytes_of(ours.fileName()), bytes_of(plain.fileName()));

    // Qt keeps what it read or wrote of a file by its name, so the text is read under new names.
    const QString read_path = QVX_QT_Settings("Read Tool").fileName();
    const QString plain_read_path = read_path + ".plain";
    ASSERT_TRUE(QFile::copy(plain.fileName(), read_path));
    ASSERT_TRUE(QFile::copy(plain.fileName(), plain_read_path));
    const QVX_QT_Settings read("Read Tool");
    const QSettings plain_read(plain_read_path, QSettings::IniFormat);
    ASSERT_EQ(read.allKeys(), plain_read.allKeys());
    for (const QString& key : plain_read.allKeys()) {
        // A value that holds no number is not equal to itself; its bytes are.
        EXPECT_EQ(streamed(read.value(key)), streamed(plain_read.value(key))) << key.toStdString();
    }
}

TEST(Settings, ASettingsFileTheDiskHasNoRoomForStaysAsItWasAndIsReported) {
    QVX_QT_Settings settings("Full Tool");
    settings.setCommonKey("Kept", "earlier", "Konfiguration");
    settings.sync();
    const QByteArray before = bytes_of(settings.fileName());
    ASSERT_FALSE(before.isEmpty());
    for (const rlim_t room : {rlim_t(0), rlim_t(100), rlim_t(512), rlim_t(2000)}) {
        settings.setCommonKey("Longer", QString(2100, QLatin1Char('x')), "Konfiguration");
        {
            const qvx::q::testkit::FileSizeLimit full_disk(room);
            settings.sync();
        }
        EXPECT_EQ(settings.status(), QSettings::AccessError) << room;
        EXPECT_EQ(bytes_of(settings.fileName()), before) << room;
    }
    const QFileInfo file(settings.fileName());
    const QStringList beside = file.dir().entryList({file.fileName() + "*"}, QDir::Files | QDir::Hidden);
    EXPECT_EQ(beside, QStringList{file.fileName()}) << "no draft is left";
}

// Makes the files beside the settings file `file`, named after it, a minute older, links themselves rather than what
// they lead to; answers how many there are.
int age_files_beside(const QFileInfo& file) {
    const QStringList names = file.dir().entryList({file.fileName() + ".*"}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        const QByteArray path = QFile::encodeName(file.dir().filePath(name));
        const struct timeval minute_ago[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
        ::lutimes(path.constData(), minute_ago);
    }
    return int(names.size());
}

// A program killed as it writes its settings leaves what it wrote them in beside the file: in time a write of the
// settings, by this or a later program, removes it, so that such files do not pile up with each kill. A file of
// the user's beside it, of a name like theirs, stays.
TEST(Settings, WhatAProgramKilledAsItWroteTheSettingsLeftIsRemovedOnceStale) {
    const QFileInfo file(QVX_QT_Settings("Killed Tool").fileName());
    QDir().mkpath(file.path());
    const QStringList kept = {file.filePath() + ".backup", file.filePath() + ".draft.kept"};
    for (const QString& name : kept) {
        QFile user_file(name);
        ASSERT_TRUE(user_file.open(QIODevice::WriteOnly));
        user_file.write("[Kept]\nKey=1\n");
    }
    constexpr int kills = 3, tries = 200;
    int killed = 0;
    for (int each = 0; each < tries && killed < kills; ++each) {
        const QStringList before = file.dir().entryList({file.fileName() + ".*"}, QDir::Files | QDir::Hidden);
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            ::alarm(10);
            QVX_QT_Settings settings("Killed Tool");
            for (int round = 0;; ++round) {
                settings.setValue("Section/Long", QString(400000, QChar('a' + round % 26)));
                settings.sync();
            }
        }
        ::usleep(useconds_t(20000 + 7000 * each % 90000));
        ::kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        // Qt itself passes a lock of the settings file that the writer left, once stale.
        QFile::remove(file.filePath() + ".lock");
        killed += file.dir().entryList({file.fileName() + ".*"}, QDir::Files | QDir::Hidden) != before;
    }
    ASSERT_EQ(killed, kills) << "the writer was killed as it wrote the settings";
    ASSERT_GT(age_files_beside(file), 1);
    {
        QVX_QT_Settings settings("Killed Tool");
        settings.setValue("Section/Later", "written");
        settings.sync();
        EXPECT_EQ(settings.status(), QSettings::NoError);
    }
    // A kill between Qt's link of its own finished file under the file's name and six letters and its rename over
    // the file leaves that file, whose name no write can tell from a user's (as "backup" here): it stays.
    QStringList left = file.dir().entryList({file.fileName() + ".*"}, QDir::Files | QDir::Hidden);
    const QRegularExpression qts_own(QRegularExpression::anchoredPattern(QRegularExpression::escape(file.fileName()) +
                                                                         QStringLiteral("\\.[A-Za-z0-9]{6}")));
    left.erase(std::remove_if(left.begin(), left.end(),
                              [&](const QString& name) {
                                  return qts_own.match(name).hasMatch() && !kept.contains(file.dir().filePath(name));
                              }),
               left.end());
    EXPECT_EQ(left.join(", ").toStdString(), "Killed Tool.ini.backup, Killed Tool.ini.draft.kept");
    for (const QString& name : kept) {
        EXPECT_EQ(bytes_of(name), "[Kept]\nKey=1\n");
        QFile::remove(name);
    }
}

// A program killed as it reads its settings file as it is now leaves the link it read it through beside the file:
// in time a reading, by this or a later program, removes it. The user's own links to the file stay.
TEST(Settings, WhatAProgramKilledAsItReadTheSettingsLeftIsRemovedOnceStale) {
    const QFileInfo file(QVX_QT_Settings("Killed Reader").fileName());
    QDir().mkpath(file.path());
    {
        QVX_QT_Settings settings("Killed Reader");
        for (int each = 0; each < 2000; ++each)
            settings.setValue("Section/Key" + QString::number(each), QString(200, QChar('a' + each % 26)));
    }
    const QStringList kept = {file.filePath() + ".old", file.filePath() + ".reading.kept"};
    for (const QString& name : kept)
        ASSERT_TRUE(QFile::link(file.fileName(), name));
    const auto beside = [&file] {
        return file.dir().entryList({file.fileName() + ".*"},
                                    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
    };
    constexpr int kills = 3, tries = 200;
    int killed = 0;
    for (int each = 0; each < tries && killed < kills; ++each) {
        const QStringList before = beside();
        const pid_t reader = ::fork();
        ASSERT_GE(reader, 0);
        if (reader == 0) {
            ::alarm(10);
            const QVX_QT_Settings settings("Killed Reader");
            for (;;)
                settings.fileValue("Section/Key1");
        }
        ::usleep(useconds_t(20000 + 7000 * each % 90000));
        ::kill(reader, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(reader, &status, 0), reader);
        killed += beside() != before;
    }
    ASSERT_EQ(killed, kills) << "the reader was killed as it read the settings";
    for (const QString& name : beside()) {
        const QByteArray path = QFile::encodeName(file.dir().filePath(name));
        const struct timeval minute_ago[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
        ::lutimes(path.constData(), minute_ago);
    }
    EXPECT_EQ(QVX_QT_Settings("Killed Reader").fileValue("Section/Key1"), QVariant(QString(200, QChar('b'))));
    EXPECT_EQ(beside().join(", ").toStdString(), "Killed Reader.ini.old, Killed Reader.ini.reading.kept");
    for (const QString& name : kept) {
        EXPECT_EQ(QFileInfo(name).symLinkTarget(), file.absoluteFilePath());
        QFile::remove(name);
    }
}

// A settings file that is a link the system cannot follow to its end (behind more links than it follows, or through a
// file where a folder should be, also one written with a "/" after it) is read as holding nothing, though a file
// lies at the end of the links. Writing the program's settings there would put them in place of that file's; the
// write is refused and reported, and the file keeps what it holds. A link to a name that only a folder can have
// (one with a "/" or "/." after it) is refused alike: the settings would be written under the name without them,
// where the link never reaches them again.
TEST(Settings, AFileBehindALinkTheSystemCannotFollowIsNotWrittenOver) {
    const QString kept_text = "[Others]\nKept=1\n";
    const std::pair<const char*, std::function<QString(const QDir&, const QString&)>> links[] = {
        {"more links than the system follows",
         [](const QDir& folder, const QString& kept) {
             QString next = kept;
             for (int link = 0; link < 45; ++link) {
                 const QString name = folder.filePath(QStringLiteral("link%1").arg(link));
                 QFile::link(next, name);
                 next = name;
             }
             return next;
         }},
        {"a file where a folder should be", [](const QDir&, const QString& kept) { return kept + "/settings.ini"; }},
        {"a file named with a \"/\" after it", [](const QDir&, const QString& kept) { return kept + "/"; }},
        {"a folder that is not there, named with a \"/\" after it",
         [](const QDir& folder, const QString&) { return folder.filePath("missing.ini/"); }},
        {"a folder that is not there, named with a \"/.\" after it",
         [](const QDir& folder, const QString&) { return folder.filePath("missing.ini/."); }},
        {"a \"..\" after a link to a folder, which Qt takes for the folder holding the link",
         [](const QDir& folder, const QString&) {
             folder.mkpath("deeper/folder");
             QFile::link("deeper/folder", folder.filePath("linked"));
             QFile other(folder.filePath("deeper/kept.ini"));
             other.open(QIODevice::WriteOnly);
             return folder.filePath("linked/../kept.ini");
         }},
        {"a \"..\" after a folder that is not there, which Qt takes for the folder it would be in",
         [](const QDir& folder, const QString&) { return folder.filePath("missing/../kept.ini"); }},
        {"a link further on to a folder that is not there, named with a \"/\" after it",
         [](const QDir& folder, const QString&) {
             QFile::link("missing.ini/", folder.filePath("middle"));
             return folder.filePath("middle");
         }},
    };
    for (const auto& [what, make] : links) {
        SCOPED_TRACE(what);
        const QTemporaryDir folder;
        const QString kept = folder.filePath("kept.ini");
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kept_text.toUtf8());
        file.close();
        QVX_QT_Settings settings("Linked Tool");
        QFile::remove(settings.fileName());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(settings.fileName()).absolutePath()));
        ASSERT_TRUE(QFile::link(make(QDir(folder.path()), kept), settings.fileName()));
        settings.setCommonKey("Width", 640, "Window");
        settings.sync();
        EXPECT_EQ(settings.status(), QSettings::AccessError);
        EXPECT_EQ(bytes_of(kept), kept_text.toUtf8());
        EXPECT_FALSE(QFileInfo::exists(folder.filePath("missing.ini"))) << "no file the link cannot reach is made";
        QFile::remove(settings.fileName());
    }
}

// The changes that the disk had no room for are written by a later write that finds room; those still unwritten
// when the settings object ends are named on the program's error output, with the file.
TEST(Settings, ChangesTheDiskHadNoRoomForAreWrittenLaterOrNamedAtTheEnd) {
    const WarningCatcher warnings;
    {
        QVX_QT_Settings settings("Later Tool");
        settings.setCommonKey("First", 1);
        {
            const qvx::q::testkit::FileSizeLimit full_disk(0);
            settings.sync();
        }
        ASSERT_EQ(settings.status(), QSettings::AccessError);
    }
    EXPECT_EQ(QVX_QT_Settings("Later Tool").getIntCommonKey("First", 0), 1);
    EXPECT_TRUE(warnings.texts().isEmpty()) << warnings.texts().join('|').toStdString();

    const qvx::q::testkit::FileSizeLimit full_disk(0);
    QString path;
    {
        QVX_QT_Settings settings("Later Tool");
        path = settings.fileName();
        settings.setCommonKey("Second", 2);
    }
    EXPECT_EQ(warnings.texts(),
              QStringList{"The settings could not be written to \"" + path + "\": the changes of this run are lost."});
}

// A removal is a change too: one the disk had no room for is named. Keys of the organisation's file, which the
// settings fall back on, are not the program file's to hold, and name nothing once the file holds the run's changes.
TEST(Settings, ARemovalTheDiskHadNoRoomForIsNamedAndFallbackKeysAreNot) {
    const WarningCatcher warnings;
    QString path;
    {
        QVX_QT_Settings settings("Removing Tool");
        path = settings.fileName();
        settings.setCommonKey("Kept", 1);
    }
    {
        const qvx::q::testkit::FileSizeLimit full_disk(0);
        QVX_QT_Settings settings("Removing Tool");
        settings.removeCommonKey("Kept");
    }
    EXPECT_EQ(warnings.texts(),
              QStringList{"The settings could not be written to \"" + path + "\": the changes of this run are lost."});
    warnings.texts().clear();

    QSettings organisation_file(QFileInfo(path).absolutePath() + ".ini", QSettings::IniFormat);
    organisation_file.setValue("Shared/Key", 1);
    organisation_file.sync();
    {
        QVX_QT_Settings settings("Removing Tool");
        settings.setCommonKey("Later", 2);
        {
            const qvx::q::testkit::FileSizeLimit full_disk(0);
            settings.sync();
        }
        ASSERT_TRUE(settings.contains("Shared/Key"));
    }
    EXPECT_EQ(QVX_QT_Settings("Removing Tool").getIntCommonKey("Later", 0), 2);
    EXPECT_TRUE(warnings.texts().isEmpty()) << warnings.texts().join('|').toStdString();
    QFile::remove(organisation_file.fileName());
}

void write_file(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Reading takes no room on the disk, so the settings of a program started on a full disk are there; what it
// changes cannot be written, and the file stays as it was.
TEST(Settings, AreReadOnADiskWithNoRoomAndTheFileIsKept) {
    const QString path = QVX_QT_Settings("Unread Tool").fileName();
    const QByteArray earlier = "[Konfiguration]\nKept=earlier\n";
    write_file(path, earlier);
    const qvx::q::testkit::FileSizeLimit full_disk(0);
    QVX_QT_Settings settings("Unread Tool");
    EXPECT_EQ(settings.getStringCommonKey("Kept", "", "Konfiguration"), "earlier");
    settings.setCommonKey("New", 1);
    settings.sync();
    EXPECT_EQ(settings.status(), QSettings::AccessError);
    EXPECT_EQ(bytes_of(path), earlier);
}

// Another program may write the file again within the moment this one last wrote it, with the same length (here its
// time is set back to the one this program left): the value in the file is the other program's, and reading it leaves
// nothing beside the file. A file or key that is missing has no value.
TEST(Settings, GiveTheValueInTheFileAsAnotherProgramWroteItUnderTheSameLengthAndTime) {
    QVX_QT_Settings settings("Counting Tool");
    settings.setCommonKey("Counter", 20, "Settings");
    settings.sync();
    const std::string name = QFile::encodeName(settings.fileName()).toStdString();
    struct stat left {};
    ASSERT_EQ(::stat(name.c_str(), &left), 0);
    QByteArray text = bytes_of(settings.fileName());
    ASSERT_TRUE(text.contains("Counter=20\n"));
    write_file(settings.fileName(), text.replace("Counter=20\n", "Counter=73\n"));
    const timespec times[] = {left.st_atim, left.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
    EXPECT_EQ(settings.fileValue("Settings/Counter"), QVariant("73"));
    EXPECT_EQ(settings.fileValue("Settings/Other"), QVariant());
    const QFileInfo file(settings.fileName());
    const QStringList beside = file.dir().entryList({file.fileName() + "*"}, QDir::Files | QDir::System | QDir::Hidden);
    EXPECT_EQ(beside, QStringList{file.fileName()});
    const QVX_QT_Settings without_file("Fileless Tool");
    ASSERT_FALSE(QFileInfo::exists(without_file.fileName()));
    EXPECT_EQ(without_file.fileValue("Settings/Counter"), QVariant());
}

// After a write the disk had no room for, the settings look in the file for the changes of each later write. On a file
// system kept in memory a write may land within the moment, and at the length, of the file as they last looked at it
// (here its time is set back to that one): the changes are found there, not taken as lost.
TEST(Settings, FindTheirChangesInTheFileAlsoWithinTheMomentTheyLastLookedAtIt) {
    QVX_QT_Settings settings("Quick Tool");
    settings.setCommonKey("Counter", 20, "Settings");
    {
        const qvx::q::testkit::FileSizeLimit full_disk(0);
        settings.sync();
    }
    settings.sync();
    ASSERT_TRUE(settings.fileHoldsChanges());
    const std::string name = QFile::encodeName(settings.fileName()).toStdString();
    struct stat looked_at {};
    ASSERT_EQ(::stat(name.c_str(), &looked_at), 0);
    settings.setCommonKey("Counter", 21, "Settings");
    settings.sync();
    const timespec times[] = {looked_at.st_atim, looked_at.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
    ASSERT_TRUE(bytes_of(settings.fileName()).contains("Counter=21\n"));
    EXPECT_TRUE(settings.fileHoldsChanges());
}

// A font of a hand-edited or damaged file whose size no text can be drawn with (Qt draws nothing with it, and a
// widget in it shrinks to nothing) gives the caller's font, as a missing one does.
TEST(Settings, GiveTheDefaultFontForAStoredSizeNoTextCanBeDrawnWith) {
    const QString file = QVX_QT_Settings("Font Tool").fileName();
    write_file(file,
               "[Font]\n"
               "nan=\"DejaVu Sans,nan,-1,5,50,0,0,0,0,0\"\n"
               "inf=\"DejaVu Sans,inf,-1,5,50,0,0,0,0,0\"\n"
               "huge=\"DejaVu Sans,1e308,-1,5,50,0,0,0,0,0\"\n"
               "beyond=\"DejaVu Sans,1e309,-1,5,50,0,0,0,0,0\"\n"
               "pixels=\"DejaVu Sans,-1,2000000000,5,50,0,0,0,0,0\"\n"
               "large=\"DejaVu Sans,400,-1,5,50,0,0,0,0,0\"\n"
               "pixel=\"DejaVu Sans,-1,30,5,50,0,0,0,0,0\"\n");
    QVX_QT_Settings settings("Font Tool");
    const QFont fallback("Serif", 13);
    for (const char* key : {"nan", "inf", "huge", "beyond", "pixels"}) {
        SCOPED_TRACE(key);
        const QFont font = settings.getFont(key, fallback);
        EXPECT_EQ(font.family(), "Serif");
        EXPECT_EQ(font.pointSize(), 13);
    }
    EXPECT_EQ(settings.getFont("large", fallback).pointSize(), 400);
    EXPECT_EQ(settings.getFont("pixel", fallback).pixelSize(), 30);
}

// Files written by hand or by older versions: sections in any order, comments, escapes, a long value, lists and
// a section header without its "]", which Qt reads on past. They are read and written as Qt's own INI format
// reads and writes them.
TEST(Settings, ReadAndWriteAHandWrittenFileAsQtsIniFormatDoes) {
    const QByteArray hand_written =
        "; written by hand\n"
        "[Zeta]\nb=2\na=1\n"
        "# not a comment to Qt\n"
        "[Konfiguration]\n"
        "Path=C:\\\\Programs\\\\Quorvex\n"
        "%U=percent key\n"
        "Umlaut=St\xc3\xbctze\n"
        "Escaped=St\\xfctze\n"
        "List=a, b, c\n"
        "Quoted=\"a, b\"\n"
        "Long=" +
        QByteArray(100000, 'v') +
        "\n"
        "[Unclosed\nx=1\n"
        "[%General]\ng=general\n"
        "[Recent File List]\nFile1=/one\nFile10=/ten\nFile2=/two\n";
    const QString plain_path =
        QSettings(QSettings::IniFormat, QSettings::UserScope, "Quorvex/" QVX_RELEASE_YEAR_TEXT, "Plain Hand Tool")
            .fileName();
    const QString ours_path = QVX_QT_Settings("Hand Tool").fileName();
    write_file(plain_path, hand_written);
    write_file(ours_path, hand_written);
    {
        QSettings plain(plain_path, QSettings::IniFormat);
        QVX_QT_Settings ours("Hand Tool");
        ASSERT_EQ(ours.allKeys().join(" ").toStdString(), plain.allKeys().join(" ").toStdString());
        EXPECT_TRUE(ours.contains("Unclosed/x"));
        for (const QString& key : plain.allKeys()) {
            EXPECT_EQ(ours.value(key), plain.value(key)) << key.toStdString();
        }
        plain.setValue("Added/key", "new");
        ours.setValue("Added/key", "new");
    }
    EXPECT_EQ(bytes_of(ours_path), bytes_of(plain_path));
}

// A file in UTF-16 without a mark whose first character lies past ASCII, or one that holds a zero byte further on
// (another editor's UTF-16 lines after 8-bit ones, a stray zero), was read as 8-bit text: its lines came back as keys
// holding zeros, or cut at the zero, and the first write put them in place of what the file held.
TEST(Settings, AFileHoldingZeroBytesIsKeptAndNamed) {
    const auto utf16 = [](const QString& text) {
        return QByteArray(reinterpret_cast<const char*>(text.utf16()), int(text.size()) * 2);
    };
    const QString text = QStringLiteral("[K]\r\nWidth=640\r\n");
    const QByteArray cases[] = {
        utf16(QStringLiteral("\u8a2d=1\r\n") + text),
        utf16(QStringLiteral("[\u8a2d\u5b9a]\r\nWidth=640\r\n")),
        text.toUtf8() + utf16(QStringLiteral("Height=480\r\n")),
        QByteArray("\0", 1) + text.toUtf8(),
        QByteArray("[K]\r\nWidth=6\0"
                   "40\r\nDepth=5\r\n",
                   26),
    };
    int program_number = 0;
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        const WarningCatcher warnings;
        const QString program = QStringLiteral("Zero Byte Tool %1").arg(program_number++);
        const QString path = QVX_QT_Settings(program).fileName();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        write_file(path, bytes);
        {
            QVX_QT_Settings settings(program);
            settings.setValue("K/Height", 480);
            settings.sync();
            EXPECT_EQ(settings.status(), QSettings::FormatError);
        }
        EXPECT_EQ(bytes_of(path).toHex().toStdString(), bytes.toHex().toStdString());
        EXPECT_TRUE(warnings.texts().join("\n").contains(path)) << warnings.texts().join("\n").toStdString();
    }
}

// A settings file saved by an editor in UTF-16 or UTF-32, with a byte-order mark or without one, holds no line Qt's
// INI reader can read: its keys came back as "%00o%00t…" and the first write replaced the file with them. It is kept
// as it was and named at the end.
TEST(Settings, AFileSavedInUtf16OrUtf32IsKeptAndNamed) {
    const QString text = QStringLiteral("[Konfiguration]\r\nWidth=640\r\n");
    for (const char* form : {"UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE"}) {
        for (const bool marked : {true, false}) {
            SCOPED_TRACE(testing::Message() << form << (marked ? " with a mark" : " without a mark"));
            const std::unique_ptr<QTextEncoder> encoder(QTextCodec::codecForName(form)->makeEncoder(
                marked ? QTextCodec::DefaultConversion : QTextCodec::IgnoreHeader));
            const QByteArray bytes = encoder->fromUnicode(text);
            const WarningCatcher warnings;
            const QString program = QStringLiteral("Unicode Tool %1 %2").arg(form).arg(int(marked));
            const QString path = QVX_QT_Settings(program).fileName();
            write_file(path, bytes);
            {
                QVX_QT_Settings settings(program);
                EXPECT_EQ(settings.value("Konfiguration/Width", 100).toInt(), 100);
                settings.setValue("Konfiguration/Height", 480);
                settings.sync();
                EXPECT_EQ(settings.status(), QSettings::FormatError);
            }
            EXPECT_EQ(bytes_of(path).toHex(), bytes.toHex());
            EXPECT_TRUE(warnings.texts().join("\n").contains(path)) << warnings.texts().join("\n").toStdString();
        }
    }
}

// Qt reads a settings file of 2 GiB or more as no bytes at all: its settings came back as none, and the first write
// replaced the file with the one key of this run. It is kept as it was and named at the end. The file is real text,
// since one with a hole reads as zero bytes, which is refused anyway.
TEST(Settings, AFileTooLargeToBeReadIsKeptAndNamed) {
    constexpr qint64 large = qint64(1) << 31;
    const QString program = QStringLiteral("Large File Tool");
    const QString path = QVX_QT_Settings(program).fileName();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    if (QStorageInfo(QFileInfo(path).absolutePath()).bytesAvailable() < 2 * large) {
        GTEST_SKIP() << "needs 4 GiB free beside the settings";
    }
    const QByteArray head = "[K]\nWidth=640\n";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(head);
        const QByteArray comments = QByteArray("; a line the reader passes over\n").repeated(1 << 15);
        while (file.size() < large) {
            ASSERT_GT(file.write(comments.left(int(std::min<qint64>(comments.size(), large - file.size())))), 0);
        }
    }
    const WarningCatcher warnings;
    {
        QVX_QT_Settings settings(program);
        settings.setValue("K/Height", 480);
        settings.sync();
        EXPECT_NE(settings.status(), QSettings::NoError);
    }
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.size(), large);
    EXPECT_EQ(kept.read(head.size()), head);
    kept.close();
    QFile::remove(path);
    EXPECT_TRUE(warnings.texts().join("\n").contains(path)) << warnings.texts().join("\n").toStdString();
}

// A whole number written by hand beyond what an int holds reads as the nearest int, as the C library reads it;
// it does not wrap round to another number, which for 4294967346 would be a plausible 50.
TEST(Settings, AWholeNumberBeyondAnIntReadsAsTheNearestOne) {
    const struct {
        const char* stored;
        int read;
    } cases[] = {{"4294967346", 2147483647},
                 {"99999999999", 2147483647},
                 {"2147483648", 2147483647},
                 {"-4294967346", -2147483647 - 1},
                 {"-2147483649", -2147483647 - 1},
                 {"99999999999999999999", 2147483647},
                 {"-99999999999999999999", -2147483647 - 1},
                 {"2147483647", 2147483647},
                 {"-2147483648", -2147483647 - 1},
                 {"+7", 7},
                 {" -4294967346 ", -2147483647 - 1},
                 {"000000000000000000000050", 50},
                 {" 50 ", 50},
                 {"-0", 0},
                 {"0x20", 0},
                 {"1.5", 0},
                 {"1e10", 0},
                 {"no number", 0}};
    QByteArray hand_written = "[Konfiguration]\n";
    for (std::size_t at = 0; at < std::size(cases); ++at)
        hand_written += "Key" + QByteArray::number(qulonglong(at)) + '=' + cases[at].stored + '\n';
    const QString path = QVX_QT_Settings("Wide Number Tool").fileName();
    QDir().mkpath(QFileInfo(path).path());
    write_file(path, hand_written);
    QVX_QT_Settings settings("Wide Number Tool");
    for (std::size_t at = 0; at < std::size(cases); ++at)
        EXPECT_EQ(settings.getIntCommonKey(QStringLiteral("Key%1").arg(at), -1, "Konfiguration"), cases[at].read)
            << cases[at].stored;
}

// A line written by hand whose key no program can ask for, since Qt takes "/" at either end or doubled as one
// separator: it is left out at the next write, and the settings a program can ask for are kept and written.
TEST(Settings, ALineWhoseKeyNoProgramCanNameIsDroppedAndTheOthersAreWritten) {
    const QByteArray lines[] = {"=empty", "[General]\n=1", "[ ]\n=1",   "x/=1",        "/x=1",
                                "a//b=1", "[A/]\nx=1",     "[/A]\nx=1", "[A//B]\nx=1", "%2F=1"};
    int case_number = 0;
    for (const QByteArray& line : lines) {
        SCOPED_TRACE(line.toStdString());
        // Qt keeps what it read of a file by its name, so each case has a file of its own.
        const QString name = QString("Odd Key Tool %1").arg(++case_number);
        const QString path = QVX_QT_Settings(name).fileName();
        write_file(path, "[A]\nx=kept\n" + line + "\n");
        {
            QVX_QT_Settings settings(name);
            settings.setValue("A/new", "written");
            settings.sync();
            EXPECT_EQ(settings.status(), QSettings::NoError);
        }
        const QString copy = path + ".read";
        ASSERT_TRUE(QFile::copy(path, copy));
        const QSettings written(copy, QSettings::IniFormat);
        EXPECT_EQ(written.allKeys(), (QStringList{"A/new", "A/x"}));
        EXPECT_EQ(written.value("A/x"), "kept");
    }
}

// Runs `work` on another thread and answers whether it ended within five seconds: a named pipe opened to read
// waits for a writer. When it has not ended by then, the pipes are given a writer until it ends.
template <class Work>
bool ends_in_time(Work work, const QStringList& pipes) {
    auto done = std::async(std::launch::async, work);
    const bool in_time = done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        for (const QString& pipe : pipes) {
            const int writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        }
    }
    return in_time;
}

// What a settings object of `program` reads and gets written, made on another thread.
struct PipeRun {
    bool ended_in_time = false;
    int value = 0;
    QSettings::Status status = QSettings::NoError;
};

PipeRun run_on_pipes(const QString& program, const QStringList& pipes) {
    PipeRun run;
    run.ended_in_time = ends_in_time(
        [&] {
            QVX_QT_Settings settings(program);
            run.value = settings.getIntCommonKey("Kept", -1, "Konfiguration");
            settings.setCommonKey("New", 1);
            settings.sync();
            run.status = settings.status();
        },
        pipes);
    return run;
}

bool is_pipe(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// A settings file that is a named pipe holds no settings: the program starts with its defaults, or with what its
// other files hold, and writes nothing in place of the pipe, as for a file it may not read. The machine's settings
// are read from each of the desktop's configuration folders.
TEST(Settings, ASettingsFileThatIsANamedPipeIsNotWaitedOnAndStaysAPipe) {
    const WarningCatcher warnings;
    const QTemporaryDir machine;
    const bool machine_folders_set = qEnvironmentVariableIsSet("XDG_CONFIG_DIRS");
    const QByteArray machine_folders = qgetenv("XDG_CONFIG_DIRS");
    // The desktop's configuration folders, the first named as `first` says.
    const auto folders_text = [&](const char* first) {
        return machine.path() + first + ":" + machine.path() + "/second";
    };
    const QString machine_file = machine.path() + "/second/Quorvex/" QVX_RELEASE_YEAR_TEXT "/Pipe Tool.ini";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(machine_file).absolutePath()));
    const QString program_file = QVX_QT_Settings("Pipe Tool").fileName();
    const QString organisation_file = QFileInfo(program_file).absolutePath() + ".ini";
    const QString pipe = program_file + ".pipe";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(program_file).absolutePath()));
    const struct {
        const char* name;
        QString pipe;
        QString at;
        int value;
        QString folders;
    } cases[] = {
        {"the program's file", program_file, program_file, -1, folders_text("/first")},
        {"a link to a pipe", pipe, program_file, -1, folders_text("/first")},
        {"the organisation's file", organisation_file, organisation_file, 3, folders_text("/first")},
        {"the machine's file in a later folder", machine_file, machine_file, 3, folders_text("/first")},
        // Qt names the machine's files by clean absolute paths, whatever the desktop's text of the first folder.
        {"the machine's file after a folder named with a closing slash", machine_file, machine_file, 3,
         folders_text("/first/")},
        {"the machine's file after a folder named through \"..\"", machine_file, machine_file, 3,
         folders_text("/second/../first")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(c.folders));
        QFile::remove(program_file);
        QFile::remove(organisation_file);
        if (c.at != program_file) {
            write_file(program_file, "[Konfiguration]\nKept=3\n");
        }
        ASSERT_EQ(::mkfifo(QFile::encodeName(c.pipe).constData(), 0600), 0);
        if (c.pipe != c.at) {
            ASSERT_TRUE(QFile::link(c.pipe, c.at));
        }
        warnings.texts().clear();
        const PipeRun run = run_on_pipes("Pipe Tool", {c.pipe});
        EXPECT_TRUE(run.ended_in_time);
        EXPECT_EQ(run.value, c.value);
        EXPECT_TRUE(is_pipe(c.pipe));
        if (c.at == program_file) {
            EXPECT_EQ(run.status, QSettings::AccessError);
            EXPECT_EQ(warnings.texts(), QStringList{"The settings could not be written to \"" + program_file +
                                                    "\": the changes of this run are lost."});
        } else {
            EXPECT_EQ(run.status, QSettings::NoError);
            EXPECT_TRUE(bytes_of(program_file).contains("New=1")) << bytes_of(program_file).toStdString();
        }
        QFile::remove(c.at);
        QFile::remove(c.pipe);
    }
    QFile::remove(program_file);
    if (machine_folders_set) {
        qputenv("XDG_CONFIG_DIRS", machine_folders);
    } else {
        qunsetenv("XDG_CONFIG_DIRS");
    }
}

// When a settings object's changes are written: as it ends, by Qt as the event loop goes on, or by sync().
enum class Write { AsTheObjectEnds, ByTheEventLoop, BySync };
const struct {
    const char* name;
    Write write;
} write_moments[] = {
    {"written as the object ends", Write::AsTheObjectEnds},
    {"written as the event loop goes on", Write::ByTheEventLoop},
    {"written by sync()", Write::BySync},
};

// A settings file that becomes a named pipe while the program runs is not waited on when the changes are written,
// by Qt as the event loop goes on, by the program's own sync() or as the settings object ends, and stays a pipe.
TEST(Settings, ASettingsFileThatBecomesANamedPipeIsNotWaitedOnWhenTheChangesAreWritten) {
    const WarningCatcher warnings;
    const QString file = QVX_QT_Settings("Later Pipe Tool").fileName();
    for (const auto& c : write_moments) {
        SCOPED_TRACE(c.name);
        QFile::remove(file);
        warnings.texts().clear();
        QSettings::Status status = QSettings::AccessError;
        const bool in_time = ends_in_time(
            [&] {
                QVX_QT_Settings settings("Later Pipe Tool");
                settings.setCommonKey("First", 1);
                settings.sync();
                QFile::remove(file);
                ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
                settings.setCommonKey("Second", 2);
                if (c.write == Write::ByTheEventLoop) {
                    QCoreApplication::sendPostedEvents(&settings);
                } else if (c.write == Write::BySync) {
                    settings.sync();
                }
                status = settings.status();
            },
            {file});
        EXPECT_TRUE(in_time);
        EXPECT_TRUE(is_pipe(file));
        EXPECT_EQ(status, c.write == Write::AsTheObjectEnds ? QSettings::NoError : QSettings::AccessError);
        EXPECT_EQ(warnings.texts(), QStringList{"The settings could not be written to \"" + file +
                                                "\": the changes of this run are lost."});
    }
    QFile::remove(file);
}

// Qt names the machine's files of a configuration folder given relative to the working folder as they were when the
// object was made; a program that then moves to another folder is not held by a pipe made there later.
TEST(Settings, AMachineFileOfARelativeFolderThatBecomesANamedPipeIsNotWaitedOnAfterTheProgramMoves) {
    const QTemporaryDir start;
    const QTemporaryDir elsewhere;
    const QString machine_file = start.path() + "/second/Quorvex/" QVX_RELEASE_YEAR_TEXT "/Moving Tool.ini";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(machine_file).absolutePath()));
    const QString working_folder = QDir::currentPath();
    const bool machine_folders_set = qEnvironmentVariableIsSet("XDG_CONFIG_DIRS");
    const QByteArray machine_folders = qgetenv("XDG_CONFIG_DIRS");
    qputenv("XDG_CONFIG_DIRS", "first:second");
    ASSERT_TRUE(QDir::setCurrent(start.path()));
    QSettings::Status status = QSettings::AccessError;
    const bool in_time = ends_in_time(
        [&] {
            QVX_QT_Settings settings("Moving Tool");
            settings.setCommonKey("Moved", 1);
            ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
            ASSERT_EQ(::mkfifo(QFile::encodeName(machine_file).constData(), 0600), 0);
            settings.sync();
            status = settings.status();
        },
        {machine_file});
    QDir::setCurrent(working_folder);
    if (machine_folders_set) {
        qputenv("XDG_CONFIG_DIRS", machine_folders);
    } else {
        qunsetenv("XDG_CONFIG_DIRS");
    }
    EXPECT_TRUE(in_time);
    EXPECT_EQ(status, QSettings::NoError);
    EXPECT_TRUE(is_pipe(machine_file));
    const QString file = QVX_QT_Settings("Moving Tool").fileName();
    EXPECT_TRUE(bytes_of(file).contains("Moved=1")) << bytes_of(file).toStdString();
    QFile::remove(file);
}

// A lock beside the settings file that a program of another user left as it ended while it wrote them, which this
// user may not open, is not waited on for good once it is as old as a lock Qt takes for stale, also where it was not
// that old yet as the write began: the changes are written, by Qt as the event loop goes on, by the program's own
// sync() or as the settings object ends.
TEST(Settings, AStaleLockOfAnotherUserIsNotWaitedOnWhenTheChangesAreWritten) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, who may run as users of its choosing";
    constexpr uid_t nobody = 65534;
    // Seconds since the lock was left: Qt takes it for stale after 30.
    for (const auto& [c, age] :
         {std::pair{write_moments[0], 60}, std::pair{write_moments[1], 60}, std::pair{write_moments[2], 60},
          std::pair{write_moments[1], 28}, std::pair{write_moments[2], 28}}) {
        SCOPED_TRACE(std::string(c.name) + ", the lock left " + std::to_string(age) + " s ago");
        QTemporaryDir folder(QStringLiteral("/tmp/qvx-stale-settings-lock-XXXXXX"));
        ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
        const QString file = folder.filePath("shared.ini");
        const QByteArray lock = QFile::encodeName(file + ".lock");
        const int left = ::open(lock.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        ASSERT_GE(left, 0);
        ASSERT_EQ(::write(left, "4242\nqvx\nhost\n", 14), 14);
        ::close(left);
        const struct timeval left_at[2] = {{::time(nullptr) - age, 0}, {::time(nullptr) - age, 0}};
        ASSERT_EQ(::utimes(lock.constData(), left_at), 0);
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            // A write that waits for good ends here.
            ::alarm(10);
            if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                ::_exit(2);
            {
                QVX_QT_Settings settings(file, QSettings::IniFormat);
                settings.setValue("Section/Key", "written");
                if (c.write == Write::ByTheEventLoop) {
                    QCoreApplication::sendPostedEvents(&settings);
                    ::_exit(settings.status() == QSettings::NoError ? 0 : 1);
                }
                if (c.write == Write::BySync) {
                    settings.sync();
                    ::_exit(settings.status() == QSettings::NoError ? 0 : 1);
                }
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
        QFile written(file);
        EXPECT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), QByteArray("[Section]\nKey=written\n"));
    }
}

// Also with a change still unwritten as the program returns, and with one made by another object of static lifetime
// as it ends, after the statics made while the program ran: each is written as a plain Qt settings object writes it.
TEST(Settings, AnObjectThatEndsAfterQtsOwnStaticsEndsCleanly) {
    const QString file = QVX_QT_Settings("Late Tool").fileName();
    const struct {
        const char* name;
        QStringList changes;
    } cases[] = {{"with no change", {}},
                 {"with a change unwritten", {"at the end"}},
                 {"with a change made as another static ends", {"at the end", "after it"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file);
        QVX_QT_Settings("Late Tool").setCommonKey("Late", 1);
        QProcess host;
        host.start(QVX_LATE_SETTINGS_HOST, QStringList{"Late Tool"} + c.changes);
        ASSERT_TRUE(host.waitForFinished(30000));
        EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(host.exitCode(), 0);
        const QByteArray held = bytes_of(file);
        EXPECT_EQ(held.contains("Changed=at the end"), !c.changes.isEmpty()) << held.toStdString();
        EXPECT_EQ(held.contains("Later=after it"), c.changes.size() == 2) << held.toStdString();
        const QString name = QFileInfo(file).fileName();
        EXPECT_EQ(QDir(QFileInfo(file).path()).entryList({name + "*"}, QDir::Files).join(", ").toStdString(),
                  name.toStdString());
    }
    QFile::remove(file);
}

// How a program run apart by run_apart() ended: its exit code, or 128 and the signal that ended it.
int ending_of(pid_t program) {
    int status = 0;
    if (::waitpid(program, &status, 0) != program)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs `work` in a program of its own, as the user `user` where it is given, and answers how it ended (see
// ending_of). One that still runs after ten seconds is ended.
int run_apart(const std::function<int()>& work, std::optional<uid_t> user = std::nullopt) {
    const pid_t program = ::fork();
    if (program == 0) {
        ::alarm(10);
        if (user && (::setgid(*user) != 0 || ::setuid(*user) != 0))
            ::_exit(99);
        // As a program that the user started: one whose user changed may not look at itself through /proc.
        ::prctl(PR_SET_DUMPABLE, 1);
        ::_exit(work());
    }
    return program < 0 ? -1 : ending_of(program);
}

constexpr uid_t nobody = 65534;

// A lock beside the settings file that no wait passes: another user's program that ended as it wrote them left it
// in a folder of the sticky kind, where only that user may remove it, or a named pipe or a folder stands in its
// place. The write gives up at once, says so in status() and on the error output as the object ends, and leaves
// the file and the lock as they were.
TEST(Settings, ALockNoWaitPassesLeavesTheChangesUnwrittenAndSaysSo) {
    const bool root = ::geteuid() == 0;
    const QByteArray earlier = "[Section]\nKey=earlier\n";
    const struct {
        const char* name;
        mode_t lock_mode;  // a regular lock of another user, else S_IFIFO or S_IFDIR
        bool needs_root;
    } cases[] = {
        {"another user's lock that the writer may only read", S_IFREG | 0644, true},
        {"another user's lock that the writer may open", S_IFREG | 0666, true},
        {"a named pipe", S_IFIFO | 0666, false},
        {"a folder", S_IFDIR | 0777, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needs_root && !root)
            continue;
        QTemporaryDir folder(QStringLiteral("/tmp/qvx-settings-lock-left-XXXXXX"));
        const QByteArray folder_name = QFile::encodeName(folder.path());
        ASSERT_EQ(::chmod(folder_name.constData(), 01777), 0);
        const QString file = folder.filePath("shared.ini");
        write_file(file, earlier);
        const QByteArray lock = QFile::encodeName(file + ".lock");
        if (S_ISREG(c.lock_mode)) {
            // Its holder ended: a program that is waited for here.
            const pid_t holder = ::fork();
            if (holder == 0)
                ::_exit(0);
            ASSERT_EQ(ending_of(holder), 0);
            write_file(QFile::decodeName(lock),
                       QByteArray::number(holder) + "\nqvx\n" + QSysInfo::machineHostName().toUtf8() + "\n");
            ASSERT_EQ(::chmod(lock.constData(), c.lock_mode & 0777), 0);
            ASSERT_EQ(::chown(lock.constData(), 4001, 4200), 0);
            ASSERT_EQ(::chown(QFile::encodeName(file).constData(), nobody, nobody), 0);
        } else if (S_ISFIFO(c.lock_mode)) {
            ASSERT_EQ(::mkfifo(lock.constData(), 0666), 0);
        } else {
            ASSERT_EQ(::mkdir(lock.constData(), 0777), 0);
        }
        const auto write = [&file] {
            const WarningCatcher warnings;
            {
                QVX_QT_Settings settings(file, QSettings::IniFormat);
                settings.setValue("Section/Key", "written");
                settings.sync();
                if (settings.status() != QSettings::AccessError || settings.fileHoldsChanges())
                    return 1;
                if (settings.value("Section/Key") != "written")
                    return 2;
            }
            return warnings.texts() == QStringList{"The settings could not be written to \"" + file +
                                                   "\": the changes of this run are lost."}
                       ? 0
                       : 3;
        };
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(run_apart(write, root ? std::optional(nobody) : std::nullopt), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        EXPECT_EQ(bytes_of(file), earlier);
        struct stat left {};
        ASSERT_EQ(::lstat(lock.constData(), &left), 0);
        EXPECT_EQ(left.st_mode & S_IFMT, c.lock_mode & S_IFMT);
        ::rmdir(lock.constData());
    }
}

// Reading what another program wrote takes no lock: a program with nothing to write reads the file at once while
// another program of another user holds the lock beside it.
TEST(Settings, ReadWhatAnotherProgramWroteWithoutWaitingOnItsLock) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, who may run as users of its choosing";
    QTemporaryDir folder(QStringLiteral("/tmp/qvx-settings-read-held-XXXXXX"));
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
    const QString file = folder.filePath("shared.ini");
    write_file(file, "[Section]\nKey=earlier\n");
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0666), 0);
    QLockFile held(file + ".lock");
    ASSERT_TRUE(held.tryLock(0));
    const auto read_again = [&file] {
        QVX_QT_Settings settings(file, QSettings::IniFormat);
        if (settings.value("Section/Key") != "earlier")
            return 1;
        write_file(file, "[Section]\nKey=later by another\n");
        settings.sync();
        return settings.value("Section/Key") == "later by another" && settings.status() == QSettings::NoError ? 0 : 2;
    };
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(run_apart(read_again, nobody), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

// The machine's settings, in a folder that only its administrator may write, and a reading of them by another user.
class MachineSettings : public ::testing::Test {
  protected:
    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root, who may run as users of its choosing";
        ASSERT_TRUE(QDir().mkpath(folder_));
        for (const QString& each : {machine_.path(), machine_.filePath("Quorvex"), folder_})
            ASSERT_EQ(::chmod(QFile::encodeName(each).constData(), 0755), 0);
        write_file(folder_ + "/Machine.ini", "[Section]\nKey=the machine's\n");
    }
    // A folder of `mode` beside the machine's.
    QString made(const QString& name, mode_t mode) const {
        const QString made = machine_.filePath(name);
        return QDir().mkpath(made) && ::chmod(QFile::encodeName(made).constData(), mode) == 0 ? made : QString();
    }
    // Whether the machine's value was read, with TMPDIR at `temporary`: 0 if so.
    int read(const QString& temporary) const {
        qputenv("TMPDIR", QFile::encodeName(temporary));
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, machine_.path());
        const QVX_QT_Settings settings(QSettings::SystemScope, "Machine");
        return settings.value("Section/Key") == "the machine's" ? 0 : 1;
    }

    QTemporaryDir machine_{QStringLiteral("/tmp/qvx-machine-settings-XXXXXX")};
    const QString folder_ = machine_.filePath("Quorvex/" QVX_RELEASE_YEAR_TEXT);
};

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
}

// Every other user reads them still, whatever folder the user names for files of the moment, and leaves nothing in
// it. In one that every user may write but not of the sticky kind, another user could change what the user made there.
TEST_F(MachineSettings, AreReadFromAFolderTheUserMayNotWrite) {
    const QString shared = made("shared", 0777);
    const QString readable = made("readable", 0755);
    for (const QString& temporary : {QStringLiteral("/tmp"), shared, readable, machine_.filePath("missing")}) {
        SCOPED_TRACE(temporary.toStdString());
        EXPECT_EQ(run_apart([&] { return read(temporary); }, nobody), 0);
        EXPECT_EQ(entries(folder_), QStringList{"Machine.ini"});
        EXPECT_EQ(entries(shared), QStringList());
    }
}

// A reader killed as it read them left the folder of its own it read them through, in the folder for files of the
// moment: the next reading removes it once stale. A folder of that name holding anything else, one of another user's
// and one of a reading now stay.
TEST_F(MachineSettings, AReadingRemovesWhatAKilledOneLeft) {
    const QString temporary = made("temporary", 01777);
    const auto leave = [&temporary](const QString& name, bool stale, bool with_file) {
        const QByteArray path = QFile::encodeName(temporary + "/" + name);
        if (::mkdir(path.constData(), 0700) != 0 || ::symlink("/proc/self/fd/4", path + "/Machine.ini.reading.0") != 0)
            return 1;
        if (with_file)
            write_file(QFile::decodeName(path) + "/notes.txt", "mine\n");
        const struct timeval long_ago[2] = {{std::time(nullptr) - 60, 0}, {std::time(nullptr) - 60, 0}};
        return stale && ::utimes(path.constData(), long_ago) != 0 ? 1 : 0;
    };
    const auto left_and_read = [&] {
        if (leave("qvx-settings-reading.Killed", true, false) != 0 ||
            leave("qvx-settings-reading.Notes1", true, true) != 0 || leave("qvx-settings-reading.Nowabc", false, false))
            return 2;
        return read(temporary);
    };
    EXPECT_EQ(run_apart([&] { return leave("qvx-settings-reading.Other1", true, false); }, nobody - 1), 0);
    EXPECT_EQ(run_apart(left_and_read, nobody), 0);
    EXPECT_EQ(entries(temporary), (QStringList{"qvx-settings-reading.Notes1", "qvx-settings-reading.Nowabc",
                                               "qvx-settings-reading.Other1"}));
}

// Two programs that write their own keys into one settings file at the same time keep each other's.
TEST(Settings, TwoProgramsWritingOneFileKeepEachOthersKeys) {
    const QString file = QVX_QT_Settings("Shared Tool").fileName();
    constexpr int writes = 40;
    const auto writer = [&file](char name) {
        return [&file, name] {
            QVX_QT_Settings settings(file, QSettings::IniFormat);
            for (int each = 0; each < writes; ++each) {
                settings.setValue(QStringLiteral("%1/Key%2").arg(name).arg(each), each);
                settings.sync();
            }
            return settings.status() == QSettings::NoError ? 0 : 1;
        };
    };
    const pid_t first = ::fork();
    if (first == 0)
        ::_exit(writer('A')());
    EXPECT_EQ(run_apart(writer('B')), 0);
    EXPECT_EQ(ending_of(first), 0);
    const QSettings read(file, QSettings::IniFormat);
    EXPECT_EQ(read.allKeys().size(), 2 * writes);
    EXPECT_EQ(read.value("A/Key39").toInt() + read.value("B/Key39").toInt(), 78);
    QFile::remove(file);
}

// Where the file system refused locks, the settings were never written: every write waited its whole patience for a
// lock that could not be held there, and gave up.
TEST(Settings, AreWrittenWhereTheFileSystemRefusesLocks) {
    using namespace std::chrono_literals;
    const QString file = QVX_QT_Settings("Lockless Tool").fileName();
    const auto started = std::chrono::steady_clock::now();
    const int ended = run_apart([&file] {
        if (!qvx::q::testkit::refuse_file_locks())
            return 2;
        QVX_QT_Settings settings(file, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Group/Key"), 7);
        settings.sync();
        return settings.status() == QSettings::NoError ? 0 : 1;
    });
    if (ended == 2)
        GTEST_SKIP() << "locks cannot be refused to a program here";
    EXPECT_EQ(ended, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    EXPECT_EQ(QSettings(file, QSettings::IniFormat).value(QStringLiteral("Group/Key")).toInt(), 7);
    QFile::remove(file);
}

// Other programs' writes make the lock beside the file, and Qt's lock for removing a stale one, and remove them again
// at any moment: a write that sees one come or go as it looks waits its turn, and never takes it for a lock of which
// none can be made.
TEST(Settings, WritesWhileOtherProgramsTakeAndDropTheLock) {
    using namespace std::chrono_literals;
    const QString file = QVX_QT_Settings("Flickering Lock Tool").fileName();
    for (const char* const lock : {".lock", ".lock.rmlock"}) {
        SCOPED_TRACE(lock);
        const QByteArray name = QFile::encodeName(file + lock);
        const auto deadline = std::chrono::steady_clock::now() + 1500ms;
        const pid_t other = ::fork();
        if (other == 0) {
            while (std::chrono::steady_clock::now() < deadline) {
                const int made = ::open(name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
                if (made >= 0) {
                    ::close(made);
                    ::unlink(name.constData());
                }
            }
            ::_exit(0);
        }
        int writes = 0;
        int failed = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            QVX_QT_Settings settings(file, QSettings::IniFormat);
            settings.setValue("Flicker/Write", ++writes);
            settings.sync();
            failed += settings.status() == QSettings::NoError ? 0 : 1;
        }
        EXPECT_EQ(ending_of(other), 0);
        EXPECT_EQ(failed, 0) << "of " << writes;
        EXPECT_EQ(QSettings(file, QSettings::IniFormat).value("Flicker/Write").toInt(), writes);
    }
    QFile::remove(file);
}

// A program that left its lock beside the settings file as it ended, and another that holds Qt's lock for removing it
// and puts a named pipe in its place just after the write looked at it: the write opened the pipe to read who held it
// and waited there for a writer for good. It opens nothing that is no file, and gives up within a moment.
TEST(Settings, AWriteGivesUpWithinAMomentWhereTheLockForRemovingAStaleLockBecomesAPipeAsItIsLookedAt) {
    using namespace std::chrono_literals;
    using qvx::q::testkit::SwapAtOpen;
    QTemporaryDir folder;
    const QString file = folder.filePath("swapped.ini");
    const QByteArray earlier = "[Section]\nKey=earlier\n";
    write_file(file, earlier);
    const QByteArray lock = QFile::encodeName(file + ".lock");
    const QByteArray removal = lock + ".rmlock";
    const QByteArray pipe = removal + ".new";
    const QByteArray machine = "\nqvx\n" + QSysInfo::machineHostName().toUtf8() + "\n";
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ASSERT_EQ(ending_of(ended), 0);
    write_file(QFile::decodeName(lock), QByteArray::number(ended) + machine);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t remover = ::fork();
    if (remover == 0) {
        const int held = ::open(removal.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        const QByteArray text = QByteArray::number(::getpid()) + machine;
        if (held < 0 || ::flock(held, LOCK_EX | LOCK_NB) != 0 ||
            ::write(held, text.constData(), text.size()) != text.size())
            ::_exit(2);
        ::write(ready[1], "r", 1);
        ::sleep(2);
        ::_exit(0);
    }
    ::close(ready[1]);
    char told = 0;
    ASSERT_EQ(::read(ready[0], &told, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(::mkfifo(pipe.constData(), 0666), 0);
    const auto write = [&] {
        // The write looks at the removal lock just before it reads the stale lock the second time.
        SwapAtOpen swap(lock.toStdString(), 2, pipe.toStdString(), removal.toStdString());
        if (!swap.watching())
            return 1;
        swap.swap_for(::getpid(), 5s, 1s);
        QVX_QT_Settings settings(file, QSettings::IniFormat);
        settings.setValue("Section/Key", "written");
        const auto started = std::chrono::steady_clock::now();
        settings.sync();
        const bool at_once = std::chrono::steady_clock::now() - started < 4s;
        if (swap.ended() != SwapAtOpen::swapped)
            return 10 + swap.ended();
        return at_once && settings.status() == QSettings::AccessError ? 0 : 2;
    };
    EXPECT_EQ(run_apart(write), 0) << "12: waited on the pipe";
    EXPECT_EQ(ending_of(remover), 0);
    EXPECT_EQ(bytes_of(file), earlier);
}

// Another program puts a named pipe in place of the settings file just as Qt has opened it to read, as the program
// starts or as a sync() reads what another program wrote: the reading opened the file again by name and waited on
// the pipe for good. What Qt opened is what is read, and the pipe is never opened.
TEST(Settings, AReadingNeverWaitsOnAPipePutInPlaceOfTheFileAsQtOpensIt) {
    using namespace std::chrono_literals;
    using qvx::q::testkit::SwapAtOpen;
    const QString file = QVX_QT_Settings("Swap Tool").fileName();
    const QByteArray pipe = QFile::encodeName(file + ".new");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    const struct {
        const char* name;
        bool at_start;
    } moments[] = {{"as the program starts", true}, {"as sync() reads it again", false}};
    // The program may be stopped only after its second look: each moment is tried a few times.
    constexpr int rounds = 12;
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.name);
        std::map<int, int> endings;
        for (int round = 0; round < rounds; ++round) {
            QFile::remove(file);
            write_file(file, "[Konfiguration]\nKey=earlier\n");
            ASSERT_EQ(::mkfifo(pipe.constData(), 0666), 0);
            const auto read = [&] {
                std::optional<QVX_QT_Settings> settings;
                if (!moment.at_start) {
                    settings.emplace("Swap Tool");
                    write_file(file, "[Konfiguration]\nKey=later by another\n");
                }
                SwapAtOpen swap(file.toStdString(), 1, pipe.toStdString(), file.toStdString());
                if (!swap.watching())
                    return 1;
                swap.swap_for(::getpid(), 5s, 200ms);
                const auto started = std::chrono::steady_clock::now();
                if (moment.at_start) {
                    settings.emplace("Swap Tool");
                } else {
                    settings->sync();
                }
                const bool at_once = std::chrono::steady_clock::now() - started < 4s;
                if (swap.ended() != SwapAtOpen::swapped)
                    return 10 + swap.ended();
                const QString meant = moment.at_start ? "earlier" : "later by another";
                return at_once && settings->getStringCommonKey("Key", "", "Konfiguration") == meant ? 0 : 2;
            };
            ++endings[run_apart(read)];
            EXPECT_TRUE(is_pipe(file));
        }
        EXPECT_EQ(endings, (std::map<int, int>{{0, rounds}}))
            << "2: read something else, or late; 12: waited on the pipe";
    }
    QFile::remove(file);
}

}  // namespace
