#pragma once
// The programs that the environment starts and keeps running: started from an argument list, asked to end,
// and left running when the environment goes.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <map>
#include <memory>

namespace qvx::t {

class ChildProcesses {
  public:
    ChildProcesses();
    ChildProcesses(const ChildProcesses&) = delete;
    ChildProcesses& operator=(const ChildProcesses&) = delete;
    /// Lets every child run on.
    ~ChildProcesses();

    /// Starts the program (a full name, or a bare name looked up along PATH) in `folder` (the current one when
    /// empty). The process id, or 0 when it could not be started.
    qint64 start(const QString& program, const QStringList& arguments, const QString& folder = QString());
    /// Whether the child still runs; false for an id that is not a child of ours.
    bool running(qint64 id);
    /// Sends SIGTERM to a child that still runs.
    bool terminate(qint64 id);

  private:
    struct Child;
    std::map<qint64, std::unique_ptr<Child>> children_;
};

}  // namespace qvx::t
