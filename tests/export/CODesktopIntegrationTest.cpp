#include "export/CODesktopIntegration.h"
#include "support/fakes.h"
#include "support/testutils.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using Answer = WallpaperPortal::Answer;
using Program = std::pair<QString, QStringList>;

class DesktopPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        oldDesktop_ = qgetenv("XDG_CURRENT_DESKTOP");
        picture = sandbox.file(R"(it's a "view" \ x.png)");
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    void TearDown() override { qputenv("XDG_CURRENT_DESKTOP", oldDesktop_); }

    static void setDesktop(const char* desktop) { qputenv("XDG_CURRENT_DESKTOP", desktop); }

    // The values as gsettings must get them: one quoted GVariant string each.
    QString uriLiteral() const { return "'file://" + sandbox.path() + R"(/it\'s%20a%20%22view%22%20%5C%20x.png')"; }
    QString pathLiteral() const { return "'" + sandbox.path() + R"(/it\'s a "view" \\ x.png')"; }

    testsupport::Sandbox sandbox;
    QString picture;

private:
    QByteArray oldDesktop_;
};

} // namespace

TEST_F(DesktopPicture, PortalAnswerEndsTheHandOff)
{
    for (const Answer answer : {Answer::Done, Answer::Cancelled}) {
        testsupport::resetFakes();
        setDesktop("GNOME");
        testsupport::wallpaperPortal().answer = answer;
        CODESKTOPINTEGRATION_MAKEIMAGETOWALLPAPER(picture);
        EXPECT_EQ(testsupport::wallpaperPortal().files, QStringList{picture});
        EXPECT_TRUE(testsupport::launcher().programs.isEmpty());
        EXPECT_TRUE(testsupport::alerts().shown.isEmpty()) << "declining is no failure";
    }
}

TEST_F(DesktopPicture, WithoutPortalTheDesktopsOwnToolSetsThePicture)
{
    const QString gnome = "org.gnome.desktop.background";
    const struct {
        const char* desktop;
        QList<Program> programs;
    } cases[] = {
        {"GNOME",
         {{"gsettings", {"set", gnome, "picture-uri", uriLiteral()}},
          {"gsettings", {"set", gnome, "picture-uri-dark", uriLiteral()}}}},
        {"ubuntu:GNOME",
         {{"gsettings", {"set", gnome, "picture-uri", uriLiteral()}},
          {"gsettings", {"set", gnome, "picture-uri-dark", uriLiteral()}}}},
        {"X-Cinnamon", {{"gsettings", {"set", "org.cinnamon.desktop.background", "picture-uri", uriLiteral()}}}},
        {"MATE", {{"gsettings", {"set", "org.mate.background", "picture-filename", pathLiteral()}}}},
        {"KDE", {{"plasma-apply-wallpaperimage", {picture}}}},
    };
    for (const auto& c : cases) {
        testsupport::resetFakes();
        setDesktop(c.desktop);
        CODESKTOPINTEGRATION_MAKEIMAGETOWALLPAPER(picture);
        EXPECT_EQ(testsupport::wallpaperPortal().files, QStringList{picture}) << c.desktop;
        EXPECT_EQ(testsupport::launcher().programs, c.programs) << c.desktop;
        EXPECT_TRUE(testsupport::alerts().shown.isEmpty()) << c.desktop;
    }
}

TEST_F(DesktopPicture, OlderGnomeWithoutTheDarkPictureStillSucceeds)
{
    setDesktop("GNOME");
    testsupport::launcher().respond = [](const QString&, const QStringList& arguments) -> std::optional<QByteArray> {
        if (arguments.contains("picture-uri-dark"))
            return std::nullopt;
        return QByteArray();
    };
    CODESKTOPINTEGRATION_MAKEIMAGETOWALLPAPER(picture);
    EXPECT_EQ(testsupport::launcher().programs.size(), 2);
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
}

TEST_F(DesktopPicture, XfceSetsEveryMonitorsLastImage)
{
    setDesktop("XFCE");
    testsupport::launcher().respond = [](const QString&, const QStringList& arguments) -> std::optional<QByteArray> {
        if (arguments.contains("--list"))
            return QByteArray("/backdrop/screen0/monitorHDMI-1/workspace0/last-image\n"
                              "/backdrop/screen0/monitorHDMI-1/workspace0/image-style\n"
                              "/backdrop/screen0/monitoreDP-1/workspace0/last-image\n");
        return QByteArray();
    };
    CODESKTOPINTEGRATION_MAKEIMAGETOWALLPAPER(picture);
    const QStringList channel{"--channel", "xfce4-desktop"};
    const QString monitor = "/backdrop/screen0/monitor%1/workspace0/last-image";
    const QList<Program> expected{
        {"xfconf-query", channel + QStringList{"--list"}},
        {"xfconf-query", channel + QStringList{"--property", monitor.arg("HDMI-1"), "--set", picture}},
        {"xfconf-query", channel + QStringList{"--property", monitor.arg("eDP-1"), "--set", picture}},
    };
    EXPECT_EQ(testsupport::launcher().programs, expected);
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
}

TEST_F(DesktopPicture, NothingWorkingEndsInAnAlertNamingTheFile)
{
    const struct {
        const char* desktop;
        bool toolsWork;
        qsizetype programs;
    } cases[] = {
        {"", true, 0},      {"Sway:wlroots", true, 0}, {"GNOME", false, 1},
        {"KDE", false, 1},  {"XFCE", true, 1}, // no last-image property listed
        {"XFCE", false, 1},
    };
    for (const auto& c : cases) {
        testsupport::resetFakes();
        setDesktop(c.desktop);
        testsupport::launcher().programResult = c.toolsWork;
        CODESKTOPINTEGRATION_MAKEIMAGETOWALLPAPER(picture);
        EXPECT_EQ(testsupport::launcher().programs.size(), c.programs) << c.desktop;
        ASSERT_EQ(testsupport::alerts().shown.size(), 1) << c.desktop;
        EXPECT_TRUE(testsupport::alerts().shown[0].message.contains(picture)) << c.desktop;
    }

    testsupport::resetFakes();
    setDesktop("GNOME");
    CODESKTOPINTEGRATION_MAKEIMAGETOWALLPAPER(sandbox.file("missing.png"));
    EXPECT_TRUE(testsupport::wallpaperPortal().files.isEmpty());
    EXPECT_EQ(testsupport::alerts().shown.size(), 1) << "a missing file cannot be set either";

    testsupport::resetFakes();
    CODESKTOPINTEGRATION_MAKEIMAGETOWALLPAPER(QString());
    EXPECT_TRUE(testsupport::wallpaperPortal().files.isEmpty());
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty()) << "without a file the writer has said so already";
}
