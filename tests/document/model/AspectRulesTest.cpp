/*
 * Tests the rules that turn a choice in the aspect controls into a new aspect setting. Each case
 * gives decideAspect the current setting and the picture's size and compares the refusal, the
 * optional new setting and the optional switches that come back. All settings start from the same
 * crop, and their previously saved pair holds values that no case uses, so a pair saved by the
 * decision can be told from one left alone. The other tests cover the portrait turn done twice and
 * what a code permits.
 */
#include "document/model/AspectRules.h"

#include "support/testutils.h"

#include <gtest/gtest.h>

using testsupport::expectRectNear;

namespace {

// A 400 × 300 picture with the crop (100, 75, 200, 150) in its pixels.
constexpr CGSize kPicture{400, 300};
constexpr CGSize kNoPicture{0, 0};
// y counts upwards, so the top edge is at 225. The centre (200, 150) is also the picture's centre,
// which leaves room to turn the crop to 150 by 200 inside it.
const CGRect kCrop = CGRectMake(100, 75, 200, 150);
// The pair saved before: a result that does not save its pair keeps it.
constexpr AspectPair kSavedBefore{11, 13};

// Zero stands for a size that is not set. The defaulted comparison checks all four fields at once,
// so a size left over from the former code fails a case too.
struct Sizes {
    UInt32 fixWid = 0, fixHig = 0, xOut = 0, yOut = 0;
    friend bool operator==(const Sizes&, const Sizes&) = default;
};

CGRect pixels(const relRect& crop)
{
    return CORELRECTS_REL2CGRECT(crop, CGRectMake(0, 0, kPicture.width, kPicture.height));
}

AspectSetting setting(AspectCode code, AspectPair pair, float ratio = 0, Sizes sizes = {})
{
    AspectSetting s;
    s.code = s.lastCode = code;
    s.h = pair.h;
    s.v = pair.v;
    s.lastH = kSavedBefore.h;
    s.lastV = kSavedBefore.v;
    s.ratio = ratio;
    s.fixWid = sizes.fixWid;
    s.fixHig = sizes.fixHig;
    s.xOut = sizes.xOut;
    s.yOut = sizes.yOut;
    s.crop = CORELRECTS_CGRECT2REL(kCrop, CGRectMake(0, 0, kPicture.width, kPicture.height));
    return s;
}

constexpr AspectCode kSquare = AspectCode(1);
constexpr AspectCode kPortraitPreset = AspectCode(2); // 7 × 10.2
constexpr AspectCode kWide = AspectCode(23);          // 16 : 9

// pairSaved says whether lastH and lastV take over the new pair: a typed pair is not saved, nor is
// a fixed size refused for want of a picture. Empty switches mean that the controls stay as they
// are, as after a portrait turn.
struct Result {
    AspectCode code;
    AspectPair pair;
    bool pairSaved;
    float ratio;
    Sizes sizes;
    CGRect crop; // in the picture's pixels
    std::optional<AspectSwitches> switches;
};

// The first switch keeps the ratio, the second allows the portrait turn; a square has the first
// alone, since turning it changes nothing.
constexpr AspectSwitches kOff{false, false};
constexpr AspectSwitches kRatioOnly{true, false};
constexpr AspectSwitches kOn{true, true};

} // namespace

