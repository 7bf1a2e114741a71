/*
 * Hands out UUIDs from one replaceable function; while that is empty, as at the start,
 * QUuid::createUuid makes them.
 */
#include "platform/foundation/CFUUID.h"

namespace {

CFUUIDSource& source()
{
    static CFUUIDSource installed;
    return installed;
}

} // namespace

QUuid CFUUIDCreate() { return source() ? source()() : QUuid::createUuid(); }

CFUUIDSource CFUUIDInstallSource(CFUUIDSource replacement)
{
    CFUUIDSource old = std::move(source());
    source() = std::move(replacement);
    return old;
}
