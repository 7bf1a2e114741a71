#pragma once
// The per-document model, shared by reference with every tool view and panel
// of its document. Fields are public, in the order the archive and the tools know them, and
// are read and written directly; the fields that controls bind to or that the
// system sets by key are also properties, and setting them with setProperty
// emits their change signal.
//
// The document file is a keyed archive whose root object is one TDataModel
// (archiveDataModel, unarchiveDataModel). It stores the crop geometry, sizes,
// passe-partout, mirror flags, turn count, advanced mode, metadata, source URL,
// name and the picture as PNG; everything else reads back as in a new model.

#include "document/model/AspectRules.h"
#include "document/model/COrelrects.h"
#include "effects/stack/UFxGeneric.h"
#include "overlays/UBlendObjects.h"
#include "overlays/UFrameObjects.h"
#include "platform/appkit/NSAttributedString.h"
#include "platform/core/MacTypes.h"
#include "platform/foundation/NSKeyedArchiver.h"
#include "platform/quartz/CGColor.h"
#include "platform/quartz/CGImage.h"

#include <QObject>
#include <QUrl>
#include <QVariantMap>

#include <memory>

class TDataModel : public QObject, public NSCoding {
    Q_OBJECT
    Q_PROPERTY(float imgRotVal MEMBER imgRotVal NOTIFY imgRotValChanged)
    Q_PROPERTY(float hAspect MEMBER hAspect NOTIFY hAspectChanged)
    Q_PROPERTY(float vAspect MEMBER vAspect NOTIFY vAspectChanged)
    Q_PROPERTY(UInt32 aspectIndex READ aspectIndexValue WRITE setAspectIndexValue NOTIFY aspectIndexChanged)
    Q_PROPERTY(bool passePartoutActive MEMBER passePartoutActive NOTIFY passePartoutActiveChanged)
    Q_PROPERTY(float pptWid MEMBER pptWid NOTIFY pptWidChanged)
    Q_PROPERTY(float pptHig MEMBER pptHig NOTIFY pptHigChanged)
    Q_PROPERTY(float pptSize MEMBER pptSize NOTIFY pptSizeChanged)
    Q_PROPERTY(bool isWorking MEMBER isWorking NOTIFY isWorkingChanged)
    Q_PROPERTY(bool useAdvancedMode MEMBER useAdvancedMode NOTIFY useAdvancedModeChanged)
    Q_PROPERTY(UInt32 currentBlend MEMBER currentBlend NOTIFY currentBlendChanged)
    Q_PROPERTY(UInt32 currentFrame MEMBER currentFrame NOTIFY currentFrameChanged)

public:
    // init: the defaults below; the box texts, logo and application logo come
    // from the globals, which must be loaded first.
    TDataModel();
    ~TDataModel() override;

    // initWithCoder: the factory the unarchiver calls for "TDataModel".
    static NSCodingRef initWithCoder(const KeyedCoder& coder);
    QString archiveClassName() const override { return QStringLiteral("TDataModel"); }
    // Fails the coding (after the image encoder's alert) when the picture
    // cannot be stored, so that no document is written without it.
    void encodeWithCoder(KeyedCoder& coder) const override;
    QString description() const;

    // Takes the picture, its mask and its source file as they are.
    void setImage(CGImageRef image, CGImageRef alpha, const QUrl& url);

    // Picture, busy flag and passe-partout (UDataModel_picture.cpp).
    // A new picture with its metadata (empty: none), which is marked upright;
    // reset clears the fine rotation, the mirror flags and the turn count.
    void reSetWithImage(CGImageRef image, CGImageRef alpha, const QVariantMap& properties, const QUrl& url, bool reset);
    void setWorking(bool working);
    // (0, 0, W, H); the zero rect without a picture.
    CGRect imageBounds() const;
    CGRect calculatePasspartout(CGRect rect) const;

    // The aspect state, whose rules are AspectRules' (UDataModel_aspect.cpp).
    AspectSetting aspectSetting() const;
    // Installs the setting, then announces the code and the pair once each,
    // even when unchanged, so that bound controls show them again.
    void setAspect(const AspectSetting& setting);
    // The crop in pixels, a non-zero fixed side replacing its own; 0, 0 without a picture.
    void getCurrentWid(float& wid, float& hig) const;
    // Announces the pair, as setAspect does, and keeps it as the last saved one.
    void saveAspect();
    void recalcAspectForImage();
    // The rect corrected to aspectRatio while crop handle 1 to 8 is dragged.
    CGRect AdjustCrop(CGRect rect, SInt16 ForAspect) const { return keptRatio(rect, aspectRatio, ForAspect); }
    // The key "aspectIndex": the code as the aspect menu's item number.
    UInt32 aspectIndexValue() const { return UInt32(aspectIndex); }
    void setAspectIndexValue(UInt32 code);