TEST(AspectRules, ChoicesDecideTheModelsAspect)
{
    using enum AspectCode;
    using enum AspectRefusal;
    // A menu item brings its pair along, empty for a preset, which then supplies its own, such as
    // 7 by 10.2. Typed and portrait choices carry none: they work on h and v of the current
    // setting, which for a typed pair already hold the new values while ratio and sizes are still
    // the old ones.
    const auto menu = AspectChoice::menuItem;
    const AspectChoice typed = AspectChoice::typedPair(), portrait = AspectChoice::portraitToggle();
    // A refusal and a result do not exclude each other: a fixed size too large for the picture
    // reports ImageTooSmall and still gives a custom ratio, while CannotTurn gives no setting at
    // all.
    struct Case {
        const char* what;
        AspectChoice choice;
        AspectSetting now;
        CGSize picture;
        AspectRefusal refusal;
        std::optional<Result> result; // none: nothing changes
    };
    // The anchor depends on the choice. A preset keeps the crop's width and top-left corner: at 7
    // by 10.2 the height is 291.4 and the bottom would be 225 - 291.4 = -66.4, so the crop is
    // pushed up to y = 0. A typed ratio keeps the centre: 2 by 1 gives a height of 100 from y =
    // 150 - 50 = 100. A fixed size starts at the lower-left corner and is moved back in: 100 + 350
    // passes 400, so x becomes 50.
    const Case cases[] = {
        {"a preset keeps its ratio from the top-left corner", menu(kSquare, {}), setting(Free, {200, 150}), kPicture,
         None, Result{kSquare, {100, 100}, true, 1, {}, CGRectMake(100, 25, 200, 200), kRatioOnly}},
        {"a taller preset is pushed back inside and may turn", menu(kPortraitPreset, {}), setting(Free, {200, 150}),
         kPicture, None,
         Result{kPortraitPreset, {7, 10.2f}, true, 7 / 10.2f, {}, CGRectMake(100, 0, 200, 200 * 10.2 / 7), kOn}},
        {"the free item takes the crop's own size and keeps no ratio", menu(Free, {}), setting(kSquare, {100, 100}, 1),
         kPicture, None, Result{Free, {200, 150}, true, 200.0f / 150, {}, kCrop, kOff}},
        {"a fixed size is placed at the crop's origin and moved inside", menu(FixedSize, {350, 100}),
         setting(Free, {200, 150}), kPicture, None,
         Result{FixedSize, {350, 100}, true, 3.5f, {350, 100, 0, 0}, CGRectMake(50, 75, 350, 100), kOn}},
        {"a fixed size larger than the picture falls back to its ratio", menu(FixedSize, {4000, 2000}),
         setting(Free, {200, 150}), kPicture, ImageTooSmall,
         Result{CustomRatio, {4000, 2000}, true, 2, {}, CGRectMake(100, 125, 200, 100), kOn}},
        {"a fixed size without a picture is refused and frees the crop", menu(FixedSize, {300, 200}),
         setting(CustomRatio, {3, 2}, 1.5f, {0, 0, 640, 480}), kNoPicture, NoImage,
         Result{Free, {300, 200}, false, 1.5f, {}, kCrop, kOff}},
        {"an output size is kept in whole pixels", menu(OutputSize, {640.7f, 480}), setting(Free, {200, 150}), kPicture,
         None,
         Result{OutputSize,
                {640.7f, 480},
                true,
                640.7f / 480,
                {0, 0, 640, 480},
                CGRectMake(100, 225 - 200 * 480 / 640.7, 200, 200 * 480 / 640.7),
                kOn}},
        {"zero fields leaving a fixed size without a picture free the crop", menu(CustomRatio, {}),
         setting(FixedSize, {300, 100}, 3, {300, 100, 0, 0}), kNoPicture, ZeroValues,
         Result{Free, {0, 0}, true, 0, {}, kCrop, kOff}},

        {"a typed pair under a preset is a custom ratio about the crop's centre", typed, setting(kSquare, {2, 1}, 1),
         kPicture, None, Result{CustomRatio, {2, 1}, false, 2, {}, CGRectMake(100, 100, 200, 100), kOn}},
        {"a typed zero under a fixed size frees the crop and says why", typed,
         setting(FixedSize, {0, 100}, 3, {300, 100, 0, 0}), kPicture, ZeroValues,
         Result{Free, {0, 100}, false, 0, {}, kCrop, kOff}},
        {"a typed zero under a custom ratio frees the crop quietly", typed, setting(CustomRatio, {0, 5}, 2), kPicture,
         None, Result{Free, {0, 5}, false, 0, {}, kCrop, kOff}},
        {"a typed fixed size that fits is placed", typed, setting(FixedSize, {300, 100}, 2, {200, 100, 0, 0}), kPicture,
         None, Result{FixedSize, {300, 100}, false, 3, {300, 100, 0, 0}, CGRectMake(100, 75, 300, 100), kOn}},
        {"a typed fixed size too large falls back to the custom ratio", typed, setting(FixedSize, {800, 400}), kPicture,
         ImageTooSmall, Result{CustomRatio, {800, 400}, false, 2, {}, CGRectMake(100, 100, 200, 100), kOn}},
        {"a typed output size", typed, setting(OutputSize, {640, 480}, 1, {0, 0, 320, 200}), kPicture, None,
         Result{OutputSize, {640, 480}, false, 640.0f / 480, {0, 0, 640, 480}, kCrop, kOn}},

        {"portrait exchanges the pair and the ratio and turns the crop about its centre", portrait,
         setting(kWide, {16, 9}, 16.0f / 9), kPicture, None,
         Result{kWide, {9, 16}, true, 9.0f / 16, {}, CGRectMake(125, 50, 150, 200), std::nullopt}},
        {"portrait turns a fixed size", portrait, setting(FixedSize, {200, 150}, 4.0f / 3, {200, 150, 0, 0}), kPicture,
         None,
         Result{FixedSize, {150, 200}, true, 0.75f, {150, 200, 0, 0}, CGRectMake(125, 50, 150, 200), std::nullopt}},
        {"portrait refuses a fixed size that would not fit once turned", portrait,
         setting(FixedSize, {350, 100}, 3.5f, {350, 100, 0, 0}), kPicture, CannotTurn, std::nullopt},
        {"portrait turns an output size", portrait, setting(OutputSize, {640, 480}, 4.0f / 3, {0, 0, 640, 480}),
         kPicture, None,
         Result{OutputSize, {480, 640}, true, 0.75f, {0, 0, 480, 640}, CGRectMake(125, 50, 150, 200), std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AspectDecision d = decideAspect(c.choice, c.now, c.picture);
        EXPECT_EQ(d.refusal, c.refusal);
        // Fatal on a mismatch, because s and r below read both optionals.
        ASSERT_EQ(d.setting.has_value(), c.result.has_value());
        if (!c.result)
            continue;
        const AspectSetting& s = *d.setting;
        const Result& r = *c.result;
        EXPECT_EQ(s.code, r.code);
        EXPECT_EQ(s.lastCode, r.code);
        EXPECT_EQ((AspectPair{s.h, s.v}), r.pair);
        EXPECT_EQ((AspectPair{s.lastH, s.lastV}), r.pairSaved ? r.pair : kSavedBefore);
        EXPECT_NEAR(s.ratio, r.ratio, 1e-6);
        EXPECT_EQ((Sizes{s.fixWid, s.fixHig, s.xOut, s.yOut}), r.sizes);
        expectRectNear(pixels(s.crop), r.crop, "crop", 1e-3);
        EXPECT_EQ(d.switches, r.switches);
    }
}

TEST(AspectRules, PortraitTwiceGivesTheAspectBack)
{
    for (const AspectSetting& s :
         {setting(kWide, {16, 9}, 16.0f / 9), setting(AspectCode::FixedSize, {200, 150}, 4.0f / 3, {200, 150, 0, 0}),
          setting(AspectCode::OutputSize, {640, 480}, 4.0f / 3, {0, 0, 640, 480})}) {
        SCOPED_TRACE(int(s.code));
        // The turned crop of 150 by 200 still fits the picture, so neither turn has to move it and
        // the second can restore the start.
        const AspectSetting twice = portraitTurned(portraitTurned(s, kPicture), kPicture);
        EXPECT_EQ(twice.code, s.code);
        EXPECT_EQ((AspectPair{twice.h, twice.v}), (AspectPair{s.h, s.v}));
        EXPECT_NEAR(twice.ratio, s.ratio, 1e-6);
        EXPECT_EQ((Sizes{twice.fixWid, twice.fixHig, twice.xOut, twice.yOut}),
                  (Sizes{s.fixWid, s.fixHig, s.xOut, s.yOut}));
        expectRectNear(pixels(twice.crop), kCrop, "crop", 1e-3);
    }
}

TEST(AspectRules, WhatEachCodeAllows)
{
    struct Case {
        AspectCode code;
        bool keepsRatio, handles, portrait;
    };
    // The fixed size is the one code here without handles, because dragging one would change the
    // size; Free and the square are the ones that cannot be turned.
    const Case cases[] = {
        {AspectCode::Free, false, true, false},     {kSquare, true, true, false},
        {kPortraitPreset, true, true, true},        {AspectCode(24), true, true, true},
        {AspectCode::FixedSize, true, false, true}, {AspectCode::CustomRatio, true, true, true},
        {AspectCode::OutputSize, true, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keepsRatio(c.code), c.keepsRatio) << int(c.code);
        EXPECT_EQ(handlesAllowed(c.code), c.handles) << int(c.code);
        EXPECT_EQ(portraitAllowed(c.code), c.portrait) << int(c.code);
    }
}
