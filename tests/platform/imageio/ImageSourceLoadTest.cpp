#include "platform/imageio/ImageSourceLoad.h"
#include "platform/imageio/CGImageProperties.h"
#include "platform/imageio/Jpeg2000Encoder.h"
#include "platform/quartz/PixelRows.h"

#include "support/loadtoend.h"
#include "support/testutils.h"

#include <QBuffer>
#include <QColorSpace>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <latch>
#include <new>
#include <optional>
#include <thread>

using testsupport::fixturePath;

namespace {

CGImageSourceRef sourceAt(const QString& path) { return CGImageSourceCreateWithURL(QUrl::fromLocalFile(path)); }

using Result = testsupport::LoadResult;

// Runs the load of the source to its end.
std::optional<Result> loadToEnd(CGImageSourceRef source)
{
    ImageSourceLoad load(std::move(source));
    return testsupport::loadToEnd(load);
}

QByteArray readFixture(const QString& name)
{
    QFile file(fixturePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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

// A decode that cannot stop: it holds its thread, whatever the stop says,
// until the test opens its gate, then gives a picture that says when it is
// freed.
struct StubbornDecode {
    struct Kept {
        Kept(CGImageRef image, std::promise<std::thread::id>& freed) : image(std::move(image)), freed(freed) {}
        Kept(const Kept&) = delete;
        Kept& operator=(const Kept&) = delete;
        CGImageRef image;
        std::promise<std::thread::id>& freed;
        ~Kept()
        {
            image.reset();
            freed.set_value(std::this_thread::get_id());
        }
    };

    std::latch entered{1};
    std::latch gate{1};
    std::promise<std::thread::id> freed;

    ImageSourceLoad::Decode decode()
    {
        return [this](QString&, const std::atomic<bool>&) {
            entered.count_down();
            gate.wait();
            const auto kept =
                std::make_shared<Kept>(CGImageCreateWithQImage(testsupport::gradientImage(64, 48)), freed);
            return CGImageRef(kept, kept->image.get());
        };
    }
};

// Ends the load on another thread, as its owner would, and says whether the
// end came back while the decode still held its thread. A wait for an end
// that never comes gives up in the end, so that the test fails instead of
// hanging.
bool endsWhileDecoding(std::unique_ptr<ImageSourceLoad>& load, StubbornDecode& decode)
{
    decode.entered.wait();
    std::future<void> ending = std::async(std::launch::async, [&load] { load.reset(); });
    const bool ended = ending.wait_for(std::chrono::minutes(1)) == std::future_status::ready;
    if (!ended)
        decode.gate.count_down();
    ending.get();
    return ended;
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

// A picture of that format, written by Qt (TIFF in short LZW strips, as
// camera and scanner files come) or by our JPEG 2000 writer, whose middle half
// is overwritten (TIFF keeps its directory at the end) or cut off.
QByteArray damaged(const char* format)
{
    const QImage picture = testsupport::gradientImage(900, 700);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (QByteArray(format) == "jp2") {
        writeJpeg2000(EncodeRequest{picture, true, 72.0, 72.0}, buffer);
    } else {
        QImageWriter writer(&buffer, format);
        writer.setCompression(1);
        writer.write(picture);
    }
    if (QByteArray(format) == "jp2")
        return bytes.left(bytes.size() / 2);
    return bytes.replace(bytes.size() / 4, bytes.size() / 2, QByteArray(bytes.size() / 2, '\xFF'));
}

// A damaged picture whose header reads: the reason reaches the caller as the
// synchronous read gives it, whether or not its preview could be read.
TEST(ImageSourceLoad, ReportsAFailedDecode)
{
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"png", readFixture(QStringLiteral("truncated.png"))},
        {"tiff", damaged("tiff")},
        {"jp2", damaged("jp2")},
        {"palette tiff", readFixture(QStringLiteral("palette-damaged-deflate.tif"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(CGImageSourceGetCount(CGImageSourceCreateWithData(c.data)), 1u);
        QString failure;
        EXPECT_FALSE(CGImageSourceCreateImageAtIndex(CGImageSourceCreateWithData(c.data), 0, &failure));
        EXPECT_EQ(failure, QStringLiteral("The picture is damaged or incomplete."));
        const std::optional<Result> loaded = loadToEnd(CGImageSourceCreateWithData(c.data));
        ASSERT_TRUE(loaded);
        EXPECT_FALSE(loaded->image);
        EXPECT_EQ(loaded->failure, failure);
    }
}

// A decode that runs out of memory in a task on the thread pool fails the
// load with the reason; the program goes on.
TEST(ImageSourceLoad, ReportsADecodeOutOfMemory)
{
    QObject context;
    std::optional<Result> result;
    ImageSourceLoad load([](QString&, const std::atomic<bool>&) -> CGImageRef {
        forEachPixelTask(8, [](std::size_t k) {
            if (k == 5)
                throw std::bad_alloc();
        });
        return nullptr;
    });
    load.start(&context, [&](CGImageRef image, const QString& failure) { result = Result{std::move(image), failure}; });
    load.wait();
    QCoreApplication::sendPostedEvents(&context);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->image);
    EXPECT_EQ(result->failure, QStringLiteral("The picture is too large for the memory available."));
}

// The mask is made of the decoded picture on the load's thread, and handed
// over beside it; a decode that fails is not masked, and a mask that runs out
// of memory leaves the picture without one.
TEST(ImageSourceLoad, MakesTheMaskOnItsThreadBesideThePicture)
{
    const CGImageRef picture = CGImageCreateWithQImage(testsupport::gradientImage(8, 6));
    const CGImageRef madeMask = CGImageCreateWithQImage(testsupport::gradientImage(8, 6));
    const struct {
        const char* what;
        CGImageRef decoded;
        bool masks;
        bool runsOut;
    } cases[] = {
        {"a picture", picture, true, false},
        {"a failed decode", nullptr, false, false},
        {"a mask without memory", picture, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QObject context;
        std::optional<std::thread::id> maskedOn;
        std::optional<std::pair<CGImageRef, CGImageRef>> delivered;
        ImageSourceLoad load([&](QString& failure, const std::atomic<bool>&) {
            failure = c.decoded ? QString() : QStringLiteral("no picture");
            return c.decoded;
        });
        load.start(
            &context,
            [&](const CGImageRef& image) {
                maskedOn = std::this_thread::get_id();
                EXPECT_EQ(image, picture);
                if (c.runsOut)
                    throw std::bad_alloc();
                return madeMask;
            },
            [&](CGImageRef image, CGImageRef mask, const QString&) { delivered.emplace(image, mask); });
        load.wait();
        QCoreApplication::sendPostedEvents(&context);
        ASSERT_TRUE(delivered);
        EXPECT_EQ(delivered->first, c.decoded);
        EXPECT_EQ(delivered->second, c.masks && !c.runsOut ? madeMask : nullptr);
        ASSERT_EQ(maskedOn.has_value(), c.masks);
        if (maskedOn) {
            EXPECT_NE(*maskedOn, std::this_thread::get_id());
        }
    }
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

// A decode told to stop gives no picture and no reason; a reduced read, no picture.
TEST(ImageSourceLoad, AStoppedDecodeGivesNothing)
{
    std::atomic<bool> stop = true;
    QString failure = QStringLiteral("unset");
    EXPECT_FALSE(
        CGImageSourceCreateImageAtIndex(sourceAt(fixturePath(QStringLiteral("jpeg-420.jpg"))), 0, &failure, &stop));
    EXPECT_TRUE(failure.isEmpty());
    const CGImageSourceRef source = sourceAt(fixturePath(QStringLiteral("jpeg-420.jpg")));
    ASSERT_TRUE(CGImageSourceCreateReducedImageAtIndex(source, 0, QSize(4, 4)));
    EXPECT_FALSE(CGImageSourceCreateReducedImageAtIndex(source, 0, QSize(4, 4), &stop));
}

// Ending a load whose decode cannot stop comes back at once: the decode ends
// on its own thread, its picture goes nowhere, not even to a context deleted
// meanwhile, and is freed there.
TEST(ImageSourceLoad, EndingItLeavesADecodeThatCannotStopToEndAlone)
{
    auto context = std::make_unique<QObject>();
    StubbornDecode stubborn;
    int delivered = 0;
    auto load = std::make_unique<ImageSourceLoad>(stubborn.decode());
    load->start(context.get(), [&](CGImageRef, const QString&) { ++delivered; });
    ASSERT_TRUE(endsWhileDecoding(load, stubborn));
    context.reset();
    std::future<std::thread::id> freed = stubborn.freed.get_future();
    stubborn.gate.count_down();
    EXPECT_NE(freed.get(), std::this_thread::get_id());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(delivered, 0);
}

// A new load decodes at once, however many ended loads still run a decode
// that cannot stop: it never waits for them.
TEST(ImageSourceLoad, ANewLoadNeverWaitsForEndedOnes)
{
    QObject context;
    constexpr int kEnded = 3;
    std::vector<std::unique_ptr<StubbornDecode>> stubborn;
    for (int i = 0; i < kEnded; ++i) {
        stubborn.push_back(std::make_unique<StubbornDecode>());
        auto load = std::make_unique<ImageSourceLoad>(stubborn.back()->decode());
        load->start(&context, [](CGImageRef, const QString&) {});
        ASSERT_TRUE(endsWhileDecoding(load, *stubborn.back()));
    }
    std::promise<void> decoding;
    ImageSourceLoad next([&](QString&, const std::atomic<bool>&) {
        decoding.set_value();
        return CGImageCreateWithQImage(testsupport::gradientImage(8, 8));
    });
    next.start(&context, [](CGImageRef, const QString&) {});
    // A wait that never ends gives up in the end, so that the test fails instead of hanging.
    const bool atOnce = decoding.get_future().wait_for(std::chrono::minutes(1)) == std::future_status::ready;
    for (const auto& decode : stubborn)
        decode->gate.count_down();
    next.wait();
    EXPECT_TRUE(atOnce);
    for (const auto& decode : stubborn)
        decode->freed.get_future().wait();
}

// Asked to end while a decode left running is inside its pixel loops, the
// program ends with the status asked for, neither waiting for the decode nor
// tearing down under it what it uses.
TEST(ImageSourceLoadDeathTest, TheProgramEndsWhileADecodeLeftRunningIsInItsPixelLoops)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            QObject context;
            std::latch inLoops(2);
            std::latch never(1);
            auto load = std::make_unique<ImageSourceLoad>([&](QString&, const std::atomic<bool>&) -> CGImageRef {
                forEachPixelTask(std::size_t(pixelLoopThreads()) * 4, [&](std::size_t task) {
                    if (task == 0)
                        inLoops.count_down();
                    never.wait();
                });
                return nullptr;
            });
            load->start(&context, [](CGImageRef, const QString&) {});
            inLoops.arrive_and_wait();
            load.reset();
            ImageSourceLoad::exitProgram(3);
        },
        ::testing::ExitedWithCode(3), "");
}
