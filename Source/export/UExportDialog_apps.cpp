#include "export/UExportDialog.h"

// The hand-offs to the photo library, the desktop picture, mail and Flickr are
// not built yet: choosing them does nothing.

void TExportDialog::exportToAperture() {}

void TExportDialog::exportToiPhoto() {}

void TExportDialog::exportToDesktop() {}

void TExportDialog::exportToFlickr() {}

void TExportDialog::exportToMail() {}
