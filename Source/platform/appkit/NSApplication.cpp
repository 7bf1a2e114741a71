/*
 * Keeps one menu builder for the whole process and applies it to each menu bar handed in; quitting
 * depends on the document controller closing all documents first.
 */
#include "platform/appkit/NSApplication.h"

#include "platform/appkit/NSDocumentController.h"

#include <QCoreApplication>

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

void NSApplicationTerminate()
{
    if (NSDocumentController::sharedDocumentController().closeAllDocuments())
        QCoreApplication::quit();
}
