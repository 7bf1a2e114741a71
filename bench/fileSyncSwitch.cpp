#include "fileSyncSwitch.h"

#include <dlfcn.h>

namespace {

bool syncsSkipped = false;

} // namespace

void skipFileSyncs() { syncsSkipped = true; }

// The executable comes first in the symbol lookup, so Qt's file engine calls
// this one when it commits a saved file.
extern "C" int fdatasync(int fd)
{
    if (syncsSkipped)
        return 0;
    using Sync = int (*)(int);
    static const auto next = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fdatasync"));
    return next ? next(fd) : -1;
}
