/*
 * Looks filters up by name in one shared table and runs them on their keyed inputs. A filter keeps
 * a pointer to its table entry, which supplies both the defaults and the function that outputImage
 * calls. A new filter holds no values, and setDefaults replaces the whole map, so it has to come
 * before any setValue that should last.
 */
#include "platform/coreimage/CIFilter.h"

#include "platform/coreimage/CIFilterRegistry.h"

#include <algorithm>
#include <cmath>

namespace {

template <typename T>
T valueOr(const CIValueMap& values, const QString& key, T fallback)
{
    const auto it = values.find(key);
    if (it == values.end())
        return fallback;
    // Nothing is converted between types: a CIVector read as a number gives the fallback, 0.
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : fallback;
}

} // namespace

bool CIValueIsFinite(const CIValue& value)
{
    // One NaN or infinite component is enough to reject the whole value.
    const auto finite = [](auto... numbers) { return (std::isfinite(numbers) && ...); };
    if (const double* number = std::get_if<double>(&value))
        return finite(*number);
    if (const CIVector* v = std::get_if<CIVector>(&value))
        return finite(v->x, v->y, v->z, v->w);
    if (const CIColor* c = std::get_if<CIColor>(&value))
        return finite(c->red, c->green, c->blue, c->alpha);
    return true;
}

double CIFilterInputs::number(const QString& key) const { return valueOr<double>(values_, key, 0); }
CIVector CIFilterInputs::vector(const QString& key) const { return valueOr<CIVector>(values_, key, {}); }
CIColor CIFilterInputs::color(const QString& key) const { return valueOr<CIColor>(values_, key, {}); }
CIImageRef CIFilterInputs::image(const QString& key) const { return valueOr<CIImageRef>(values_, key, nullptr); }

const CIFilterTable& CIFilterRegistry()
{
    // Built once, on the first call, and const from then on, so the entry pointers held by filters
    // stay valid.
    static const CIFilterTable table = [] {
        CIFilterTable t;
        CIRegisterStylizeFilters(t);
        CIRegisterDistortionFilters(t);
        CIRegisterTileFilters(t);
        CIRegisterHalftoneFilters(t);
        CIRegisterColorFilters(t);
        CIRegisterToneFilters(t);
        CIRegisterBlurFilters(t);
        CIRegisterMaterialFilters(t);
        CIRegisterPerspectiveTransform(t);
        CIRegisterPageCurlTransition(t);
        return t;
    }();
    return table;
}

std::unique_ptr<CIFilter> CIFilter::filterWithName(const QString& name)
{
    const CIFilterTable& table = CIFilterRegistry();
    const auto it = table.find(name);
    if (it == table.end())
        return nullptr;
    return std::unique_ptr<CIFilter>(new CIFilter(name, &it->second));
}

CIValue CIFilter::valueForKey(const QString& key) const
{
    const auto it = values_.find(key);
    return it == values_.end() ? CIValue{} : it->second;
}

CIImageRef CIFilter::outputImage() const
{
    // Only borrows values_ and is gone on return, so an output function must copy what its
    // deferred rendering needs, as bump does with scale.
    const CIFilterInputs inputs(values_);
    if (!inputs.image("inputImage"))
        return nullptr;
    // The filters' arithmetic (table indexes, periods, radii) is made for finite numbers.
    if (!std::all_of(values_.begin(), values_.end(), [](const auto& input) { return CIValueIsFinite(input.second); }))
        return nullptr;
    return definition_->output(inputs);
}
