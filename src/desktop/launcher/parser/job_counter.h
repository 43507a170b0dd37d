#pragma once
// The job number that a generation run writes in the "$ Job" lines of its module files.

#include <QString>
#include <chrono>
#include <stdexcept>

namespace qvx_t_parser {

/// How long a run waits while another program counts. Counting takes milliseconds; a program that holds the
/// lock for longer is stopped or hangs, and a run that waited on for it would hang as well.
constexpr std::chrono::seconds job_counter_patience{10};

/// Why a run got no job number: the lock file beside the settings was held by another program for longer than
/// the patience above, or could not be used (a link, a named pipe, a folder, a file this user may not read).
class JobCounterLocked : public std::runtime_error {
  public:
    explicit JobCounterLocked(QString lock_file);
    const QString& lock_file() const { return lock_file_; }

  private:
    QString lock_file_;
};

/// Why a run got no job number: the counter could not be written back to the settings file (one that may only
/// be read, or lies in a folder that may only be read), so that every program sharing it would count from the
/// same number again.
class JobCounterNotStored : public std::runtime_error {
  public:
    explicit JobCounterNotStored(QString settings_file);
    const QString& settings_file() const { return settings_file_; }

  private:
    QString settings_file_;
};

/// The job counter of the running application's settings, one step further, and stored so; 0 without settings.
/// A stored counter that cannot go on as a job number (below 0, the largest int or beyond) starts again at 1.
/// A run counts on from the runs of every other program sharing the settings, also of one counting at the
/// same moment, and waits while another program counts. It never counts without the lock beside the settings:
/// where the lock cannot be had, it throws JobCounterLocked and leaves the counter as it was. Where the counter
/// cannot be stored, it throws JobCounterNotStored, and sets no counter in the settings where the file cannot be
/// written as the run begins; a write that fails after that is made again, holding the lock, for 2 seconds.
int next_job_number();

}  // namespace qvx_t_parser
