/*
 * Sets up a document and moves its model to and from file data. A document starts with a fresh
 * model and listens for the two notifications that step through its views; once its window exists,
 * windowControllerDidLoadNib() fills it and connects the crop view to the model, the text label
 * and the undo manager. Saving ends any edit and archives the model, while reading replaces the
 * model as a whole.
 */
#include "document/TMyDocument.h"

#include "document/TCropView.h"
#include "platform/appkit/NSDocumentController.h"
#include "platform/foundation/NSNotificationCenter.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

const NSDocumentType kLumaVistaDocumentType{QStringLiteral("com.qor.lumavista"), QStringLiteral("lumavista")};

namespace {

// The error a document reports for data it cannot write or read.
NSError documentError(const QString& reason)
{
    return {NSOSStatusErrorDomain, -4, reason};
}

} // namespace

TMyDocument::TMyDocument() : theData(std::make_shared<TDataModel>())
{
    NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
    center.addObserver(this, QStringLiteral("selectNextView"), [this](QObject*, const QVariantMap&) { nextView(); });
    center.addObserver(this, QStringLiteral("selectPreviousView"), [this](QObject*, const QVariantMap&) { previousView(); });
}

TMyDocument::~TMyDocument() = default;

void TMyDocument::registerDocumentClass()
{
    // The controller gets a factory, so each call of it yields a separate document that the caller
    // owns.
    NSDocumentController::sharedDocumentController().setDocumentClass(
        kLumaVistaDocumentType, [] { return std::make_unique<TMyDocument>(); });
}

TAbstractView* TMyDocument::currentToolView() const
{
    // Null when currentView is negative or past the end, as it is for any index while theViews is
    // still empty, so callers have to test the result.
    return currentView >= 0 && currentView < theViews.size() ? theViews[currentView].data() : nullptr;
}

void TMyDocument::windowControllerDidLoadNib()
{
    // Comes first because it creates theCropView, theCropText and theCropControl, which the lines
    // below use.
    buildWindowContents();
    buildMenus();
    // The view is handed the model that the document holds at this moment.
    theCropView->theData = theData;
    theCropView->theCropText = theCropText;
    theCropView->setUndoManager(undoManager());
    theCropView->setUpShop(this);
    theCropView->update();
    theViews = {theCropView.data()};
    theControls = {theCropControl.data()};
    // draggingEntered() tests for the same three types, so the two lists have to change together.
    window()->registerForDraggedTypes({NSFilenamesPboardType, NSPDFPboardType, NSTIFFPboardType});
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window()->setGeometry(screen->availableGeometry());
    theData->setWorking(false);
}

void TMyDocument::buildWindowContents()
{
    auto* content = new QWidget; // owned by the window from here on
    auto* layout = new QHBoxLayout(content);
    theCropView = new TCropView(content);
    // The stretch of 1 gives the crop view the width left beside the fixed column: in a window
    // 1000 wide, about 740 less margins and spacing.
    layout->addWidget(theCropView, 1);
    theControlViews = new QWidget(content);
    theControlViews->setFixedWidth(260);
    auto* panel = new QVBoxLayout(theControlViews);
    theCropControl = new QWidget(theControlViews);
    panel->addWidget(theCropControl);
    theCropText = new QLabel(theControlViews);
    // Shown literally, so that characters such as < in the text are not read as markup.
    theCropText->setTextFormat(Qt::PlainText);
    theCropText->setWordWrap(true);
    panel->addWidget(theCropText);
    panel->addStretch(1);
    layout->addWidget(theControlViews);
    window()->setCentralWidget(content);
}

QByteArray TMyDocument::dataOfType(const QString&, NSError* outError)
{
    *outError = {};
    // An edit in progress ends before the model is written.
    endEditing();
    const ArchiveResult archive = archiveDataModel(theData);
    // Empty data is the sign of failure here; the archive's error text then becomes the reason.
    if (archive.data.isEmpty()) {
        *outError = documentError(archive.error);
        return {};
    }
    return archive.data;
}

bool TMyDocument::readFromData(const QByteArray& data, const QString&, NSError* outError)
{
    *outError = {};
    DataModelReadResult read = unarchiveDataModel(data);
    // Tested before theData is assigned, so data that cannot be read leaves the present model in
    // place.
    if (!read.model) {
        *outError = documentError(read.error);
        return false;
    }
    theData = std::move(read.model);
    return true;
}
