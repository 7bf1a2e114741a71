/*
 * Keeps the replaceable Terminator in one static slot, with the process-ending one as default.
 */
#include "platform/services/Terminator.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::unique_ptr<Terminator>& slot()
{
    static std::unique_ptr<Terminator> terminator = std::make_unique<ProcessTerminator>();
    return terminator;
}

} // namespace

Terminator& Terminator::current() { return *slot(); }

std::unique_ptr<Terminator> Terminator::install(std::unique_ptr<Terminator> terminator)
{
    auto old = std::move(slot());
    slot() = std::move(terminator);
    return old;
}

void ProcessTerminator::terminate(int status)
{
    // _Exit skips exit handlers and static destructors and needn't flush stdio, so buffered output
    // is written first.
    std::fflush(nullptr);
    std::_Exit(status);
}
