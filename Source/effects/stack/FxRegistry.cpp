#include "effects/stack/FxRegistry.h"

const TypeRegistry<TFxGeneric>& fxRegistry()
{
    static const TypeRegistry<TFxGeneric> registry([] {
        QList<FxTypeRow> rows;
        for (const QList<FxTypeRow>& family :
             {fxColorTypes(), fxColorSpecialTypes(), fxBlurSharpenTypes(), fxStylizeTypes(), fxHalftoneTypes(),
              fxDistortTypes(), fxCombinedTypes(), fxOtherTypes()})
            rows += family;
        return rows;
    }());
    return registry;
}
