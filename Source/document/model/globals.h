#pragma once
// The three default texts of the text boxes, loaded once at start-up from the
// resources "defaultupperttext", "defaultmiddletext" and "defaultlowertext"
// (rich text, authored as HTML). A missing resource leaves its text empty.

#include "platform/appkit/NSAttributedString.h"

extern NSAttributedString U_GLOBALS_GDEFAULTUPPER;
extern NSAttributedString U_GLOBALS_GDEFAULTMIDDLE;
extern NSAttributedString U_GLOBALS_GDEFAULTLOWER;

void GLOBALS_INITGLOBALS();
