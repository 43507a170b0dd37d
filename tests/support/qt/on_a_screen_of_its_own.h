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
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "bounded_wait.h"
#include "x11_desktop.h"

namespace qvx::testing {

/// A window manager that frames the windows of the current display while it lives: openbox, or none where it is
/// not installed (`running` false).
class FramingWindowManager {
  public:
    FramingWindowManager() {
        const QString ready = folder_.filePath(QStringLiteral("ready"));
        manager_.start(QStringLiteral("openbox"), {QStringLiteral("--startup"), QStringLiteral("touch ") + ready});
        running_ =
            manager_.waitForStarted() && wait_for("the window manager", [&ready] { return QFile::exists(ready); });
    }
    ~FramingWindowManager() {
        manager_.terminate();
        if (!manager_.waitForFinished()) {
            manager_.kill();
            manager_.waitForFinished();
        }
    }
    FramingWindowManager(const FramingWindowManager&) = delete;
    FramingWindowManager& operator=(const FramingWindowManager&) = delete;

    bool running() const { return running_; }

  private:
    QTemporaryDir folder_;
    QProcess manager_;
    bool running_ = false;
};

/// Runs the cases `filter` names in a new copy of this program on an X server of its own of `width` by `height`,
/// with a window manager framing its windows where `framed`, and fails unless `cases` of them ran there and all
/// passed.
inline void expect_passing_on_a_screen(int width, int height, const std::string& filter, int cases,
                                       bool framed = false) {
    const qvx::desktop_test::PrivateXServer screen(width, height);
    std::unique_ptr<FramingWindowManager> manager;
    if (framed) {
        manager = std::make_unique<FramingWindowManager>();
        if (!manager->running()) {
            GTEST_SKIP() << "no window manager to frame the windows";
        }
    }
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
