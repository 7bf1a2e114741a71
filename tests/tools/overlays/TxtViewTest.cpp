/*
 * Tests the text tool, whose view lays three editable text boxes over the lower, middle and upper
 * thirds of the shown picture. Each box holds its text at the size of the crop's pixels, or of the
 * fixed size if one is set, and is scaled down to its place on the screen. Text goes from the
 * model into the boxes on a rebuild and back into the model when an edit ends. The last test joins
 * view, panel and document through setUpTextTool() and works them by keys, focus changes and a
 * slider. The globals must be initialised before models and documents are used.
 */
#include "tools/overlays/OverlayToolSetup.h"
#include "tools/overlays/TTxtControl.h"
#include "tools/overlays/TTxtView.h"

#include "document/model/globalImages.h"
#include "document/model/globals.h"
#include "document/window/TMyDocument.h"
#include "platform/appkit/NSDocumentController.h"
#include "support/documents.h"
#include "support/fakes.h"
#include "support/testutils.h"
#include "toolkit/CGCocoaGlue.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using testsupport::expectRectNear;

namespace {

// Same order as the boxes and the expected frames in expectBoxes(): from the bottom up.
const char* const kBoxNames[] = {"lower", "middle", "upper"};

// The size is in the pixels of the box's content, not of the screen: in a view at half size the
// 120 become 60. The text goes into the HTML unescaped, so it must not contain markup.
NSAttributedString bigText(const QString& text, const QString& colour = QStringLiteral("#ff0000"))
{
    return NSAttributedString::fromHtml(
        QStringLiteral("<p style='color:%1; font-size:%2px'>%3</p>").arg(colour).arg(120).arg(text));
}

// Rows and columns (top-left origin) of pixels that differ from the colour by more than a little.
QRect inkAgainst(const QImage& image, QRgb background, QRect within)
{
    // The differences of the three channels are summed, and up to 60 counts as ground. Full red on
    // the green (60, 120, 60) gives 195 + 120 + 60 = 375, so soft glyph edges are mostly caught as
    // well. The result is empty if nothing stands out.
    QRect ink;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background))
                    + std::abs(qBlue(p) - qBlue(background))
                > 60)
                ink |= QRect(x, y, 1, 1);
        }
    return ink;
}

class TxtView : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        GLOBALS_INITGLOBALS();
        model = std::make_shared<TDataModel>();
        view.theData = model;
    }
    // A picture of that size cut whole, in a view of the given size.
    void withPicture(int width, int height, QSize viewSize)
    {
        view.resize(viewSize);
        model->setImage(testsupport::solidPicture(width, height, qRgb(60, 120, 60)), nullptr, QUrl());
        // The arguments are left, top, right and bottom as fractions, with y up, so this is the
        // whole picture. A test that wants another crop has to set it after this helper and
        // rebuild.
        model->theCropRect = CORELRECTS_SETRELRECT(0, 1, 1, 0);
        view.setUpShop(nullptr);
        view.recalcFromScratch();
    }
    void expectBoxes(const std::array<CGRect, 3>& frames, NSSize scale, CGRect content, const std::string& what)
    {
        const TTextBox* boxes[] = {view.lower, view.middle, view.upper};
        for (int k = 0; k < 3; ++k) {
            const std::string box = what + " " + kBoxNames[k];
            // Frames are in the coordinates of the view, while the content rectangle is in those
            // of the unscaled text; the unit square links the two.
            expectRectNear(boxes[k]->frame(), frames[std::size_t(k)], box + " frame", 1e-6);
            EXPECT_NEAR(boxes[k]->unitSquare().width, scale.width, 1e-9) << box;
            EXPECT_NEAR(boxes[k]->unitSquare().height, scale.height, 1e-9) << box;
            expectRectNear(boxes[k]->contentFrame(), content, box + " content", 1e-6);
        }
    }

    TDataModelRef model;
    TTxtView view;
};

} // namespace

