// The document's commands: turns and mirrors with their undo steps, nudges,
// select-all, the advanced-mode toggle and the output hand-offs, reached
// through the window's menu items as a user reaches them.

#include "document/window/TMyDocument.h"

#include "document/crop/TCropView.h"
#include "export/UExportDialog.h"
#include "platform/appkit/NSDocumentController.h"
#include "platform/quartz/PixelRows.h"
#include "support/documents.h"
#include "support/fakes.h"
#include "support/gatedpicture.h"
#include "support/testutils.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>

using namespace testsupport;

namespace {

// Reads through theImage without a check, so a test has to give the document a picture before it
// calls this.
QImage picture(const TMyDocument& document) { return document.theData->theImage->qimage(); }

// Folds a difference into -1, 0 or 1, with a dead band of 1e-4 on both sides to absorb float
// rounding: 0.00005 counts as 0, 0.04 as 1 and -0.04 as -1.
int sign(float difference) { return difference > 1e-4f ? 1 : difference < -1e-4f ? -1 : 0; }

// Each test starts with one new, empty document; those that need a picture call withBeach first.
// The fakes for alerts, launcher and print panel are shared between tests, so SetUp clears them
// before anything else.
class DocumentCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetFakes();
        closeAllDocumentsNow();
        TMyDocument::registerDocumentClass();
        document = static_cast<TMyDocument*>(NSDocumentController::sharedDocumentController().newDocument());
        // A fatal failure in SetUp keeps the test body from running, so the tests use the pointer
        // without checking it again.
        ASSERT_TRUE(document);
    }
    void TearDown() override { closeAllDocumentsNow(); }

    // A 47 × 33 picture from "Beach.jpg".
    void withBeach()
    {
        // The file is written so that the document has a real source to name and overwrite, but
        // the document gets the gradient's own pixels, not the decoded JPEG. JPEG losses therefore
        // never enter the pixel comparisons. A failed ASSERT here ends only this helper, not the
        // test that called it.
        const QString path = home.file(QStringLiteral("Beach.jpg"));
        ASSERT_TRUE(gradientImage().save(path, "JPEG"));
        FSRef file;
        ASSERT_EQ(FSPathMakeRef(path, &file), noErr);
        document->setNewImage(CGImageCreateWithQImage(gradientImage()), file, {});
    }

    // The window's menu item with this shortcut, triggered as the key would.
    void press(const QKeySequence& keys)
    {
        // Searches all actions below the window, not only those in the menu bar, and skips
        // disabled ones, so a command that is switched off counts as missing. It returns right
        // after the first match, which keeps a shortcut from running two commands.
        for (QAction* action : document->window()->findChildren<QAction*>()) {
            if (action->shortcuts().contains(keys) && action->isEnabled()) {
                action->trigger();
                return;
            }
        }
        FAIL() << "no enabled menu item for " << keys.toString().toStdString();
    }

    // The text must match exactly, mnemonic ampersand included, and a disabled item is found too.
    // The result is null when nothing matches, so callers assert it before use.
    QAction* menuItem(const QString& text) const
    {
        for (QAction* action : document->window()->menuBar()->findChildren<QAction*>())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    // Joins headline and message, so that comparing the whole list checks the wording, the order
    // and the number of alerts in one go.
    QStringList headlines() const
    {
        QStringList shown;
        for (const AlertRequest& request : alerts().shown)
            shown << request.headline + QStringLiteral(": ") + request.message;
        return shown;
    }

    // As a fixture member this outlives TearDown, so the documents are closed while their files
    // still exist.
    XdgSandbox home;
    TMyDocument* document = nullptr;
};

} // namespace

