#include "document/model/AspectRules.h"

#include "document/model/aspectratio.h"
#include "toolkit/CGCocoaGlue.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

struct HandleAspect {
    SInt16 anchor;
    SInt16 mode;
};

// By crop handle 1 to 8: the opposite corner for a corner, the centre for an edge.
constexpr HandleAspect kHandleAspects[] = {
    {kKeepBottomRight, kKeepAuto}, {kKeepCenter, kKeepHeight}, {kKeepBottomLeft, kKeepAuto}, {kKeepCenter, kKeepWidth},
    {kKeepTopLeft, kKeepAuto},     {kKeepCenter, kKeepHeight}, {kKeepTopRight, kKeepAuto},   {kKeepCenter, kKeepWidth},
};

// The bottom-right handle: a new ratio keeps the crop's top-left corner.
constexpr int kKeepTopLeftHandle = 5;

bool hasPicture(CGSize picture) { return picture.width > 0 && picture.height > 0; }
CGRect bounds(CGSize picture) { return CGRectMake(0, 0, picture.width, picture.height); }
bool isZero(AspectPair p) { return p.h == 0 || p.v == 0; }
// The codes a typed pair takes effect as.
bool isSizeCode(AspectCode c)
{
    return c == AspectCode::FixedSize || c == AspectCode::CustomRatio || c == AspectCode::OutputSize;
}

CGRect cropPixels(const AspectSetting& s, CGSize picture) { return CORELRECTS_REL2CGRECT(s.crop, bounds(picture)); }
void setCropPixels(AspectSetting& s, CGRect crop, CGSize picture)
{
    s.crop = CORELRECTS_CGRECT2REL(crop, bounds(picture));
}

// The code in force and as the one before the next menu choice.
void record(AspectSetting& s, AspectCode code) { s.code = s.lastCode = code; }
void savePair(AspectSetting& s)
{
    s.lastH = s.h;
    s.lastV = s.v;
}
void setPair(AspectSetting& s, AspectPair p)
{
    s.h = p.h;
    s.v = p.v;
}
void clearSizes(AspectSetting& s) { s.fixWid = s.fixHig = s.xOut = s.yOut = 0; }
void setFixedSize(AspectSetting& s, AspectPair p)
{
    s.fixWid = wholePixels(p.h);
    s.fixHig = wholePixels(p.v);
}
void setOutputSize(AspectSetting& s, AspectPair p)
{
    s.xOut = wholePixels(p.h);
    s.yOut = wholePixels(p.v);
}
float ratioOf(AspectPair p) { return isZero(p) ? 0 : p.h / p.v; }

AspectSwitches switchesFor(AspectCode code) { return {keepsRatio(code), portraitAllowed(code)}; }

// A fixed size of p fits the picture as it is.
bool fits(AspectPair p, CGSize picture) { return p.h <= picture.width && p.v <= picture.height; }

// The origin moved back so that a size of width × height at it lies inside the picture.
CGPoint originInside(CGPoint origin, double width, double height, CGSize picture)
{
    if (origin.x + width > picture.width)
        origin.x = picture.width - width;
    if (origin.y + height > picture.height)
        origin.y = picture.height - height;
    return origin;
}

// The crop becomes p in size at its origin, moved back inside the picture.
void placeFixedSize(AspectSetting& s, AspectPair p, CGSize picture)
{
    CGRect crop = cropPixels(s, picture);
    crop.size = CGSizeMake(p.h, p.v);
    crop.origin = originInside(crop.origin, p.h, p.v, picture);
    setCropPixels(s, crop, picture);
    setFixedSize(s, p);
}

// The crop corrected to the setting's ratio, its top-left corner staying, and kept inside.
void keepRatioFromTopLeft(AspectSetting& s, CGSize picture)
{
    const CGRect kept = keptRatio(cropPixels(s, picture), s.ratio, kKeepTopLeftHandle);
    setCropPixels(s, CGCOCOAGLUE_MAKECGRECTFITINTOCGFRAME(kept, bounds(picture)), picture);
}

// The same, the crop's centre staying.
void keepRatioAboutCentre(AspectSetting& s, CGSize picture)
{
    const CGRect was = cropPixels(s, picture);
    const CGRect kept = CGCOCOAGLUE_CGCENTERRECTINRECT(keptRatio(was, s.ratio, kKeepTopLeftHandle), was);
    setCropPixels(s, CGCOCOAGLUE_MAKECGRECTFITINTOCGFRAME(kept, bounds(picture)), picture);
}

// The pair an item of the menu stands for: a preset's own (the free item's is
// 0, 0), else what the fields show.
AspectPair menuPair(AspectCode item, AspectPair fields)
{
    if (item >= AspectCode::FixedSize)
        return fields;
    AspectPair p;
    ASPECTRATIO_CROPTYPE2ASPECT(SInt16(UInt32(item) + 1), p.h, p.v);
    return p;
}

