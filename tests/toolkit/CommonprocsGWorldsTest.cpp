/*
 * Exercises the offscreen drawing worlds: allocation with and without a caller's buffer, clearing,
 * inverting, framing, copying and text. Most checks read pixels straight from the world's image
 * after a drawing call. The current port is global state that the text functions draw into, so it
 * is set to none before each test and must not be left pointing at a world that has been
 * destroyed. Memory failure is provoked for real, by lowering the process's address space limit
 * around one allocation.
 */
#include "toolkit/commonprocs.h"

#include "support/fakes.h"

#include "support/testutils.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <fstream>
#include <unistd.h>

namespace {

using testsupport::qdRect;

// The value is 0xAARRGGBB, with the alpha in the top byte.
QRgb pixel(CGrafPtr world, int x, int y) { return world->pixels.pixel(x, y); }

class CommonprocsGWorlds : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        SetGWorld(nullptr, nullptr);
    }
};

// Holds the process's address space near its present size while it lives,
// so that a large allocation fails.
class AddressSpaceLimit {
public:
    // The first number in statm is the total program size in pages. The new limit is that size
    // plus 256 MiB, room enough for small allocations. Only the soft limit is lowered, because a
    // process may raise it again up to the unchanged hard limit.
    AddressSpaceLimit()
    {
        getrlimit(RLIMIT_AS, &saved_);
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        rlimit tight = saved_;
        tight.rlim_cur = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(256) << 20);
        setrlimit(RLIMIT_AS, &tight);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &saved_); }

private:
    rlimit saved_{};
};

} // namespace

TEST_F(CommonprocsGWorlds, RectWorldsStartAtTheOriginWithSidesOfAtLeastOne)
{
    // qdRect takes left, top, right, bottom. Left and right are both 10 here, so the width of 0 is
    // raised to 1, while the height is 50 - 10 = 40. One pixel of four bytes gives the rowBytes
    // checked below.
    GWorldPtr world = COMMONPROCS_ALLOCATERECTGWORLD(qdRect(10, 10, 10, 50));
    ASSERT_TRUE(world);
    EXPECT_EQ(COMMONPROCS_GETPORTRECT(world.get()), qdRect(0, 0, 1, 40));
    EXPECT_EQ(world->pixels.size(), QSize(1, 40));
    EXPECT_FALSE(world->pixelsLocked);
    EXPECT_EQ(COMMONPROCS_CARBONGETPORTBITMAPFORCOPYBITS(world.get()).rowBytes, 4);

    // Unlike the rect variant above, this one returns the world with its pixels already locked.
    GWorldPtr locked = COMMONPROCS_ALLOCATEGWORLD(20, 10);
    ASSERT_TRUE(locked);
    EXPECT_TRUE(locked->pixelsLocked);
    EXPECT_EQ(COMMONPROCS_CARBONGETPORTBOUNDS(locked.get()), qdRect(0, 0, 20, 10));
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
}

TEST_F(CommonprocsGWorlds, WorldThatCannotBeMadeIsNilAfterTheMemoryAlert)
{
    GWorldPtr world;
    {
        // At four bytes a pixel, 32000 x 32000 needs about 4 GB, far beyond the 256 MiB left. The
        // inner block lifts the limit again before the expectations run, since they allocate
        // memory too.
        AddressSpaceLimit limit;
        world = COMMONPROCS_ALLOCATERECTGWORLD(qdRect(0, 0, 32000, 32000));
    }
    EXPECT_FALSE(world);
    ASSERT_EQ(testsupport::alerts().shown.size(), 1);
    EXPECT_EQ(testsupport::alerts().shown[0].headline, "qo/r luma vista ran out of Memory");
    const QString text = testsupport::alerts().shown[0].message;
    EXPECT_TRUE(text.startsWith("A request for memory to perform this operation was refused by Mac OS."));
    EXPECT_TRUE(text.endsWith("\r\rIn all likelihood, the application will Terminate so"));
    // The text stops in mid-sentence because it is held to 255 characters, the most a Str255 can
    // carry.
    EXPECT_EQ(text.size(), 255);

    std::shared_ptr<unsigned char[]> buffer;
    {
        AddressSpaceLimit limit;
        world = COMMONPROCS_ALLOCATERECTGWORLDMEMMANAGED(qdRect(0, 0, 32000, 32000), buffer);
    }
    EXPECT_FALSE(world);
    // On failure the caller gets neither a world nor a buffer.
    EXPECT_FALSE(buffer);
}

TEST_F(CommonprocsGWorlds, ExclusiveOrFrameTwiceRestoresTheWorld)
{
    GWorldPtr world = COMMONPROCS_ALLOCATERECTGWORLD(qdRect(0, 0, 20, 12));
    COMMONPROCS_CLEARGW(world.get(), {0x1234, 0x8000, 0xFFFF});
    // A deep copy, so the drawing below cannot change it.
    const QImage before = world->pixels.copy();
    COMMONPROCS_XORFRAMEINGW(world.get(), qdRect(2, 2, 15, 10), {0xFFFF, 0, 0x4000});
    EXPECT_NE(world->pixels, before);
    // Each 16-bit colour part counts with its high byte, so {0xFFFF, 0, 0x4000} flips the bits
    // 0xFF0040 and leaves the alpha alone. Applying the same mask again cancels it, which is what
    // the second call relies on.
    EXPECT_EQ(pixel(world.get(), 2, 2), before.pixel(2, 2) ^ 0x00FF0040);
    EXPECT_EQ(pixel(world.get(), 5, 5), before.pixel(5, 5)) << "inside the frame";
    COMMONPROCS_XORFRAMEINGW(world.get(), qdRect(2, 2, 15, 10), {0xFFFF, 0, 0x4000});
    EXPECT_EQ(world->pixels, before);
    EXPECT_EQ(world->pen.pnMode, patCopy) << "pen state restored";
}

