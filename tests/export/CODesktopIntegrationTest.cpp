/*
 * Drives CODESKTOPINTEGRATION_MAKEIMAGETOWALLPAPER against fakes for the wallpaper portal, the
 * program launcher and the alerts, and checks which of them were reached and with what. A round
 * picks a desktop through XDG_CURRENT_DESKTOP, sets up the fakes, makes the call and then reads
 * the records. The expected route is the portal first, then the desktop's own tool with a
 * read-back of what was set, and last an alert naming the picture. The fakes keep their records
 * between calls, so a new round within a test starts with resetFakes, before anything is
 * configured.
 */
#include "export/CODesktopIntegration.h"
#include "support/fakebus.h"
#include "support/fakes.h"
#include "support/standinprograms.h"
#include "support/testutils.h"

#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace {

using Answer = WallpaperPortal::Answer;
using Program = std::pair<QString, QStringList>;
using namespace std::chrono_literals;

// The sentence an alert carries when the bus or a tool stayed silent. A tool that merely failed
// must not produce it, which the last test checks.
const QString kNoAnswer = QStringLiteral("Your desktop did not answer.");

// The real launcher, with a short deadline, in place of the recording one while it lives.
struct RealLauncher {
    // install hands back the launcher it replaces, and the destructor needs that one to undo the
    // swap. The 200 ms deadline keeps the test with a hanging tool short.
    RealLauncher() : recording(Launcher::install(std::make_unique<DesktopLauncher>(200ms))) {}
    ~RealLauncher() { Launcher::install(std::move(recording)); }
    // The swap has to be undone exactly once, so the guard cannot be copied.
    RealLauncher(const RealLauncher&) = delete;
    RealLauncher& operator=(const RealLauncher&) = delete;

    std::unique_ptr<Launcher> recording;
};

// Gives each test a picture file with an awkward name and puts the desktop variable back
// afterwards, since the environment belongs to the whole process.
class DesktopPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        oldDesktop_ = qgetenv("XDG_CURRENT_DESKTOP");
        // The apostrophe, spaces, double quotes and backslash each need care in a URI or a
        // GVariant string, so a missed escape shows up as a wrong argument in the recorded
        // programs.
        picture = sandbox.file(R"(it's a "view" \ x.png)");
        // Opening for writing creates the file. It has to exist because a missing picture is
        // refused before the portal is asked; its content stays empty, as the tests only follow
        // the path.
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    void TearDown() override { qputenv("XDG_CURRENT_DESKTOP", oldDesktop_); }

    static void setDesktop(const char* desktop) { qputenv("XDG_CURRENT_DESKTOP", desktop); }

    // The values as gsettings must get them and prints them: one quoted
    // GVariant string each, in double quotes for a text holding a single one.
    QString uriLiteral() const { return "\"file://" + sandbox.path() + R"(/it's%20a%20%22view%22%20%5C%20x.png")"; }
    QString pathLiteral() const { return "\"" + sandbox.path() + R"(/it's a \"view\" \\ x.png")"; }

    testsupport::Sandbox sandbox;
    QString picture;

private:
    QByteArray oldDesktop_;
};

// Stands in for gsettings and xfconf-query: what is set reads back as the
// tool prints it, unless writes are lost, as where the tool cannot reach the
// desktop's settings service and still ends with status 0.
struct DesktopSettings {
    // Keyed by the words that name a setting, such as org.mate.background and picture-filename, so
    // a set and a later get of the same setting meet at one entry.
    QMap<QStringList, QString> values;
    QStringList monitors; // the last-image properties xfconf-query lists
    // Null by default, which matches nothing as long as no word of a key is empty.
    QString missingKey;   // a key this desktop's schema does not have
    bool writesLost = false;

