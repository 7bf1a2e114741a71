// The add actions, one per effect type of the menu, and the preset sets; the
// registry makes the types and orders the menu.
#include "effects/stack/FxRegistry.h"
#include "toolkit/commonprocs.h"
#include "tools/fx/TFxManager.h"

QStringList TFxManager::addActionNames() { return fxRegistry().addMenu(); }

bool TFxManager::performAddAction(const QString& action)
{
    const FxTypeRow* row = fxRegistry().byAddAction(action);
    if (!row)
        return false;
    // The result tells only whether the name is known to the registry. The new effect goes to the
    // end of the list through addFX, as its own undo step.
    addFX(row->make());
    return true;
}

void TFxManager::addGenericFX(QObject*)
{
    auto fx = std::make_shared<TFxGeneric>();
    // This effect is made without the registry, so it is given its nib name here, before addFX
    // asks for its panel.
    fx->initWithNibName(QStringLiteral("fxGeneric"));
    addFX(fx);
}

void TFxManager::addPreset(const QStringList& actions)
{
    QStringList missing;
    // An unknown name does not stop the rest of the set. The last two letters are cut whatever
    // they are, so "addGradualBW" is reported as Gradual.
    for (const QString& action : actions)
        if (!performAddAction(action))
            missing.append(action.mid(3).chopped(2)); // "addVignetteFx" names Vignette
    if (!missing.isEmpty())
        COMMONPROCS_NOTIFY(QStringLiteral("I could not add every effect of this set: %1 cannot be made.")
                               .arg(missing.join(QStringLiteral(", "))));
}

void TFxManager::addBWStandardSet(QObject*)
{
    // The order matters: each action appends, so the effects are applied in the sequence written
    // here.
    addPreset({"addColorSpaceOptimizeFx", "addDarkenBrightenFx", "addGradualBW"});
}

void TFxManager::addColorStandardSet(QObject*)
{
    addPreset({"addColorSpaceOptimizeFx", "addColorAdjustFX", "addColorCurvesFx"});
}

void TFxManager::addColorStudioSet(QObject*)
{
    addPreset({"addWhitePointFx", "addColorAdjustFX", "addRelightFx", "addVignetteFx"});
}

void TFxManager::addArtfulBWSet(QObject*) { addPreset({"addColorCurvesFx", "addRelightFx", "addBrtMagnifyFx"}); }