// A fixed size that does not fit falls back to its ratio.
AspectCode fixedSizeOrRatio(AspectSetting& s, AspectPair p, CGSize picture, AspectRefusal& refusal)
{
    if (fits(p, picture)) {
        placeFixedSize(s, p, picture);
        return AspectCode::FixedSize;
    }
    refusal = AspectRefusal::ImageTooSmall;
    return AspectCode::CustomRatio;
}

AspectDecision menuItemChosen(const AspectChoice& choice, AspectSetting s, CGSize picture)
{
    const AspectCode before = s.code;
    setPair(s, choice.fields);
    clearSizes(s);
    if (!hasPicture(picture) && choice.item == AspectCode::FixedSize) {
        record(s, AspectCode::Free);
        return {AspectRefusal::NoImage, s, AspectSwitches{}};
    }
    AspectRefusal refusal = AspectRefusal::None;
    AspectCode code = choice.item;
    AspectPair p = menuPair(code, choice.fields);
    if (isZero(p))
        p = currentCropSize(s, picture);
    if (isZero(p)) {
        if (before == AspectCode::FixedSize)
            refusal = AspectRefusal::ZeroValues;
        code = AspectCode::Free;
    }
    if (code == AspectCode::FixedSize)
        code = fixedSizeOrRatio(s, p, picture, refusal);
    if (code == AspectCode::OutputSize)
        setOutputSize(s, p);
    s.ratio = ratioOf(p);
    if (code != before)
        record(s, code);
    setPair(s, p);
    savePair(s);
    if (keepsRatio(code) && hasPicture(picture))
        keepRatioFromTopLeft(s, picture);
    return {refusal, s, switchesFor(code)};
}

// The typed pair takes effect as a size code; the pair itself is not saved.
AspectDecision pairTyped(AspectSetting s, CGSize picture)
{
    AspectRefusal refusal = AspectRefusal::None;
    AspectCode code = s.code;
    if (!isSizeCode(code)) {
        code = AspectCode::CustomRatio;
        record(s, code);
    }
    clearSizes(s);
    const AspectPair p{s.h, s.v};
    if (isZero(p)) {
        if (code == AspectCode::FixedSize)
            refusal = AspectRefusal::ZeroValues;
        code = AspectCode::Free;
        record(s, code);
    }
    s.ratio = ratioOf(p);
    if (code == AspectCode::FixedSize) {
        code = fixedSizeOrRatio(s, p, picture, refusal);
        if (code == AspectCode::CustomRatio)
            record(s, code);
    }
    if (code != AspectCode::FixedSize && hasPicture(picture))
        keepRatioAboutCentre(s, picture);
    if (code == AspectCode::OutputSize)
        setOutputSize(s, p);
    return {refusal, s, switchesFor(code)};
}

AspectDecision portraitToggled(const AspectSetting& now, CGSize picture)
{
    // A fixed size must fit the picture once turned.
    if (now.code == AspectCode::FixedSize && (now.h > picture.height || now.v > picture.width))
        return {AspectRefusal::CannotTurn, std::nullopt, std::nullopt};
    return {AspectRefusal::None, portraitTurned(now, picture), std::nullopt};
}

// A fixed size kept for a new picture: the whole picture where it no longer
// fits, else the crop moved so that the size at its origin stays inside.
void keepFixedSize(AspectSetting& s, CGSize picture)
{
    if (picture.width < s.fixWid || picture.height < s.fixHig) {
        s.fixWid = wholePixels(picture.width);
        s.fixHig = wholePixels(picture.height);
        CORELRECTS_INITRELRECT(s.crop);
    } else {
        CGRect crop = cropPixels(s, picture);
        crop.origin = originInside(crop.origin, s.fixWid, s.fixHig, picture);
        setCropPixels(s, crop, picture);
    }
    s.xOut = s.yOut = 0;
    setPair(s, {float(s.fixWid), float(s.fixHig)});
    savePair(s);
}

// The pair and code a model stands for by what it stores: its output or fixed
// size, else its crop in thousandths of the picture (a new document's is free).
std::pair<AspectPair, AspectCode> storedAspect(const AspectSetting& s)
{
    if (s.xOut != 0)
        return {{float(s.xOut), float(s.yOut)}, AspectCode::OutputSize};
    if (s.fixWid != 0)
        return {{float(s.fixWid), float(s.fixHig)}, AspectCode::FixedSize};
    const AspectPair p{(s.crop.right - s.crop.left) * 1000, std::fabs(s.crop.bottom - s.crop.top) * 1000};
    // Rounded, not truncated: in floats (0.9 − 0.1) × 1000 truncates to 799,
    // and a new document's crop would be taken for a custom ratio.
    if (std::lround(p.h) == 800 && std::lround(p.v) == 800)
        return {AspectPair{}, AspectCode::Free};
    return {p, AspectCode::CustomRatio};
}

} // namespace

bool keepsRatio(AspectCode code) { return code != AspectCode::Free; }

bool handlesAllowed(AspectCode code)
{
    return code < AspectCode::FixedSize || code == AspectCode::CustomRatio || code == AspectCode::OutputSize;
}

bool portraitAllowed(AspectCode code) { return code >= AspectCode(2) && code <= AspectCode::OutputSize; }