    // An array is the output of a run that ended well, even if empty; nullopt is a run that gave
    // no result, as for a missing key.
    std::optional<QByteArray> operator()(const QString& program, const QStringList& arguments)
    {
        // gsettings takes its action as the first word. xfconf-query has it fifth, after the
        // channel and the property with their flags; a read stops after those four words, so the
        // default "get" applies.
        const QString action = arguments.value(program == "gsettings" ? 0 : 4, "get");
        // Leaves out the action and the value: for gsettings the schema and key after the action,
        // for xfconf-query the four words that a set and a read have in common.
        const QStringList key = program == "gsettings" ? arguments.mid(1, 2) : arguments.mid(0, 4);
        // Has to come before the lookup, since a listing has no --set and would otherwise be
        // answered as the read of an unset key.
        if (arguments.contains("--list"))
            return (monitors.join('\n') + '\n').toUtf8();
        // Comes before the write, so a missing key fails for set and get alike and nothing is
        // stored.
        if (key.contains(missingKey))
            return std::nullopt;
        if (action == "set" || action == "--set") {
            // The value is kept just as it was passed, so the read-back matches only if the caller
            // passed it in the form the tool prints. With writesLost the run still ends well, but
            // the old value stays.
            if (!writesLost)
                values[key] = arguments.last();
            return QByteArray();
        }
        // An unset key reads as the empty GVariant string ''. The line end is part of the output,
        // so the caller's comparison has to allow for it.
        return (values.value(key, "''") + '\n').toUtf8();
    }
};

} // namespace