// Each edit changes the picture; undo gives back the original exactly and
// redo the edited picture, as often as asked; the steps carry no name.
TEST_F(DocumentCommands, TurnsAndMirrorsUndoAndRedoAlternately)
{
    // A quarter turn swaps the sides, 47 × 33 to 33 × 47, while a mirror keeps them.
    const struct {
        const char* name;
        std::function<void(TMyDocument&)> edit;
        QSize size;
    } cases[] = {
        {"turn left", [](TMyDocument& d) { d.turnLeft(); }, {33, 47}},
        {"turn right", [](TMyDocument& d) { d.turnRight(); }, {33, 47}},
        {"mirror horizontally", [](TMyDocument& d) { d.mirrorH(); }, {47, 33}},
        {"mirror vertically", [](TMyDocument& d) { d.mirrorV(); }, {47, 33}},
    };
    for (const auto& c : cases) {
        // A fresh picture for each case also has to empty the undo stack: if the previous edit's
        // step survived, the count below would be 2 instead of 1.
        withBeach();
        const QImage original = picture(*document);
        c.edit(*document);
        const QImage edited = picture(*document);
        EXPECT_EQ(edited.size(), c.size) << c.name;
        // A turn is already proved by its new size. Only a mirror, whose size stays the same, goes
        // on to the pixel comparison, so the images compared there have equal sizes.
        EXPECT_TRUE(edited.size() != original.size() || maxChannelDifference(edited, original) > 0) << c.name;
        QUndoStack* stack = document->undoManager();
        ASSERT_EQ(stack->count(), 1) << c.name;
        EXPECT_TRUE(stack->undoText().isEmpty()) << c.name;
        // The second round shows that a redo leaves the step fit to be undone again. The allowed
        // difference is 0, so an edit that lost even one level in a channel would fail.
        for (int round = 0; round < 2; ++round) {
            stack->undo();
            EXPECT_EQ(maxChannelDifference(picture(*document), original), 0) << c.name;
            stack->redo();
            EXPECT_EQ(maxChannelDifference(picture(*document), edited), 0) << c.name;
        }
    }

    // The two quarter turns are each other's inverse.
    withBeach();
    const QImage original = picture(*document);
    document->turnLeft();
    document->turnRight();
    EXPECT_EQ(maxChannelDifference(picture(*document), original), 0);
}

TEST_F(DocumentCommands, MenuItemsAndShortcutsReachTheCommands)
{
    withBeach();
    // The size tells which command ran: 47 × 33 turns to 33 × 47, undo and redo swap it back and
    // forth, and the turn right ends at 47 × 33 again.
    press(QKeySequence(QStringLiteral("Ctrl+L")));
    EXPECT_EQ(picture(*document).size(), QSize(33, 47));
    // Looked up after the turn has pushed its step: an item that added the step's name to its text
    // would no longer match.
    QAction* undo = menuItem(QStringLiteral("&Undo"));
    ASSERT_TRUE(undo) << "the Undo item shows no action name";
    press(QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(picture(*document).size(), QSize(47, 33));
    press(QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    EXPECT_EQ(picture(*document).size(), QSize(33, 47));
    press(QKeySequence(QStringLiteral("Ctrl+R")));
    EXPECT_EQ(picture(*document).size(), QSize(47, 33));

    press(QKeySequence(QStringLiteral("Ctrl+E")));
    const QList<TExportDialog*> sheets = document->window()->findChildren<TExportDialog*>();
    ASSERT_EQ(sheets.size(), 1);
    sheets.front()->cancelClicked();

    // Emptied first, so that a PNG found afterwards can only come from the copy command.
    QGuiApplication::clipboard()->clear();
    press(QKeySequence(QStringLiteral("Ctrl+C")));
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData());
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/png")));
}

TEST_F(DocumentCommands, ArrowKeysNudgeTheCropAndSelectAllTakesThePicture)
{
    withBeach();
    document->selectAllofImage();
    const relRect all = document->theData->theCropRect;
    EXPECT_NEAR(all.left, 0, 1e-3);
    EXPECT_NEAR(all.right, 1, 1e-3);
    EXPECT_EQ(document->undoManager()->undoText(), QStringLiteral("Select All"));

    // Brings back the crop from before the selection, since one that fills the picture has no room
    // to move inside it.
    document->undoManager()->undo();
    const relRect start = document->theData->theCropRect;
    // dx and dy are the expected signs of the movement. Up is positive because the fractions grow
    // from the bottom edge.
    const struct {
        Qt::Key key;
        int dx, dy;
    } cases[] = {{Qt::Key_Left, -1, 0}, {Qt::Key_Right, 1, 0}, {Qt::Key_Up, 0, 1}, {Qt::Key_Down, 0, -1}};
    for (const auto& c : cases) {
        press(QKeySequence(c.key));
        // The sum of two opposite edges is twice the centre, so it follows a move but not a resize
        // about the centre. If left and right went from 0.25 and 0.75 to 0.27 and 0.77, the sum
        // would grow from 1.00 to 1.04 and the sign would be 1.
        const relRect moved = document->theData->theCropRect;
        // Fractions measured from the left and bottom edges; a point is far
        // more than the rounding of the conversions.
        EXPECT_EQ(sign(moved.left + moved.right - start.left - start.right), c.dx) << c.key;
        EXPECT_EQ(sign(moved.top + moved.bottom - start.top - start.bottom), c.dy) << c.key;
        EXPECT_EQ(document->undoManager()->undoText(), QStringLiteral("Nudge")) << c.key;
        // Every key is measured against the same start. Without this undo, Right would only cancel
        // the step made by Left and show a sign of 0.
        document->undoManager()->undo();
    }
}

TEST_F(DocumentCommands, AdvancedModeToggleFlipsTheModelAndItsMenuItem)
{
    QAction* item = menuItem(QStringLiteral("Advanced Crop &Options"));
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->isChecked());
    // Switched on through the menu and off by the direct call, so both ways have to keep the
    // model's flag and the item's check mark in step.
    item->trigger();
    EXPECT_TRUE(document->theData->useAdvancedMode);
    EXPECT_TRUE(item->isChecked());
    document->toggleProOptions();
    EXPECT_FALSE(document->theData->useAdvancedMode);
    EXPECT_FALSE(item->isChecked());
}

