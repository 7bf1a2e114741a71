/*
 * Hands the model's export image to a new export sheet, which gets its window and aspect name
 * before it is run.
 */
#include "document/window/ExportSheet.h"

#include "document/model/UDataModel.h"
#include "document/model/aspectratio.h"
#include "export/UExportDialog.h"

bool exportSheetForModel(TDataModel& model, QWidget* window)
{
    // Made first, so that a null image returns before a sheet exists.
    const CGImageRef image = model.CreateExortImage();
    if (!image)
        return false;
    // Owned by the window until it ends itself.
    auto* sheet = new TExportDialog(window);
    sheet->masterWindow = window;
    sheet->theAspectName =
        ASPECTRATIO_ASPECT2TEXT(float(CGImageGetWidth(image)), float(CGImageGetHeight(image))).toQString();
    sheet->runExportForImage(image, model.theName, model.theExifInfo);
    return true;
}
