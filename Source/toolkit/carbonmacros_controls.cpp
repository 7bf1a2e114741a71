/*
 * Finds a window's controls by signature and id, and reads or changes their text, title, value,
 * bounds and state. Nearly every function repeats the lookup on each call, so no control reference
 * is kept between calls, and a failed lookup travels on as a null control. Text bound for short
 * strings passes through one converter, slider readouts share one calculation, and popup searches
 * share one loop. Numbers typed into edit fields are read as short strings first and then parsed.
 */
#include "toolkit/carbonmacros.h"

#include "platform/carbon/Controls.h"
#include "platform/core/MacRoman.h"
#include "toolkit/commonprocs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// At most 255 bytes of Mac OS Roman; a character without a byte becomes "?".
Str255 shortText(const QString& text)
{
    // Converts one character at a time, because a conversion of the whole text yields nothing as
    // soon as one character has no byte. "A→B" therefore becomes "A?B" instead of being lost. The
    // cut to the capacity comes first, so a text of 300 characters keeps its first 255.
    Str255 result;
    for (const QChar ch : text.left(Str255::kCapacity)) {
        const auto bytes = QStringToMacRoman(QString(ch));
        result += bytes ? std::string_view(*bytes) : std::string_view("?");
    }
    return result;
}

QString controlText(ControlRef control)
{
    QString text;
    // A null control and a failed copy both give a null string, while a control that is merely
    // empty may give an empty one. Callers that make a short string of it see no difference.
    if (!control || CopyControlText(control, &text) != noErr)
        return {};
    return text;
}

// The slider's position as a share of its range times the scale, truncated;
// an empty range counts as 1.
SInt16 sliderShare(ControlRef slider, double scale)
{
    // With a range of -50 to 150 and a value of 0, the span is 200 and the share 0.25, which gives
    // 25 at scale 100 and 90 at scale 360.
    const SInt32 minimum = GetControl32BitMinimum(slider);
    // Widened to 64 bits before subtracting, since a range from a large negative minimum to a
    // large positive maximum overflows 32 bits.
    const std::int64_t span = std::int64_t{GetControl32BitMaximum(slider)} - minimum;
    const double share = double(GetControl32BitValue(slider) - std::int64_t{minimum}) / double(span ? span : 1);
    // Truncates rather than rounds: 2 in a range of 0 to 3 reads as 66, not 67. The clamp must
    // precede the integer cast, because converting a double outside the target's range is
    // undefined.
    const double clamped = std::clamp(std::trunc(share * scale), double(std::numeric_limits<SInt32>::min()),
                                      double(std::numeric_limits<SInt32>::max()));
    // A value inside a non-empty range gives at most the scale, 100 or 360 here, so it fits in 16
    // bits.
    return static_cast<SInt16>(static_cast<SInt32>(clamped));
}

void setSliderText(ControlRef slider, WindowRef window, OSType signature, SInt32 id, double scale,
                   std::string_view unit)
{
    // Checked before the share is computed, as that reads the slider. A missing text control is
    // left to the setter below.
    if (!slider || !window)
        return;
    CARBONMACROS_SIMPLESETCONTROLTEXT(window, signature, id, COMMONPROCS_NUM2TEXT(sliderShare(slider, scale)) + unit);
}

SInt16 itemPosition(ControlRef popup, const QString& name, Qt::CaseSensitivity cs)
{
    // Only a null name is refused here; an empty one that is not null is still compared with the
    // items.
    if (!popup || name.isNull())
        return -1;
    // The maximum of a popup control serves as its item count.
    const SInt32 count = GetControl32BitMaximum(popup);
    // The index is 32 bits wide so that it can step past 32767 and end the loop; the second
    // condition keeps every returned position within SInt16.
    for (SInt32 index = 1; index <= count && index <= std::numeric_limits<SInt16>::max(); ++index) {
        if (CopyPopupItemText(popup, index).compare(name, cs) == 0)
            return static_cast<SInt16>(index);
    }
    return -1;
}

} // namespace

