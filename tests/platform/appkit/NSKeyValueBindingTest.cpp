/*
 * Exercises the bindings that tie Qt controls to a named property of a QObject. A property change
 * reaches the bound controls through its notify signal, and an edit in a field, slider or check
 * box is written back to the property. The menu and enabled bindings are tested from the property
 * to the control. The tests also fix the order of write-back before action, and the end of a
 * binding when its control is deleted.
 */
#include "platform/appkit/NSKeyValueBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <gtest/gtest.h>

namespace {

// A model with one property per kind of value. setProperty emits the notify signal on a change,
// while a write to the member itself emits nothing.
class Values : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool on MEMBER on NOTIFY onChanged)
    Q_PROPERTY(float size MEMBER size NOTIFY sizeChanged)
    Q_PROPERTY(unsigned index MEMBER index NOTIFY indexChanged)
    Q_PROPERTY(QString info MEMBER info NOTIFY infoChanged)

public:
    bool on = false;
    float size = 0;
    unsigned index = 0;
    QString info;

signals:
    void onChanged();
    void sizeChanged();
    void indexChanged();
    void infoChanged();
};

} // namespace

TEST(KeyValueBinding, ControlsShowAndFollowTheValue)
{
    Values values;
    // Set before binding and without a signal, so the bindings have to read the starting values
    // themselves.
    values.size = 2.5f;
    values.info = QStringLiteral("first");
    QCheckBox box;
    QLabel label;
    QComboBox menu;
    menu.addItems({"a", "b", "c"});
    QWidget enabled;
    bindChecked(&box, &values, "on");
    bindText(&label, &values, "info");
    bindCurrentIndex(&menu, &values, "index");
    bindEnabled(&enabled, &values, "on");
    EXPECT_FALSE(box.isChecked());
    EXPECT_FALSE(enabled.isEnabled());
    EXPECT_EQ(label.text(), "first");

    values.setProperty("on", true);
    values.setProperty("info", QStringLiteral("second"));
    values.setProperty("index", 2u);
    EXPECT_TRUE(box.isChecked());
    EXPECT_TRUE(enabled.isEnabled());
    EXPECT_EQ(label.text(), "second");
    EXPECT_EQ(menu.currentIndex(), 2);

    menu.setCurrentIndex(1);
    EXPECT_EQ(values.index, 2u) << "the menu's choice goes to its action, not to the value";
}

TEST(KeyValueBinding, EditsGoBackBeforeTheAction)
{
    Values values;
    QLineEdit field;
    QCheckBox box;
    QSlider slider;
    slider.setRange(-225, 225);
    // The parser doubles what is typed, so 6 becomes 12 and the field's own text can be told from
    // the stored value.
    bindNumberText(&field, &values, "size", [](const QString& t) { return t.toDouble() * 2; });
    bindChecked(&box, &values, "on");
    // The slider holds ten times the value: 12 shows as 120, and -35 is stored as -3.5.
    bindSliderValue(&slider, &values, "size", 10);
    float seenByAction = -1;
    // Connected after the binding, and Qt calls slots in order of connection, so the action sees
    // the value already stored.
    QObject::connect(&field, &QLineEdit::editingFinished, [&] { seenByAction = values.size; });

    field.setText(QStringLiteral("6"));
    // setText does not emit this signal, so the end of editing is signalled by hand.
    emit field.editingFinished();
    EXPECT_EQ(values.size, 12);
    EXPECT_EQ(seenByAction, 12);
    EXPECT_EQ(field.text(), "12");
    EXPECT_EQ(slider.value(), 120) << "other controls follow";

    slider.setValue(-35);
    EXPECT_FLOAT_EQ(values.size, -3.5f);
    box.setChecked(true);
    EXPECT_TRUE(values.on);
}

TEST(KeyValueBinding, EndsWithTheControl)
{
    Values values;
    {
        QLabel label;
        bindText(&label, &values, "info");
    }
    values.setProperty("info", QStringLiteral("after")); // must not reach the deleted label
    SUCCEED();
}

#include "NSKeyValueBindingTest.moc"
