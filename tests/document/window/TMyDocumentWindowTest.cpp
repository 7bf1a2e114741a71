// The document's window handling: the live resize that the crop view's
// resizes emulate, with every other tool view parked outside the window; the
// tool selector (there is none); and the end of a print.

#include "document/window/TMyDocument.h"

#include "document/crop/TCropView.h"
#include "export/TPrintImageObject.h"
#include "platform/appkit/NSDocumentController.h"
#include "support/documents.h"
#include "support/fakes.h"
#include "support/testutils.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

class DocumentWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetFakes();
        closeAllDocumentsNow();
        TMyDocument::registerDocumentClass();
        document = static_cast<TMyDocument*>(NSDocumentController::sharedDocumentController().newDocument());
        ASSERT_TRUE(document);
        document->theData->setImage(CGImageCreateWithQImage(gradientImage(400, 300)), nullptr, QUrl());
        document->window()->resize(900, 700);
        document->window()->show();
        view().finishLiveResize(); // the resizes of showing the window are over
        view().recalcFromScratch();
        // A second tool view, as an installer of another tool would add it.
        other = new TAbstractView(view().parentWidget()); // the window owns it
        other->setGeometry(30, 40, 200, 100);
        document->theViews.append(other);
    }
    void TearDown() override { closeAllDocumentsNow(); }

    TCropView& view() { return *document->theCropView; }
    void expectParked(const char* when)
    {
        EXPECT_EQ(other->geometry(), QRect(-document->window()->width() - 30, 40, 0, 0)) << when;
    }

    TMyDocument* document = nullptr;
    QPointer<TAbstractView> other;
};

TEST_F(DocumentWindow, ALiveResizeRunsThroughTheWindowHandlingAndParksTheOtherViewsAtItsEnd)
{
    const relRect crop = document->theData->theCropRect;
    document->window()->resize(1000, 760);
    EXPECT_TRUE(document->inLiveResize());
    EXPECT_TRUE(view().liveResize);
    EXPECT_EQ(other->width(), 200) << "nothing is parked during the live resize";

    view().finishLiveResize(); // as the quiet time after the last resize does
    EXPECT_FALSE(document->inLiveResize());
    EXPECT_FALSE(view().liveResize);
    expectParked("at the end");
    const CGRect t = view().getTargetBounds();
    EXPECT_EQ(view().theCGRendered->qimage().size(), QSize(int(t.size.width), int(t.size.height)))
        << "rendered at the new size";
    EXPECT_NEAR(document->theData->theCropRect.left, crop.left, 1e-3);
    EXPECT_NEAR(document->theData->theCropRect.top, crop.top, 1e-3);
}

TEST_F(DocumentWindow, AResizeOutsideALiveResizeParksTheOtherViewsAtOnce)
{
    document->windowDidResize();
    expectParked("after a resize");
    EXPECT_FALSE(view().liveResize);

    document->windowDidEndLiveResize(); // with no live resize running: parks again, renders nothing new
    EXPECT_EQ(document->windowWillResize(QSize(640, 480)), QSize(640, 480));
}

TEST_F(DocumentWindow, TheCurrentViewIsNeverParked)
{
    const QRect shown = view().geometry();
    document->currentView = 0;
    document->windowDidResize();
    EXPECT_EQ(view().geometry(), shown);
}

TEST_F(DocumentWindow, ReEnablingTheViewSelectorNeedsOne)
{
    document->reEnableViewSelector(); // the window installs none
    EXPECT_FALSE(document->theViewSelector);

    QWidget selector(document->window());
    selector.hide();
    document->theViewSelector = &selector;
    document->reEnableViewSelector();
    EXPECT_TRUE(selector.isVisible());
}

TEST_F(DocumentWindow, TheEndOfAPrintReleasesThePrintViewAndItsImageWhateverTheOutcome)
{
    for (const bool success : {true, false}) {
        auto printView = std::make_unique<TPrintImageObject>(CGRectMake(0, 0, 40, 30));
        printView->theImage = solidPicture(40, 30, qRgb(1, 2, 3));
        const std::weak_ptr<const CGImage> image = printView->theImage;
        const QPointer<TPrintImageObject> alive = printView.get();

        document->printOperationDidRun(success, std::move(printView));

        EXPECT_TRUE(image.expired()) << success;
        EXPECT_FALSE(alive) << success;
    }
}

} // namespace
