/*
 * Ties controls to Qt properties by name. Each binding shows the property's value at once and
 * again at its notify signal, by way of follow; those for buttons, number fields and sliders also
 * write the control's value back. The key is kept as a bare pointer, so it must outlive the
 * binding, as a string literal does.
 */
#include "platform/appkit/NSKeyValueBinding.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QSlider>

#include <cmath>

namespace {

// Shows the target's value in the control whenever it changes; owned by the control.
class BindingRelay : public QObject {
    Q_OBJECT

public:
    BindingRelay(QWidget* control, std::function<void()> show) : QObject(control), show_(std::move(show)) {}

public slots:
    void fire() { show_(); }

private:
    std::function<void()> show_;
};

void follow(QWidget* control, QObject* target, const char* key, std::function<void()> show)
{
    show();
    const QMetaObject* meta = target->metaObject();
    const QMetaProperty property = meta->property(meta->indexOfProperty(key));
    // An unknown key gives an invalid property, which has no signal either; the control then keeps
    // the value shown at binding.
    if (!property.hasNotifySignal())
        return;
    auto* relay = new BindingRelay(control, std::move(show));
    // The signal is known only at run time as a QMetaMethod, which connects to another QMetaMethod
    // and not to a lambda; hence the relay and its slot.
    QObject::connect(target, property.notifySignal(), relay,
                     relay->metaObject()->method(relay->metaObject()->indexOfSlot("fire()")));
}

} // namespace

void bindChecked(QAbstractButton* control, QObject* target, const char* key)
{
    follow(control, target, key, [=] { control->setChecked(target->property(key).toBool()); });
    // This does not loop: the notify signal sets the state the button already has, and toggled is
    // not emitted for that.
    QObject::connect(control, &QAbstractButton::toggled, target, [=](bool on) { target->setProperty(key, on); });
}

void bindEnabled(QWidget* control, QObject* target, const char* key)
{
    follow(control, target, key, [=] { control->setEnabled(target->property(key).toBool()); });
}

void bindText(QLabel* control, QObject* target, const char* key)
{
    follow(control, target, key, [=] { control->setText(target->property(key).toString()); });
}

void bindCurrentIndex(QComboBox* control, QObject* target, const char* key)
{
    follow(control, target, key, [=] { control->setCurrentIndex(target->property(key).toInt()); });
}

void bindNumberText(QLineEdit* control, QObject* target, const char* key,
                    const std::function<double(const QString&)>& parse)
{
    follow(control, target, key, [=] { control->setText(QString::number(target->property(key).toDouble())); });
    QObject::connect(control, &QLineEdit::editingFinished, target, [=] {
        QVariant value(parse(control->text()));
        // The parsed double takes the type the property holds, such as int.
        value.convert(target->property(key).metaType());
        target->setProperty(key, value);
    });
}

void bindSliderValue(QSlider* control, QObject* target, const char* key, double scale)
{
    follow(control, target, key, [=] {
        // Keeps rounding out of the property: at scale 100 a value of 0.256 puts the slider at 26,
        // and an unblocked valueChanged would write back 0.26.
        const QSignalBlocker quiet(control);
        control->setValue(int(std::lround(target->property(key).toDouble() * scale)));
    });
    QObject::connect(control, &QSlider::valueChanged, target, [=](int position) {
        QVariant value(position / scale);
        value.convert(target->property(key).metaType());
        target->setProperty(key, value);
    });
}

#include "NSKeyValueBinding.moc"
