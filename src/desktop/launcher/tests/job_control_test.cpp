#include <qvx/t/job_control.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "qvx/os/file_lock.h"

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