TEST_F(TxtView, BoxesLieOverThePictureInTheCropsPixels)
{
    // The 3000 × 1500 crop is shown in (1, 1, 600, 300).
    withPicture(3000, 1500, QSize(602, 302));
    // The work area is 600 × 300, so the scale is 600 / 3000 = 0.2. A box's content is a third of
    // the crop, 1500 / 3 = 500 pixels high, and shows as 500 × 0.2 = 100 points.
    expectRectNear(view.getTargetBounds(), CGRectMake(1, 1, 600, 300), "target");
    expectBoxes({CGRectMake(1, 1, 600, 100), CGRectMake(1, 101, 600, 100), CGRectMake(1, 201, 600, 100)},
                NSSize{0.2, 0.2}, CGRectMake(0, 0, 3000, 500), "crop");
    // The lower box is the bottom third of the widget.
    EXPECT_EQ(view.lower->geometry(), QRect(1, 201, 600, 100));
    // Qt counts from the top: the upper box's frame begins at y = 201 with a height of 100, which
    // gives 302 − 201 − 100 = 1.
    EXPECT_EQ(view.upper->geometry(), QRect(1, 1, 600, 100));

    // A fixed crop size sets the content's size, not the crop's pixels.
    model->fixWid = 1200;
    model->fixHig = 900;
    // The frames stay where they are and only the scale changes, now separately for each
    // direction: 600 / 1200 = 0.5 across, and 100 points for 900 / 3 = 300 units upwards.
    view.positionAndSizeAllTextBoxes();
    expectBoxes({CGRectMake(1, 1, 600, 100), CGRectMake(1, 101, 600, 100), CGRectMake(1, 201, 600, 100)},
                NSSize{0.5, 100.0 / 300}, CGRectMake(0, 0, 1200, 300), "fixed size");
}

TEST_F(TxtView, WithoutAPictureTheBoxesBandTheBoundsUnscaled)
{
    view.resize(302, 152);
    model->upper = bigText(QStringLiteral("up"));
    model->middleAlpha = 0.25f;
    view.recalcFromScratch();
    // After a rebuild the boxes share the area inside the one-point margin: 300 × 150, a third of
    // which is 50 high.
    expectBoxes({CGRectMake(1, 1, 300, 50), CGRectMake(1, 51, 300, 50), CGRectMake(1, 101, 300, 50)}, NSSize{1, 1},
                CGRectMake(0, 0, 300, 50), "rebuilt");
    EXPECT_EQ(view.upperText->textStorage().toPlainText(), QStringLiteral("up"));
    EXPECT_DOUBLE_EQ(view.middleText->alphaValue(), 0.25);
    EXPECT_FALSE(view.theCGRendered);

    // Laid out again without a picture: the whole bounds.
    view.positionAndSizeAllTextBoxes();
    expectBoxes({CGRectMake(0, 0, 302, 152.0 / 3), CGRectMake(0, 152.0 / 3, 302, 152.0 / 3),
                 CGRectMake(0, 2 * 152.0 / 3, 302, 152.0 / 3)},
                NSSize{1, 1}, CGRectMake(0, 0, 302, 152.0 / 3), "laid out");
}

TEST_F(TxtView, CropsBelowAPixelAndExtremeSizesLayOutSafely)
{
    struct Case {
        const char* what;
        int width, height;
        relRect crop;
        UInt32 fixWid, fixHig;
        // Whether the boxes are expected to have a scale other than 1.
        bool scaled;
    };
    // The second crop is 10 × 0.05 = 0.5 pixels wide, too little to divide by, so its boxes stay
    // unscaled. The third stretches the two directions very differently: 400 / 100000 = 0.004
    // across and 300 / 10 = 30 upwards.
    const Case cases[] = {
        {"1 × 1 picture", 1, 1, CORELRECTS_SETRELRECT(0, 1, 1, 0), 0, 0, true},
        {"crop below a pixel wide", 10, 10, CORELRECTS_SETRELRECT(0.5, 1, 0.55, 0), 0, 0, false},
        {"fixed 100000 × 10", 400, 300, CORELRECTS_SETRELRECT(0, 1, 1, 0), 100000, 10, true},
    };
    for (const Case& c : cases) {
        model->fixWid = c.fixWid;
        model->fixHig = c.fixHig;
        withPicture(c.width, c.height, QSize(402, 302));
        // withPicture() has set the whole picture as the crop, so the case's own crop goes in
        // afterwards and needs a second rebuild.
        model->theCropRect = c.crop;
        view.recalcFromScratch();
        const NSSize unit = view.middle->unitSquare();
        EXPECT_TRUE(std::isfinite(unit.width) && std::isfinite(unit.height)) << c.what;
        // The last term makes the right side true for the 1 × 1 picture whatever its scale, so
        // that case is held only to finite numbers.
        EXPECT_EQ(c.scaled, unit.width != 1 || unit.height != 1 || c.width == 1) << c.what;
        view.grab(); // draws without trouble
        EXPECT_FALSE(model->isWorking) << c.what;
    }
}

