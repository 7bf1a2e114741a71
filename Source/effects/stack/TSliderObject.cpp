/*
 * Gives effects and overlays their shared archiving, setting by key and completion of a decoded
 * panel; the values themselves are encoded by the subclass.
 */
#include "effects/stack/TSliderObject.h"

#include "toolkit/CocoaGlue.h"

#include <QWidget>

TSliderObject::~TSliderObject() = default;

QString TSliderObject::archiveClassName() const { return QString::fromLatin1(metaObject()->className()); }

void TSliderObject::encodeWithCoder(KeyedCoder& coder) const
{
    if (myNibName().isNull())
        COCOAGLUE_CONOTIFYSHEET(QStringLiteral("Effect does not know itself"),
                                QStringLiteral("This effect requires the myNibName proc to be overriden."),
                                viewIfLoaded() ? viewIfLoaded()->window() : nullptr);
    encodeAllValues(coder);
}

void TSliderObject::completeInit()
{
    if (requiresLoadCompletion)
        completeLoad();
}

void TSliderObject::postProcess(CGContext*) {}

// Going through the property emits its change signal, which a plain assignment to the field would
// not. An undeclared key silently becomes a dynamic property.
void TSliderObject::setValueForKey(const char* key, const QVariant& value) { setProperty(key, value); }
