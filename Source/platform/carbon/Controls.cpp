/*
 * Runs the older toolkit's control calls on Qt widgets by testing a widget's class with
 * qobject_cast and using that class's own getters and setters. A null control fails every cast, so
 * a chain of casts takes it to its last branch: zeros, nothing done or paramErr. Widgets are found
 * by the id and signature stored in their properties. Values, texts and bounds live in the widgets
 * alone, so a change made directly through Qt shows in the next read.
 */
#include "platform/carbon/Controls.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextEdit>
#include <QVariant>

#include <algorithm>

namespace {

// Reads a property's text as a four-character code, through Latin-1 so that each character is one
// byte. A missing property gives 0.
OSType codeProperty(const QObject* object, const char* name)
{
    const QVariant value = object->property(name);
    if (!value.isValid())
        return 0;
    const QByteArray text = value.toString().toLatin1();
    return FOUR_CHAR_CODE(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

bool hasId(const QWidget* widget, const ControlID& id)
{
    const QVariant number = widget->property(kControlIdProperty);
    // A missing number would read as 0, so without isValid a widget that has no id would match id
    // 0. A missing signature does count as 0.
    return number.isValid() && number.toInt() == id.id
           && codeProperty(widget, kControlSignatureProperty) == id.signature;
}

struct ControlNumbers {
    SInt32 value = 0;
    SInt32 minimum = 0;
    SInt32 maximum = 0;
};

// Value and range in the toolkit's terms, for the getters below. A widget of another class answers
// three zeros.
ControlNumbers numbersOf(ControlRef control)
{
    if (auto* slider = qobject_cast<QAbstractSlider*>(control))
        return {slider->value(), slider->minimum(), slider->maximum()};
    if (auto* bar = qobject_cast<QProgressBar*>(control))
        return {bar->value(), bar->minimum(), bar->maximum()};
    if (auto* spin = qobject_cast<QSpinBox*>(control))
        return {spin->value(), spin->minimum(), spin->maximum()};
    // Popup items count from 1: the third of five gives value 3, maximum 5. With nothing selected
    // Qt's index is -1, so the value is 0.
    if (auto* popup = qobject_cast<QComboBox*>(control))
        return {popup->currentIndex() + 1, 1, static_cast<SInt32>(popup->count())};
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return {button->isChecked() ? 1 : 0, 0, 1};
    return {};
}

// Selects from start to end in either kind of text edit. With an end before the start the same
// text is selected, with the cursor at its front.
void selectInDocument(auto* edit, int start, int end)
{
    QTextCursor cursor = edit->textCursor();
    const int length = static_cast<int>(edit->toPlainText().size());
    // The first move sets the anchor and the second, keeping it, stretches the selection. Both are
    // clamped because QTextCursor ignores a position out of range: in 10 characters, 4 to 32767
    // selects 4 to 10.
    cursor.setPosition(std::clamp(start, 0, length));
    cursor.setPosition(std::clamp(end, 0, length), QTextCursor::KeepAnchor);
    // textCursor() gave a copy, so the edit shows the selection only once it is set back.
    edit->setTextCursor(cursor);
}

} // namespace

OSStatus GetControlByID(WindowRef window, const ControlID* id, ControlRef* outControl)
{
    if (!window || !id || !outControl)
        return paramErr;
    *outControl = nullptr;
    // findChildren leaves out the window itself, so it is tested first.
    if (hasId(window, *id)) {
        *outControl = window;
        return noErr;
    }
    // Searches all levels below the window. Where several widgets share an id, the first one met
    // is taken, so ids should be unique within a window.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (hasId(widget, *id)) {
            *outControl = widget;
            return noErr;
        }
    }
    return errUnknownControl;
}

UInt32 GetControlCommandID(ControlRef control) { return control ? codeProperty(control, kControlCommandProperty) : 0; }

void ShowControl(ControlRef control)
{
    if (control)
        control->show();
}

void HideControl(ControlRef control)
{
    if (control)
        control->hide();
}

// Qt keeps a control disabled while its parent is, even after this call.
void EnableControl(ControlRef control)
{
    if (control)
        control->setEnabled(true);
}

void DisableControl(ControlRef control)
{
    if (control)
        control->setEnabled(false);
}

// Schedules a repaint through the event loop instead of painting before it returns; several calls
// in a row may end in one repaint.
void Draw1Control(ControlRef control)
{
    if (control)
        control->update();
}

SInt32 GetControl32BitValue(ControlRef control) { return numbersOf(control).value; }