TEST_F(TxtView, EndingAnEditStoresThatBoxOnly)
{
    withPicture(300, 150, QSize(302, 152));
    const NSAttributedString upper = model->upper, lower = model->lower;
    view.middleText->textStorage().setAttributedString(bigText(QStringLiteral("new middle")));
    // The argument tells the view which box was edited; the other two texts must not be written
    // back.
    view.textDidEndEditing(view.middleText);
    EXPECT_EQ(model->middle.string(), QStringLiteral("new middle"));
    EXPECT_EQ(model->upper, upper);
    EXPECT_EQ(model->lower, lower);

    // Another object's end of editing changes nothing.
    view.upperText->textStorage().setAttributedString(bigText(QStringLiteral("not kept")));
    QObject stranger;
    view.textDidEndEditing(&stranger);
    EXPECT_EQ(model->upper, upper);
}

TEST_F(TxtView, BoxesRefuseDropsAndTakeTheModelsOpacities)
{
    withPicture(300, 150, QSize(302, 152));
    for (const TTextBox* box : {view.lower, view.middle, view.upper}) {
        // Qt offers a drop to the widget under the cursor, so refusing it on the box alone would
        // not be enough: the viewport and the text inside must refuse as well.
        EXPECT_FALSE(box->acceptDrops());
        EXPECT_FALSE(box->viewport()->acceptDrops());
        EXPECT_FALSE(box->documentView()->acceptDrops());
    }
    model->upperAlpha = 0.1f;
    model->middleAlpha = 0.2f;
    model->lowerAlpha = 0.3f;
    view.alphaChanged();
    // The model keeps floats, and 0.1f as a double is not quite 0.1, hence the tolerance.
    EXPECT_NEAR(view.upperText->alphaValue(), 0.1, 1e-6);
    EXPECT_NEAR(view.middleText->alphaValue(), 0.2, 1e-6);
    EXPECT_NEAR(view.lowerText->alphaValue(), 0.3, 1e-6);
}

TEST_F(TxtView, RebuildBracketsItsWorkWithTheBusyFlagAndFreesOnFadeOut)
{
    int changes = 0;
    QObject::connect(model.get(), &TDataModel::isWorkingChanged, [&changes] { ++changes; });
    withPicture(300, 150, QSize(302, 152));
    // One rebuild gives two signals, busy on and busy off. The render() below adds another pair,
    // which makes four.
    EXPECT_EQ(changes, 2);
    ASSERT_TRUE(view.theCGRendered && view.theCGCropped);
    EXPECT_EQ(CGImageGetWidth(view.theCGRendered), 300u);
    view.render();
    EXPECT_TRUE(view.theCGRendered);
    EXPECT_EQ(changes, 4);
    EXPECT_FALSE(model->isWorking);
    view.setAlphaValue(0);
    // The alpha of 0 set just before marks this as a finished fade-out, which lets go of both
    // cached pictures.
    view.animationDidStop(true);
    EXPECT_FALSE(view.theCGRendered || view.theCGCropped);
}

TEST_F(TxtView, TheStageInksWhereTheViewShowsTheText)
{
    // The view shows the 1200 × 600 crop at half size; the stage draws at that same size.
    withPicture(1200, 600, QSize(602, 302));
    // With the other two texts empty, all ink found belongs to the lower box.
    model->upper = model->middle = NSAttributedString();
    model->lower = bigText(QStringLiteral("Ink"));
    model->lowerAlpha = 1;
    view.recalcFromScratch();
    const QImage shot = view.grab().toImage();
    const QRgb green = qRgb(60, 120, 60);
    const QRect shown = inkAgainst(shot, green, QRect(1, 1, 600, 300));
    ASSERT_FALSE(shown.isEmpty());
    // The lower third begins at row 1 + 200 = 201, counted from the top.
    EXPECT_GE(shown.top(), 201) << "in the lower third";

    // The same size as the picture in the view, so that both renderings can be compared pixel for
    // pixel without scaling.
    CGContextRef stage = testsupport::contextWithImage(testsupport::solidImage(600, 300, 0xFF000000u | green));
    model->applyAllTextToContext(stage);
    const QRect drawn = inkAgainst(*CGBitmapContextGetQImage(stage), green, QRect(0, 0, 600, 300));
    ASSERT_FALSE(drawn.isEmpty());
    // The stage has no margin, while the view's picture starts at (1, 1). Two pixels of play are
    // left for differences in glyph edges.
    const QRect drawnInView = drawn.translated(1, 1);
    EXPECT_NEAR(drawnInView.left(), shown.left(), 2);
    EXPECT_NEAR(drawnInView.right(), shown.right(), 2);
    EXPECT_NEAR(drawnInView.top(), shown.top(), 2);
    EXPECT_NEAR(drawnInView.bottom(), shown.bottom(), 2);
}

