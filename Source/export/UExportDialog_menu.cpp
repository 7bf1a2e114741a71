// The destination popup: its items in their order, each a file format of the
// table of formats (ImageFileFormats.h) or a hand-off, with the sheet's titles.

#include "export/UExportDialog.h"

#include "export/COwriteGraphics.h"
#include "platform/imageio/ImageFileFormats.h"
#include "platform/imageio/UTCoreTypes.h"

#include <QComboBox>

#include <iterator>

namespace {

// One row of the popup. A row without a title is a separator; each titled row in the table sets
// exactly one of fileType and handOff, and exportToDestination depends on that when it calls
// handOff without a null test.
struct PopupItem {
    SInt16 k = 0;
    const char* title = nullptr;
    // A file in the format of this type identifier,
    const QString* fileType = nullptr;
    // or this hand-off.
    void (TExportDialog::*handOff)() = nullptr;
};

using Sheet = TExportDialog;
// Has no title, which is the mark that popupItem, fillDestinationPopup and the compile-time check
// all look for.
constexpr PopupItem kSeparator{};

// The order here is the order on screen. Separators use up a number too: GIF is row 7, the
// separator row 8, so the album must be k 9. Inserting or moving a row therefore means renumbering
// the constants of the rows after it.
constexpr PopupItem kPopupItems[] = {
    {Sheet::kExportJPEG, "JPEG File", &kUTTypeJPEG},
    {Sheet::kExportJPEG2000, "JPEG 2000 File", &kUTTypeJPEG2000},
    {Sheet::kExportPNG, "PNG File", &kUTTypePNG},
    {Sheet::kExportPDF, "PDF File", &kUTTypePDF},
    {Sheet::kExportPhotoshop, "Photoshop File", &kUTTypePhotoshop},
    {Sheet::kExportTIFF, "TIFF File", &kUTTypeTIFF},
    {Sheet::kExportGIF, "GIF File", &kUTTypeGIF},
    kSeparator,
    {Sheet::kExportPhotoAlbum, "Album in the Pictures Folder", nullptr, &Sheet::exportToiPhoto},
    {Sheet::kExportPhotoProject, "Project in the Pictures Folder", nullptr, &Sheet::exportToAperture},
    kSeparator,
    {Sheet::kExportViewer, "Image Viewer", nullptr, &Sheet::exportToPreviewApp},
    {Sheet::kExportMail, "Mail Message", nullptr, &Sheet::exportToMail},
    {Sheet::kExportFlickr, "Flickr", nullptr, &Sheet::exportToFlickr},
    kSeparator,
    {Sheet::kExportDesktop, "Desktop Picture", nullptr, &Sheet::exportToDesktop},
    kSeparator,
    {Sheet::kExportClipboard, "Clipboard", nullptr, &Sheet::exportToClipboard},
};

// Runs while compiling, so a row whose constant no longer fits its position stops the build and
// cannot start the wrong export. Separators are skipped, as their k stays 0.
constexpr bool eachNumberIsItsPlace()
{
    for (std::size_t i = 0; i < std::size(kPopupItems); ++i)
        if (kPopupItems[i].title && kPopupItems[i].k != static_cast<SInt16>(i + 1))
            return false;
    return true;
}
static_assert(eachNumberIsItsPlace(), "destination k must be the popup's item k - 1");

// Null for a separator and for a k outside the popup.
const PopupItem* popupItem(SInt16 k)
{
    // The range is tested before the table is indexed, and the order of the conditions matters: k
    // 0 would otherwise read the element before the first.
    if (k < 1 || k > static_cast<SInt16>(std::size(kPopupItems)) || !kPopupItems[k - 1].title)
        return nullptr;
    return &kPopupItems[k - 1];
}

} // namespace

// Appends to the combo box, so it should run once on an empty one. Separators take an index in the
// combo box as they do in the table, which keeps index i equal to k - 1.
void TExportDialog::fillDestinationPopup()
{
    for (const PopupItem& item : kPopupItems) {
        if (item.title)
            ExportFormat->addItem(QString::fromLatin1(item.title));
        else
            ExportFormat->insertSeparator(ExportFormat->count());
    }
    ExportFormat->setMaxVisibleItems(ExportFormat->count());
}

void TExportDialog::exportToDestination(SInt16 k)
{
    const PopupItem* chosen = popupItem(k);
    if (!chosen)
        return;
    // A file format goes through the save panel with a suggested name, for example "photo-crop"
    // for an image named "photo.jpg"; the panel route adds the extension later. Hand-offs take no
    // arguments.
    if (chosen->fileType)
        exportToFileFormat(k, WRITEGRAPHICS_REMOVEIMAGEFILEEXTENSIONFROMSTR255(theImageName) + QStringLiteral("-crop"));
    else
        (this->*chosen->handOff)();
}

const ImageFileFormat* TExportDialog::fileFormatOf(SInt16 k)
{
    const PopupItem* chosen = popupItem(k);
    return chosen && chosen->fileType ? imageFileFormatFor(*chosen->fileType) : nullptr;
}
