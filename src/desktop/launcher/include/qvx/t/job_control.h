#pragma once
// The job control of a project: a calculation running on a project holds the lock of the job-control file
// beside it (the project's name with the extension ".job"), and a job-control file lists files, one a line.

#include <QString>

class QVX_T_JobControl {
  public:
    /// The job control of the project file `name`.
    explicit QVX_T_JobControl(const QString& name);

    /// The job-control file.
    const QString& fileName() const { return file_; }
    /// Whether another holder has the lock of the job-control file, that is a calculation runs on the project;
    /// also true for a job-control file whose lock cannot be probed at all (see FileLock::is_held).
    bool isJobRunning() const;

    /// The files that the job-control file `name` lists, joined by ";"; with `absolute` relative names are
    /// taken from the file's folder. Empty when it cannot be read or is no plain file (a named pipe, a device).
    static QString readJobControl(const QString& name, bool absolute);

  private:
    QString file_;
};