TEST_F(TxtView, HugeTextsAndPastesAreCutToTheBound)
{
    withPicture(300, 150, QSize(302, 152));
    // One paragraph of megabytes: cut before it is laid out.
    model->upper = NSAttributedString::fromHtml(QString(3'000'000, QLatin1Char('x')));
    view.recalcFromScratch();
    // The count includes the closing paragraph mark, hence the 1 taken off.
    EXPECT_EQ(view.upperText->textStorage().characterCount() - 1, NSTextStorage::kMaxCharacters);
    view.grab();

    // A paste takes what room is left; an image it names is not loaded.
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<p><img src='%1'>%2</p>")
                      .arg(QUrl::fromLocalFile(testsupport::fixturePath(QStringLiteral("format-alpha.png"))).toString(),
                           QString(1'000'000, QLatin1Char('y'))));
    // The clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    // Emptied first, so that the paste has the whole bound to fill and the count can be checked
    // exactly. The lower box below keeps its text, so only the upper limit is checked there.
    view.middleText->textStorage().clear();
    view.middleText->paste();
    EXPECT_EQ(view.middleText->textStorage().characterCount() - 1, NSTextStorage::kMaxCharacters);
    view.lowerText->paste();
    EXPECT_LE(view.lowerText->textStorage().characterCount() - 1, NSTextStorage::kMaxCharacters);
    view.grab();
}

TEST(TextTool, TypingInABoxOfADocumentChangesTheModelsText)
{
    testsupport::resetFakes();
    testsupport::closeAllDocumentsNow();
    GLOBALS_INITGLOBALS();
    GLOBALIMAGES_INITGLOBALIMAGES();
    // Has to come before newDocument(), since the cast relies on the controller making a
    // TMyDocument.
    TMyDocument::registerDocumentClass();
    auto* document = static_cast<TMyDocument*>(NSDocumentController::sharedDocumentController().newDocument());
    ASSERT_TRUE(document);
    document->theData->setImage(testsupport::solidPicture(400, 200, qRgb(30, 30, 30)), nullptr, QUrl());

    QWidget window;
    window.resize(640, 480);
    auto* view = new TTxtView(&window);
    view->setGeometry(0, 0, 402, 202);
    auto* panel = new TTxtControl(&window);
    panel->setGeometry(0, 210, 300, 150);
    setUpTextTool(*view, *panel, *document);
    window.show();
    // Qt gives keyboard focus only within the active window, so showing and activating come before
    // the setFocus() calls.
    QApplication::setActiveWindow(&window);

    view->middle->setFocus();
    view->middleText->setFocus();
    view->middleText->textStorage().clear();
    // Keys go to the viewport, the child that receives a scroll area's input.
    QTest::keyClicks(view->middle->viewport(), QStringLiteral("Hello"));
    EXPECT_EQ(view->middleText->textStorage().toPlainText(), QStringLiteral("Hello"));
    EXPECT_NE(document->theData->middle.string(), QStringLiteral("Hello")) << "not before editing ends";
    // Moving the focus ends the edit in the middle box, and that is what stores its text. The
    // document's undo stack stays empty through it.
    view->upper->setFocus();
    EXPECT_EQ(document->theData->middle.string(), QStringLiteral("Hello"));
    EXPECT_EQ(document->undoManager()->count(), 0);

    // The paste keys paste at the cursor.
    view->middle->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral(" World"));
    // Ctrl+End puts the cursor behind the existing text, so the pasted piece lands after it.
    QTest::keyClick(view->middle->viewport(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(view->middle->viewport(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(view->middleText->textStorage().toPlainText(), QStringLiteral("Hello World"));

    // The panel's sliders set the opacities and reach the view.
    panel->alphaSliders()[0]->setValue(40);
    EXPECT_FLOAT_EQ(document->theData->upperAlpha, 0.4f);
    EXPECT_NEAR(view->upperText->alphaValue(), 0.4, 1e-6);
    testsupport::closeAllDocumentsNow();
}
