#pragma once
// Ways to make a file write fail on purpose, also when the tests run as root
// (as they do in CI), for the tests of atomic writes.

#include <QString>

#include <sys/resource.h>

#include <csignal>
#include <cstdint>

namespace testsupport {

// While it lives, folder and file permissions bind this thread even for root:
// the capabilities that override them are dropped from its effective set and
// given back at the end.
class PermissionsEnforced {
public:
    PermissionsEnforced();
    ~PermissionsEnforced();
    PermissionsEnforced(const PermissionsEnforced&) = delete;
    PermissionsEnforced& operator=(const PermissionsEnforced&) = delete;

private:
    std::uint32_t savedEffective_[2] = {0, 0};
    bool changed_ = false;
};

// While it lives, no file of this process may grow beyond the given size: a
// write past it fails as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*savedHandler_)(int) = nullptr;
};

// Makes a folder read-only (r-x) or writable again.
void setFolderWritable(const QString& path, bool writable);

} // namespace testsupport
