/*
 * Sends key presses to a shown window through QTest and checks the polled keyboard state: the key
 * map and the modifier mask.
 */
#include "platform/carbon/Events.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The map holds one bit per key code, lowest bit first: code 0x31 (49) is bit 1 of byte 6.
bool isDown(const KeyMap& keys, UInt16 code) { return (keys[code / 8] >> (code % 8)) & 1; }

} // namespace

TEST(Events, KeyMapFollowsPressesAndReleases)
{
    QWidget window;
    window.show();
    KeyMap keys;

    QTest::keyPress(&window, Qt::Key_Space);
    QTest::keyPress(&window, Qt::Key_A);
    GetKeys(keys);
    EXPECT_TRUE(isDown(keys, kVK_Space));
    EXPECT_TRUE(isDown(keys, 0x00));

    // Releasing one key must leave the other's bit set.
    QTest::keyRelease(&window, Qt::Key_Space);
    GetKeys(keys);
    EXPECT_FALSE(isDown(keys, kVK_Space));
    EXPECT_TRUE(isDown(keys, 0x00));

    QTest::keyRelease(&window, Qt::Key_A);
    GetKeys(keys);
    EXPECT_EQ(keys, KeyMap{});
}

TEST(Events, ModifiersMapCtrlToCommandAndMetaToControl)
{
    QWidget window;
    window.show();
    const struct {
        Qt::KeyboardModifiers held;
        UInt32 expected;
    } cases[] = {
        {Qt::NoModifier, 0},
        {Qt::ControlModifier, cmdKey},
        {Qt::ShiftModifier | Qt::AltModifier, shiftKey | optionKey},
        {Qt::MetaModifier, controlKey},
    };
    for (const auto& c : cases) {
        // The modifiers are read while the key is still down; the release afterwards keeps one row
        // from affecting the next. Modifiers held together are combined in one mask.
        QTest::keyPress(window.windowHandle(), Qt::Key_B, c.held);
        EXPECT_EQ(GetCurrentKeyModifiers(), c.expected) << int(c.held);
        QTest::keyRelease(window.windowHandle(), Qt::Key_B, c.held);
    }
}
