/*
 * Checks how shader materials are collected from folders, looked up by name and listed in a menu.
 * The fixture gives each test a user folder and a shared folder of its own and points the shared
 * domain preference at the latter. A test puts pictures there, calls init() to fill the two global
 * lists and then asks the lookup functions; some tests set the lists directly instead. The lists
 * run in parallel, so entry i of one belongs to entry i of the other, and TearDown empties both
 * because they outlive the fixture.
 */
#include "effects/kernels/shadermanager.h"

#include "platform/carbon/Folders.h"
#include "platform/foundation/CFPreferences.h"
#include "support/fakes.h"
#include "support/testutils.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

// The order counts, since the tests compare whole name lists.
const QStringList kBundled = {QStringLiteral("Chalk"), QStringLiteral("Copper"), QStringLiteral("Gold"),
                              QStringLiteral("Metallic"), QStringLiteral("Plastic")};

// A 3 x 2 picture of one colour, written in the format of the name's extension.
void writeImage(const QString& path, QRgb colour)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path)) << path.toStdString();
}

// A missing image gives 0, whose alpha is 0, so it cannot pass for a qRgb colour, which is opaque.
QRgb colourOf(const CGImageRef& image) { return image ? image->qimage().pixel(0, 0) : 0; }

class ShaderManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        CFPreferencesSetAppValue(QLatin1String(kSharedDomainKey), shared.path());
        QDir(shared.path()).mkpath(QStringLiteral("qor lumavista/shaders"));
    }
    void TearDown() override
    {
        // The shared folder goes away with the fixture, so the preference must not keep its path
        // for later tests.
        CFPreferencesSetAppValue(QLatin1String(kSharedDomainKey), QVariant());
        U_SHADERMANAGER_GSHADERS.clear();
        U_SHADERMANAGER_GSHADERNAMES.clear();
    }
    QString userShaders(const QString& name = QString()) const
    {
        return user.file(QStringLiteral("data/qor lumavista/shaders/") + name);
    }
    QString sharedShaders(const QString& name = QString()) const
    {
        return shared.file(QStringLiteral("qor lumavista/shaders/") + name);
    }
    // Can be called again within a test: the expected lists hold no leftovers from an earlier
    // call.
    void init() { U_SHADERMANAGER_GSHADERS = SHADERMANAGER_INITSHADERS(U_SHADERMANAGER_GSHADERNAMES); }

    testsupport::XdgSandbox user;
    testsupport::Sandbox shared;
};

} // namespace

TEST_F(ShaderManager, FindsMaterialsInTheUserTheSharedAndTheBundledFoldersInThatOrder)
{
    init(); // makes the user's folder
    ASSERT_TRUE(QDir(userShaders()).exists());
    writeImage(userShaders(QStringLiteral("Metallic.png")), qRgb(255, 0, 0));
    writeImage(userShaders(QStringLiteral("deeper/Wood.tiff")), qRgb(0, 255, 0));
    // Only creates an empty file; with its extension it must not turn up among the names.
    ASSERT_TRUE(QFile(userShaders(QStringLiteral("notes.txt"))).open(QIODevice::WriteOnly));
    writeImage(shared.file(QStringLiteral("elsewhere/Stone.jpg")), qRgb(0, 0, 255));
    ASSERT_TRUE(QFile::link(shared.file(QStringLiteral("elsewhere")), userShaders(QStringLiteral("linked"))));
    // This link leads back to the top folder. The search has to end all the same and list no
    // material twice.
    ASSERT_TRUE(QFile::link(userShaders(), userShaders(QStringLiteral("deeper/loop"))));
    // Differs from the user's material only in case. Both stay in the list, but a lookup ignores
    // case and takes the first, so the red picture is found and not this yellow one.
    writeImage(sharedShaders(QStringLiteral("metallic.jpg")), qRgb(255, 255, 0));

    init();
    EXPECT_EQ(U_SHADERMANAGER_GSHADERNAMES, QStringList({QStringLiteral("Metallic"), QStringLiteral("Wood"),
                                                         QStringLiteral("Stone"), QStringLiteral("metallic")})
                                                + kBundled);
    ASSERT_EQ(U_SHADERMANAGER_GSHADERS.size(), U_SHADERMANAGER_GSHADERNAMES.size());
    EXPECT_EQ(colourOf(SHADERMANAGER_GETNAMEDSHADER(QStringLiteral("METALLIC"))), qRgb(255, 0, 0));
    EXPECT_EQ(colourOf(SHADERMANAGER_GETDEFAULTSHADER()), qRgb(255, 0, 0));
    // Indexes count from 1, because 0 means that the name is unknown.
    EXPECT_EQ(SHADERMANAGER_GETSHADERINDEX(QStringLiteral("metallic")), 1u);
    EXPECT_EQ(SHADERMANAGER_GETSHADERINDEX(QStringLiteral("stone")), 3u);
    EXPECT_EQ(SHADERMANAGER_GETSHADERINDEX(QStringLiteral("Marble")), 0u);
    EXPECT_EQ(SHADERMANAGER_GETNAMEDSHADER(QString()), nullptr);
}

TEST_F(ShaderManager, ASupportFolderThatCannotBeMadeIsSkipped)
{
    // A file where the user's support folder belongs, and no shared domain.
    QDir().mkpath(user.file(QStringLiteral("data")));
    // With a plain file at this path, the folders below it cannot be created.
    ASSERT_TRUE(QFile(user.file(QStringLiteral("data/qor lumavista"))).open(QIODevice::WriteOnly));
    writeImage(sharedShaders(QStringLiteral("Shared.png")), qRgb(1, 2, 3));
    init();
    EXPECT_EQ(U_SHADERMANAGER_GSHADERNAMES, QStringList(QStringLiteral("Shared")) + kBundled);

    CFPreferencesSetAppValue(QLatin1String(kSharedDomainKey), shared.file(QStringLiteral("missing")));
    init();
    EXPECT_EQ(U_SHADERMANAGER_GSHADERNAMES, kBundled);
    EXPECT_EQ(U_SHADERMANAGER_GSHADERS.size(), kBundled.size());
}

TEST_F(ShaderManager, WithoutTheDefaultMaterialTheFirstOneOrNoneServes)
{
    // The pixels are never read; the test only compares the reference.
    const CGImageRef a = CGImageCreateWithQImage(QImage(1, 1, QImage::Format_ARGB32_Premultiplied));
    U_SHADERMANAGER_GSHADERS = {a, nullptr};
    U_SHADERMANAGER_GSHADERNAMES = {QStringLiteral("Wood"), QStringLiteral("Stone")};
    EXPECT_EQ(SHADERMANAGER_GETDEFAULTSHADER(), a);
    // Falling back to the first material must not ask the program to quit.
    EXPECT_TRUE(testsupport::terminator().statuses.isEmpty());
    U_SHADERMANAGER_GSHADERS.clear();
    U_SHADERMANAGER_GSHADERNAMES.clear();
    EXPECT_EQ(SHADERMANAGER_GETDEFAULTSHADER(), nullptr);
}

TEST_F(ShaderManager, TheMenuListsTheNamesInOrder)
{
    // Only the names are set, as the menu is built from them. The markup must come out as literal
    // text.
    U_SHADERMANAGER_GSHADERNAMES = {QStringLiteral("Wood"), QStringLiteral("<b>Stone</b>")};
    QMenu menu;
    SHADERMANAGER_ADDSHADERSTOMENU(&menu);
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("Wood"));
    EXPECT_EQ(menu.actions()[1]->text(), QStringLiteral("<b>Stone</b>"));
}
