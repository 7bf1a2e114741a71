/*
 * Checks the helpers that read and write dialog controls addressed by window, signature and
 * number, and those that read parameters from Carbon events. The fixture opens a test dialog for
 * each test; values are set through the helpers or directly on the Qt widgets, then read back by
 * the other route. Text has two forms, a short string in Mac OS Roman bytes and a QString, and the
 * two differ in length limit, lossy characters and case handling. Missing controls, windows and
 * parameters must yield harmless defaults.
 */
#include "toolkit/carbonmacros.h"
#include "platform/carbon/IBCarbonRuntime.h"
#include "support/fakes.h"
#include "support/testutils.h"
#include "toolkit/commonprocs_windows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

#include <gtest/gtest.h>

#include <string>

namespace {

// A signature names a control only together with a number: kName 1 is the line edit "title", kView
// 1 the popup, and kSlider 2 the text that shows the slider's share.
constexpr OSType kName = FOUR_CHAR_CODE("Name");
constexpr OSType kUser = FOUR_CHAR_CODE("Flkr");
constexpr OSType kView = FOUR_CHAR_CODE("View");
constexpr OSType kSlider = FOUR_CHAR_CODE("Slid");

class Carbonmacros : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clear the fakes first, and register the fixture folder before opening the window,
        // because the nib is asked for by name alone.
        testsupport::resetFakes();
        AddNibSearchFolder(testsupport::fixturePath("ui"));
        window = COMMONPROCS_OPENNIBWINDOW("testdialog", "testdialog");
    }

    WindowRef w() const { return window.get(); }

    // Holds the dialog for the length of one test; w() only lends the raw pointer the helpers
    // take.
    WindowPtr window;
};

} // namespace

TEST_F(Carbonmacros, SliderTextsTruncateTheShareOfTheRange)
{
    // The share is (value - minimum) / (maximum - minimum), cut and not rounded. For 101 in 0 to
    // 200 that is 50.5 percent, shown as 50, and 181.8 degrees, shown as 181. For -50 in -100 to
    // 100 it is 50 / 200, so 25 percent and 90 degrees. The byte FB is the ring sign in Mac OS
    // Roman.
    const struct {
        int minimum, maximum, value;
        std::string percent, degrees;
    } cases[] = {
        {0, 200, 101, "50%", "181\xFB"},
        {5, 5, 5, "0%", "0\xFB"}, // an empty range counts as 1
        {-100, 100, -50, "25%", "90\xFB"},
        {0, 3, 1, "33%", "120\xFB"},
    };
    auto* slider = window->findChild<QSlider*>("slider");
    for (const auto& c : cases) {
        // Set the range before the value, since QSlider clamps a value to the range it has at that
        // moment.
        slider->setRange(c.minimum, c.maximum);
        slider->setValue(c.value);
        CARBONMACROS_SIMPLESETCONTROLTEXTVALUETOPERCENTOFSLIDER(slider, w(), kSlider, 2);
        EXPECT_EQ(CARBONMACROS_GETEDITTEXTFROMCONTROL(w(), kSlider, 2).str(), c.percent) << c.value;
        // Percent and degrees go to the same text control, so the percent text must be read before
        // this call replaces it.
        CARBONMACROS_SIMPLESETCONTROLTEXTVALUETODEGREESOFSLIDER(slider, w(), kSlider, 2);
        EXPECT_EQ(CARBONMACROS_GETEDITTEXTFROMCONTROL(w(), kSlider, 2).str(), c.degrees) << c.value;
    }
    // The last case left 120 degrees in the control, and a null slider must not overwrite it.
    CARBONMACROS_SIMPLESETCONTROLTEXTVALUETOPERCENTOFSLIDER(nullptr, w(), kSlider, 2);
    EXPECT_EQ(CARBONMACROS_GETEDITTEXTFROMCONTROLASCFSTRING(w(), kSlider, 2), QString::fromUtf8("120\u02DA"))
        << "unchanged without a slider";
}

