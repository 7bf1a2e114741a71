#pragma once
// A list of raw pointers, each kept in a pointer box of pointer size
// (CFDATAUTILS_POINTER2CFDATA). The list neither keeps nor frees the memory
// the pointers point to.

#include "platform/core/CFBase.h"

#include <QByteArray>
#include <QList>

#include <memory>

using CFPointerListRef = std::shared_ptr<QList<QByteArray>>;

CFPointerListRef CFPOINTERLIST_PLNEW();
// Nothing for a nil list.
void CFPOINTERLIST_PLADDITEM(const CFPointerListRef& list, const void* pointer);
// Null for a nil list or an index outside 0 to count - 1.
void* CFPOINTERLIST_PLGETITEM(const CFPointerListRef& list, CFIndex index);
// The first index holding the pointer; false for a nil or empty list or when none holds it.
bool CFPOINTERLIST_PLDOESEXIST(const CFPointerListRef& list, const void* pointer, CFIndex& index);
// Removes the first item holding the pointer, when there is one.
void CFPOINTERLIST_PLREMOVEITEM(const CFPointerListRef& list, const void* pointer);