ControlRef CARBONMACROS_SIMPLEGETCONTROLBYID(WindowRef window, OSType signature, SInt32 id)
{
    const ControlID wanted{signature, id};
    // The status of the lookup is ignored, so this null is what tells callers that no control
    // matched both signature and id.
    ControlRef control = nullptr;
    GetControlByID(window, &wanted, &control);
    return control;
}

void CARBONMACROS_SIMPLESETCONTROLBOX(WindowRef window, OSType signature, SInt32 id, const Rect& box)
{
    SetControlBounds(CARBONMACROS_SIMPLEGETCONTROLBYID(window, signature, id), box);
}

Rect CARBONMACROS_SIMPLEGETCONTROLBOX(WindowRef window, OSType signature, SInt32 id)
{
    return CARBONMACROS_GETCONTROLBOX(CARBONMACROS_SIMPLEGETCONTROLBYID(window, signature, id));
}

Rect CARBONMACROS_GETCONTROLBOX(ControlRef control) { return GetControlBounds(control); }

void CARBONMACROS_SIMPLESETCONTROLTEXT(WindowRef window, OSType signature, SInt32 id, const Str255& text)
{
    ControlRef control = CARBONMACROS_SIMPLEGETCONTROLBYID(window, signature, id);
    if (!control)
        return;
    SetControlText(control, text.toQString());
    // Redraws at once so that the new text shows without waiting for an update, which matters for
    // readouts that follow a slider.
    Draw1Control(control);
}

void CARBONMACROS_SIMPLESETCONTROLTEXTASCFSTRING(WindowRef window, OSType signature, SInt32 id, const QString& text)
{
    ControlRef control = CARBONMACROS_SIMPLEGETCONTROLBYID(window, signature, id);
    if (!control || text.isNull())
        return;
    // The conversion is only a test: the control receives the original string, and only when all
    // of it fits Mac OS Roman. The redraw below happens either way.
    if (QStringToMacRoman(text))
        SetControlText(control, text);
    Draw1Control(control);
}

void CARBONMACROS_SIMPLESETCONTROLTITLE(WindowRef window, OSType signature, SInt32 id, const Str255& title)
{
    // Goes through the platform-string variant, which does the lookup and the redraw.
    CARBONMACROS_SIMPLESETCONTROLTITLEASCFSTRING(window, signature, id, title.toQString());
}

void CARBONMACROS_SIMPLESETCONTROLTITLEASCFSTRING(WindowRef window, OSType signature, SInt32 id, const QString& title)
{
    ControlRef control = CARBONMACROS_SIMPLEGETCONTROLBYID(window, signature, id);
    if (!control)
        return;
    // Unlike the text setter above, this applies no Mac OS Roman test and does not turn away a
    // null string.
    SetControlTitleWithCFString(control, title);
    Draw1Control(control);
}

void CARBONMACROS_SIMPLESHOWCONTROL(WindowRef window, OSType signature, SInt32 id)
{
    ShowControl(CARBONMACROS_SIMPLEGETCONTROLBYID(window, signature, id));
}

void CARBONMACROS_SIMPLEHIDECONTROL(WindowRef window, OSType signature, SInt32 id)
{
    HideControl(CARBONMACROS_SIMPLEGETCONTROLBYID(window, signature, id));
}

void CARBONMACROS_SIMPLEENABLECONTROLBYID(WindowRef window, OSType signature, SInt32 id)
{
    EnableControl(CARBONMACROS_SIMPLEGETCONTROLBYID(window, signature, id));
}

void CARBONMACROS_SIMPLEDISABLECONTROLBYID(WindowRef window, OSType signature, SInt32 id)
{
    DisableControl(CARBONMACROS_SIMPLEGETCONTROLBYID(window, signature, id));
}

SInt32 CARBONMACROS_SIMPLEGETCONTROLVALUEBYID(WindowRef window, OSType signature, SInt32 id)
{
    return GetControl32BitValue(CARBONMACROS_SIMPLEGETCONTROLBYID(window, signature, id));
}

