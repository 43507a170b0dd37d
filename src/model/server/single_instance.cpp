#include "single_instance.h"

#include <qvx/log/log.h>

namespace quorvex::model {

SingleInstanceGuard::SingleInstanceGuard(const std::string& name) {
    try {
        mutex_ = qvx::os::NamedMutex::try_acquire(name);
        another_instance_runs_ = !mutex_;
    } catch (const std::exception& error) {
        // Without the mutex the start goes on: a server that cannot make its lock file still serves.
        QVX_LOG(2) << "The single-instance mutex could not be made: " << error.what();
    }
}

}  // namespace quorvex::model
