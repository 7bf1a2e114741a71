/*
 * Puts flavours on the clipboard through the Pasteboard calls and reads them back through
 * QClipboard, as another program would see them. Creating a reference gives no right to write:
 * PasteboardClear takes ownership, and a promised flavour also needs a promise keeper set
 * beforehand. Ownership ends once something else fills the clipboard.
 */
#include "platform/carbon/Pasteboard.h"

#include "platform/imageio/UTCoreTypes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

class PasteboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(PasteboardCreate(kPasteboardClipboard, &pasteboard), noErr);
        ASSERT_EQ(PasteboardClear(pasteboard), noErr);
        // The keeper logs each request as item:type, so a test can tell when and how often it was
        // called. It returns no bytes for PDF, standing for a promise that fails. It captures the
        // fixture, so it must not be called after the test ends.
        PasteboardSetPromiseKeeper(pasteboard, [this](PasteboardItemID item, const QString& type) {
            asked << QStringLiteral("%1:%2").arg(item).arg(type);
            return type == kUTTypePDF ? QByteArray() : QByteArray("made for ") + type.toUtf8();
        });
    }

    // Asks the clipboard anew each time, since a QMimeData pointer may go stale when the contents
    // change.
    static const QMimeData* offered() { return QGuiApplication::clipboard()->mimeData(); }

    PasteboardRef pasteboard;
    QStringList asked;
};

TEST_F(PasteboardTest, OnlyTheGeneralPasteboardExists)
{
    PasteboardRef other;
    EXPECT_EQ(PasteboardCreate(QStringLiteral("com.apple.pasteboard.find"), &other), paramErr);
    EXPECT_FALSE(other);
}

TEST_F(PasteboardTest, OffersFlavoursUnderTheirMimeTypesAndKeepsPromisesOnlyWhenAsked)
{
    ASSERT_EQ(PasteboardPutItemFlavor(pasteboard, 1, kUTTypePNG, {}, kPasteboardFlavorPromised), noErr);
    ASSERT_EQ(PasteboardPutItemFlavor(pasteboard, 1, kUTTypeTIFF, "tiff bytes", kPasteboardFlavorNoFlags), noErr);
    EXPECT_EQ(offered()->formats(), (QStringList{"image/png", "image/tiff"}));
    EXPECT_TRUE(asked.isEmpty());

    EXPECT_EQ(offered()->data("image/tiff"), "tiff bytes");
    // The first read calls the keeper and the second gets the kept bytes, so the log below holds a
    // single entry for two reads.
    EXPECT_EQ(offered()->data("image/png"), "made for public.png");
    EXPECT_EQ(offered()->data("image/png"), "made for public.png");
    EXPECT_EQ(asked, QStringList{"1:public.png"});
}

// A promise that cannot be kept leaves the flavour empty, and is asked again next time.
TEST_F(PasteboardTest, AFlavourThatCannotBeMadeIsLeftOut)
{
    ASSERT_EQ(PasteboardPutItemFlavor(pasteboard, 1, kUTTypePDF, {}, kPasteboardFlavorPromised), noErr);
    EXPECT_TRUE(offered()->data("application/pdf").isEmpty());
    EXPECT_TRUE(offered()->data("application/pdf").isEmpty());
    EXPECT_EQ(asked.size(), 2);
}

TEST_F(PasteboardTest, RefusesPutsItCannotHonour)
{
    ASSERT_EQ(PasteboardPutItemFlavor(pasteboard, 1, kUTTypePNG, "png", kPasteboardFlavorNoFlags), noErr);
    // A QMimeData holds one value per MIME type, so PNG data for a second item would have no place
    // of its own.
    EXPECT_EQ(PasteboardPutItemFlavor(pasteboard, 2, kUTTypePNG, "again", kPasteboardFlavorNoFlags),
              badPasteboardFlavorErr);
    EXPECT_EQ(PasteboardPutItemFlavor(pasteboard, 1, QStringLiteral("dyn.unknown"), "x", kPasteboardFlavorNoFlags),
              badPasteboardFlavorErr);

    PasteboardRef fresh;
    PasteboardCreate(kPasteboardClipboard, &fresh);
    // This reference has neither ownership nor a keeper, and the missing ownership is reported
    // first. After the clear, only the keeper is lacking and the status changes.
    EXPECT_EQ(PasteboardPutItemFlavor(fresh, 1, kUTTypePNG, {}, kPasteboardFlavorPromised), notPasteboardOwnerErr);
    PasteboardClear(fresh);
    EXPECT_EQ(PasteboardPutItemFlavor(fresh, 1, kUTTypePNG, {}, kPasteboardFlavorPromised),
              noPasteboardPromiseKeeperErr);
}

TEST_F(PasteboardTest, LosesOwnershipWhenSomethingElseTakesTheClipboard)
{
    EXPECT_EQ(PasteboardSynchronize(pasteboard), kPasteboardClientIsOwner);
    QGuiApplication::clipboard()->setText(QStringLiteral("someone else"));
    EXPECT_EQ(PasteboardSynchronize(pasteboard), kPasteboardModified);
    // The refused put must also leave the other text in place, as the last check shows.
    EXPECT_EQ(PasteboardPutItemFlavor(pasteboard, 1, kUTTypePNG, "png", kPasteboardFlavorNoFlags),
              notPasteboardOwnerErr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "someone else");
}

} // namespace
