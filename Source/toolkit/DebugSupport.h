#pragma once
// Releasing held platform references (shared handles) once.

#include <memory>

// A check hook; it checks nothing.
template <class T>
void DEBUGSUPPORT_VERIFYMAXRETAIN(const std::shared_ptr<T>&, long)
{}

// Releases the variable's reference once and clears it; nothing when it is nil.
template <class T>
void DEBUGSUPPORT_RELEASEIFEXISTS(std::shared_ptr<T>& reference)
{
    if (!reference)
        return;
    DEBUGSUPPORT_VERIFYMAXRETAIN(reference, 1);
    reference.reset();
}
