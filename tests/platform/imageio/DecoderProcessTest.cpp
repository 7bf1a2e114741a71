#include "platform/imageio/DecoderProcess.h"
#include "platform/imageio/CGImageSource.h"
#include "platform/imageio/DecoderChannel.h"
#include "platform/imageio/DecoderSandbox.h"
#include "platform/imageio/ImageSourceLoad.h"
#include "platform/imageio/IntakeLimits.h"

#include "support/loadtoend.h"
#include "support/sanitizers.h"
#include "support/standinprograms.h"
#include "support/testutils.h"

#include <QColorSpace>
#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using testsupport::fixturePath;
using testsupport::loadToEnd;
using Result = testsupport::LoadResult;

extern char** environ;

namespace {

// A page whose document's load never ends: its object stream puts its first
// object 9 * 10^18 bytes in, which poppler reads its way to.
const char* const kLoadNeverEnds = "hostile/objstream-first-offset-far-past-end.pdf";

// Sets the limits of the decoder processes started while it lives.
class Limits {
public:
    explicit Limits(DecoderLimits limits) : saved_(installDecoderLimits(limits)) {}
    ~Limits() { installDecoderLimits(saved_); }
    Limits(const Limits&) = delete;
    Limits& operator=(const Limits&) = delete;

private:
    DecoderLimits saved_;
};

// Puts another program in the decoder's place while it lives.
class StandInDecoder {
public:
    explicit StandInDecoder(const QByteArray& script)
        : saved_(installDecoderProgram(programs_.add(QStringLiteral("stand-in-decoder"), script)))
    {}
    ~StandInDecoder() { installDecoderProgram(saved_); }
    StandInDecoder(const StandInDecoder&) = delete;
    StandInDecoder& operator=(const StandInDecoder&) = delete;

private:
    testsupport::StandInPrograms programs_;
    QString saved_;
};

// What the decode gives in-process, in order.
struct Collected : IsolatedDecodeSink {
    std::optional<IsolatedDecodeLearned> learnedOf;
    CGImageRef preview;
    CGImageRef picture;
    QString failure;

