/*
 * Builds the export sheet from its interface file, shows it and passes the image on once it
 * closes. runExportForImage stores the image and returns as soon as the sheet is open. A button
 * sets itemHit and ends the dialog, whose finished signal runs endExportPanel; that exports after
 * OK, releases the image and schedules the dialog's deletion.
 */
#include "export/UExportDialog.h"

#include "export/flickrUpload.h"
#include "platform/appkit/SheetPlacement.h"
#include "platform/quartz/FilteredReduction.h"
#include "toolkit/commonprocs.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QUiLoader>
#include <QVBoxLayout>

namespace {

// Gives null when the file cannot be opened or the loader cannot build a widget from it; the
// constructor asserts on the result.
std::unique_ptr<QWidget> loadForm(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QUiLoader loader;
    return std::unique_ptr<QWidget>(loader.load(&file));
}

// Matches both object name and widget type, so a control renamed or changed to another class in
// the interface file trips the assertion as a missing one does.
template <typename T>
T* outlet(QWidget* form, const char* name)
{
    T* found = form->findChild<T*>(QLatin1String(name));
    COMMONPROCS_ASSERT(found, Str255("The interface file ExportAs lacks ") + name);
    return found;
}

// Lines end in "\n" where the platform's text fields took "\r".
QString infoText(std::size_t width, std::size_t height, const QString& aspectName)
{
    return QStringLiteral("Type : Color Image, sRGB, 24 bit\nCroped Size: %1 x%2\n\nAspect Ratio: %3")
        .arg(width)
        .arg(height)
        .arg(aspectName);
}

// Scaled proportionally down to fit, never up, filtered as every picture made
// smaller is; a turned crop, drawn on demand, is read a band at a time for it.
QPixmap previewPixmap(const CGImageRef& image, const QSize& room)
{
    const QSize size = image->size();
    if (room.isEmpty())
        return {};
    if (size.width() <= room.width() && size.height() <= room.height())
        return QPixmap::fromImage(image->qimage());
    // A 3000 by 1000 image in a room of 300 by 200 becomes 300 by 100. A 5000 by 10 strip would
    // come out with height 0, so each side is held to at least 1.
    const QSize fitted = size.scaled(room, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    return QPixmap::fromImage(filteredReduction(*image, fitted));
}

} // namespace

TExportDialog::TExportDialog(QWidget* parent) : QDialog(parent)
{
    std::unique_ptr<QWidget> form = loadForm(QStringLiteral(":/ui/ExportAs.ui"));
    COMMONPROCS_ASSERT(form.get(), "Unable to load the interface file ExportAs");
    thePreview = outlet<QLabel>(form.get(), "thePreview");
    ExportFormat = outlet<QComboBox>(form.get(), "ExportFormat");
    theDescription = outlet<QLabel>(form.get(), "theDescription");
    okButton_ = outlet<QPushButton>(form.get(), "okButton");
    cancelButton_ = outlet<QPushButton>(form.get(), "cancelButton");
    fillDestinationPopup();
    setWindowTitle(form->windowTitle());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the form to the layout makes it a child of the dialog, which then owns it. That is
    // why the unique_ptr lets go here, and why the control pointers stay valid as long as the form
    // does.
    layout->addWidget(form.release());
    connect(okButton_, &QPushButton::clicked, this, &TExportDialog::okClicked);
    connect(cancelButton_, &QPushButton::clicked, this, &TExportDialog::cancelClicked);
    // This signal also comes when the dialog is dismissed with Escape. No button has run then,
    // itemHit is still 0 and nothing is exported.
    connect(this, &QDialog::finished, this, &TExportDialog::endExportPanel);
}

TExportDialog::~TExportDialog() = default;

void TExportDialog::okClicked()
{
    // Set before accept, because accept emits finished and endExportPanel reads this value within
    // that call.
    itemHit = 1;
    accept();
}

void TExportDialog::cancelClicked()
{
    itemHit = 2;
    reject();
}

void TExportDialog::setupImage(const CGImageRef& image, const QString& Name, const QVariantMap& properties)
{
    theImage = image;
    theImageName = Name;
    theProperties = properties;
}

void TExportDialog::runExportForImage(const CGImageRef& image, const QString& name, const QVariantMap& properties)
{
    setupImage(image, name, properties);
    // Without an image the sheet still opens, but its preview and description are not filled in.
    if (theImage) {
        thePreview->setPixmap(previewPixmap(theImage, thePreview->maximumSize()));
        theDescription->setText(infoText(CGImageGetWidth(theImage), CGImageGetHeight(theImage), theAspectName));
    }
    // One Flickr upload at a time.
    if (auto* items = qobject_cast<QStandardItemModel*>(ExportFormat->model())) {
        // Destinations count from 1 and the model's rows from 0, so Flickr, number 14, is row 13.
        if (QStandardItem* flickr = items->item(kExportFlickr - 1))
            flickr->setEnabled(!FLICKRUPLOAD_ISBUSY());
    }
    // Must come before open, since changing the parent hides a widget. Passing the present flags
    // keeps it a window; without them it would be embedded in the new parent.
    if (masterWindow && parentWidget() != masterWindow)
        setParent(masterWindow, windowFlags());
    // Window-modal on the document window: the desktop's form of a sheet.
    hangAsSheet(*this, masterWindow);
    // Returns at once, so the dialog has to outlive this call and its caller.
    open();
}

void TExportDialog::endExportPanel(int)
{
    hide();
    // The popup's index plus one is the destination: index 2 gives 3, which is PNG.
    if (itemHit == 1)
        exportToDestination(static_cast<SInt16>(ExportFormat->currentIndex() + 1));
    thePreview->clear();
    theImage.reset();
    theProperties.clear();
    // Deferred to the event loop because this runs inside the dialog's own finished signal, where
    // deleting it directly would destroy an object still in use.
    deleteLater();
}