void CARBONMACROS_SIMPLESETCONTROLVALUEBYID(WindowRef window, OSType signature, SInt32 id, SInt32 value)
{
    SetControl32BitValue(CARBONMACROS_SIMPLEGETCONTROLBYID(window, signature, id), value);
}

void CARBONMACROS_SIMPLESETCONTROLTEXTVALUETOPERCENTOFSLIDER(ControlRef slider, WindowRef window, OSType signature,
                                                             SInt32 id)
{
    setSliderText(slider, window, signature, id, 100.0, "%");
}

void CARBONMACROS_SIMPLESETCONTROLTEXTVALUETODEGREESOFSLIDER(ControlRef slider, WindowRef window, OSType signature,
                                                             SInt32 id)
{
    // The unit is a single Mac OS Roman byte, written as an escape because it is appended to a
    // short string; a UTF-8 character would add two or more bytes.
    setSliderText(slider, window, signature, id, 360.0, "\xFB");
}

Str255 CARBONMACROS_GETEDITTEXTFROMCONTROL(WindowRef window, OSType signature, SInt32 id)
{
    return shortText(controlText(CARBONMACROS_SIMPLEGETCONTROLBYID(window, signature, id)));
}

QString CARBONMACROS_GETEDITTEXTFROMCONTROLASCFSTRING(WindowRef window, OSType signature, SInt32 id)
{
    // Skips the short-string conversion, so text beyond 255 characters and characters outside Mac
    // OS Roman survive.
    return controlText(CARBONMACROS_SIMPLEGETCONTROLBYID(window, signature, id));
}

SInt32 CARBONMACROS_GETNUMBERFROMEDITTEXTCONTROL(WindowRef window, OSType signature, SInt32 id)
{
    // Parsing stops at the first character that is not a digit, so "12 pt" gives 12 and "1,000"
    // gives 1.
    return COMMONPROCS_TEXT2NUM(CARBONMACROS_GETEDITTEXTFROMCONTROL(window, signature, id));
}

double CARBONMACROS_GETFLOATFROMEDITTEXTCONTROL(WindowRef window, OSType signature, SInt32 id)
{
    // The parser writes through a reference, so the result starts out defined. Either separator is
    // accepted: "2,5" and "2.5" both give 2.5.
    double value = 0;
    COMMONPROCS_STRING2REAL(CARBONMACROS_GETEDITTEXTFROMCONTROL(window, signature, id), value);
    return value;
}

void CARBONMACROS_SETEDITTEXTFORCONTROL(const Str255& text, WindowRef window, OSType signature, SInt32 id)
{
    CARBONMACROS_SETEDITTEXTFORCONTROLASCFSTRING(text.toQString(), window, signature, id);
}

void CARBONMACROS_SETEDITTEXTFORCONTROLASCFSTRING(const QString& text, WindowRef window, OSType signature, SInt32 id)
{
    if (ControlRef control = CARBONMACROS_SIMPLEGETCONTROLBYID(window, signature, id))
        SetControlText(control, text.isNull() ? QString("") : text);
}

void CARBONMACROS_SETEDITTEXTTONUMBERFORCONTROL(SInt32 number, WindowRef window, OSType signature, SInt32 id)
{
    CARBONMACROS_SETEDITTEXTFORCONTROL(COMMONPROCS_NUM2TEXT(number), window, signature, id);
}

void CARBONMACROS_SETEDITTEXTTOFLOATFORCONTROL(double value, std::uint8_t digits, WindowRef window, OSType signature,
                                               SInt32 id)
{
    // The true asks for bare whole numbers. With one digit, 5 is written "5" and 2.75 is cut to
    // "2.7".
    CARBONMACROS_SETEDITTEXTFORCONTROL(COMMONPROCS_REAL2STRINGWITHPRECISION(value, digits, true), window, signature,
                                       id);
}

