/*
 * Tracks which keys are down and reports the modifier state in the older toolkit's bits. When the
 * application object is built, a startup hook installs an event filter on it; each key event is
 * looked up in the table of virtual codes and sets or clears one bit of a shared map. GetKeys
 * copies that map, so it knows only what the application's own events have told it.
 * GetCurrentKeyModifiers does not use the map and asks the window system afresh.
 */
#include "platform/carbon/Events.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>

#include <optional>
#include <utility>

namespace {

// Virtual key codes by their position on the keyboard (ANSI layout).
constexpr std::pair<int, UInt16> kKeyCodes[] = {
    {Qt::Key_A, 0x00},          {Qt::Key_S, 0x01},         {Qt::Key_D, 0x02},
    {Qt::Key_F, 0x03},          {Qt::Key_H, 0x04},         {Qt::Key_G, 0x05},
    {Qt::Key_Z, 0x06},          {Qt::Key_X, 0x07},         {Qt::Key_C, 0x08},
    {Qt::Key_V, 0x09},          {Qt::Key_B, 0x0B},         {Qt::Key_Q, 0x0C},
    {Qt::Key_W, 0x0D},          {Qt::Key_E, 0x0E},         {Qt::Key_R, 0x0F},
    {Qt::Key_Y, 0x10},          {Qt::Key_T, 0x11},         {Qt::Key_1, 0x12},
    {Qt::Key_2, 0x13},          {Qt::Key_3, 0x14},         {Qt::Key_4, 0x15},
    {Qt::Key_6, 0x16},          {Qt::Key_5, 0x17},         {Qt::Key_Equal, 0x18},
    {Qt::Key_9, 0x19},          {Qt::Key_7, 0x1A},         {Qt::Key_Minus, 0x1B},
    {Qt::Key_8, 0x1C},          {Qt::Key_0, 0x1D},         {Qt::Key_BracketRight, 0x1E},
    {Qt::Key_O, 0x1F},          {Qt::Key_U, 0x20},         {Qt::Key_BracketLeft, 0x21},
    {Qt::Key_I, 0x22},          {Qt::Key_P, 0x23},         {Qt::Key_Return, 0x24},
    {Qt::Key_L, 0x25},          {Qt::Key_J, 0x26},         {Qt::Key_Apostrophe, 0x27},
    {Qt::Key_K, 0x28},          {Qt::Key_Semicolon, 0x29}, {Qt::Key_Backslash, 0x2A},
    {Qt::Key_Comma, 0x2B},      {Qt::Key_Slash, 0x2C},     {Qt::Key_N, 0x2D},
    {Qt::Key_M, 0x2E},          {Qt::Key_Period, 0x2F},    {Qt::Key_Tab, 0x30},
    {Qt::Key_Space, kVK_Space}, {Qt::Key_QuoteLeft, 0x32}, {Qt::Key_Backspace, 0x33},
    {Qt::Key_Escape, 0x35},     {Qt::Key_Control, 0x37},   {Qt::Key_Shift, 0x38},
    {Qt::Key_CapsLock, 0x39},   {Qt::Key_Alt, 0x3A},       {Qt::Key_Meta, 0x3B},
    {Qt::Key_Enter, 0x4C},      {Qt::Key_Home, 0x73},      {Qt::Key_PageUp, 0x74},
    {Qt::Key_Delete, 0x75},     {Qt::Key_End, 0x77},       {Qt::Key_PageDown, 0x79},
    {Qt::Key_Left, 0x7B},       {Qt::Key_Right, 0x7C},     {Qt::Key_Down, 0x7D},
    {Qt::Key_Up, 0x7E},
};

// Answers nullopt for a key missing from the table, since 0 cannot mean "none": it is the code of
// the A key.
std::optional<UInt16> virtualKeyCode(int key)
{
    for (const auto& [qtKey, code] : kKeyCodes) {
        if (qtKey == key)
            return code;
    }
    return std::nullopt;
}

class KeyMapRecorder : public QObject {
public:
    KeyMap keys{};

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // Seen again for each widget the event travels up to: recording is idempotent.
            record(*static_cast<QKeyEvent*>(event));
            break;
        // A key let go while another application has the focus sends no release here and would
        // otherwise stay down in the map.
        case QEvent::ApplicationDeactivate: keys.fill(0); break;
        default: break;
        }
        // False lets the event travel on to its widget; the recorder only watches.
        return false;
    }

private:
    void record(const QKeyEvent& key)
    {
        const auto code = virtualKeyCode(key.key());
        if (!code)
            return;
        // The space bar's code 0x31 is 49: byte 49 / 8 = 6, bit 49 % 8 = 1, so the mask is 0x02.
        // Auto-repeat releases are skipped below because the key is still held.
        const auto bit = static_cast<std::uint8_t>(1u << (*code % 8));
        if (key.type() == QEvent::KeyPress)
            keys[*code / 8] |= bit;
        else if (!key.isAutoRepeat())
            keys[*code / 8] &= static_cast<std::uint8_t>(~bit);
    }
};

// Turns null by itself when the application deletes the recorder, which GetKeys relies on.
QPointer<KeyMapRecorder> recorder;

void startKeyMapRecorder()
{
    // Owned by the application, which removes its filter when it goes.
    recorder = new KeyMapRecorder;
    recorder->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(recorder);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startKeyMapRecorder)

UInt32 GetCurrentKeyModifiers()
{
    // Read at the time of the call, not from the last event handled. Ctrl and Shift held together
    // give 0x0100 | 0x0200 = 0x0300.
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    UInt32 modifiers = 0;
    if (held & Qt::ControlModifier)
        modifiers |= cmdKey;
    if (held & Qt::ShiftModifier)
        modifiers |= shiftKey;
    if (held & Qt::AltModifier)
        modifiers |= optionKey;
    if (held & Qt::MetaModifier)
        modifiers |= controlKey;
    return modifiers;
}

void GetKeys(KeyMap& keys)
{
    // Without a recorder, before the application exists or after it has gone, no key counts as
    // down.
    if (recorder)
        keys = recorder->keys;
    else
        keys.fill(0);
}
