/*
 * Closes the documents first, then delivers pending deferred deletions at once instead of leaving
 * them to the event loop.
 */
#include "support/documents.h"

#include "platform/appkit/NSDocumentController.h"

#include <QCoreApplication>

namespace testsupport {

void closeAllDocumentsNow()
{
    for (NSDocument* document : NSDocumentController::sharedDocumentController().documents())
        document->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace testsupport
