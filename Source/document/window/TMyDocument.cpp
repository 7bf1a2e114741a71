/*
 * Sets up a document with its window and moves the model to and from the document file. The
 * constructor makes a fresh model, windowControllerDidLoadNib() builds the form and menus and
 * hands the model to the crop view and crop control, and dataOfType() and readFromData() turn it
 * into an archive and back. theData is the state they share. A model read before the window is set
 * up is the one the view and control receive.
 */
#include "document/window/TMyDocument.h"

#include "document/crop/CropPanelBindings.h"
#include "document/crop/TCropControl.h"
#include "document/crop/TCropView.h"
#include "document/window/OpenFiles.h"
#include "export/COwriteGraphics.h"
#include "platform/appkit/NSDocumentController.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "ui_TMyDocument.h"

#include <QGuiApplication>
#include <QScreen>

const NSDocumentType kLumaVistaDocumentType{QStringLiteral("com.qor.lumavista"), QStringLiteral("lumavista"),
                                            QStringLiteral("qo/r luma vista documents")};

namespace {

// The error a document reports for data it cannot write or read.
NSError documentError(const QString& reason) { return {NSOSStatusErrorDomain, -4, reason}; }

} // namespace

TMyDocument::TMyDocument() : theData(std::make_shared<TDataModel>())
{
    NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
    center.addObserver(this, QStringLiteral("selectNextView"), [this](QObject*, const QVariantMap&) { nextView(); });
    center.addObserver(this, QStringLiteral("selectPreviousView"),
                       [this](QObject*, const QVariantMap&) { previousView(); });
}

// Defaulted here because form_ is a unique_ptr to a class the header only declares; deleting it
// needs the full type from ui_TMyDocument.h.
TMyDocument::~TMyDocument() = default;

void TMyDocument::registerDocumentClass()
{
    NSDocumentController& controller = NSDocumentController::sharedDocumentController();
    controller.setDocumentClass(kLumaVistaDocumentType, [] { return std::make_unique<TMyDocument>(); });
    controller.setOpenPanelTypes(openPanelTypeFilters, [](const QList<QUrl>& urls, FileOpenReport& report) {
        QStringList paths;
        for (const QUrl& url : urls)
            paths << url.toLocalFile();
        openNamedFiles(paths, report, OtherFiles::Reported);
    });
}

TAbstractView* TMyDocument::currentToolView() const
{
    // With one view installed only index 0 gives a view; -1 or 1 gives null, as does a view whose
    // widget has been deleted.
    return currentView >= 0 && currentView < theViews.size() ? theViews[currentView].data() : nullptr;
}

void TMyDocument::windowControllerDidLoadNib()
{
    // The form comes first: the outlets are null until loadForm() sets them, and addImageMenu()
    // ties the arrow keys to theCropView only when it is there.
    loadForm();
    buildMenus();
    theCropView->theData = theData;
    theCropView->theCropText = theCropText;
    theCropView->setUndoManager(undoManager());
    theCropView->setUpShop(this);
    theCropView->update();
    // Until this list is filled currentToolView() gives null, so commands sent to the view do
    // nothing.
    theViews = {theCropView.data()};
    theCropControl->theData = theData;
    theCropControl->setUpShop(this);
    theCropControl->update();
    theControls = {theCropControl.data()};
    bindCropPanel(window(), theCropView);
    window()->registerForDraggedTypes({NSFilenamesPboardType, NSPDFPboardType, NSTIFFPboardType});
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window()->setGeometry(screen->availableGeometry());
    theData->setWorking(false);
}

void TMyDocument::loadForm()
{
    form_ = std::make_unique<Ui::TMyDocument>();
    form_->setupUi(window());
    theCropView = form_->theCropView;
    theCropControl = form_->theCropControl;
    theControlViews = form_->centralWidget;
    theCropText = form_->theCropText;
}

QByteArray TMyDocument::dataOfType(const QString&, NSError* outError)
{
    *outError = {};
    // An edit in progress ends before the model is written.
    endEditing();
    const ArchiveResult archive = archiveDataModel(theData);
    // An empty archive is the sign of failure; its error text becomes the reason.
    if (archive.data.isEmpty()) {
        *outError = documentError(archive.error);
        return {};
    }
    return archive.data;
}

QString TMyDocument::contentsName() const
{
    if (pictureLoad_)
        return loadingName_;
    return theData->theImage ? theData->theName : QString();
}

QString TMyDocument::contentsBaseName() const
{
    return WRITEGRAPHICS_REMOVEIMAGEFILEEXTENSIONFROMSTR255(contentsName());
}

bool TMyDocument::readFromData(const QByteArray& data, const QString&, NSError* outError)
{
    *outError = {};
    DataModelReadResult read = unarchiveDataModel(data);
    // The model is replaced only after a successful read, so a failed one leaves theData as it
    // was.
    if (!read.model) {
        *outError = documentError(read.error);
        return false;
    }
    theData = std::move(read.model);
    return true;
}
