#pragma once
// A log of time-stamped lines in a file of the temporary folder, written while it runs.

#include <QString>
#include <memory>

class QVX_QT_ProgramLog {
  public:
    /// The log file is `fileName` in the temporary folder (qvx_qt_temporaryFolder); nothing is opened yet.
    explicit QVX_QT_ProgramLog(const QString& fileName);
    QVX_QT_ProgramLog(const QVX_QT_ProgramLog&) = delete;
    QVX_QT_ProgramLog& operator=(const QVX_QT_ProgramLog&) = delete;
    /// Ends the log.
    ~QVX_QT_ProgramLog();

    /// Empties or creates the file and writes "**** Starting log at <date and time> ****". A symbolic link
    /// in the file's place is not followed, nor a pipe opened, nor a file of another user written: the log's lines
    /// are then lost, without a message.
    void startLog();
    /// Writes the text as one line while the log runs.
    void writeLog(const QString& text);
    /// Writes "**** Ending log at <date and time> ****" and closes the file, once.
    void endLog();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
