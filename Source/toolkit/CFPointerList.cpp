/*
 * Boxes each pointer on the way in and unboxes it to return or compare it, so searches go by
 * address and not by what is pointed to.
 */
#include "toolkit/CFPointerList.h"

#include "toolkit/CFDataUtils.h"

CFPointerListRef CFPOINTERLIST_PLNEW() { return std::make_shared<QList<QByteArray>>(); }

void CFPOINTERLIST_PLADDITEM(const CFPointerListRef& list, const void* pointer)
{
    if (list)
        list->append(CFDATAUTILS_POINTER2CFDATA(pointer));
}

void* CFPOINTERLIST_PLGETITEM(const CFPointerListRef& list, CFIndex index)
{
    if (!list || index < 0 || index >= list->size())
        return nullptr;
    return CFDATAUTILS_CFDATAGETPOINTER(list->at(index));
}

bool CFPOINTERLIST_PLDOESEXIST(const CFPointerListRef& list, const void* pointer, CFIndex& index)
{
    if (!list)
        return false;
    // The index is written only on a match; otherwise the caller's value stays.
    for (CFIndex i = 0; i < list->size(); ++i) {
        if (CFDATAUTILS_CFDATAGETPOINTER(list->at(i)) == pointer) {
            index = i;
            return true;
        }
    }
    return false;
}

void CFPOINTERLIST_PLREMOVEITEM(const CFPointerListRef& list, const void* pointer)
{
    CFIndex index = 0;
    // Later duplicates stay: removing A from A, B, A leaves B, A.
    if (CFPOINTERLIST_PLDOESEXIST(list, pointer, index))
        list->removeAt(index);
}
