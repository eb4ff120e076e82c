#pragma once
// While one lives, this thread reads and writes files as their mode bits say, also when the
// tests run as root: the capabilities that override file permissions are dropped from the
// thread's effective set and put back at the end. Lets a test see "Permission denied" for a
// file of mode 000 without changing users.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace corvtest {

class NoFileOverride {
public:
    NoFileOverride()
    {
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct dropped[2] = {saved_[0], saved_[1]};
        dropped[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        active_ = ::syscall(SYS_capset, &header_, dropped) == 0;
    }
    ~NoFileOverride()
    {
        if (active_)
            ::syscall(SYS_capset, &header_, saved_);
    }
    NoFileOverride(const NoFileOverride&) = delete;
    NoFileOverride& operator=(const NoFileOverride&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
    bool active_ = false;
};

} // namespace corvtest
