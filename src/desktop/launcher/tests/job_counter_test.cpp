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

// An input file with one module in a folder of its own, read and parsed.
class OneModuleInput {
  public:
    OneModuleInput() : list_(folder_.filePath(QStringLiteral("input.dat"))) {
        QFile file(folder_.filePath(QStringLiteral("input.dat")));
        parsed_ = file.open(QIODevice::WriteOnly) && file.write("+PROG A\nX\nEND\n") > 0;
        file.close();
        parsed_ = parsed_ && list_.ReadTxtFile(nullptr, 8) == QVX_T_ReadDone;
        parser_.init(&list_);
        parsed_ = parsed_ && parser_.parse() == 0;
    }

    bool parsed() const { return parsed_; }

    /// The "$ Job" line of the module file that a generation run writes; empty when it writes none.
    QString generated_job_line() {
        if (parser_.parseAllModuls(nullptr) != 1)
            return {};
        return job_line(folder_.filePath(QStringLiteral("input.#001")));
    }

  private:
    QTemporaryDir folder_;
    QVX_T_Liste list_;
    QVX_T_Parser parser_;
    bool parsed_ = false;
};

// The running program's settings, which hold the counter.
QVX_QT_Settings* program_settings() {
    auto* application = qobject_cast<QVX_QT_Application*>(QCoreApplication::instance());
    return application ? application->getAppSettings() : nullptr;
}

int stored_counter(QVX_QT_Settings& settings) {
    return settings.getIntCommonKey(QStringLiteral("Counter"), 0, QStringLiteral("Settings"));
}

TEST(JobCounter, GrowsByOneForEachGenerationRun) {
    qputenv("PSJOBINFO", "3");
    OneModuleInput input;
    ASSERT_TRUE(input.parsed());
    QVX_QT_Settings* settings = program_settings();
    ASSERT_NE(settings, nullptr);
    const int before = stored_counter(*settings);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const QString expected = QStringLiteral(":%1").arg(before + run, 6, 10, QLatin1Char('0'));
        EXPECT_TRUE(input.generated_job_line().contains(expected));
    }
    EXPECT_EQ(stored_counter(*settings), before + 2);
}

// Another program with these settings may count jobs while this one runs (here its file as it writes it): this
// run counts on from that program's counter, and the file holds this run's at once for the next one.
TEST(JobCounter, CountsOnFromTheCounterAnotherProgramWrote) {
    OneModuleInput input;
    ASSERT_TRUE(input.parsed());
    QVX_QT_Settings* settings = program_settings();
    ASSERT_NE(settings, nullptr);
    settings->setCommonKey(QStringLiteral("Counter"), 20, QStringLiteral("Settings"));
    settings->sync();
    QFile file(settings->fileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[Settings]\nCounter=300\n");
    file.close();
    const QString line = input.generated_job_line();
    EXPECT_TRUE(line.contains(":000301 ")) << line.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Counter=301"));
}

// A counter that cannot go on as a job number, as a long-used or damaged settings file may hold, starts again.
TEST(JobCounter, StartsAgainAtOneFromACounterThatCannotGoOn) {
    QVX_QT_Settings* settings = program_settings();
    ASSERT_NE(settings, nullptr);
    for (const char* stored : {"2147483647", "2147483648", "99999999999", "-5", "-2147483648"}) {
        SCOPED_TRACE(stored);
        OneModuleInput input;
        ASSERT_TRUE(input.parsed());
        settings->setCommonKey(QStringLiteral("Counter"), QString::fromLatin1(stored), QStringLiteral("Settings"));
        const QString line = input.generated_job_line();
        EXPECT_TRUE(line.contains(":000001 ")) << line.toStdString();
        EXPECT_EQ(stored_counter(*settings), 1);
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