TEST_F(DesktopPicture, PortalAnswerEndsTheHandOff)
{
    // Cancelling is the user's own decision, so it counts as an answer just as Done does: no tool
    // may then set the picture behind the user's back.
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

TEST_F(DesktopPicture, WithoutPortalTheDesktopsOwnToolSetsThePictureAndReadsItBack)
{
    const QString gnome = "org.gnome.desktop.background";
    const QStringList gnomeUri{"set", gnome, "picture-uri", uriLiteral()};
    // The order matters: picture-uri is set and read back before picture-uri-dark is set. The dark
    // key is not read back, so success rests on the first one alone.
    const QList<Program> gnomePrograms{{"gsettings", gnomeUri},
                                       {"gsettings", {"get", gnome, "picture-uri"}},
                                       {"gsettings", {"set", gnome, "picture-uri-dark", uriLiteral()}}};
    const QString cinnamon = "org.cinnamon.desktop.background";
    // XDG_CURRENT_DESKTOP is a list separated by colons; "ubuntu:GNOME" must lead to the same
    // programs as "GNOME", although its first name has no tool of its own here.
    const struct {
        const char* desktop;
        QList<Program> programs;
    } cases[] = {
        {"GNOME", gnomePrograms},
        {"ubuntu:GNOME", gnomePrograms},
        {"X-Cinnamon",
         {{"gsettings", {"set", cinnamon, "picture-uri", uriLiteral()}},
          {"gsettings", {"get", cinnamon, "picture-uri"}}}},
        {"MATE",
         {{"gsettings", {"set", "org.mate.background", "picture-filename", pathLiteral()}},
          {"gsettings", {"get", "org.mate.background", "picture-filename"}}}},
        {"KDE", {{"plasma-apply-wallpaperimage", {picture}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desktop);
        testsupport::resetFakes();
        setDesktop(c.desktop);
        DesktopSettings settings;
        // std::ref makes the launcher call this very object, so a set is still there for the get
        // that follows. The object must outlive the call below.
        testsupport::launcher().respond = std::ref(settings);
        CODESKTOPINTEGRATION_MAKEIMAGETOWALLPAPER(picture);
        // The portal was asked first even though a tool did the work in the end.
        EXPECT_EQ(testsupport::wallpaperPortal().files, QStringList{picture});
        EXPECT_EQ(testsupport::launcher().programs, c.programs);
        EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
    }
}

TEST_F(DesktopPicture, OlderGnomeWithoutTheDarkPictureStillSucceeds)
{
    setDesktop("GNOME");
    DesktopSettings settings;
    settings.missingKey = "picture-uri-dark";
    testsupport::launcher().respond = std::ref(settings);
    CODESKTOPINTEGRATION_MAKEIMAGETOWALLPAPER(picture);
    // The set and the read-back of picture-uri, then the refused set of picture-uri-dark.
    EXPECT_EQ(testsupport::launcher().programs.size(), 3);
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
}

TEST_F(DesktopPicture, XfceSetsEveryMonitorsLastImage)
{
    setDesktop("XFCE");
    const QString monitor = "/backdrop/screen0/monitor%1/workspace0/last-image";
    DesktopSettings settings;
    // The image-style property stands between the two wanted ones to show that only last-image
    // properties are written.
    settings.monitors = {monitor.arg("HDMI-1"), "/backdrop/screen0/monitorHDMI-1/workspace0/image-style",
                         monitor.arg("eDP-1")};
    testsupport::launcher().respond = std::ref(settings);
    CODESKTOPINTEGRATION_MAKEIMAGETOWALLPAPER(picture);
    const QStringList channel{"--channel", "xfce4-desktop"};
    QList<Program> expected{{"xfconf-query", channel + QStringList{"--list"}}};
    // Monitors follow in the order they were listed, and each is read back before the next is set.
    // That makes five programs: one listing, then two for each of the two monitors.
    for (const char* name : {"HDMI-1", "eDP-1"}) {
        const QStringList property = channel + QStringList{"--property", monitor.arg(name)};
        expected.append({"xfconf-query", property + QStringList{"--set", picture}});
        expected.append({"xfconf-query", property});
    }
    EXPECT_EQ(testsupport::launcher().programs, expected);
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
}

// A tool that ends well after a write that did not reach the desktop's
// settings has not set the picture.
TEST_F(DesktopPicture, AWriteThatDoesNotReadBackIsNoSuccess)
{
    // KDE is not among them, because plasma-apply-wallpaperimage is not followed by a read that
    // could reveal a lost write.
    for (const char* desktop : {"GNOME", "X-Cinnamon", "MATE", "XFCE"}) {
        SCOPED_TRACE(desktop);
        testsupport::resetFakes();
        setDesktop(desktop);
        DesktopSettings settings;
        // Only the XFCE round uses this; without a listed property it would end before trying a
        // write.
        settings.monitors = {"/backdrop/screen0/monitor0/workspace0/last-image"};
        settings.writesLost = true;
        testsupport::launcher().respond = std::ref(settings);
        CODESKTOPINTEGRATION_MAKEIMAGETOWALLPAPER(picture);
        // An ASSERT, since the next line would index an empty list if no alert was shown.
        ASSERT_EQ(testsupport::alerts().shown.size(), 1);
        EXPECT_TRUE(testsupport::alerts().shown[0].message.contains(picture));
    }
}

// Every way to the desktop's settings goes through the session bus: on a
// silent one nothing is tried, since the tools would wait on it for good.
TEST_F(DesktopPicture, ASilentSessionBusIsToldWithoutStartingATool)
{
    const QByteArray path = QFile::encodeName(sandbox.file("bus"));
    const testsupport::FakeBus silent(path, testsupport::FakeBus::Kind::Silent);
    const testsupport::EnvironmentVariable variable("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + path);
    setDesktop("GNOME");
    // The portal would succeed if it were asked, so the empty file list below proves that it was
    // not.
    testsupport::wallpaperPortal().answer = Answer::Done;
    CODESKTOPINTEGRATION_MAKEIMAGETOWALLPAPER(picture);
    EXPECT_TRUE(testsupport::wallpaperPortal().files.isEmpty());
    EXPECT_TRUE(testsupport::launcher().programs.isEmpty());
    ASSERT_EQ(testsupport::alerts().shown.size(), 1);
    EXPECT_TRUE(testsupport::alerts().shown[0].message.contains(picture));
    EXPECT_TRUE(testsupport::alerts().shown[0].message.contains(kNoAnswer));
}

// A tool that did not answer by the deadline ends the search, since the next
// would wait on the same desktop, and the alert says why.
TEST_F(DesktopPicture, AToolThatDoesNotAnswerEndsTheSearchAndIsTold)
{
    // Builds a predicate that picks the run to keep silent. The inner lambda copies both strings,
    // because the references it is made from end with the call to when.
    const auto when = [](const QString& program, const QString& argument) {
        return [=](const QString& run, const QStringList& arguments) {
            return run == program && arguments.contains(argument);
        };
    };
    // Where a second desktop is named, its tool would show up as a further program if the search
    // went on. The counts include the silent run: for "GNOME" with a silent get, the set and the
    // get make 2; for "XFCE" with a silent --set, the listing and the set make 2.
    const struct {
        const char* desktop;
        std::function<bool(const QString&, const QStringList&)> silent;
        qsizetype programs;
    } cases[] = {
        {"GNOME:X-Cinnamon", when("gsettings", "set"), 1},
        {"GNOME", when("gsettings", "get"), 2},
        {"XFCE:KDE", when("xfconf-query", "--list"), 1},
        {"XFCE", when("xfconf-query", "--set"), 2},
        {"KDE:GNOME", when("plasma-apply-wallpaperimage", picture), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desktop);
        testsupport::resetFakes();
        setDesktop(c.desktop);
        DesktopSettings settings;
        settings.monitors = {"/backdrop/screen0/monitor0/workspace0/last-image"};
        testsupport::launcher().respond = std::ref(settings);
        testsupport::launcher().silent = c.silent;
        CODESKTOPINTEGRATION_MAKEIMAGETOWALLPAPER(picture);
        EXPECT_EQ(testsupport::launcher().programs.size(), c.programs);
        ASSERT_EQ(testsupport::alerts().shown.size(), 1);
        EXPECT_EQ(testsupport::alerts().shown[0].headline, QStringLiteral("Unable to set desktop picture"));
        // The reason stands between the failed action and the advice, so the whole text is
        // compared here rather than its end.
        EXPECT_EQ(testsupport::alerts().shown[0].message,
                  QStringLiteral("I was unable to make \"%1\" the picture of your desktop. Your desktop did not "
                                 "answer. You can choose it in your desktop's settings instead.")
                      .arg(picture));
    }
}

// Through the real launcher: a stand-in gsettings that hangs is given up at
// the deadline; one that answers sets the picture and reads it back.
TEST_F(DesktopPicture, TheRealLauncherGivesUpOnAHangingToolAndReadsBackOneThatAnswers)
{
    const testsupport::StandInPrograms programs;
    const RealLauncher real;
    setDesktop("GNOME");
    // exec replaces the shell with sleep, so ending the started process ends the sleep too and
    // leaves no child behind.
    programs.add("gsettings", "exec sleep 1000\n");
    CODESKTOPINTEGRATION_MAKEIMAGETOWALLPAPER(picture);
    ASSERT_EQ(testsupport::alerts().shown.size(), 1);
    EXPECT_TRUE(testsupport::alerts().shown[0].message.contains(kNoAnswer));

    // Each key in a file of its own beside the stand-in, printed as it was set.
    programs.add("gsettings", "case \"$1\" in\n"
                              "set) printf '%s' \"$4\" > \"$0.$3\" ;;\n"
                              "get) cat \"$0.$3\" && echo ;;\n"
                              "esac\n");
    // Drops the alert of the hanging round, so the empty list below speaks for the second call
    // only.
    testsupport::resetFakes();
    CODESKTOPINTEGRATION_MAKEIMAGETOWALLPAPER(picture);
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
    // $3 is the key and $4 the value, so the set of picture-uri lands in gsettings.picture-uri.
    // printf adds no line end, which lets the file be compared with the literal exactly.
    EXPECT_EQ(QString::fromUtf8(testsupport::fileContents(programs.folder() + "/gsettings.picture-uri")), uriLiteral());
    EXPECT_EQ(QString::fromUtf8(testsupport::fileContents(programs.folder() + "/gsettings.picture-uri-dark")),
              uriLiteral());
}

TEST_F(DesktopPicture, NothingWorkingEndsInAnAlertNamingTheFile)
{
    // No known desktop means no program at all. A failing tool ends after its first run, with no
    // read-back, and XFCE with a working tool stops at the listing because that names no property
    // to set.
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
        // These tools did answer, only with a failure, so the alert must not blame a silent
        // desktop.
        EXPECT_FALSE(testsupport::alerts().shown[0].message.contains(kNoAnswer)) << c.desktop;
    }

    testsupport::resetFakes();
    setDesktop("GNOME");
    CODESKTOPINTEGRATION_MAKEIMAGETOWALLPAPER(sandbox.file("missing.png"));
    // The file is checked before the portal is asked, so the portal never hears of a path that
    // does not exist.
    EXPECT_TRUE(testsupport::wallpaperPortal().files.isEmpty());
    EXPECT_EQ(testsupport::alerts().shown.size(), 1) << "a missing file cannot be set either";

    testsupport::resetFakes();
    CODESKTOPINTEGRATION_MAKEIMAGETOWALLPAPER(QString());
    EXPECT_TRUE(testsupport::wallpaperPortal().files.isEmpty());
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty()) << "without a file the writer has said so already";
}
