/*
 * Small wrappers over shared procedures and platform calls, and a contrast function; they share no
 * state.
 */
#include "toolkit/COCommonprocs.h"

#include "platform/appkit/NSView.h"
#include "platform/foundation/CFBundle.h"
#include "platform/foundation/CFURL.h"
#include "toolkit/commonprocs.h"

#include <cmath>

UInt32 COCOMMONPROCS_GETOSVERSION() { return COMMONPROCS_GETOSVERSION(); }

RGBColor COCOMMONPROCS_COSETRGBCOLOR(UInt16 red, UInt16 green, UInt16 blue) { return RGBColor{red, green, blue}; }

QString COCOMMONPROCS_PATHTOFILEINBUNDLE(const QString& name, const QString& type)
{
    const QUrl url = CFBundleCopyResourceURL(name, type, QString());
    return url.isEmpty() ? QString() : CFURLCopyFileSystemPath(url);
}

void COCOMMONPROCS_RESETVIEWSCALE(QWidget* view)
{
    // One window unit measured in view units is the factor that undoes the scale: at double scale
    // it is 0.5.
    NSViewScaleUnitSquareToSize(view, NSViewConvertSizeFromBase(view, NSSize{1, 1}));
}

float COCOMMONPROCS_COHICONTRAST(float v)
{
    if (v > 1 || v < 0)
        return 0;
    const float c = 1 - v;
    // The inverse serves when far enough away: 0.2 gives 0.8. Nearer the middle, v moves by a
    // half: 0.4 gives 0.9.
    if (std::abs(c - v) >= 0.5f)
        return c;
    return v < 0.5f ? v + 0.5f : v - 0.5f;
}