    void learned(const IsolatedDecodeLearned& learned) override { learnedOf = learned; }
    bool previewed(CGImageRef shown) override
    {
        preview = std::move(shown);
        return true;
    }
    void finished(CGImageRef whole, const QString& why) override
    {
        picture = std::move(whole);
        failure = why;
    }
};

// What the process gives, read to its end.
Collected decodedInProcess(const IsolatedDecodeRequest& request)
{
    Collected collected;
    DecoderProcess process(request);
    for (;;) {
        DecoderProcess::Said said = process.next();
        if (said.kind == DecoderProcess::Said::Kind::Learned)
            collected.learned(said.learned);
        else if (said.kind == DecoderProcess::Said::Kind::Preview)
            collected.previewed(std::move(said.picture));
        else {
            collected.finished(std::move(said.picture), said.failure);
            return collected;
        }
    }
}

void expectSamePicture(const CGImageRef& actual, const CGImageRef& expected)
{
    ASSERT_EQ(bool(actual), bool(expected));
    if (!expected)
        return;
    EXPECT_EQ(actual->qimage().format(), expected->qimage().format());
    EXPECT_EQ(CGImageGetAlphaInfo(actual), CGImageGetAlphaInfo(expected));
    EXPECT_TRUE(actual->qimage() == expected->qimage()) << "pixels differ";
    EXPECT_EQ(actual->qimage().colorSpace(), expected->qimage().colorSpace());
}

QByteArray fixtureBytes(const char* name)
{
    QFile file(fixturePath(QString::fromLatin1(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The process gives what the decode gives in-process, step by step: a PDF
// page drawn first at display size, a cut page with its size before the cut,
// a JPEG 2000 file with its properties and reduced picture, pasted bytes, and
// the reasons of a file that gives none.
TEST(DecoderProcess, GivesWhatTheDecodeGivesInProcess)
{
    const struct {
        const char* what;
        IsolatedDecodeRequest request;
    } cases[] = {
        {"page", {IsolatedDecodeKind::PdfPage, fixturePath("page-842x595.pdf"), {}, QSize(300, 200)}},
        {"cut page", {IsolatedDecodeKind::PdfPage, fixturePath("page-30000x20000.pdf"), {}, QSize(300, 200)}},
        {"pasted page", {IsolatedDecodeKind::PdfPage, {}, fixtureBytes("page-842x595.pdf"), {}}},
        {"JPEG 2000", {IsolatedDecodeKind::Picture, fixturePath("format.jp2"), {}, QSize(8, 8)}},
        {"damaged PDF", {IsolatedDecodeKind::PdfPage, fixturePath("corrupted.pdf"), {}, {}}},
        {"missing file", {IsolatedDecodeKind::Picture, fixturePath("missing.jp2"), {}, {}}},
        {"too large", {IsolatedDecodeKind::Picture, fixturePath("j2k-rgb-16x8816980.j2k"), {}, {}}},
    };
    const testsupport::AllocationLimit limit(512);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Collected here;
        decodeIsolated(c.request, here);
        const Collected apart = decodedInProcess(c.request);
        EXPECT_EQ(apart.failure, here.failure);
        expectSamePicture(apart.picture, here.picture);
        expectSamePicture(apart.preview, here.preview);
        ASSERT_EQ(bool(apart.learnedOf), bool(here.learnedOf));
        if (here.learnedOf) {
            EXPECT_EQ(apart.learnedOf->size, here.learnedOf->size);
            EXPECT_EQ(apart.learnedOf->properties, here.learnedOf->properties);
            EXPECT_EQ(apart.learnedOf->uncutPage, here.learnedOf->uncutPage);
        }
    }
}

// The process ends with a sentence, never a picture, however it ends
// without one: at the time limit, by a signal, by saying what is no message,
// or without starting.
TEST(DecoderProcess, ItsUnsoundEndsGiveASentence)
{
    const IsolatedDecodeRequest never{IsolatedDecodeKind::PdfPage, fixturePath(kLoadNeverEnds), {}, {}};
    {
        const Limits limits({std::chrono::milliseconds(200)});
        EXPECT_EQ(decodeApart(never).failure, QStringLiteral("The page took too long to draw."));
        IsolatedDecodeRequest picture = never;
        picture.kind = IsolatedDecodeKind::Picture;
        const StandInDecoder silent("exec sleep 600\n");
        EXPECT_EQ(decodeApart(picture).failure, QStringLiteral("The picture took too long to decode."));
    }
    const struct {
        const char* what;
        QByteArray script;
        QString failure;
    } cases[] = {
        {"crash", "kill -SEGV $$\n", QStringLiteral("The PDF document is damaged.")},
        {"garbage", "printf 'no frame at all, only words' >&3\n", QStringLiteral("The PDF document is damaged.")},
        {"silent success", "exit 0\n", QStringLiteral("The PDF document is damaged.")},
        {"memory", "exit 3\n", QStringLiteral("The picture is too large for the memory available.")},
        {"killed by the system", "kill -KILL $$\n",
         QStringLiteral("The picture is too large for the memory available.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StandInDecoder standIn(c.script);
        const DecodedApart decoded = decodeApart(never);
        EXPECT_FALSE(decoded.picture);
        EXPECT_EQ(decoded.failure, c.failure);
    }
    const QString saved = installDecoderProgram(QStringLiteral("/nonexistent/lumavista-decoder"));
    EXPECT_EQ(decodeApart(never).failure, QStringLiteral("The program's decoder could not be started."));
    installDecoderProgram(saved);
    EXPECT_EQ(DecoderProcess::running(), 0);
}

// The process has the user's environment, with huge pages asked of the
// allocator beside any tunables the user set.
TEST(DecoderProcess, HasTheUsersEnvironment)
{
    const testsupport::Sandbox box;
    const QString written = box.file(QStringLiteral("environment"));
    const testsupport::EnvironmentVariable mark("LUMAVISTA_TEST_MARK", QByteArray("kept"));
    const struct {
        std::optional<QByteArray> tunables;
        QByteArray expected;
    } cases[] = {
        {std::nullopt, "glibc.malloc.hugetlb=1"},
        {QByteArray("glibc.malloc.check=0"), "glibc.malloc.check=0:glibc.malloc.hugetlb=1"},
    };
    for (const auto& c : cases) {
        const testsupport::EnvironmentVariable tunables("GLIBC_TUNABLES", c.tunables);
        // Only the process given the order writes: the spare started beside it waits for one.
        const StandInDecoder standIn("head -c 1 <&3 >/dev/null\nprintf '%s %s' \"$LUMAVISTA_TEST_MARK\" "
                                     "\"$GLIBC_TUNABLES\" > '"
                                     + written.toUtf8() + "'\n");
        (void)decodeApart({IsolatedDecodeKind::PdfPage, fixturePath(kLoadNeverEnds), {}, {}});
        EXPECT_EQ(testsupport::fileContents(written), "kept " + c.expected);
    }
}

#ifndef UNDER_THE_SANITIZERS
// A document whose load asks for more memory than the process may have ends
// with the sentence for memory: here a trailer that claims 33,554,432
// objects, for whose table poppler asks a gigabyte at once.
TEST(DecoderProcess, TheMemoryLimitGivesItsSentence)
{
    const testsupport::AllocationLimit limit(64);
    const Limits limits({std::chrono::minutes(1), qint64(256) << 20});
    const DecodedApart decoded =
        decodeApart({IsolatedDecodeKind::PdfPage, fixturePath("hostile/trailer-claims-33554432-objects.pdf"), {}, {}});
    EXPECT_FALSE(decoded.picture);
    EXPECT_EQ(decoded.failure, ImageIntakeOutOfMemory());
}

// A program run under a lower address-space limit than the decoder's own
// (ulimit -v) cannot raise it: the decoder keeps the user's and still decodes.
TEST(DecoderProcessDeathTest, KeepsALowerLimitTheUserSet)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            testsupport::limitAddressSpaceToWhatIsMappedAnd(qint64(1) << 30);
            const DecodedApart decoded =
                decodeApart({IsolatedDecodeKind::PdfPage, fixturePath("page-842x595.pdf"), {}, {}});
            std::_Exit(decoded.picture ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
#endif

// Ending the load of a page whose load never ends kills its process, which is
// then gone, and delivers nothing.
TEST(DecoderProcess, EndingTheLoadEndsItsProcess)
{
    QObject context;
    int delivered = 0;
    auto load = std::make_unique<ImageSourceLoad>(
        IsolatedDecodeRequest{IsolatedDecodeKind::PdfPage, fixturePath(kLoadNeverEnds), {}, {}});
    load->start(&context, [&](CGImageRef, const QString&) { ++delivered; });
    ASSERT_TRUE(DecoderProcess::waitUntilRunning(1, std::chrono::minutes(1)));
    load.reset();
    EXPECT_TRUE(DecoderProcess::waitUntilRunning(0, std::chrono::minutes(1)));
    QCoreApplication::sendPostedEvents(&context);
    EXPECT_EQ(delivered, 0);
}

// A load on the process road gives the picture and what it learned, and the
// cut of a page, on the context's thread.
TEST(DecoderProcess, ALoadGivesThePictureWhatItLearnedAndTheCut)
{
    std::optional<QSize> cut;
    ImageSourceLoad load(
        IsolatedDecodeRequest{IsolatedDecodeKind::PdfPage, fixturePath("page-30000x20000.pdf"), {}, {}},
        [&](QSize uncut) { cut = uncut; });
    const std::optional<Result> result = loadToEnd(load);
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->image);
    EXPECT_EQ(result->image->qimage().size(), QSize(12000, 8000));
    EXPECT_EQ(cut, QSize(30000, 20000));
    ASSERT_TRUE(load.learned());
    EXPECT_EQ(load.learned()->size, QSize(12000, 8000));
}

// A variant and everything in it of the same type and value.
void expectSameTyped(const QVariant& actual, const QVariant& expected, const QString& at)
{
    ASSERT_EQ(actual.typeId(), expected.typeId()) << at.toStdString();
    if (expected.typeId() == QMetaType::QVariantMap) {
        const QVariantMap a = actual.toMap(), e = expected.toMap();
        ASSERT_EQ(a.keys(), e.keys()) << at.toStdString();
        for (auto it = e.begin(); it != e.end(); ++it)
            expectSameTyped(a.value(it.key()), *it, at + QLatin1Char('/') + it.key());
    } else if (expected.typeId() == QMetaType::QVariantList) {
        const QVariantList a = actual.toList(), e = expected.toList();
        ASSERT_EQ(a.size(), e.size()) << at.toStdString();
        for (qsizetype i = 0; i < e.size(); ++i)
            expectSameTyped(a[i], e[i], at + QStringLiteral("[%1]").arg(i));
    } else {
        EXPECT_EQ(actual, expected) << at.toStdString();
    }
}

// What a decode learned crosses to the program as it was, properties of
// every kind of value the metadata holds included, and a key without one.
TEST(DecoderChannel, CarriesWhatWasLearnedUnchanged)
{
    for (const char* name : {"metadata.jpg", "gps-time-2280000000h.jpg", "orient6.jpg", "format.jp2"}) {
        SCOPED_TRACE(name);
        const std::optional<QVariantMap> properties = CGImageSourceCopyPropertiesAtIndex(
            CGImageSourceCreateWithURL(QUrl::fromLocalFile(fixturePath(QString::fromLatin1(name)))), 0);
        ASSERT_TRUE(properties);
        QVariantMap withNoValue = *properties;
        withNoValue.insert(QStringLiteral("no value"), QVariant());
        const IsolatedDecodeLearned learned{QSize(7, 5), withNoValue, QSize(30000, 20000)};
        DecoderFrame frame;
        frame.kind = DecoderFrameKind::Learned;
        frame.payload = learnedPayload(learned);
        const std::optional<IsolatedDecodeLearned> read = readLearned(frame);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->size, learned.size);
        EXPECT_EQ(read->uncutPage, learned.uncutPage);
        expectSameTyped(read->properties, learned.properties, QString());
    }
}

// Inside the sandbox, writing a file, reaching a loopback server and starting
// a program are each refused; reading a file and making a thread still work.
TEST(DecoderSandbox, RefusesWritingConnectingAndStartingPrograms)
{
    const testsupport::Sandbox box;
    const QByteArray written = box.file(QStringLiteral("written")).toLocal8Bit();
    const QByteArray kept = box.file(QStringLiteral("kept")).toLocal8Bit();
    ASSERT_TRUE(testsupport::putFileContents(QString::fromLocal8Bit(kept), "kept"));
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(server, 1), 0);
    ASSERT_EQ(::getsockname(server, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // Each refusal a bit of the child's status, each refused with EACCES.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int made = ::socket(AF_INET, SOCK_STREAM, 0);
        if (!enterDecoderSandbox())
            ::_exit(100);
        int refused = 0;
        const auto refuses = [&refused](int bit, bool failed) {
            if (failed && errno == EACCES)
                refused |= bit;
        };
        refuses(1, ::open(written.constData(), O_WRONLY | O_CREAT, 0600) < 0);
        refuses(2, ::open(kept.constData(), O_RDWR) < 0);
        refuses(4, ::connect(made, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0);
        refuses(8, ::socket(AF_INET, SOCK_STREAM, 0) < 0);
        char* const arguments[] = {const_cast<char*>("/bin/true"), nullptr};
        refuses(16, ::execve("/bin/true", arguments, environ) < 0);
        pid_t spawned = -1;
        errno = ::posix_spawn(&spawned, "/bin/true", nullptr, nullptr, arguments, environ);
        refuses(32, errno != 0);
        refuses(64, ::unlink(kept.constData()) < 0);
        const int reading = ::open(kept.constData(), O_RDONLY);
        char byte = 0;
        const bool read = reading >= 0 && ::read(reading, &byte, 1) == 1;
        bool threaded = false;
        std::thread([&threaded] { threaded = true; }).join();
        ::_exit(read && threaded ? refused : 101);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(server);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 127);
    EXPECT_FALSE(QFile::exists(box.file(QStringLiteral("written"))));
    EXPECT_TRUE(QFile::exists(box.file(QStringLiteral("kept"))));
}
