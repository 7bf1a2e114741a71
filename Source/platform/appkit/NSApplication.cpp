#include "platform/appkit/NSApplication.h"

namespace {

NSApplicationMenuBuilder& builder()
{
    static NSApplicationMenuBuilder installed;
    return installed;
}

} // namespace

void NSApplicationSetMainMenuBuilder(NSApplicationMenuBuilder replacement) { builder() = std::move(replacement); }

void NSApplicationAddMainMenu(QMenuBar* bar)
{
    if (bar && builder())
        builder()(bar);
}
