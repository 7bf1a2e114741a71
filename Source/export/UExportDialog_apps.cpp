#include "export/UExportDialog.h"

#include "export/flickrUpload.h"

// The hand-offs to the photo library, the desktop picture and mail are not
// built yet: choosing them does nothing.

void TExportDialog::exportToAperture() {}

void TExportDialog::exportToiPhoto() {}

void TExportDialog::exportToDesktop() {}

void TExportDialog::exportToFlickr()
{
    FLICKRUPLOAD_UPLOADTOFLICKR(theImage, theImageName);
}

void TExportDialog::exportToMail() {}
