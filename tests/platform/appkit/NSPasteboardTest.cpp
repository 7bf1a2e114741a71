/*
 * Checks how a pasteboard presents Qt mime data under pasteboard types. Each test fills a
 * QMimeData, wraps it by pointer, and asks for the types, the best match and the bytes. The mime
 * data stays alive for as long as its wrapper is used.
 */
#include "platform/appkit/NSPasteboard.h"

#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

TEST(NSPasteboard, OffersLocalFilesPdfAndImagesInThatOrder)
{
    QMimeData data;
    data.setImageData(QImage(2, 2, QImage::Format_ARGB32));
    data.setData(NSPDFPboardType, "%PDF");
    // The remote link comes first but is left out of the file names, which hold just the local
    // path.
    data.setUrls(
        {QUrl(QStringLiteral("https://example.com/a.png")), QUrl::fromLocalFile(QStringLiteral("/tmp/b.png"))});
    const NSPasteboard pasteboard(&data);

    EXPECT_EQ(pasteboard.types(), (QStringList{NSFilenamesPboardType, NSPDFPboardType, NSTIFFPboardType}));
    EXPECT_EQ(pasteboard.filenames(), QStringList{QStringLiteral("/tmp/b.png")});
    // The caller's order decides here: TIFF wins although types() lists PDF ahead of it.
    EXPECT_EQ(pasteboard.availableTypeFromArray({NSTIFFPboardType, NSPDFPboardType}), NSTIFFPboardType);
    EXPECT_EQ(pasteboard.dataForType(NSPDFPboardType), QByteArray("%PDF"));
    EXPECT_EQ(pasteboard.image().size(), QSize(2, 2));
}

TEST(NSPasteboard, RemoteLinksAndTextOfferNothing)
{
    QMimeData data;
    data.setText(QStringLiteral("words"));
    data.setUrls({QUrl(QStringLiteral("https://example.com/a.png"))});
    const NSPasteboard pasteboard(&data);
    EXPECT_TRUE(pasteboard.types().isEmpty());
    EXPECT_TRUE(pasteboard.availableTypeFromArray({NSFilenamesPboardType}).isNull());
    EXPECT_TRUE(pasteboard.image().isNull());
    // A pasteboard over null mime data behaves as an empty one.
    EXPECT_TRUE(NSPasteboard(nullptr).types().isEmpty());
}

TEST(NSPasteboard, HandsOutOtherImageDataAsBitmapData)
{
    QMimeData png;
    png.setData(QStringLiteral("image/png"), "png bytes");
    EXPECT_EQ(NSPasteboard(&png).types(), QStringList{NSTIFFPboardType});
    EXPECT_EQ(NSPasteboard(&png).dataForType(NSTIFFPboardType), QByteArray("png bytes"));

    // With both formats present, the TIFF bytes are handed out in place of the PNG bytes.
    png.setData(NSTIFFPboardType, "tiff bytes");
    EXPECT_EQ(NSPasteboard(&png).dataForType(NSTIFFPboardType), QByteArray("tiff bytes"));
}
