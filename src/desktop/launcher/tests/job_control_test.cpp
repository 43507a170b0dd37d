#include <qvx/t/job_control.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <optional>
#include <string>

#include "qvx/os/file_lock.h"
#include "pipe_swap.h"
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

// A named pipe under the name lists no files: it was waited at for good where no program wrote into it. A folder or a
// device under the name lists none either.
TEST(JobControl, ListsNothingOfWhatIsNoPlainFile) {
    QTemporaryDir folder;
    const QString name = folder.filePath("list.job");
    const auto met = qvx::testing::read_while_a_pipe_takes_the_name(QFile::encodeName(name).toStdString(), "a.rpq\n", [&] {
        const QString list = QVX_T_JobControl::readJobControl(name, true);
        return list.isEmpty() || list == folder.filePath("a.rpq");
    });
    EXPECT_FALSE(met.waited) << "waited for a writer on the pipe";
    EXPECT_TRUE(met.all_answered) << "a list that is not the file's";

    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.job"));
    ASSERT_EQ(symlink("/dev/zero", QFile::encodeName(folder.filePath("zero.job")).constData()), 0);
    for (const char* other : {"folder.job", "zero.job"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(QVX_T_JobControl::readJobControl(folder.filePath(other), true), "");
    }
}

}  // namespace