TEST_F(Carbonmacros, PopupPositionSearchWithAndWithoutCase)
{
    ControlRef popup = CARBONMACROS_SIMPLEGETCONTROLBYID(w(), kView, 1); // Red, red, Green
    // Positions count from 1, and -1 means not found. The short string search respects case, so
    // "red" skips "Red" and finds item 2.
    EXPECT_EQ(CARBONMACROS_GETMENUITEMPOSITION(popup, "red"), 2);
    EXPECT_EQ(CARBONMACROS_GETMENUITEMPOSITION(popup, "Red"), 1);
    EXPECT_EQ(CARBONMACROS_GETMENUITEMPOSITION(popup, "GREEN"), -1);
    // The QString search ignores case and stops at the first match, so "red" finds "Red" at item
    // 1.
    EXPECT_EQ(CARBONMACROS_GETMENUITEMPOSITIONWITHCFSTRING(popup, "red"), 1);
    EXPECT_EQ(CARBONMACROS_GETMENUITEMPOSITIONWITHCFSTRING(popup, "GREEN"), 3);
    EXPECT_EQ(CARBONMACROS_GETMENUITEMPOSITIONWITHCFSTRING(popup, QString()), -1);
    EXPECT_EQ(CARBONMACROS_GETMENUITEMPOSITIONWITHCFSTRING(nullptr, "red"), -1);
    EXPECT_EQ(CARBONMACROS_FINDNAMEINPOPUPBYID(w(), kView, 1, "red"), 2);
    EXPECT_EQ(CARBONMACROS_FINDCFNAMEINPOPUPBYID(w(), kView, 1, "RED"), 1);
    // There is no control with number 9, which gives the same -1 as a missing name.
    EXPECT_EQ(CARBONMACROS_FINDNAMEINPOPUPBYID(w(), kView, 9, "red"), -1);

    // A popup's control value is the position of its chosen item, so 3 selects "Green".
    CARBONMACROS_SIMPLESETCONTROLVALUEBYID(w(), kView, 1, 3);
    EXPECT_EQ(CARBONMACROS_GETSELECTEDPOPUPTEXTFROMID(w(), kView, 1).str(), "Green");
    EXPECT_EQ(CARBONMACROS_GETINDEXEDPOPUPTEXTFROMID(w(), kView, 1, 2).str(), "red");
    EXPECT_EQ(CARBONMACROS_GETINDEXEDPOPUPTEXTFROMIDASCFSTRING(w(), kView, 1, 1), "Red");
    // Items start at 1, so position 0 has no text and gives a null string.
    EXPECT_TRUE(CARBONMACROS_GETPOPUPITEMTEXTASCFSTRING(popup, 0).isNull());
    EXPECT_EQ(CARBONMACROS_GETFONTIDFROMPOPUP(w(), kView, 1), kInvalidFontFamily); // no font "Green"
}

TEST_F(Carbonmacros, EditTextAsShortStringKeepsItsFirst255Bytes)
{
    auto* edit = window->findChild<QLineEdit*>("title");
    // A short string carries at most 255 bytes; the QString route returns all 300 characters.
    edit->setText(QString(300, 'a'));
    EXPECT_EQ(CARBONMACROS_GETEDITTEXTFROMCONTROL(w(), kName, 1).str(), std::string(255, 'a'));
    EXPECT_EQ(CARBONMACROS_GETEDITTEXTFROMCONTROLASCFSTRING(w(), kName, 1).size(), 300);

    edit->setText(QString::fromUtf8("Caf\u00e9 \u4e2d"));
    // The accented letter becomes the single byte 8E, while the Chinese character has no place in
    // Mac OS Roman and turns into a question mark.
    EXPECT_EQ(CARBONMACROS_GETEDITTEXTFROMCONTROL(w(), kName, 1).str(), "Caf\x8E ?");
}

TEST_F(Carbonmacros, TextsNumbersAndTitlesThroughTheControls)
{
    CARBONMACROS_SETEDITTEXTTONUMBERFORCONTROL(-42, w(), kName, 1);
    EXPECT_EQ(CARBONMACROS_GETNUMBERFROMEDITTEXTCONTROL(w(), kName, 1), -42);
    // The plain form drops trailing zeros. The fixed form keeps them, and its 2 counts digits in
    // total, giving 5.0 and not 5.00.
    CARBONMACROS_SETEDITTEXTTOFLOATFORCONTROL(5.0, 2, w(), kName, 1);
    EXPECT_EQ(CARBONMACROS_GETEDITTEXTFROMCONTROL(w(), kName, 1).str(), "5");
    CARBONMACROS_SETEDITTEXTTOFIXEDFLOATFORCONTROL(5.0, 2, w(), kName, 1);
    EXPECT_EQ(CARBONMACROS_GETEDITTEXTFROMCONTROL(w(), kName, 1).str(), "5.0");
    // A comma is accepted as the decimal separator when the number is read.
    CARBONMACROS_SETEDITTEXTFORCONTROL("3,25", w(), kName, 1);
    EXPECT_DOUBLE_EQ(CARBONMACROS_GETFLOATFROMEDITTEXTCONTROL(w(), kName, 1), 3.25);

    CARBONMACROS_SIMPLESETCONTROLTEXTASCFSTRING(w(), kUser, 1, QString::fromUtf8("caf\u00e9"));
    CARBONMACROS_SIMPLESETCONTROLTEXTASCFSTRING(w(), kUser, 1, QString::fromUtf8("\u4e2d")); // no Mac OS Roman
    // Neither the unconvertible text nor a null string may replace the text already there. The
    // edit text setter below differs: given a null string, it clears the control.
    CARBONMACROS_SIMPLESETCONTROLTEXTASCFSTRING(w(), kUser, 1, QString());
    EXPECT_EQ(CARBONMACROS_GETEDITTEXTFROMCONTROLASCFSTRING(w(), kUser, 1), QString::fromUtf8("caf\u00e9"));
    CARBONMACROS_SETEDITTEXTFORCONTROLASCFSTRING(QString(), w(), kUser, 1);
    EXPECT_EQ(CARBONMACROS_GETEDITTEXTFROMCONTROLASCFSTRING(w(), kUser, 1), "");

    CARBONMACROS_SETEDITTEXTFORCONTROL("abcdef", w(), kName, 1);
    // The selection runs from offset 1 up to but not including 3, so "abcdef" yields "bc".
    CARBONMACROS_SELECTTEXTBYIDFORCONTROL(w(), kName, 1, 1, 3);
    EXPECT_EQ(window->findChild<QLineEdit*>("title")->selectedText(), "bc");

    CARBONMACROS_SIMPLESETCONTROLTITLE(w(), FOUR_CHAR_CODE("Chck"), 1, "Remember");
    EXPECT_EQ(window->findChild<QWidget*>("check")->property("text"), "Remember");
    CARBONMACROS_SIMPLEHIDECONTROL(w(), kName, 1);
    CARBONMACROS_SIMPLEDISABLECONTROLBYID(w(), kView, 1);
    // isHidden reports the explicit hide of this widget, whereas isVisible would also be false if
    // its window had not been shown.
    EXPECT_TRUE(window->findChild<QLineEdit*>("title")->isHidden());
    EXPECT_FALSE(window->findChild<QComboBox*>("colours")->isEnabled());
}

