#pragma once
// The export command's sheet: the data model's export image goes to a new
// export sheet on the document window, with the model's name (extension kept),
// the name of the image's aspect ratio and the model's metadata.

class QWidget;
class TDataModel;

// False, showing nothing, when the model gives no export image.
bool exportSheetForModel(TDataModel& model, QWidget* window);
