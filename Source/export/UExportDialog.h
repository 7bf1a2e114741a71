#pragma once
// The export sheet: hands one finished export image of a document on, to an
// image file in one of seven formats, to a hand-off file for another program,
// to the image viewer or to the clipboard.
//
// Two ways of use:
// - the export command: masterWindow and theAspectName, then
//   runExportForImage, shows the window-modal sheet on the document window;
//   the sheet deletes itself when it ends (endExportPanel), so it is always
//   made with new, as a child of that window;
// - a carrier for one hand-off: setupImage, then one export... method; nothing
//   is shown.
//
// Hand-off files are PNG files at 98 dpi with the image's metadata, named after
// the image (base.png, base-2.png, ...), created exclusively and never deleted
// once written: in the private temporary-items folder (platform/carbon/Folders.h)
// or in the Desktop Images folder.

#include "platform/carbon/Files.h"
#include "platform/core/MacTypes.h"
#include "platform/quartz/CGImage.h"

#include <QDialog>
#include <QString>
#include <QVariantMap>

class QComboBox;
class QLabel;
class QPushButton;
struct ImageFileFormat;

// "Desktop Images" in the user's support folder "qor lumavista", each made
// when missing; false, leaving the argument, when it cannot be found or made.
bool UEXPORTDIALOG_GETDESKTOPIMAGEFOLDER(FSRef& folder);

class TExportDialog : public QDialog {
    Q_OBJECT

public:
    // The destination k of the popup is the selected item's index + 1;
    // 8, 11, 15 and 17 are separators. The popup's items are listed in
    // UExportDialog_menu.cpp, where the build holds each to its number.
    enum Destination : SInt16 {
        kExportJPEG = 1,
        kExportJPEG2000 = 2,
        kExportPNG = 3,
        kExportPDF = 4,
        kExportPhotoshop = 5,
        kExportTIFF = 6,
        kExportGIF = 7,
        kExportPhotoAlbum = 9,
        kExportPhotoProject = 10,
        kExportViewer = 12,
        kExportMail = 13,
        kExportFlickr = 14,
        kExportDesktop = 16,
        kExportClipboard = 18,
    };

    // init: the window from the interface file "ExportAs", not shown.
    explicit TExportDialog(QWidget* parent = nullptr);
    ~TExportDialog() override;

    // The sheet's buttons: itemHit 1 or 2, and the sheet ends.
    void okClicked();
    void cancelClicked();
    // Stores the three for a single hand-off; shows nothing.
    void setupImage(const CGImageRef& image, const QString& Name, const QVariantMap& properties);
    // Stores the three, fills the preview and the info text and begins the
    // sheet on masterWindow.
    void runExportForImage(const CGImageRef& image, const QString& name, const QVariantMap& properties);
    // A new hand-off file: its path, with file set to it; null (after an
    // alert where the folder or the file failed) when there is no image or no
    // file could be made and written. A file that could not be written is removed.
    QString exportToTempFolder(FSRef& file);
    QString ExportToDesktopImagesFolder(FSRef& file);
    // The sheet has ended: after OK the chosen destination receives the image;
    // then the dialog lets go of the image and deletes itself.
    void endExportPanel(int code);
    // A hand-off file in the temporary-items folder, opened in the user's
    // default image viewer.
    void exportToPreviewApp();
    // The next four stop after the file's alert when their hand-off file
    // cannot be made.
    // A hand-off file in the temporary-items folder, copied into the photo
    // library's project "qor luma Exports" (exportToAperture) or album
    // "qo/r luma Exports" (exportToiPhoto).
    void exportToAperture();
    void exportToiPhoto();
    // A hand-off file in the Desktop Images folder becomes the desktop picture.
    void exportToDesktop();
    // The Flickr upload of the image, titled after its name.
    void exportToFlickr();
    // A new, unsent mail message "A beautiful photo" with a hand-off file from
    // the Desktop Images folder attached.
    void exportToMail();
    // The clipboard holds one item with a PNG and a PDF flavour, each encoded
    // only when a receiver asks for it.
    void exportToClipboard();
    // The save panel proposing Name; the confirmed path, its image extensions
    // replaced by the format's, receives the image at 98 dpi with its metadata.
    // When that path differs from the confirmed one and a file is there, the
    // user is asked first. True when a file was written.
    bool exportToFileFormat(SInt16 k, const QString& Name);

    QLabel* thePreview = nullptr;
    QComboBox* ExportFormat = nullptr;
    QLabel* theDescription = nullptr;
    // The document window; written before runExportForImage.
    QWidget* masterWindow = nullptr;
    // The name of the image's aspect ratio for the info text
    // (ASPECTRATIO_ASPECT2TEXT of its size); written before runExportForImage.
    QString theAspectName;
    CGImageRef theImage;
    // Empty when the image has none.
    QVariantMap theProperties;
    QString theImageName;
    // 1 after OK, 2 after Cancel.
    SInt16 itemHit = 0;

private:
    void fillDestinationPopup();
    // Destination k receives the image: a file in its format, named after the
    // image, or its hand-off.
    void exportToDestination(SInt16 k);
    // The format of a file destination; null for any other k.
    static const ImageFileFormat* fileFormatOf(SInt16 k);
    QString writeHandOffFile(const FSRef& folder, FSRef& file);
    bool confirmReplacing(const QString& path);

    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};
