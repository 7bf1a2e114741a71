/*
 * Checks that a nested view's scale is the product of its own and its superview's, and that a
 * reset cancels the inherited part by changing the view alone.
 */
#include "platform/appkit/NSView.h"
#include "toolkit/COCommonprocs.h"

#include <QWidget>

#include <gtest/gtest.h>

TEST(ViewScale, ResettingMakesOneViewUnitOneWindowUnit)
{
    QWidget window;
    QWidget* scroller = new QWidget(&window);
    QWidget* text = new QWidget(scroller);
    NSViewScaleUnitSquareToSize(scroller, NSSize{2, 4});
    NSViewScaleUnitSquareToSize(text, NSSize{3, 0.5});
    NSViewScaleUnitSquareToSize(text, NSSize{0, 7}); // refused: no side may vanish
    // 2 × 3 is 6 and 4 × 0.5 is 2; the refused size leaves no trace.
    EXPECT_EQ(NSViewScaleToBase(text), (NSSize{6, 2}));

    COCOMMONPROCS_RESETVIEWSCALE(text);
    EXPECT_EQ(NSViewScaleToBase(text), (NSSize{1, 1}));
    // The inverse of the scroller's 2 and 4.
    EXPECT_EQ(NSViewUnitSquareSize(text), (NSSize{0.5, 0.25}));
    EXPECT_EQ(NSViewUnitSquareSize(scroller), (NSSize{2, 4})); // the superview keeps its own

    COCOMMONPROCS_RESETVIEWSCALE(text); // already one to one
    EXPECT_EQ(NSViewUnitSquareSize(text), (NSSize{0.5, 0.25}));
    COCOMMONPROCS_RESETVIEWSCALE(nullptr);
}
