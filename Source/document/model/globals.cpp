/*
 * Fills three shared rich-text values from bundled HTML resources. They stay default-constructed
 * until GLOBALS_INITGLOBALS has run, so code that uses the default texts must come after that
 * call.
 */
#include "document/model/globals.h"

#include "toolkit/COCommonprocs.h"

NSAttributedString U_GLOBALS_GDEFAULTUPPER;
NSAttributedString U_GLOBALS_GDEFAULTMIDDLE;
NSAttributedString U_GLOBALS_GDEFAULTLOWER;

namespace {

// The platform's rich-text files are HTML files here.
NSAttributedString richTextResource(const QString& name)
{
    return NSAttributedString::initWithPath(COCOMMONPROCS_PATHTOFILEINBUNDLE(name, QStringLiteral("html")))
        .value_or(NSAttributedString());
}

} // namespace

// A second call reads the resources again and replaces all three texts.
void GLOBALS_INITGLOBALS()
{
    U_GLOBALS_GDEFAULTUPPER = richTextResource(QStringLiteral("defaultupperttext"));
    U_GLOBALS_GDEFAULTMIDDLE = richTextResource(QStringLiteral("defaultmiddletext"));
    U_GLOBALS_GDEFAULTLOWER = richTextResource(QStringLiteral("defaultlowertext"));
}