TEST_F(CommonprocsGWorlds, ClearInvertCloneAndCopy)
{
    GWorldPtr world = COMMONPROCS_ALLOCATERECTGWORLD(qdRect(0, 0, 4, 2));
    COMMONPROCS_CLEARGW(world.get(), {0xFFFF, 0x8000, 0});
    EXPECT_EQ(pixel(world.get(), 3, 1), 0xFFFF8000u);
    // Clearing needs a colour of its own, yet the world's foreground colour must still be black
    // afterwards.
    EXPECT_EQ(world->foreColor, (RGBColor{0, 0, 0}));
    COMMONPROCS_INVERTGW(world.get());
    // Inverting turns FF8000 into 007FFF and keeps the alpha opaque.
    EXPECT_EQ(pixel(world.get(), 0, 0), 0xFF007FFFu);

    GWorldPtr clone = COMMONPROCS_MAKEGWORLDCLONE(world.get());
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->pixels, world->pixels);
    EXPECT_FALSE(COMMONPROCS_MAKEGWORLDCLONE(nullptr));

    GWorldPtr big = COMMONPROCS_ALLOCATERECTGWORLD(qdRect(0, 0, 8, 4));
    COMMONPROCS_DRAWGWINGW(world.get(), big.get(), qdRect(0, 0, 8, 4));
    EXPECT_EQ(pixel(big.get(), 7, 3), 0xFF007FFFu) << "scaled to the target";

    // The current port comes back after each.
    CGrafPtr port = nullptr;
    GetGWorld(&port, nullptr);
    EXPECT_EQ(port, nullptr);
}

TEST_F(CommonprocsGWorlds, CallerBufferWorld)
{
    std::shared_ptr<unsigned char[]> buffer;
    GWorldPtr world = COMMONPROCS_ALLOCATERECTGWORLDMEMMANAGED(qdRect(5, 5, 8, 7), buffer);
    ASSERT_TRUE(world);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(COMMONPROCS_GETPORTRECT(world.get()), qdRect(0, 0, 3, 2));
    COMMONPROCS_CLEARGW(world.get(), {0xFFFF, 0xFFFF, 0xFFFF});
    // The world is released before the memory is read, so the test fails if the buffer's life
    // depends on it.
    world.reset();
    const auto* words = reinterpret_cast<const quint32*>(buffer.get());
    // With rows of three words, index 5 is 1 * 3 + 2, the last pixel of the 3 x 2 world. The mask
    // leaves the top byte out of the comparison.
    EXPECT_EQ(words[5] & 0x00FFFFFF, 0x00FFFFFFu) << "drawn into the caller's memory, kept after the world";
}

TEST_F(CommonprocsGWorlds, JustifiedTextAndItsBackground)
{
    // Black on white; the background in grey.
    auto drawn = [](SInt16 justification, bool background) {
        GWorldPtr world = COMMONPROCS_ALLOCATERECTGWORLD(qdRect(0, 0, 120, 30));
        COMMONPROCS_CLEARGW(world.get(), {0xFFFF, 0xFFFF, 0xFFFF});
        // Text size, colour and text calls act on the current port, so the world has to be made
        // current before them.
        SetGWorld(world.get(), nullptr);
        TextSize(14);
        if (background) {
            RGBForeColor({0x8000, 0x8000, 0x8000});
            COMMONPROCS_PAINTJUSTIFIEDRECT(qdRect(0, 0, 120, 30), justification, "Hi");
        } else {
            COMMONPROCS_DRAWJUSTIFIEDTEXTINBOX(qdRect(0, 0, 120, 30), justification, 14, "Hi");
        }
        // The world dies when the lambda returns, so the port is reset first; otherwise it would
        // point at freed memory.
        SetGWorld(nullptr, nullptr);
        return world->pixels.copy();
    };
    // Justification 1 is the left-aligned reference. 0 and 4 must draw the same picture, 2 and 3 a
    // different one.
    const QImage left = drawn(1, false);
    EXPECT_EQ(drawn(0, false), left);
    EXPECT_EQ(drawn(4, false), left);
    EXPECT_NE(drawn(2, false), left);
    EXPECT_NE(drawn(3, false), left);
    // Counts dark pixels in the first 20 columns, since black text on white leaves a low red value
    // only where there is ink.
    int inked = 0;
    for (int y = 0; y < left.height(); ++y)
        for (int x = 0; x < 20; ++x)
            inked += qRed(left.pixel(x, y)) < 128;
    EXPECT_GT(inked, 10) << "the text starts at the left";

    // Text with justification 0 is drawn as with 1, but the backgrounds differ: 1 paints only
    // behind the text, 0 fills the box up to its last column, 119.
    const QImage behindLeft = drawn(1, true), behindOther = drawn(0, true);
    EXPECT_EQ(behindLeft.pixel(1, 15), 0xFF808080u);
    EXPECT_EQ(behindLeft.pixel(119, 15), 0xFFFFFFFFu) << "only behind the text";
    EXPECT_EQ(behindOther.pixel(119, 15), 0xFF808080u) << "the whole box";
}
