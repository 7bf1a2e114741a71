/*
 * Builds effect panels by name and compares the widgets inside with the table row that fxPanelRow
 * returns for the same name. The row supplies the expected title, slider labels and number of
 * colour wells, so the tests keep no second copy of those. The histogram panel's view and channel
 * boxes are checked against literals instead, and an unknown name must yield neither a row nor a
 * panel.
 */
#include "effects/stack/FxPanelBuilder.h"

#include "platform/appkit/IKImageView.h"
#include "platform/appkit/NSColorWell.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QSlider>

#include <gtest/gtest.h>

namespace {

// Effect types find their controls by name, so every row must give exactly
// the names its table entry promises.
TEST(FxPanelBuilder, EveryRowBuildsTheNamedControlsItPromises)
{
    for (const QString& name : {QStringLiteral("fxGeneric"), QStringLiteral("fxHistogram")}) {
        SCOPED_TRACE(name.toStdString());
        const FxPanelRow* row = fxPanelRow(name);
        ASSERT_TRUE(row);
        const std::unique_ptr<QWidget> panel = buildFxPanel(name);
        ASSERT_TRUE(panel);
        const auto* title = panel->findChild<QLabel*>(QStringLiteral("fxName"));
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text(), row->title);
        for (const char* button : {"moveFxUp", "moveFxDown", "resetFX", "removeFX"})
            EXPECT_TRUE(panel->findChild<QAbstractButton*>(QString::fromLatin1(button))) << button;
        // Six numbers are probed whatever the row says, so a surplus slider fails as well as a
        // missing one: a row with two labels must have slider1 and slider2 but no slider3 to
        // slider6.
        for (int i = 1; i <= 6; ++i) {
            const auto* slider = panel->findChild<QSlider*>(QStringLiteral("slider%1").arg(i));
            const auto* label = panel->findChild<QLabel*>(QStringLiteral("sName%1").arg(i));
            const bool present = i <= row->sliderLabels.size();
            EXPECT_EQ(slider != nullptr, present) << i;
            EXPECT_EQ(label != nullptr, present) << i;
            if (slider && label) {
                EXPECT_EQ(slider->minimum(), 0);
                EXPECT_EQ(slider->maximum(), 100);
                // Widget numbers start at 1 and list indexes at 0, so sName1 is compared with
                // entry 0.
                EXPECT_EQ(label->text(), row->sliderLabels.at(i - 1));
            }
            // colourWells is a count: 2 demands color1Well and color2Well and forbids the higher
            // numbers.
            EXPECT_EQ(panel->findChild<NSColorWell*>(QStringLiteral("color%1Well").arg(i)) != nullptr,
                      i <= row->colourWells);
        }
    }
}

TEST(FxPanelBuilder, HistogramPanelHasItsViewAndCheckedChannelBoxes)
{
    const std::unique_ptr<QWidget> panel = buildFxPanel(QStringLiteral("fxHistogram"));
    ASSERT_TRUE(panel);
    const auto* view = panel->findChild<IKImageView*>(QStringLiteral("theImageView"));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->size(), QSize(220, 220));
    for (const char* channel : {"red", "green", "blue", "brt"}) {
        const auto* box = panel->findChild<QCheckBox*>(QString::fromLatin1(channel));
        ASSERT_TRUE(box) << channel;
        EXPECT_TRUE(box->isChecked()) << channel;
    }
}

TEST(FxPanelBuilder, UnknownOrEmptyNamesBuildNothing)
{
    EXPECT_FALSE(fxPanelRow(QStringLiteral("fxNoSuchEffect")));
    EXPECT_FALSE(buildFxPanel(QStringLiteral("fxNoSuchEffect")));
    EXPECT_FALSE(buildFxPanel(QString()));
}

} // namespace
