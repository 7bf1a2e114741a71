#pragma once
// The overlay tools' views (text, logo and notice, frame, blend, batch
// placeholder) follow the pattern of every view with a rendered picture; a
// view names its pictures, its hint ("Drop Image Here" unless it says
// otherwise) and its own overlay.

#include "document/toolview/TPictureToolView.h"

using TOverlayView = TPictureToolView;
