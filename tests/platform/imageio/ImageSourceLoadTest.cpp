#include "platform/imageio/ImageSourceLoad.h"
#include "platform/imageio/CGImageProperties.h"

#include "support/testutils.h"

#include <QColorSpace>
#include <QCoreApplication>
#include <QDir>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using testsupport::fixturePath;

namespace {

CGImageSourceRef sourceAt(const QString& path) { return CGImageSourceCreateWithURL(QUrl::fromLocalFile(path)); }

struct Result {
    CGImageRef image;
    QString failure;
};

// Runs the load to its end and delivers its result as the event loop would.
std::optional<Result> loadToEnd(CGImageSourceRef source)
{
    QObject context;
    std::optional<Result> result;
    ImageSourceLoad load(std::move(source));
    load.start(&context, [&](CGImageRef image, const QString& failure) { result = Result{std::move(image), failure}; });
    load.wait();
    QCoreApplication::sendPostedEvents(&context);
    return result;
}

QString sixteenBitPng(const QTemporaryDir& dir)
{
    QImage image(7, 5, QImage::Format_RGBA64);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor::fromRgba64(quint16(x * 9000 + 1), quint16(y * 13000 + 3), 40001, 65535));
    const QString path = dir.filePath(QStringLiteral("deep.png"));
    QImageWriter(path, "png").write(image);
    return path;
}

void expectSamePicture(const CGImageRef& actual, const CGImageRef& expected)
{
    ASSERT_TRUE(actual);
    ASSERT_TRUE(expected);
    EXPECT_EQ(actual->qimage().format(), expected->qimage().format());
    EXPECT_TRUE(actual->qimage() == expected->qimage()) << "pixels differ";
    EXPECT_EQ(actual->qimage().colorSpace(), expected->qimage().colorSpace());
}

} // namespace

// The picture decoded on the load's thread is the one a read on the caller's
// thread gives, for every picture of the corpus: every orientation, CMYK,
// progressive, grey, the other formats and a 16-bit PNG.
TEST(ImageSourceLoad, GivesThePictureTheCallersReadGives)
{
    QTemporaryDir dir;
    QStringList paths{sixteenBitPng(dir)};
    const QDir data(fixturePath(QString()));
    for (const QString& name : data.entryList(
             {"*.jpg", "*.jpeg", "*.png", "*.tif", "*.jp2", "*.psd", "*.gif", "*.bmp", "*.webp"}, QDir::Files))
        paths.append(data.filePath(name));
    int pictures = 0;
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        QString failure;
        const CGImageRef expected = CGImageSourceCreateImageAtIndex(sourceAt(path), 0, &failure);
        const std::optional<Result> loaded = loadToEnd(sourceAt(path));
        ASSERT_TRUE(loaded);
        if (!expected) {
            EXPECT_FALSE(loaded->image);
            EXPECT_EQ(loaded->failure, failure);
            continue;
        }
        ++pictures;
        EXPECT_TRUE(loaded->failure.isEmpty());
        expectSamePicture(loaded->image, expected);
    }
    EXPECT_GE(pictures, 25);
}

// The reason reaches the caller as the synchronous read gives it.
TEST(ImageSourceLoad, ReportsAFailedDecode)
{
    const std::optional<Result> loaded = loadToEnd(sourceAt(fixturePath(QStringLiteral("truncated.png"))));
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->image);
    EXPECT_EQ(loaded->failure, QStringLiteral("The picture is damaged or incomplete."));
}

// Ending a load, started or not, leaves nothing running and delivers nothing,
// even when its result was already posted.
TEST(ImageSourceLoad, EndingItDeliversNothing)
{
    QObject context;
    int delivered = 0;
    {
        ImageSourceLoad unstarted(sourceAt(fixturePath(QStringLiteral("orient6.jpg"))));
    }
    {
        ImageSourceLoad load(sourceAt(fixturePath(QStringLiteral("orient6.jpg"))));
        load.start(&context, [&](CGImageRef, const QString&) { ++delivered; });
        load.wait();
    }
    QCoreApplication::sendPostedEvents(&context);
    EXPECT_EQ(delivered, 0);
}

// A decode told to stop gives no picture and no reason.
TEST(ImageSourceLoad, AStoppedDecodeGivesNothing)
{
    std::atomic<bool> stop = true;
    QString failure = QStringLiteral("unset");
    EXPECT_FALSE(
        CGImageSourceCreateImageAtIndex(sourceAt(fixturePath(QStringLiteral("jpeg-420.jpg"))), 0, &failure, &stop));
    EXPECT_TRUE(failure.isEmpty());
}