TEST_F(DocumentCommands, HandOffsGetTheNameWithoutItsExtensionAndTheSheetWithIt)
{
    withBeach();
    // The source is Beach.jpg and the handed-over file is Beach.png: the old extension is
    // replaced, not kept in front of the new one.
    document->exportToPreview();
    ASSERT_EQ(launcher().urls.size(), 1);
    EXPECT_EQ(launcher().urls.front().fileName(), QStringLiteral("Beach.png"));

    document->exportAsEmail();
    ASSERT_EQ(launcher().started.size(), 1);
    EXPECT_TRUE(launcher().started.front().second.last().endsWith(QStringLiteral("/Desktop Images/Beach.png")));

    document->exportImage();
    const QList<TExportDialog*> sheets = document->window()->findChildren<TExportDialog*>();
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets.front()->theImageName, QStringLiteral("Beach.jpg"));
    // The picture is 47 wide and nothing has changed the starting crop, which is narrower, so a
    // width of 47 would mean the crop was ignored.
    EXPECT_LT(CGImageGetWidth(sheets.front()->theImage), 47u) << "the crop, not the picture";
    sheets.front()->cancelClicked();
    EXPECT_TRUE(alerts().shown.isEmpty());
}

TEST_F(DocumentCommands, WithoutAPictureEachOutputCommandOnlyAlerts)
{
    const QString crop = QStringLiteral("No image: You need to give me an image before I can crop it.");
    const struct {
        const char* name;
        std::function<void(TMyDocument&)> command;
        QString alert;
    } cases[] = {
        {"copy", [](TMyDocument& d) { d.copyToClipboard(); }, crop},
        {"viewer", [](TMyDocument& d) { d.exportToPreview(); }, crop},
        {"mail", [](TMyDocument& d) { d.exportAsEmail(); },
         QStringLiteral("No image: You need to give me an image before I can crop and email it.")},
        {"export", [](TMyDocument& d) { d.exportImage(); }, crop},
    };
    for (const auto& c : cases) {
        // Clears the alerts and launches of the previous case, so the one-element list below means
        // exactly one alert from this command.
        resetFakes();
        c.command(*document);
        EXPECT_EQ(headlines(), QStringList{c.alert}) << c.name;
        EXPECT_TRUE(launcher().urls.isEmpty() && launcher().started.isEmpty()) << c.name;
        EXPECT_TRUE(document->window()->findChildren<TExportDialog*>().isEmpty()) << c.name;
    }
    // Nor do the editing commands leave an undo step.
    document->turnLeft();
    document->mirrorH();
    EXPECT_EQ(document->undoManager()->count(), 0);
}

