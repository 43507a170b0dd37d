#pragma once
// Runs cases of the test program again on a screen of a given size, whatever display the tests were given: the
// layouts of a small screen are tried on every run.

#include <gtest/gtest.h>
#include <qvx/os/process.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <string>

#include "x11_desktop.h"

namespace qvx::testing {

/// Runs the cases `filter` names in a new copy of this program on an X server of its own of `width` by `height`,
/// and fails unless `cases` of them ran there and all passed.
inline void expect_passing_on_a_screen(int width, int height, const std::string& filter, int cases) {
    const qvx::desktop_test::PrivateXServer screen(width, height);
    const QString report = QDir::temp().filePath(QStringLiteral("on_a_screen_of_its_own.json"));
    QFile::remove(report);
    const int ended = qvx::os::run({QCoreApplication::applicationFilePath().toStdString(), "--gtest_filter=" + filter,
                                    "--gtest_output=json:" + report.toStdString()});
    EXPECT_EQ(ended, 0);
    QFile written(report);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QJsonObject run = QJsonDocument::fromJson(written.readAll()).object();
    EXPECT_EQ(run.value("tests").toInt(), cases) << "the cases ran there";
    EXPECT_EQ(run.value("failures").toInt(), 0);
}

}  // namespace qvx::testing
