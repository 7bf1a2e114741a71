#pragma once
// What every program the program starts with posix_spawn shares: no signal
// blocked and each as a program expects it on start, and a process
// descriptor that names the child alone until it is reaped.

#include <csignal>
#include <spawn.h>
#include <sys/syscall.h>
#include <unistd.h>

class SpawnAttributes {
public:
    // flags: further POSIX_SPAWN_ flags (a session of its own).
    explicit SpawnAttributes(short flags = 0)
    {
        ::posix_spawnattr_init(&attributes_);
        sigset_t none;
        sigset_t all;
        ::sigemptyset(&none);
        ::sigfillset(&all);
        ::posix_spawnattr_setsigmask(&attributes_, &none);
        ::posix_spawnattr_setsigdefault(&attributes_, &all);
        ::posix_spawnattr_setflags(&attributes_, short(flags | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));
    }
    ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

// A process descriptor of a child not yet reaped (its number cannot name
// another process before then); -1 without one (before Linux 5.3). Through
// the system call itself: the C library's header of it is not fit for C++
// in every version.
inline int pidfdOpen(pid_t pid) { return int(::syscall(SYS_pidfd_open, pid, 0)); }
