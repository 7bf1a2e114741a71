// The model's aspect state: the one setter the aspect rules' results go
// through, and the specified procedures, which call the rules.
#include "document/model/UDataModel.h"

// The brace list is matched by position, so its order has to follow the member order of
// AspectSetting.
AspectSetting TDataModel::aspectSetting() const
{
    return {aspectIndex, lastAspectIndex, hAspect, vAspect, lastHAspect, lastVAspect,
            aspectRatio, fixWid,          fixHig,  xOut,    yOut,        theCropRect};
}

void TDataModel::setAspect(const AspectSetting& s)
{
    aspectIndex = s.code;
    lastAspectIndex = s.lastCode;
    hAspect = s.h;
    vAspect = s.v;
    lastHAspect = s.lastH;
    lastVAspect = s.lastV;
    aspectRatio = s.ratio;
    fixWid = s.fixWid;
    fixHig = s.fixHig;
    xOut = s.xOut;
    yOut = s.yOut;
    theCropRect = s.crop;
    // Signals go out after the last field is stored, so a directly connected slot that reads the
    // model sees one consistent setting.
    emit aspectIndexChanged();
    emit hAspectChanged();
    emit vAspectChanged();
}

// Changes the code alone: the pair, the ratio and the crop stay, and an equal code emits nothing.
void TDataModel::setAspectIndexValue(UInt32 code)
{
    if (aspectIndex == AspectCode(code))
        return;
    aspectIndex = AspectCode(code);
    emit aspectIndexChanged();
}

void TDataModel::getCurrentWid(float& wid, float& hig) const
{
    const AspectPair size = currentCropSize(aspectSetting(), imageBounds().size);
    wid = size.h;
    hig = size.v;
}

void TDataModel::saveAspect()
{
    // Emitted before the last pair is overwritten, so directly connected slots can still read the
    // previous one.
    emit hAspectChanged();
    emit vAspectChanged();
    lastHAspect = hAspect;
    lastVAspect = vAspect;
}

void TDataModel::recalcAspectForImage()
{
    // An empty result leaves the setting alone and emits nothing.
    if (const std::optional<AspectSetting> s = aspectForNewPicture(aspectSetting(), imageBounds().size))
        setAspect(*s);
}
