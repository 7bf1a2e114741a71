/*
 * Drives the control calls against a window loaded from a nib fixture. The fixture builds a new
 * window for each test, and control() looks up a control by its four-character signature and
 * number. The tests then set values, bounds, texts and selections through the Carbon-style calls
 * and read them back, partly through the Qt widgets behind the controls.
 */
#include "platform/carbon/Controls.h"
#include "platform/carbon/IBCarbonRuntime.h"
#include "support/testutils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <gtest/gtest.h>

namespace {

class Controls : public ::testing::Test {
protected:
    void SetUp() override
    {
        AddNibSearchFolder(testsupport::fixturePath("ui"));
        IBNibRef nib;
        ASSERT_EQ(CreateNibReference("testdialog", &nib), noErr);
        ASSERT_EQ(CreateWindowFromNib(nib, "testdialog", &window), noErr);
    }

    // Drops the status and relies on the result: found starts as null, so a failed lookup gives
    // null.
    ControlRef control(const char* signature, SInt32 id)
    {
        const ControlID wanted{FOUR_CHAR_CODE(signature), id};
        ControlRef found = nullptr;
        GetControlByID(window.get(), &wanted, &found);
        return found;
    }

    WindowPtr window;
};

} // namespace

TEST_F(Controls, FoundBySignatureAndIdTogether)
{
    EXPECT_EQ(control("Name", 1), window->findChild<QLineEdit*>("title"));
    EXPECT_EQ(control("Slid", 1), window->findChild<QSlider*>("slider"));
    EXPECT_EQ(control("Slid", 2)->objectName(), "percent");
    // Signature and number must both match: "Name" exists with number 1 but not 2, and a signature
    // of three characters finds nothing.
    EXPECT_EQ(control("Name", 2), nullptr);
    EXPECT_EQ(control("Nam", 1), nullptr);
    const ControlID missing{FOUR_CHAR_CODE("Nope"), 1};
    // Starts non-null to show that a failed lookup clears the result.
    ControlRef found = window.get();
    EXPECT_EQ(GetControlByID(window.get(), &missing, &found), errUnknownControl);
    EXPECT_EQ(found, nullptr);
}

TEST_F(Controls, ValuesAndRangesByKindOfControl)
{
    const struct {
        const char* signature;
        SInt32 set;
        SInt32 value, minimum, maximum;
    } cases[] = {
        {"Slid", 150, 150, 0, 200}, {"Slid", 250, 200, 0, 200}, // the slider keeps to its range
        {"View", 3, 3, 1, 3},                                   // popup items count from 1
        {"View", 4, 0, 1, 3},                                   // no such item: none selected
        {"Chck", 1, 1, 0, 1},       {"Name", 7, 0, 0, 0},       // an edit text has no value
    };
    for (const auto& c : cases) {
        ControlRef target = control(c.signature, 1);
        // The rows share one window, so a control keeps its value from the row before. Setting
        // popup item 4 thus has to clear the selection of item 3, not just leave it alone.
        SetControl32BitValue(target, c.set);
        EXPECT_EQ(GetControl32BitValue(target), c.value) << c.signature << " " << c.set;
        EXPECT_EQ(GetControl32BitMinimum(target), c.minimum) << c.signature;
        EXPECT_EQ(GetControl32BitMaximum(target), c.maximum) << c.signature;
    }
}

TEST_F(Controls, BoundsAreInWindowCoordinates)
{
    window->resize(400, 300);
    ControlRef edit = control("Name", 1);
    Rect bounds;
    // The order is left, top, right, bottom: 130 - 30 gives a width of 100 and 65 - 40 a height of
    // 25.
    SetRect(bounds, 30, 40, 130, 65);
    SetControlBounds(edit, bounds);
    EXPECT_EQ(GetControlBounds(edit), bounds);
    EXPECT_EQ(edit->mapTo(window.get(), QPoint(0, 0)), QPoint(30, 40));
    EXPECT_EQ(edit->size(), QSize(100, 25));
}

TEST_F(Controls, TextsStayPlainAndSelectionsClamp)
{
    ControlRef label = control("Flkr", 1);
    // Text with tags in it must come back unchanged and be shown as typed, not as bold.
    ASSERT_EQ(SetControlText(label, "<b>x</b>"), noErr);
    EXPECT_EQ(static_cast<QLabel*>(label)->textFormat(), Qt::PlainText);
    QString text;
    EXPECT_EQ(CopyControlText(label, &text), noErr);
    EXPECT_EQ(text, "<b>x</b>");
    // A slider has no text to copy, which is an error and not an empty string.
    EXPECT_EQ(CopyControlText(control("Slid", 1), &text), errDataNotSupported);

    auto* edit = static_cast<QLineEdit*>(control("Name", 1));
    SetControlText(edit, "abcdef");
    // The end lies far past the six characters and is cut to the text's length, leaving "cdef"
    // from offset 2.
    SetControlSelection(edit, 2, 32767);
    EXPECT_EQ(edit->selectedText(), "cdef");
    // Items count from 1, so 4 is past the last of the three and gives a null string.
    EXPECT_EQ(CopyPopupItemText(control("View", 1), 2), "red");
    EXPECT_TRUE(CopyPopupItemText(control("View", 1), 4).isNull());
}
