#include <qvx/t/job_control.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <optional>
#include <string>

#include "qvx/os/file_lock.h"
#include "test_files.h"

namespace {

TEST(JobControl, RunsWhileAnotherHolderLocksTheJobFileBesideTheProject) {
    QTemporaryDir folder;
    const QString project = folder.filePath("bridge.dat");
    const QVX_T_JobControl control(project);
    EXPECT_EQ(control.fileName(), folder.filePath("bridge.job"));
    EXPECT_FALSE(control.isJobRunning());
    {
        const auto lock = qvx::os::FileLock::try_acquire(control.fileName().toStdString());
        ASSERT_TRUE(lock);
        EXPECT_TRUE(control.isJobRunning());
    }
    EXPECT_FALSE(control.isJobRunning());
}

// A calculation of another user holds a job-control file that this user may not open (mode 0600): it runs all
// the same, and once it has ended it runs no longer.
TEST(JobControl, RunsWhileAnotherUserLocksAJobFileThatMayNotBeOpened) {
    QTemporaryDir folder;
    const QVX_T_JobControl control(folder.filePath("bridge.dat"));
    const std::string job_file = QFile::encodeName(control.fileName()).toStdString();
    std::optional<qvx::os::FileLock> calculation = qvx::os::FileLock::try_acquire(job_file);
    ASSERT_TRUE(calculation);
    std::filesystem::permissions(job_file, std::filesystem::perms::none);
    const auto running_for_another_user = [&control] {
        bool running = false;
        EXPECT_TRUE(qvx::testing::run_bound_by_permissions([&] { running = control.isJobRunning(); }));
        return running;
    };
    EXPECT_TRUE(running_for_another_user());
    calculation.reset();
    EXPECT_FALSE(running_for_another_user());
}

TEST(JobControl, ListsTheFilesOfAJobFile) {
    QTemporaryDir folder;
    const QString name = folder.filePath("list.job");
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a.rpq\n\n/data/b.rpq\n");
    file.close();
    EXPECT_EQ(QVX_T_JobControl::readJobControl(name, false), "a.rpq;/data/b.rpq");
    EXPECT_EQ(QVX_T_JobControl::readJobControl(name, true), folder.filePath("a.rpq") + ";/data/b.rpq");
    EXPECT_EQ(QVX_T_JobControl::readJobControl(folder.filePath("none.job"), true), "");
}

}  // namespace
