#pragma once
// What whoever installs an overlay tool runs before it is shown. The document
// window installs none of them; tests do.

#include "tools/overlays/TOverlayView.h"

class TBlendControl;
class TBlendView;
class TDataModel;
class TFrameControl;
class TFrameView;
class TMyDocument;
class TOverlayControl;
class TTxtControl;
class TTxtView;

// The blend and frame tools: the data model's lists get one loaded object of
// every blend and frame type. Replaces theBlends and theFrames with new lists;
// the current indexes stay.
void setUpOverlayTools(TDataModel& model);

// Any overlay tool's view and panel: both get the document's model, the view
// its undo stack; both are set up with the document and the view builds its
// pictures.
void setUpOverlayTool(TOverlayView& view, TOverlayControl& panel, TMyDocument& document);

// The text tool: as any overlay tool, and the panel's opacity sliders reach
// the view's alphaChanged.
void setUpTextTool(TTxtView& view, TTxtControl& panel, TMyDocument& document);

// The blend and frame tools: as any overlay tool, and the view gets the
// panel's manager and the panel's selection sends the view's switch action.
void setUpBlendTool(TBlendView& view, TBlendControl& panel, TMyDocument& document);
void setUpFrameTool(TFrameView& view, TFrameControl& panel, TMyDocument& document);
