/*
 * Checks three alert helpers: an informational panel, a warning sheet attached to a window, and an
 * assertion that can end the program. Requests go to a fake that records them, so the tests
 * inspect style, texts and buttons without anything on screen. Ending the program is recorded too
 * and surfaces as a Terminated exception.
 */
#include "toolkit/CocoaGlue.h"
#include "support/fakes.h"

#include <QWidget>

#include <gtest/gtest.h>

using testsupport::alerts;
using testsupport::Terminated;

namespace {

class CocoaAlerts : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetFakes(); }
};

} // namespace

TEST_F(CocoaAlerts, InformationalPanelShowsTheMessageLiterally)
{
    // Percent sequences in the message are not format directives and must arrive unchanged.
    COCOAGLUE_CONOTIFYWITHHEADLINE("Head", "100 %d %@");
    const auto& shown = alerts().shown.last();
    EXPECT_EQ(shown.style, AlertStyle::Informational);
    EXPECT_EQ(shown.headline, "Head");
    EXPECT_EQ(shown.message, "100 %d %@");
    EXPECT_TRUE(shown.buttons.isEmpty());
}

TEST_F(CocoaAlerts, SheetIsAWarningOnItsWindowWithOneOk)
{
    QWidget window;
    COCOAGLUE_CONOTIFYSHEET("Head", "Text", &window);
    const auto& shown = alerts().shown.last();
    EXPECT_EQ(shown.style, AlertStyle::Caution);
    EXPECT_EQ(shown.sheetWindow, &window);
    EXPECT_EQ(shown.buttons, QStringList{"OK"});
}

TEST_F(CocoaAlerts, AssertShowsAndEndsOnlyWhenFatal)
{
    int object = 0;
    // A pointer that is not null shows nothing, even with the fatal flag set.
    COCOAGLUE_COASSERT(&object, "fine", true);
    EXPECT_TRUE(alerts().shown.isEmpty());

    COCOAGLUE_COASSERT(nullptr, "missing", false);
    EXPECT_EQ(alerts().shown.last().headline, "Assert Failed");
    EXPECT_EQ(alerts().shown.last().message, "missing");
    EXPECT_TRUE(testsupport::terminator().statuses.isEmpty());

    EXPECT_THROW(COCOAGLUE_COASSERT(nullptr, "missing", true), Terminated);
    // value(0) gives 0 for an empty list, so this fails both on a success status and when no
    // status was recorded.
    EXPECT_NE(testsupport::terminator().statuses.value(0), 0);
}
