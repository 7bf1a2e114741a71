#include "platform/coreimage/CIFilter.h"

#include "platform/coreimage/CIFilterRegistry.h"

namespace {

template <typename T>
T valueOr(const CIValueMap& values, const QString& key, T fallback)
{
    const auto it = values.find(key);
    if (it == values.end())
        return fallback;
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : fallback;
}

} // namespace

double CIFilterInputs::number(const QString& key) const { return valueOr<double>(values_, key, 0); }
CIVector CIFilterInputs::vector(const QString& key) const { return valueOr<CIVector>(values_, key, {}); }
CIColor CIFilterInputs::color(const QString& key) const { return valueOr<CIColor>(values_, key, {}); }
CIImageRef CIFilterInputs::image(const QString& key) const { return valueOr<CIImageRef>(values_, key, nullptr); }

const CIFilterTable& CIFilterRegistry()
{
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
    const CIFilterInputs inputs(values_);
    if (!inputs.image("inputImage"))
        return nullptr;
    return definition_->output(inputs);
}
