#pragma once
// The crop tool's aspect rules as plain values, apart from any widget: the
// codes of the aspect menu, and what each change of the aspect makes of the
// model's aspect setting. decideAspect takes the user's choices (the menu, the
// size fields, the portrait toggle); the view's set-up, its undo steps, a new
// picture, a quarter turn and a free crop's resize have their rules below.
// TDataModel::setAspect installs a setting; the view shows the refusal and
// sets its two switches.
//
// Sizes are in the picture's pixels; a picture of zero size means none.

#include "document/model/COrelrects.h"
#include "platform/core/MacTypes.h"
#include "platform/quartz/CGGeometry.h"

#include <optional>

// The item of the aspect menu in force (the model's aspectIndex).
enum class AspectCode : UInt32 {
    Free = 0, // crop changes keep no ratio
    // 1 to 24: the menu's presets; code i is preset type i + 1 of ASPECTRATIO_CROPTYPE2ASPECT
    FixedSize = 25,   // the crop is fixWid × fixHig pixels
    CustomRatio = 26, // the typed pair, or the crop's own size
    OutputSize = 27,  // the crop is exported at xOut × yOut pixels
};

// Crop changes keep the ratio for every code but the free one.
bool keepsRatio(AspectCode code);
// Handles may be dragged for the codes below 25, 26 and 27; with a fixed size
// a press on a handle drags the whole crop.
bool handlesAllowed(AspectCode code);
// Codes 2 to 27 may be turned to portrait (code 1 is the square).
bool portraitAllowed(AspectCode code);

// The model's aspect fields as one value.
struct AspectSetting {
    AspectCode code = AspectCode::Free;
    AspectCode lastCode = AspectCode::Free; // what a menu choice's undo step goes back to
    float h = 0, v = 0;                     // the pair the size fields show
    float lastH = 0, lastV = 0;             // the pair as last saved
    float ratio = 0;                        // width : height that crop changes keep; 0 none
    UInt32 fixWid = 0, fixHig = 0;          // 0: no fixed size
    UInt32 xOut = 0, yOut = 0;              // 0: no output size
    relRect crop;                           // fractions of the picture
    friend bool operator==(const AspectSetting&, const AspectSetting&) = default;
};

struct AspectPair {
    float h = 0, v = 0;
    friend bool operator==(const AspectPair&, const AspectPair&) = default;
};

// What the user did. The size fields are bound to the model's pair, so a
// typed pair is already the setting's; a menu choice starts from what the
// fields show.
struct AspectChoice {
    enum class Kind { MenuItem, TypedPair, PortraitToggle };
    Kind kind = Kind::MenuItem;
    AspectCode item = AspectCode::Free; // the menu item chosen
    AspectPair fields;                  // what the fields show when the menu is chosen

    static AspectChoice menuItem(AspectCode item, AspectPair fields) { return {Kind::MenuItem, item, fields}; }
    static AspectChoice typedPair() { return {Kind::TypedPair, AspectCode::Free, {}}; }
    static AspectChoice portraitToggle() { return {Kind::PortraitToggle, AspectCode::Free, {}}; }
};

// The sheet shown before the change takes effect.
enum class AspectRefusal { None, NoImage, ZeroValues, ImageTooSmall, CannotTurn };

// The view's switches: crop changes keep the ratio; the portrait toggle is enabled.
struct AspectSwitches {
    bool useAspectRatio = false;
    bool portraitEnable = false;
    friend bool operator==(const AspectSwitches&, const AspectSwitches&) = default;
};

struct AspectDecision {
    AspectRefusal refusal = AspectRefusal::None;
    std::optional<AspectSetting> setting;   // none: the model stays as it is
    std::optional<AspectSwitches> switches; // none: the switches stay as they are
};

// A choice's result from the model's aspect setting and its picture's size.
AspectDecision decideAspect(const AspectChoice& choice, const AspectSetting& now, CGSize picture);

// The portrait toggle's exchange without its check, which its undo step repeats.
AspectSetting portraitTurned(AspectSetting now, CGSize picture);

// What the view's set-up derives from the crop and sizes of a model whose
// aspect was not stored; a picture's crop always gives the custom ratio of its size.
AspectDecision derivedAspect(AspectSetting now, CGSize picture);

// An undo step's recorded pair, code and crop, with the fixed or output size
// the code implies; the ratio stays.
AspectDecision restoredAspect(AspectSetting now, AspectPair pair, AspectCode code, const relRect& crop);

// The crop, sizes and pair in line with a newly installed picture; none
// without a picture or without a pair.
std::optional<AspectSetting> aspectForNewPicture(AspectSetting now, CGSize picture);

// A free crop's pair follows its size in pixels; other codes keep theirs (none).
std::optional<AspectSetting> aspectAfterResize(AspectSetting now, CGSize picture);

// The pair exchanged and the ratio inverted, as a quarter turn and the portrait toggle do.
AspectSetting sidesExchanged(AspectSetting now);

// The crop's size in pixels, a non-zero fixed side replacing its own; 0, 0 without a picture.
AspectPair currentCropSize(const AspectSetting& now, CGSize picture);

// The pair, replaced by the fixed size and then by the output size where either side is set.
AspectPair sizeInForce(const AspectSetting& now);

// The rect corrected to the ratio while crop handle 1 to 8 is dragged: the
// opposite corner or the centre stays. Other handles leave it.
CGRect keptRatio(CGRect rect, float ratio, int handle);

// A size in whole pixels, truncated; what does not fit reads as the largest.
UInt32 wholePixels(double size);