// Values out of range are left to each Qt class: sliders and spin boxes clamp them, a progress bar
// ignores them. For a popup, a value outside 1 to its count clears the selection, which reads back
// as 0.
void SetControl32BitValue(ControlRef control, SInt32 value)
{
    if (auto* slider = qobject_cast<QAbstractSlider*>(control))
        slider->setValue(value);
    else if (auto* bar = qobject_cast<QProgressBar*>(control))
        bar->setValue(value);
    else if (auto* spin = qobject_cast<QSpinBox*>(control))
        spin->setValue(value);
    else if (auto* popup = qobject_cast<QComboBox*>(control))
        popup->setCurrentIndex(value >= 1 && value <= popup->count() ? value - 1 : -1);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setChecked(value != 0);
}

SInt32 GetControl32BitMinimum(ControlRef control) { return numbersOf(control).minimum; }

SInt32 GetControl32BitMaximum(ControlRef control) { return numbersOf(control).maximum; }

// Popups and buttons are passed over, as their maximum follows from the item count or is 1. Raise
// the maximum before setting a value beyond it: a slider that ends at 100 turns 150 into 100.
void SetControl32BitMaximum(ControlRef control, SInt32 maximum)
{
    if (auto* slider = qobject_cast<QAbstractSlider*>(control))
        slider->setMaximum(maximum);
    else if (auto* bar = qobject_cast<QProgressBar*>(control))
        bar->setMaximum(maximum);
    else if (auto* spin = qobject_cast<QSpinBox*>(control))
        spin->setMaximum(maximum);
}

Rect GetControlBounds(ControlRef control)
{
    if (!control)
        return {};
    // Bounds are relative to the window's top left corner, with right and bottom just past the
    // control. A button of 80 by 24 at 10, 20 in a group box at 30, 40 gives left 40, top 60,
    // right 120, bottom 84.
    const QPoint origin = control->isWindow() ? QPoint(0, 0) : control->mapTo(control->window(), QPoint(0, 0));
    Rect r;
    SetRect(r, origin.x(), origin.y(), origin.x() + control->width(), origin.y() + control->height());
    return r;
}

void SetControlBounds(ControlRef control, const Rect& bounds)
{
    if (!control)
        return;
    QPoint topLeft(bounds.left, bounds.top);
    // setGeometry counts from the parent, so the corner is mapped from the window first: 40, 60
    // becomes 10, 20 in a group box at 30, 40. A window's own bounds are passed on as they are, as
    // a place on the screen.
    if (!control->isWindow() && control->parentWidget())
        topLeft = control->parentWidget()->mapFrom(control->window(), topLeft);
    control->setGeometry(topLeft.x(), topLeft.y(), bounds.right - bounds.left, bounds.bottom - bounds.top);
}

OSStatus SetControlTitleWithCFString(ControlRef control, const QString& title)
{
    if (!control)
        return paramErr;
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(title);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(title);
    else if (qobject_cast<QLabel*>(control))
        return SetControlText(control, title);
    else if (control->isWindow())
        control->setWindowTitle(title);
    else
        return errDataNotSupported;
    return noErr;
}

OSStatus SetControlText(ControlRef control, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        // By default a label guesses the format, and text with tags in it would show as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        plain->setPlainText(text);
    } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
        rich->setPlainText(text);
    } else {
        // Reached by a null control as well as by an unsupported class; the two get different
        // errors.
        return control ? errDataNotSupported : paramErr;
    }
    return noErr;
}

OSStatus CopyControlText(ControlRef control, QString* outText)
{
    if (!outText)
        return paramErr;
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        *outText = edit->text();
    else if (auto* label = qobject_cast<QLabel*>(control))
        *outText = label->text();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        *outText = plain->toPlainText();
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
        *outText = rich->toPlainText();
    else
        return control ? errDataNotSupported : paramErr;
    return noErr;
}

OSStatus SetControlSelection(ControlRef control, SInt16 start, SInt16 end)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        const int length = static_cast<int>(edit->text().size());
        const int from = std::clamp<int>(start, 0, length);
        // QLineEdit takes a length, not an end. In 10 characters, 2 to 32767 becomes 8 from
        // position 2; an end before the start is raised to it, so nothing is selected.
        edit->setSelection(from, std::clamp<int>(end, from, length) - from);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        selectInDocument(plain, start, end);
    } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
        selectInDocument(rich, start, end);
    } else {
        return control ? errDataNotSupported : paramErr;
    }
    return noErr;
}

OSStatus SetKeyboardFocus(WindowRef window, ControlRef control, ControlFocusPart)
{
    if (!window || !control)
        return paramErr;
    // The window is checked for null but plays no other part, and the focus part is ignored. If
    // the control's window is not active, Qt gives the focus once it becomes so.
    control->setFocus(Qt::OtherFocusReason);
    return noErr;
}

QString CopyPopupItemText(ControlRef popup, SInt32 index)
{
    auto* combo = qobject_cast<QComboBox*>(popup);
    // Index 1 is the first item, as in GetControl32BitValue, so a value read there can be passed
    // here; 0, for no selection, gives an empty string.
    if (!combo || index < 1 || index > combo->count())
        return {};
    return combo->itemText(index - 1);
}
