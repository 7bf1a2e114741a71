#include "document/TMyDocument.h"
#include "document/globalImages.h"
#include "document/globals.h"
#include "platform/appkit/NSDocumentController.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("qor"));
    QApplication::setApplicationName(QStringLiteral("com.qor.lumavista"));
    QApplication::setApplicationDisplayName(QStringLiteral("qo/r luma vista"));
    // 100-megapixel photos and 12000 x 12000 pages must open.
    QImageReader::setAllocationLimit(2048);
    // A new data model takes its texts and logos from these.
    GLOBALS_INITGLOBALS();
    GLOBALIMAGES_INITGLOBALIMAGES();

    TMyDocument::registerDocumentClass();
    NSDocumentController& controller = NSDocumentController::sharedDocumentController();
    for (const QString& path : QApplication::arguments().mid(1))
        controller.openDocumentReportingErrors(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    if (!controller.currentDocument())
        controller.newDocument();
    // The last document window to close quits (Qt's default).
    return app.exec();
}