    // Quarter turns and mirrors of picture, mask and crop; nothing without a
    // picture (UDataModel_turns.cpp).
    void turnImageCW();
    void turnImageCCW();
    // A quarter turn that also exchanges the output and the fixed sizes.
    void turnLeft();
    void turnRight();
    void mirrorImageH(bool h, bool V);
    void mirrorH(bool h, bool V);

    // The crop's pixels in a picture (or mask) of that size, y down from the
    // top row (UDataModel_crop.cpp): its extent rounded to whole pixels, or the
    // fixed size where both sides are set, at most the picture's; its origin
    // rounded and moved back inside the picture. Empty where a side rounds to
    // nothing. The crop images and the crop panel take their size from it.
    QRect cropPixelRect(QSize picture) const;
    // The crop images; nil without a picture, or a mask for the alpha crops
    // (UDataModel_crop.cpp). The mask is turned by the fine rotation like the picture.
    CGImageRef createCrop() const;
    CGImageRef createAlphaCrop() const;
    // Stretched to xOut × yOut when both are set.
    CGImageRef createCropWithSize() const;
    CGImageRef createAlphaCropWithSize() const;
    // The sized crop with the sized mask crop as its alpha.
    CGImageRef CreateExortImage();

    // Render stages: each draws into a working bitmap in place; nothing for nil
    // (UDataModel_render.cpp).
    void applyAllFxToContext(CGContext* context) const;
    bool isFxListSizeDependent() const;
    void applyFrameToContext(CGContext* context) const;
    void applyAllTextToContext(CGContext* context) const;
    void applyCopyright(CGContext* context) const;
    // A logo or notice rect dragged within a frame, stored as fractions of the free space.
    void setLogoRect(CGRect r, CGRect byFrame);
    void setNoticeRect(CGRect r, CGRect byFrame);

    float imgRotVal = 0;
    relRect theCropRect = CORELRECTS_SETRELRECT(0.1, 0.1, 0.9, 0.9);
    // From here to aspectRatio, with theCropRect: the aspect state, which
    // AspectSetting holds as one value and setAspect installs.
    UInt32 fixWid = 0;
    UInt32 fixHig = 0;
    UInt32 xOut = 0;
    UInt32 yOut = 0;
    float hAspect = 0;
    float vAspect = 0;
    float lastHAspect = 0;
    float lastVAspect = 0;
    AspectCode aspectIndex = AspectCode::Free;
    AspectCode lastAspectIndex = AspectCode::Free;
    float aspectRatio = 0;
    bool passePartoutActive = false;
    float pptWid = 0;
    float pptHig = 0;
    float pptSize = 0.2f;
    CGImageRef theImage;
    CGImageRef theAlpha;
    // Empty when the picture has none.
    QVariantMap theExifInfo;
    // Empty when there is no source file.
    QUrl theURL;
    TFxList theFxList;
    bool fxMustBeAddedToView = false;
    bool useText = false;
    NSAttributedString upper;
    NSAttributedString middle;
    NSAttributedString lower;
    float upperAlpha = 1.0f;
    float middleAlpha = 0.5f;
    float lowerAlpha = 1.0f;
    CGImageRef theLogo;
    float logoAlpha = 0;
    float logoSize = 0.1f;
    SInt16 logoBlendMode = 1;
    float logoX = 0.025f;
    float logoY = 0.025f;
    QString theCopyrightNotice = QStringLiteral("Copyright 2011 by someone");
    float noticeSize = 0.5f;
    float noticeX = 0;
    float noticeY = 0;
    float noticeAlpha = 0;
    CGColor noticeColor{1, 1, 1, 1};
    bool noticeContrast = false;
    TBlendList theBlends;
    UInt32 currentBlend = 0;
    TFrameList theFrames;
    UInt32 currentFrame = 0;
    bool isWorking = false;
    // Null when the picture has no name.
    QString theName;
    UInt32 turnCount = 0;
    bool hMirror = false;
    bool vMirror = false;
    bool useAdvancedMode = false;
    CGImageRef qorLogo;

signals:
    void imgRotValChanged();
    void hAspectChanged();
    void vAspectChanged();
    void aspectIndexChanged();
    void passePartoutActiveChanged();
    void pptWidChanged();
    void pptHigChanged();
    void pptSizeChanged();
    void isWorkingChanged();
    void useAdvancedModeChanged();
    void currentBlendChanged();
    void currentFrameChanged();

private:
    void decodeWithCoder(const KeyedCoder& coder);
    void decodePicture(const KeyedCoder& coder);
};

using TDataModelRef = std::shared_ptr<TDataModel>;

// The document file's data: the model as the root of a keyed archive, or why
// it cannot be written.
ArchiveResult archiveDataModel(const TDataModelRef& model);

struct DataModelReadResult {
    TDataModelRef model;
    // Empty on success.
    QString error;
};
// The model of a document file. Only the model and the value classes are
// allowed; any fault of the file gives an error and no model.
DataModelReadResult unarchiveDataModel(const QByteArray& data);
