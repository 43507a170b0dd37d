#pragma once
// Tests that meet the modes of files and folders as their owner does, also where they run as root.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace qvx::testing {

/// For as long as it lives, this thread meets the modes of files and folders as their owner does, also where the
/// tests run as root, who would pass over them.
class ModesHeldToOwner {
  public:
    ModesHeldToOwner() {
        if (::syscall(SYS_capget, &header_, earlier_) != 0)
            return;
        __user_cap_data_struct held[2] = {earlier_[0], earlier_[1]};
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            held[capability / 32].effective &= ~(1U << (capability % 32));
        changed_ = ::syscall(SYS_capset, &header_, held) == 0;
    }
    ~ModesHeldToOwner() {
        if (changed_)
            ::syscall(SYS_capset, &header_, earlier_);
    }
    ModesHeldToOwner(const ModesHeldToOwner&) = delete;
    ModesHeldToOwner& operator=(const ModesHeldToOwner&) = delete;

  private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct earlier_[2]{};
    bool changed_ = false;
};

}  // namespace qvx::testing