TEST_F(Carbonmacros, AMissingControlMakesSettersNothingAndGettersEmpty)
{
    // No control in the dialog has this signature. Each setter must return quietly, and each
    // getter gives the empty value of its type: an empty or null string, 0, or a zero rectangle.
    constexpr OSType kNone = FOUR_CHAR_CODE("None");
    CARBONMACROS_SIMPLESETCONTROLTEXT(w(), kNone, 1, "x");
    CARBONMACROS_SETEDITTEXTFORCONTROL("x", w(), kNone, 1);
    CARBONMACROS_SIMPLESETCONTROLVALUEBYID(w(), kNone, 1, 3);
    CARBONMACROS_SIMPLEHIDECONTROL(w(), kNone, 1);
    CARBONMACROS_SETKEYBOADFOCUSBYID(w(), kNone, 1);
    CARBONMACROS_SIMPLESETCONTROLBOX(w(), kNone, 1, Rect{1, 2, 3, 4});
    EXPECT_TRUE(CARBONMACROS_GETEDITTEXTFROMCONTROL(w(), kNone, 1).empty());
    EXPECT_TRUE(CARBONMACROS_GETEDITTEXTFROMCONTROLASCFSTRING(w(), kNone, 1).isNull());
    EXPECT_EQ(CARBONMACROS_SIMPLEGETCONTROLVALUEBYID(w(), kNone, 1), 0);
    EXPECT_EQ(CARBONMACROS_GETNUMBERFROMEDITTEXTCONTROL(w(), kNone, 1), 0);
    EXPECT_EQ(CARBONMACROS_SIMPLEGETCONTROLBOX(w(), kNone, 1), Rect{});
    EXPECT_TRUE(CARBONMACROS_GETSELECTEDPOPUPTEXTFROMID(w(), kNone, 1).empty());
    // A null window is handled like a missing control, even with a signature that exists.
    EXPECT_EQ(CARBONMACROS_SIMPLEGETCONTROLBYID(nullptr, kName, 1), nullptr);
}

TEST(CarbonmacrosEvents, ParametersReadBackOrDefault)
{
    QWidget window;
    CarbonEvent event(FOUR_CHAR_CODE("keyb"), 1);
    // Start from values that are not defaults, so the checks show that the call resets its outputs
    // when the event has no parameters.
    char character = 'z';
    UInt32 code = 9, modifiers = 9;
    CARBONMACROS_GETWINDOWKEYBOARDDATAFROMEVENT(&event, character, code, modifiers);
    EXPECT_EQ(character, 0);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(CARBONMACROS_GETWINDOWFROMEVENT(&event), nullptr);
    EXPECT_EQ(CARBONMACROS_GETMOUSELOCFROMEVENT(&event), Point{});

    // Each parameter is stored under a name and a type, and both have to match what the getter
    // asks for.
    SetEventParameter(&event, kEventParamDirectObject, typeWindowRef, WindowRef{&window});
    SetEventParameter(&event, kEventParamKeyMacCharCodes, typeChar, ' ');
    SetEventParameter(&event, kEventParamKeyCode, typeUInt32, UInt32{0x31});
    SetEventParameter(&event, kEventParamKeyModifiers, typeUInt32, UInt32{shiftKey});
    SetEventParameter(&event, kEventParamWindowMouseLocation, typeQDPoint, Point{12, 34});
    CARBONMACROS_GETWINDOWKEYBOARDDATAFROMEVENT(&event, character, code, modifiers);
    EXPECT_EQ(character, ' ');
    EXPECT_EQ(code, 0x31u);
    EXPECT_EQ(modifiers, shiftKey);
    EXPECT_EQ(CARBONMACROS_GETWINDOWFROMEVENT(&event), &window);
    EXPECT_EQ(CARBONMACROS_GETMOUSELOCFROMEVENT(&event), (Point{12, 34}));
}
