#pragma once
// One model server per user.

#include <qvx/os/named_mutex.h>

#include <optional>
#include <string>

namespace quorvex::model {

/// Holds the user's model-server mutex for the life of the process.
class SingleInstanceGuard {
  public:
    /// Tries to take the mutex `name`.
    explicit SingleInstanceGuard(const std::string& name);

    /// True when another running server holds the mutex.
    bool another_instance_runs() const { return another_instance_runs_; }

  private:
    std::optional<qvx::os::NamedMutex> mutex_;
    bool another_instance_runs_ = false;
};

}  // namespace quorvex::model
