#include "platform/imageio/DecoderSandbox.h"

#include <seccomp.h>

#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <algorithm>
#include <memory>

namespace {

struct FilterDeleter {
    void operator()(void* filter) const { seccomp_release(filter); }
};
using Filter = std::unique_ptr<void, FilterDeleter>;

const uint32_t kRefuse = SCMP_ACT_ERRNO(EACCES);

// Calls that change files by name or by a descriptor opened for reading.
constexpr int kChangingFiles[] = {
    SCMP_SYS(creat),     SCMP_SYS(rename),   SCMP_SYS(renameat), SCMP_SYS(renameat2),
    SCMP_SYS(unlink),    SCMP_SYS(unlinkat), SCMP_SYS(mkdir),    SCMP_SYS(mkdirat),
    SCMP_SYS(rmdir),     SCMP_SYS(link),     SCMP_SYS(linkat),   SCMP_SYS(symlink),
    SCMP_SYS(symlinkat), SCMP_SYS(truncate), SCMP_SYS(mknod),    SCMP_SYS(mknodat),
    SCMP_SYS(chmod),     SCMP_SYS(fchmod),   SCMP_SYS(fchmodat), SCMP_SYS(chown),
    SCMP_SYS(fchown),    SCMP_SYS(lchown),   SCMP_SYS(fchownat), SCMP_SYS(open_by_handle_at),
};
// Calls that reach the network or start a program.
constexpr int kReachingOut[] = {
    SCMP_SYS(socket), SCMP_SYS(connect), SCMP_SYS(execve), SCMP_SYS(execveat), SCMP_SYS(fork), SCMP_SYS(vfork),
};
// Opening for writing in any of its ways.
constexpr int kWritingOpenFlags[] = {O_WRONLY, O_RDWR, O_CREAT, O_TRUNC};

bool refuseOpeningForWriting(void* filter)
{
    for (const int flag : kWritingOpenFlags) {
        const auto masked = scmp_datum_t(flag);
        if (seccomp_rule_add(filter, kRefuse, SCMP_SYS(open), 1, SCMP_A1(SCMP_CMP_MASKED_EQ, masked, masked)) != 0
            || seccomp_rule_add(filter, kRefuse, SCMP_SYS(openat), 1, SCMP_A2(SCMP_CMP_MASKED_EQ, masked, masked)) != 0)
            return false;
    }
    // Their flags lie behind a pointer the filter cannot follow; the C library
    // then falls back to the calls above. io_uring would run them unfiltered.
    return seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(openat2), 0) == 0
           && seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(io_uring_setup), 0) == 0;
}

// A thread shares the process's memory (CLONE_THREAD); any other clone is a new process.
bool refuseNewProcesses(void* filter)
{
    const auto thread = scmp_datum_t(CLONE_THREAD);
    return seccomp_rule_add(filter, kRefuse, SCMP_SYS(clone), 1, SCMP_A0(SCMP_CMP_MASKED_EQ, thread, 0)) == 0
           && seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0) == 0;
}

} // namespace

bool enterDecoderSandbox()
{
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return false;
    const Filter filter(seccomp_init(SCMP_ACT_ALLOW));
    if (!filter || seccomp_attr_set(filter.get(), SCMP_FLTATR_CTL_TSYNC, 1) != 0)
        return false;
    for (const int call : kChangingFiles)
        if (seccomp_rule_add(filter.get(), kRefuse, call, 0) != 0)
            return false;
    for (const int call : kReachingOut)
        if (seccomp_rule_add(filter.get(), kRefuse, call, 0) != 0)
            return false;
    return refuseOpeningForWriting(filter.get()) && refuseNewProcesses(filter.get()) && seccomp_load(filter.get()) == 0;
}

namespace {

// Sets the limit, or keeps a lower one the user set on the program: it may
// only be lowered.
bool limitTo(int resource, rlim_t soft, rlim_t hard)
{
    rlimit now{};
    if (getrlimit(resource, &now) != 0)
        return false;
    const rlimit lowered{std::min(soft, now.rlim_max), std::min(hard, now.rlim_max)};
    return setrlimit(resource, &lowered) == 0;
}

} // namespace

bool limitDecoderProcess(const DecoderProcessLimits& limits)
{
    if (limits.addressSpaceBytes > 0
        && !limitTo(RLIMIT_AS, rlim_t(limits.addressSpaceBytes), rlim_t(limits.addressSpaceBytes)))
        return false;
    // SIGXCPU at the soft limit ends the process; the hard one follows with SIGKILL.
    return limits.cpuSeconds <= 0 || limitTo(RLIMIT_CPU, rlim_t(limits.cpuSeconds), rlim_t(limits.cpuSeconds) + 1);
}