AspectDecision decideAspect(const AspectChoice& choice, const AspectSetting& now, CGSize picture)
{
    switch (choice.kind) {
    case AspectChoice::Kind::MenuItem: return menuItemChosen(choice, now, picture);
    case AspectChoice::Kind::TypedPair: return pairTyped(now, picture);
    case AspectChoice::Kind::PortraitToggle: return portraitToggled(now, picture);
    }
    return {};
}

AspectSetting portraitTurned(AspectSetting s, CGSize picture)
{
    s = sidesExchanged(s);
    clearSizes(s);
    if (s.code == AspectCode::FixedSize)
        setFixedSize(s, {s.h, s.v});
    else if (s.code == AspectCode::OutputSize)
        setOutputSize(s, {s.h, s.v});
    savePair(s);
    if (hasPicture(picture)) {
        const CGRect was = cropPixels(s, picture);
        const CGRect turned = CGCOCOAGLUE_CGCENTERRECTINRECT(CGRectMake(0, 0, was.size.height, was.size.width), was);
        setCropPixels(s, CGCOCOAGLUE_MAKECGRECTFITINTOCGFRAME(turned, bounds(picture)), picture);
    }
    return s;
}

AspectDecision derivedAspect(AspectSetting s, CGSize picture)
{
    auto [p, code] = storedAspect(s);
    bool useRatio = hasPicture(picture);
    if (useRatio) {
        const relRect& r = s.crop;
        p = {float(picture.width * (r.right - r.left)), float(std::fabs(r.bottom - r.top) * picture.height)};
        code = AspectCode::CustomRatio;
    } else {
        s.ratio = 1.0f;
    }
    if (p.h > 0 && p.v > 0) {
        s.ratio = p.h / p.v;
        useRatio = true;
    }
    record(s, code);
    setPair(s, p);
    savePair(s);
    return {AspectRefusal::None, s, AspectSwitches{useRatio, portraitAllowed(code)}};
}

AspectDecision restoredAspect(AspectSetting s, AspectPair pair, AspectCode code, const relRect& crop)
{
    clearSizes(s);
    record(s, code);
    setPair(s, pair);
    savePair(s);
    if (code == AspectCode::FixedSize)
        setFixedSize(s, pair);
    else if (code == AspectCode::OutputSize)
        setOutputSize(s, pair);
    s.crop = crop;
    return {AspectRefusal::None, s, switchesFor(code)};
}

std::optional<AspectSetting> aspectForNewPicture(AspectSetting s, CGSize picture)
{
    if (!hasPicture(picture) || s.h == 0 || s.v == 0)
        return std::nullopt;
    if (s.code == AspectCode::FixedSize) {
        keepFixedSize(s, picture);
        return s;
    }
    s.fixWid = s.fixHig = 0;
    if (s.code == AspectCode::Free) {
        setPair(s, currentCropSize(s, picture));
        savePair(s);
    } else if (s.code == AspectCode::OutputSize) {
        setPair(s, {float(s.xOut), float(s.yOut)});
        const CGRect largest =
            ASPECTRATIO_CALCLARGESTCGRECTWITHASPECTTHATFITSINTOCGRECT(cropPixels(s, picture), s.h, s.v);
        setCropPixels(s, largest, picture);
        savePair(s);
    } else {
        s.xOut = s.yOut = 0;
        keepRatioFromTopLeft(s, picture);
    }
    return s;
}

std::optional<AspectSetting> aspectAfterResize(AspectSetting s, CGSize picture)
{
    if (s.code != AspectCode::Free)
        return std::nullopt;
    setPair(s, currentCropSize(s, picture));
    savePair(s);
    return s;
}

AspectSetting sidesExchanged(AspectSetting s)
{
    std::swap(s.h, s.v);
    if (s.ratio != 0)
        s.ratio = 1 / s.ratio;
    return s;
}

AspectPair currentCropSize(const AspectSetting& s, CGSize picture)
{
    if (!hasPicture(picture))
        return {};
    const CGRect crop = cropPixels(s, picture);
    return {s.fixWid != 0 ? float(s.fixWid) : float(crop.size.width),
            s.fixHig != 0 ? float(s.fixHig) : float(crop.size.height)};
}

AspectPair sizeInForce(const AspectSetting& s)
{
    if (s.xOut != 0 || s.yOut != 0)
        return {float(s.xOut), float(s.yOut)};
    if (s.fixWid != 0 || s.fixHig != 0)
        return {float(s.fixWid), float(s.fixHig)};
    return {s.h, s.v};
}

CGRect keptRatio(CGRect rect, float ratio, int handle)
{
    if (handle < 1 || handle > 8)
        return rect;
    const HandleAspect& h = kHandleAspects[handle - 1];
    return ASPECTRATIO_KEEPASPECTFORCGRECT(ratio, rect, h.anchor, h.mode);
}

UInt32 wholePixels(double size)
{
    constexpr double kLargest = std::numeric_limits<UInt32>::max();
    if (!(size > 0))
        return 0;
    return size >= kLargest ? std::numeric_limits<UInt32>::max() : UInt32(size);
}
