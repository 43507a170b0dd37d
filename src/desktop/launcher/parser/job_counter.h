#pragma once
// The job number that a generation run writes in the "$ Job" lines of its module files.

#include <QString>
#include <chrono>
#include <stdexcept>

namespace qvx_t_parser {

/// How long a run waits while another program counts. Counting takes milliseconds; a program that holds the
/// lock for longer is stopped or hangs, and a run that waited on for it would hang as well.
constexpr std::chrono::seconds job_counter_patience{10};

/// Why a run got no job number: the counter's lock file beside the settings, or the lock that programs take to write
/// the settings, was held by another program for longer than the patience above, or could not be used (a link, a
/// named pipe, a folder, a file this user may not read).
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

/// The next job number: the counter in the running application's settings file, one higher, written back there; 0
/// where the application has no settings. A counter that cannot go on (below 0, the largest int or beyond) starts
/// again at 1. The programs sharing the settings file count in turn, each holding the lock file beside it, and each
/// reads the counter from the file as the last of them wrote it and writes it back there at once, the rest of the file
/// as it was, so that every number is given once. The program's settings then hold the new counter. A counter that
/// could not be written is kept nowhere, so no later write of the settings stores it.
/// Throws JobCounterLocked, counting nothing, where the lock is held longer than job_counter_patience or cannot be
/// used. Throws JobCounterNotStored where the counter cannot be written back: at once where the file or its folder
/// cannot be written as the run begins, leaving no counter in the settings to be written later over other programs'
/// numbers; after trying again for 2 seconds where a write fails later (a disk full for a moment).
int next_job_number();

}  // namespace qvx_t_parser
