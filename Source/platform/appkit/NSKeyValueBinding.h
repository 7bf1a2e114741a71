#pragma once
// Bindings of interface controls to keyed values: a property of the target
// (a Q_PROPERTY with a NOTIFY signal) that the control shows and follows, and
// that the control writes back when the user changes it. A binding lives as
// long as both the control and the target.

#include <QString>

#include <functional>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QObject;
class QSlider;
class QWidget;

// The check state, both ways.
void bindChecked(QAbstractButton* control, QObject* target, const char* key);
// Enabled while the Boolean value is true; one way.
void bindEnabled(QWidget* control, QObject* target, const char* key);
// The text of the string value; one way.
void bindText(QLabel* control, QObject* target, const char* key);
// The selected item of the integer value; one way, the control's own choice
// goes to its action.
void bindCurrentIndex(QComboBox* control, QObject* target, const char* key);
// A number shown as text; the typed text, read by parse, goes back when the
// editing ends, before any action connected after the binding.
void bindNumberText(QLineEdit* control, QObject* target, const char* key,
                    const std::function<double(const QString&)>& parse);
// The value times scale as the slider's integer position, both ways.
void bindSliderValue(QSlider* control, QObject* target, const char* key, double scale);
