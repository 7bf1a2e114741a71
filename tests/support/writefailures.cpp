/*
 * Two scoped guards and a helper that make writes fail. Each guard saves the process state it
 * changes in its constructor and puts it back in its destructor.
 */
#include "support/writefailures.h"

#include <QFile>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

namespace {

constexpr std::uint32_t kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

struct Capabilities {
    // Pid 0 means the calling thread; version 3 splits each set over two 32-bit words, hence
    // data[2].
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
};

bool readCapabilities(Capabilities& caps) { return syscall(SYS_capget, &caps.header, caps.data) == 0; }

bool writeCapabilities(Capabilities& caps) { return syscall(SYS_capset, &caps.header, caps.data) == 0; }

} // namespace

PermissionsEnforced::PermissionsEnforced()
{
    Capabilities caps;
    if (!readCapabilities(caps) || (caps.data[0].effective & kOverrides) == 0)
        return;
    savedEffective_[0] = caps.data[0].effective;
    savedEffective_[1] = caps.data[1].effective;
    // Only the effective set shrinks; the permitted set keeps the bits, so the destructor may
    // raise them again.
    caps.data[0].effective &= ~kOverrides;
    changed_ = writeCapabilities(caps);
}

PermissionsEnforced::~PermissionsEnforced()
{
    Capabilities caps;
    if (!changed_ || !readCapabilities(caps))
        return;
    caps.data[0].effective = savedEffective_[0];
    caps.data[1].effective = savedEffective_[1];
    writeCapabilities(caps);
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &saved_);
    // By default SIGXFSZ ends the process; ignored, the write fails with EFBIG instead.
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved_;
    // Only the soft limit is lowered, since an unprivileged process could not raise the hard one
    // again.
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, savedHandler_);
}

void setFolderWritable(const QString& path, bool writable)
{
    QFile::Permissions permissions = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
    if (writable)
        permissions |= QFile::WriteOwner;
    QFile::setPermissions(path, permissions);
}

} // namespace testsupport