// The overwrite asks first with "Cancel" as the default; only "Proceed &
// Destroy" replaces the file, and then the document shows the cropped picture
// with an empty undo stack. A failed write leaves the document as it was.
TEST_F(DocumentCommands, OverwriteAsksAndReplacesOnlyWhenConfirmed)
{
    withBeach();
    const QString path = home.file(QStringLiteral("Beach.jpg"));
    const QByteArray before = fileContents(path);

    // Answers are button numbers counted from 1, in the order of the button list checked below: 1
    // is "Cancel", 2 is "Proceed & Destroy".
    alerts().answers = {1}; // Cancel
    document->overWriteOriginal();
    ASSERT_EQ(alerts().shown.size(), 1);
    EXPECT_EQ(alerts().shown[0].headline, QStringLiteral("Overwrite Original"));
    EXPECT_EQ(alerts().shown[0].buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Proceed & Destroy")}));
    EXPECT_EQ(fileContents(path), before);
    EXPECT_EQ(picture(*document).size(), QSize(47, 33));

    alerts().reset();
    alerts().answers = {2}; // Proceed & Destroy
    // The turn puts a step on the undo stack, so the count of 0 afterwards shows that the
    // overwrite cleared it.
    document->turnLeft();
    document->overWriteOriginal();
    EXPECT_NE(fileContents(path), before);
    // Reads the file back from disk: its size has to agree with the picture the document now
    // holds.
    EXPECT_EQ(QImage(path).size(), picture(*document).size());
    EXPECT_EQ(document->undoManager()->count(), 0);
    EXPECT_EQ(document->theData->theURL, QUrl::fromLocalFile(path));
}

// The overwritten picture's mask is made on a worker, as its write is: an
// export image drawn as it is first read is drawn off the window's thread,
// and becomes the picture with its mask.
TEST_F(DocumentCommands, OverwriteMakesTheNewMaskOffTheWindowsThread)
{
    withBeach();
    // withBeach has already set up the file and its URL. Only the picture is exchanged here and
    // the URL is passed on, so the overwrite still goes to Beach.jpg.
    GatedPicture gated(gradientImage());
    // Its crop, the export image, is drawn from it as it is read.
    document->theData->setImage(gated.image(), nullptr, document->theData->theURL);
    gated.postOpening();
    alerts().answers = {2}; // Proceed & Destroy
    {
        // The block limits the guard to the overwrite. The checks follow without running the event
        // loop, so the write, the mask and the exchange of the picture must all be done when
        // overWriteOriginal returns.
        const SerialPixelLoops serial;
        document->overWriteOriginal();
    }
    EXPECT_FALSE(gated.drawnOnMainThread());
    EXPECT_TRUE(gated.opened());
    EXPECT_EQ(picture(*document).size(), QImage(home.file(QStringLiteral("Beach.jpg"))).size());
    EXPECT_TRUE(document->theData->theAlpha);
}

TEST_F(DocumentCommands, OverwriteWithoutSourceOrWithAFailedWriteChangesNothing)
{
    document->setNewImage(CGImageCreateWithQImage(gradientImage()), FSRef(), {});
    // The URL is what ties the picture to a source. With it empty, the command stops at one alert
    // and never asks for confirmation.
    document->theData->theURL = QUrl();
    document->overWriteOriginal();
    ASSERT_EQ(alerts().shown.size(), 1) << "no confirmation for a picture without a file";
    EXPECT_EQ(alerts().shown[0].headline, QStringLiteral("No Source File"));

    withBeach();
    const QString path = home.file(QStringLiteral("Beach.jpg"));
    // Leaves one step and a 33 × 47 picture, both of which have to survive the failed write.
    document->turnLeft();
    ASSERT_EQ(document->undoManager()->count(), 1);
    const QByteArray before = fileContents(path);
    QFile::remove(path); // the writer reports the lost file
    alerts().reset();
    alerts().answers = {2};
    document->overWriteOriginal();
    EXPECT_EQ(document->undoManager()->count(), 1);
    EXPECT_EQ(picture(*document).size(), QSize(33, 47));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(DocumentCommands, PrintChoosesTheOrientationByTheExportImage)
{
    document->printShowingPrintPanel(true);
    ASSERT_EQ(alerts().shown.size(), 1);
    EXPECT_EQ(alerts().shown[0].headline, QStringLiteral("No Image to print!"));
    EXPECT_TRUE(printPanel().orientations.isEmpty());

    // Only an image wider than it is high prints in landscape; the square 500 × 500 falls to
    // portrait.
    const struct {
        QSize size;
        NSPrintingOrientation orientation;
    } cases[] = {{{3000, 2000}, NSLandscapeOrientation},
                 {{500, 500}, NSPortraitOrientation},
                 {{200, 300}, NSPortraitOrientation}};
    for (const auto& c : cases) {
        QImage image(c.size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        document->setNewImage(CGImageCreateWithQImage(image), FSRef(), {});
        // The orientation follows the export image, so the crop has to cover the whole picture for
        // the sizes in the table to decide it.
        document->selectAllofImage();
        printPanel().reset();
        printPanel().outputFile = home.file(QStringLiteral("page.pdf"));
        document->printShowingPrintPanel(true);
        ASSERT_EQ(printPanel().orientations.size(), 1) << c.size.width();
        EXPECT_EQ(printPanel().orientations[0], c.orientation) << c.size.width();
        EXPECT_GT(QFileInfo(home.file(QStringLiteral("page.pdf"))).size(), 0) << c.size.width();
    }
}

// An output size wider than any bitmap gives no export image (refused before
// anything is allocated): the print stops with its sheet.
TEST_F(DocumentCommands, PrintWithoutAnExportImageSaysSoAndPrintsNothing)
{
    withBeach();
    // 3000000000 fits an unsigned 32-bit number but lies above 2147483647, the largest int, and
    // QImage takes its sizes as int. The height of 1 leaves the width as the only cause.
    document->theData->xOut = 3000000000u;
    document->theData->yOut = 1;
    // Makes sure of the condition first; with an export image the alert checked below would have
    // no reason to appear.
    ASSERT_FALSE(document->theData->CreateExortImage());
    document->printShowingPrintPanel(true);
    ASSERT_EQ(alerts().shown.size(), 1);
    EXPECT_EQ(alerts().shown[0].headline, QStringLiteral("Ooops. No image"));
    EXPECT_EQ(alerts().shown[0].sheetWindow, document->window());
    EXPECT_TRUE(printPanel().orientations.isEmpty());
}
