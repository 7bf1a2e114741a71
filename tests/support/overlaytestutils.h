#pragma once
// Helpers for the blend and frame tests: the parameters as one value, the
// archive round trip, and a recorder of a change notification. For test
// programs that link the overlays library.

#include "overlays/OverlayRegistry.h"
#include "platform/foundation/NSKeyedArchiver.h"
#include "platform/foundation/NSNotificationCenter.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace testsupport {

using OverlayParameters = std::array<float, TOverlayGeneric::kParameters>;

inline OverlayParameters parametersOf(const TOverlayGeneric& o)
{
    return {o.s1, o.s2, o.s3, o.s4, o.s5, o.s6, o.s7, o.s8};
}

// By key, as the panel's sliders set them.
inline void setParameters(TOverlayGeneric& o, const OverlayParameters& values)
{
    for (int i = 0; i < TOverlayGeneric::kParameters; ++i)
        o.setProperty(QStringLiteral("s%1").arg(i + 1).toLatin1(), values[std::size_t(i)]);
}

struct OverlayDecodeResult {
    std::shared_ptr<TOverlayGeneric> object;
    QString error;
};

// Archived and decoded again with the allowed classes.
inline OverlayDecodeResult roundTripOverlay(const std::shared_ptr<TOverlayGeneric>& object,
                                            const NSKeyedUnarchiver::AllowedClasses& classes = overlayArchiveClasses())
{
    const ArchiveResult archive = NSKeyedArchiver::archivedDataWithRootObject(QVariant::fromValue(NSCodingRef(object)));
    EXPECT_EQ(archive.error, QString());
    const UnarchiveResult result = NSKeyedUnarchiver::unarchivedObject(archive.data, classes);
    return {std::dynamic_pointer_cast<TOverlayGeneric>(result.object.value<NSCodingRef>()), result.error};
}

// The objects of every notification of that name posted while it lives.
class ChangeRecorder {
public:
    explicit ChangeRecorder(const QString& name)
    {
        NSNotificationCenter::defaultCenter().addObserver(
            &observer_, name, [this](QObject* object, const QVariantMap&) { posted.append(object); });
    }
    QList<QObject*> posted;

private:
    QObject observer_;
};

} // namespace testsupport
