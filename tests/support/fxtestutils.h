#pragma once
// Helpers for the effect-type tests: a new effect with its panel and defaults,
// its six parameters as one value, the archive round trip, and a recorder of
// "fxHasChanged". For test programs that link the effects library.

#include "effects/stack/FxArchiveClasses.h"
#include "effects/stack/FxImages.h"
#include "effects/stack/UFxGeneric.h"
#include "platform/foundation/NSKeyedArchiver.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "toolkit/EasyFile.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace testsupport {

// The built-in pictures the application hands down at start-up, from the same resources.
inline void handDownFxImages()
{
    setFxImages({EASYFILE_GETCGIMAGEFROMBUNDLE("QOR DISPLACE MASK", "png", ""),
                 EASYFILE_GETCGIMAGEFROMBUNDLE("nodata", "png", ""),
                 EASYFILE_GETCGIMAGEFROMBUNDLE("warning-1", "png", "")});
}

// Made as the manager makes it: panel from the type's interface file, then the defaults.
template <class T>
std::shared_ptr<T> newFx()
{
    auto fx = std::make_shared<T>();
    fx->initWithNibName(fx->myNibName());
    fx->setDefaultValues();
    return fx;
}

using FxParameters = std::array<float, 6>;

inline FxParameters parametersOf(const TFxGeneric& fx) { return {fx.s1, fx.s2, fx.s3, fx.s4, fx.s5, fx.s6}; }

// By key, as the panel's sliders set them.
inline void setParameters(TFxGeneric& fx, const FxParameters& values)
{
    for (int i = 0; i < 6; ++i)
        fx.setProperty(QStringLiteral("s%1").arg(i + 1).toLatin1(), values[std::size_t(i)]);
}

// Archived and decoded again; null when the decoded object is not a T.
template <class T>
std::shared_ptr<T> roundTripFx(const TFxGenericRef& fx,
                               const NSKeyedUnarchiver::AllowedClasses& classes = fxArchiveClasses())
{
    const ArchiveResult archive = NSKeyedArchiver::archivedDataWithRootObject(QVariant::fromValue(NSCodingRef(fx)));
    EXPECT_EQ(archive.error, QString());
    const UnarchiveResult result = NSKeyedUnarchiver::unarchivedObject(archive.data, classes);
    EXPECT_EQ(result.error, QString());
    return std::dynamic_pointer_cast<T>(result.object.value<NSCodingRef>());
}

// The objects of every "fxHasChanged" posted while it lives.
class FxChangeRecorder {
public:
    FxChangeRecorder()
    {
        NSNotificationCenter::defaultCenter().addObserver(
            &observer_, QStringLiteral("fxHasChanged"),
            [this](QObject* object, const QVariantMap&) { posted.append(object); });
    }
    QList<QObject*> posted;

private:
    QObject observer_;
};

} // namespace testsupport
