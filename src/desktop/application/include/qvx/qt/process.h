#pragma once
// The processes that the suite starts: standard output and standard error arrive in one channel, and each leads a
// process group of its own, which ends with it and with the program that started it, however that ends.

#include <QProcess>
#include <QStringList>

class QVX_QT_Process : public QProcess {
    Q_OBJECT

  public:
    explicit QVX_QT_Process(QObject* parent = nullptr);
    /// Ends a process that still runs, and with it the programs it started that are still in its group.
    ~QVX_QT_Process() override;

    /// True while the process is starting or running.
    bool isRunning() const;
    /// The arguments of a command line: blanks separate them; a double quote that begins an argument
    /// protects the blanks up to the next one and both quotes go; a double quote inside an argument protects
    /// them as well, and both quotes stay. Text behind the closing quote of a quoted argument belongs to it.
    static QStringList toStringList(const QString& commandLine);

  protected:
    void setupChildProcess() override;

  private:
    void followState(QProcess::ProcessState state);

    // The running child's number, which is also its group's.
    qint64 group_leader_ = 0;
};
