#include "document/crop/TCropViewInfo.h"

#include "document/model/aspectratio.h"
#include "toolkit/commonprocs.h"

#include <algorithm>
#include <cmath>

namespace {

// Sizes reach these texts through 32-bit floats, so an exact size comes back a
// hair short (2399.9998 for 2400), and the writers truncate: a value that close
// to a whole number of units (a millionth of it) counts as that number.
double nearlyWhole(double units)
{
    const double nearest = std::round(units);
    return std::fabs(units - nearest) < 1e-6 * std::max(1.0, std::fabs(units)) ? nearest : units;
}

QString num(SInt32 n) { return COMMONPROCS_NUM2TEXT(n).toQString(); }

QString oneDecimal(double x)
{
    const double tenths = nearlyWhole(x * 10);
    // Just above the tenth, so that truncating to one decimal keeps it.
    const double shown = tenths == std::round(tenths) ? (tenths + 0.01) / 10 : x;
    return COMMONPROCS_REAL2STRINGWITHPRECISION(shown, 1, false).toQString();
}

} // namespace

QString cropInfoText(const TDataModel* model)
{
    if (!model)
        return QStringLiteral("Initializing...");
    if (!model->theImage)
        return QStringLiteral("No Image.");
    const QSize picture = model->theImage->size();
    // The size the crop images take, so that what the panel says is what is written.
    const QSize crop = model->cropPixelRect(picture).size();
    const bool fixed = model->aspectIndex == AspectCode::FixedSize;
    return QStringLiteral("Source: ") + num(picture.width()) + QStringLiteral("x") + num(picture.height())
           + QStringLiteral("\nCrop: ") + num(crop.width()) + QStringLiteral("x") + num(crop.height())
           + (fixed ? QStringLiteral(" (fixed)") : QString()) + QStringLiteral("\nAspect: ")
           + ASPECTRATIO_ASPECT2TEXT(float(crop.width()), float(crop.height())).toQString();
}

QString pptInfoText(const TDataModel* model, float h, float v)
{
    if (!model)
        return QStringLiteral("Margin: Initializing...");
    if (!model->theImage)
        return QStringLiteral("Margins: No Image.");
    if (!model->passePartoutActive)
        return QStringLiteral("Margins OFF.");
    if (!(h > 0 && v > 0 && model->pptWid > 0 && model->pptHig > 0))
        return QStringLiteral("Margins active, not yet fully defined.");
    const CGRect region = model->calculatePasspartout(CGRectMake(0, 0, h, v));
    return QStringLiteral("Using ") + oneDecimal(h) + QStringLiteral(" x ") + oneDecimal(v)
           + QStringLiteral(" size, passe partout region is ") + oneDecimal(region.size.width) + QStringLiteral(" x ")
           + oneDecimal(region.size.height);
}

float aspectFieldValue(const QString& text)
{
    double value = 0;
    COMMONPROCS_STRING2REAL(Str255::fromQString(text.trimmed().left(int(Str255::kCapacity))), value);
    return float(std::max(value, 0.0));
}