void CARBONMACROS_SETEDITTEXTTOFIXEDFLOATFORCONTROL(double value, std::uint8_t digits, WindowRef window,
                                                    OSType signature, SInt32 id)
{
    // With false a whole number keeps its decimal part, so 5 is written "5.0".
    CARBONMACROS_SETEDITTEXTFORCONTROL(COMMONPROCS_REAL2STRINGWITHPRECISION(value, digits, false), window, signature,
                                       id);
}

void CARBONMACROS_SETKEYBOADFOCUSBYID(WindowRef window, OSType signature, SInt32 id)
{
    SetKeyboardFocus(window, CARBONMACROS_SIMPLEGETCONTROLBYID(window, signature, id), kControlFocusNextPart);
}

void CARBONMACROS_SELECTTEXTBYIDFORCONTROL(WindowRef window, OSType signature, SInt32 id, SInt16 start, SInt16 end)
{
    SetControlSelection(CARBONMACROS_SIMPLEGETCONTROLBYID(window, signature, id), start, end);
}

Str255 CARBONMACROS_GETPOPUPITEMTEXT(ControlRef popup, SInt16 index)
{
    return shortText(CopyPopupItemText(popup, index));
}

QString CARBONMACROS_GETPOPUPITEMTEXTASCFSTRING(ControlRef popup, SInt16 index)
{
    return CopyPopupItemText(popup, index);
}

Str255 CARBONMACROS_GETSELECTEDPOPUPTEXTFROMID(WindowRef window, OSType signature, SInt32 id)
{
    ControlRef popup = CARBONMACROS_SIMPLEGETCONTROLBYID(window, signature, id);
    // A popup's value is the position of its selected item, counted from 1. A missing popup has
    // the value 0, which matches no item and gives the empty text.
    return shortText(CopyPopupItemText(popup, GetControl32BitValue(popup)));
}

Str255 CARBONMACROS_GETINDEXEDPOPUPTEXTFROMID(WindowRef window, OSType signature, SInt32 id, SInt16 index)
{
    return CARBONMACROS_GETPOPUPITEMTEXT(CARBONMACROS_SIMPLEGETCONTROLBYID(window, signature, id), index);
}

QString CARBONMACROS_GETINDEXEDPOPUPTEXTFROMIDASCFSTRING(WindowRef window, OSType signature, SInt32 id, SInt16 index)
{
    return CopyPopupItemText(CARBONMACROS_SIMPLEGETCONTROLBYID(window, signature, id), index);
}

FMFontFamily CARBONMACROS_GETFONTIDFROMPOPUP(WindowRef window, OSType signature, SInt32 id)
{
    ControlRef popup = CARBONMACROS_SIMPLEGETCONTROLBYID(window, signature, id);
    const QString name = CopyPopupItemText(popup, GetControl32BitValue(popup));
    // Null means that no item is selected, so the font lookup is skipped.
    return name.isNull() ? kInvalidFontFamily : FMGetFontFamilyFromName(name);
}

SInt16 CARBONMACROS_GETMENUITEMPOSITION(ControlRef popup, const Str255& name)
{
    // Here "geneva" does not find an item "Geneva"; the platform-string variant below does find
    // it.
    return itemPosition(popup, name.toQString(), Qt::CaseSensitive);
}

SInt16 CARBONMACROS_GETMENUITEMPOSITIONWITHCFSTRING(ControlRef popup, const QString& name)
{
    return itemPosition(popup, name, Qt::CaseInsensitive);
}

SInt16 CARBONMACROS_FINDNAMEINPOPUPBYID(WindowRef window, OSType signature, SInt32 id, const Str255& name)
{
    // A popup the window lacks arrives as null and gives -1, the same answer as a name that is not
    // listed.
    return CARBONMACROS_GETMENUITEMPOSITION(CARBONMACROS_SIMPLEGETCONTROLBYID(window, signature, id), name);
}

SInt16 CARBONMACROS_FINDCFNAMEINPOPUPBYID(WindowRef window, OSType signature, SInt32 id, const QString& name)
{
    return CARBONMACROS_GETMENUITEMPOSITIONWITHCFSTRING(CARBONMACROS_SIMPLEGETCONTROLBYID(window, signature, id), name);
}
