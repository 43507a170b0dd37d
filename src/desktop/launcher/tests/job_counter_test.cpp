// The job counter of module files lives in the running application's settings.

#include <gtest/gtest.h>
#include <qvx/qt/application.h>
#include <qvx/qt/settings.h>
#include <qvx/t/parser.h>
#include <qvx/t/text_list.h>

#include <QFile>
#include <QTemporaryDir>
#include <limits>

#include "qt_tests.h"

namespace {

QString job_line(const QString& module) {
    QFile file(module);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("$ Job"))
            return QString::fromUtf8(line);
    return {};
}

// An input file with one module, read and parsed; its module file is "input.#001" in `folder`.
void parse_one_module(const QTemporaryDir& folder, QVX_T_Liste& list, QVX_T_Parser& parser) {
    QFile file(folder.filePath(QStringLiteral("input.dat")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("+PROG A\nX\nEND\n");
    file.close();
    ASSERT_EQ(list.ReadTxtFile(nullptr, 8), QVX_T_ReadDone);
    parser.init(&list);
    ASSERT_EQ(parser.parse(), 0);
}

TEST(JobCounter, GrowsByOneForEachGenerationRun) {
    QTemporaryDir folder;
    qputenv("PSJOBINFO", "3");
    QVX_T_Liste list(folder.filePath(QStringLiteral("input.dat")));
    QVX_T_Parser parser;
    parse_one_module(folder, list, parser);
    auto* application = qobject_cast<QVX_QT_Application*>(QCoreApplication::instance());
    ASSERT_TRUE(application && application->getAppSettings());
    const int before =
        application->getAppSettings()->getIntCommonKey(QStringLiteral("Counter"), 0, QStringLiteral("Settings"));
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(parser.parseAllModuls(nullptr), 1);
        const QString expected = QStringLiteral(":%1").arg(before + run, 6, 10, QLatin1Char('0'));
        EXPECT_TRUE(job_line(folder.filePath(QStringLiteral("input.#001"))).contains(expected));
    }
    EXPECT_EQ(application->getAppSettings()->getIntCommonKey(QStringLiteral("Counter"), 0, QStringLiteral("Settings")),
              before + 2);
}

// Another program with these settings may count jobs while this one runs (here its file as it writes it): this
// run counts on from that program's counter, and the file holds this run's at once for the next one.
TEST(JobCounter, CountsOnFromTheCounterAnotherProgramWrote) {
    QTemporaryDir folder;
    QVX_T_Liste list(folder.filePath(QStringLiteral("input.dat")));
    QVX_T_Parser parser;
    parse_one_module(folder, list, parser);
    auto* application = qobject_cast<QVX_QT_Application*>(QCoreApplication::instance());
    ASSERT_TRUE(application && application->getAppSettings());
    QVX_QT_Settings& settings = *application->getAppSettings();
    settings.setCommonKey(QStringLiteral("Counter"), 20, QStringLiteral("Settings"));
    settings.sync();
    QFile file(settings.fileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[Settings]\nCounter=300\n");
    file.close();
    ASSERT_EQ(parser.parseAllModuls(nullptr), 1);
    const QString line = job_line(folder.filePath(QStringLiteral("input.#001")));
    EXPECT_TRUE(line.contains(":000301 ")) << line.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Counter=301"));
}

// A counter that cannot go on as a job number, as a long-used or damaged settings file may hold, starts again.
TEST(JobCounter, StartsAgainAtOneFromACounterThatCannotGoOn) {
    for (const char* stored : {"2147483647", "2147483648", "99999999999", "-5", "-2147483648"}) {
        SCOPED_TRACE(stored);
        QTemporaryDir folder;
        QVX_T_Liste list(folder.filePath(QStringLiteral("input.dat")));
        QVX_T_Parser parser;
        parse_one_module(folder, list, parser);
        auto* application = qobject_cast<QVX_QT_Application*>(QCoreApplication::instance());
        ASSERT_TRUE(application && application->getAppSettings());
        QVX_QT_Settings& settings = *application->getAppSettings();
        settings.setCommonKey(QStringLiteral("Counter"), QString::fromLatin1(stored), QStringLiteral("Settings"));
        ASSERT_EQ(parser.parseAllModuls(nullptr), 1);
        const QString line = job_line(folder.filePath(QStringLiteral("input.#001")));
        EXPECT_TRUE(line.contains(":000001 ")) << line.toStdString();
        EXPECT_EQ(settings.getIntCommonKey(QStringLiteral("Counter"), 0, QStringLiteral("Settings")), 1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    QVX_QT_Application application("Job Counter Test", argc, argv, false, 0);
    return qvx::testing::run_qt_tests(argc, argv);
}
