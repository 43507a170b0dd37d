// The job counter of module files lives in the running application's settings.

#include <gtest/gtest.h>
#include <qvx/qt/application.h>
#include <qvx/qt/settings.h>
#include <qvx/t/parser.h>
#include <qvx/t/text_list.h>

#include <QFile>
#include <QTemporaryDir>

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

TEST(JobCounter, GrowsByOneForEachGenerationRun) {
    QTemporaryDir folder;
    const QString input = folder.filePath(QStringLiteral("input.dat"));
    QFile file(input);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("+PROG A\nX\nEND\n");
    file.close();
    qputenv("PSJOBINFO", "3");
    QVX_T_Liste list(input);
    ASSERT_EQ(list.ReadTxtFile(nullptr, 8), QVX_T_ReadDone);
    QVX_T_Parser parser;
    parser.init(&list);
    ASSERT_EQ(parser.parse(), 0);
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

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    QVX_QT_Application application("Job Counter Test", argc, argv, false, 0);
    return qvx::testing::run_qt_tests(argc, argv);
}
