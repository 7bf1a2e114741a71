#pragma once
// Files that are not regular readable files, named like a picture or a
// document, for the tests of every path that reads a file the user named.

#include <QString>

#include <sys/types.h>

#include <vector>

namespace testsupport {

struct SpecialFile {
    // The file's name in the folder.
    QString name;
    // The reason the program gives for not reading it.
    QString reason;
};

// Makes in the folder, each named with the suffix ("jpg"): a FIFO, a link to
// /dev/zero, a folder and a file nobody may read (which binds root only
// while PermissionsEnforced lives).
std::vector<SpecialFile> makeSpecialFiles(const QString& folder, const QString& suffix);

// A local socket bound at the path while it lives: opening it as a file fails
// in the system (ENXIO), for root as well.
class BoundSocket {
public:
    explicit BoundSocket(const QString& path);
    ~BoundSocket();
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    bool bound() const { return bound_; }

private:
    int descriptor_ = -1;
    bool bound_ = false;
};

// The type of what the path holds, a link not followed (S_IFIFO, S_IFLNK,
// S_IFDIR, S_IFREG); 0 when nothing is there. A file left as it was keeps it.
mode_t fileType(const QString& path);

// Removes what the path holds, a folder with its contents.
void removeSpecialFile(const QString& path);

} // namespace testsupport
