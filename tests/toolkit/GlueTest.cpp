/*
 * Checks a set of small helpers that do not depend on each other: the contrast curve, the system
 * version word, cloning a block, releasing a shared pointer and the pointer list. There is no
 * shared fixture, so the test that counts alerts resets the fakes itself.
 */
#include "platform/carbon/Gestalt.h"
#include "support/fakes.h"
#include "toolkit/CFPointerList.h"
#include "toolkit/COCommonprocs.h"
#include "toolkit/DebugSupport.h"
#include "toolkit/commonprocs.h"

#include <gtest/gtest.h>

using testsupport::alerts;

TEST(Glue, HighContrastLevel)
{
    const struct {
        float level;
        // The curve is not continuous. Up to and including 0.25 it is 1 minus the level, so 0.25
        // gives 0.75, while 0.3 is back up at 0.8. Levels below 0 or above 1 give 0.
        float contrast;
    } cases[] = {{0.0f, 1.0f}, {0.2f, 0.8f},   {0.25f, 0.75f}, {0.3f, 0.8f},  {0.5f, 0.0f},
                 {0.7f, 0.2f}, {0.75f, 0.25f}, {1.0f, 0.0f},   {-0.1f, 0.0f}, {1.1f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(COCOMMONPROCS_COHICONTRAST(c.level), c.contrast, 1e-6) << c.level;
}

TEST(Glue, OsVersionWordWritesMajorsAboveNineAs0x10)
{
    // One byte each for major, minor and patch: 10, 5, 2 become 0x10, 0x05, 0x02.
    EXPECT_EQ(osVersionWord(10, 5, 2), 0x100502u);
    EXPECT_EQ(osVersionWord(10, 6, 8), 0x100608u);
    EXPECT_EQ(osVersionWord(9, 2, 1), 0x090201u);
    EXPECT_EQ(osVersionWord(6, 1, 0), 0x060100u);
}

TEST(Glue, GestaltAnswersTheSystemVersionSelectorsOnly)
{
    SInt32 major = -1;
    EXPECT_EQ(Gestalt(gestaltSystemVersionMajor, &major), noErr);
    EXPECT_GT(major, 0);
    SInt32 other = 0;
    EXPECT_EQ(Gestalt(FOUR_CHAR_CODE("sysv"), &other), gestaltUndefSelectorErr);
    // Shifting out the minor and patch bytes leaves the major one, which is compared with
    // Gestalt's answer for the running system.
    EXPECT_EQ(COCOMMONPROCS_GETOSVERSION() >> 16, UInt32(major > 9 ? 0x10 : major));
}

TEST(Glue, CloneObjectCopiesTheBlockAndRefusesAnEmptyOne)
{
    testsupport::resetFakes();
    const QByteArray block("heap block");
    const QByteArray copy = COMMONPROCS_CLONEOBJECT(block);
    EXPECT_EQ(copy, block);
    // Plain QByteArray copies share their data until one is changed, so differing addresses prove
    // a real copy.
    EXPECT_NE(copy.constData(), block.constData());
    EXPECT_TRUE(COMMONPROCS_CLONEOBJECT(QByteArray()).isNull());
    EXPECT_TRUE(alerts().shown.isEmpty());
    // A null block is passed over silently, but an empty block that is not null also raises an
    // alert.
    EXPECT_TRUE(COMMONPROCS_CLONEOBJECT(QByteArray("")).isNull());
    ASSERT_EQ(alerts().shown.size(), 1);
    EXPECT_EQ(alerts().shown[0].headline, QStringLiteral("CloneObject with Zero Size"));
}

TEST(Glue, ReleaseIfExistsReleasesOnce)
{
    auto held = std::make_shared<int>(7);
    std::shared_ptr<int> variable = held;
    DEBUGSUPPORT_RELEASEIFEXISTS(variable);
    // The second call meets a pointer that is already null and must do nothing; a count of 1 then
    // shows that only the test's own reference remains.
    DEBUGSUPPORT_RELEASEIFEXISTS(variable);
    EXPECT_EQ(variable, nullptr);
    EXPECT_EQ(held.use_count(), 1);
}

TEST(Glue, PointerListFindsTheFirstItemAndRemovesOnlyHeldPointers)
{
    int a = 0;
    int b = 0;
    int c = 0;
    const CFPointerListRef list = CFPOINTERLIST_PLNEW();
    // The same pointer goes in twice, so the list is a, b, a.
    for (const void* p : {static_cast<const void*>(&a), static_cast<const void*>(&b), static_cast<const void*>(&a)})
        CFPOINTERLIST_PLADDITEM(list, p);
    CFIndex index = -1;
    EXPECT_TRUE(CFPOINTERLIST_PLDOESEXIST(list, &a, index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(CFPOINTERLIST_PLGETITEM(list, 1), &b);
    EXPECT_EQ(CFPOINTERLIST_PLGETITEM(list, 3), nullptr);
    CFPOINTERLIST_PLREMOVEITEM(list, &c);
    EXPECT_EQ(list->size(), 3);
    // Takes out only the first match: the list becomes b, a, and the remaining a moves from index
    // 2 to index 1.
    CFPOINTERLIST_PLREMOVEITEM(list, &a);
    EXPECT_EQ(CFPOINTERLIST_PLGETITEM(list, 0), &b);
    EXPECT_TRUE(CFPOINTERLIST_PLDOESEXIST(list, &a, index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(CFPOINTERLIST_PLDOESEXIST(CFPOINTERLIST_PLNEW(), &a, index));
    // A null list must be accepted without a crash; there is no result to check.
    CFPOINTERLIST_PLADDITEM(nullptr, &a);
}
