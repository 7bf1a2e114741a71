#include "platform/services/Launcher.h"

#include "platform/services/WatchedStart.h"
#include "support/standinprograms.h"
#include "support/testutils.h"

#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Whether the process has ended, or ends before the deadline.
bool endsWithin(pid_t pid, std::chrono::milliseconds deadline)
{
    const int handle = int(::syscall(SYS_pidfd_open, pid, 0));
    if (handle < 0)
        return errno == ESRCH;
    pollfd ended{handle, POLLIN, 0};
    const bool answer = ::poll(&ended, 1, int(deadline.count())) == 1;
    ::close(handle);
    return answer;
}

// A file descriptor closed at the end of the scope.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The failures a hand-off told, in order.
struct Told {
    QList<LaunchFailure> failures;
    LaunchFailed handler()
    {
        return [this](const LaunchFailure& failure) { failures.append(failure); };
    }
};

bool noneWatched()
{
    return testsupport::eventsUntil([] { return watchedStarts() == 0; });
}

} // namespace

// The real launcher, on programs every system has.
TEST(DesktopLauncher, ArgumentsReachTheProgramIntactAndFailuresAreAnswered)
{
    DesktopLauncher launcher;
    const QStringList arguments{"%s|", "a'b", "\"c\" \\", "-d", "$HOME;", "\n", QString::fromUtf8("caf\u00e9")};
    const ProgramRun printed = launcher.runProgram("printf", arguments);
    EXPECT_TRUE(printed.succeeded());
    EXPECT_EQ(printed.output, QByteArray("a'b|\"c\" \\|-d|$HOME;|\n|caf\xC3\xA9|"));
    EXPECT_TRUE(launcher.runProgram("true", {}).succeeded());
    const ProgramRun failed = launcher.runProgram("false", {});
    EXPECT_EQ(failed.end, ProgramRun::End::Failed);
    EXPECT_TRUE(failed.output.isEmpty());
    EXPECT_EQ(launcher.runProgram("lumavista-no-such-program", {}).end, ProgramRun::End::Failed);
}

// A program that never ends is killed at the deadline, with the processes it
// started: a shell script's child would hold its output open for good.
TEST(DesktopLauncher, AProgramPastTheDeadlineIsKilledWithWhatItStarted)
{
    const struct {
        const char* what;
        QByteArray script;
    } cases[] = {
        {"the program itself", "exec sleep 1000\n"},
        {"a child it waits for", "sleep 1000 &\necho $! > \"$0.child\"\nwait\n"},
    };
    const testsupport::StandInPrograms programs;
    DesktopLauncher launcher(200ms);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString program = programs.add("hangs", c.script);
        QFile::remove(program + ".child");
        const ProgramRun run = launcher.runProgram("hangs", {});
        EXPECT_EQ(run.end, ProgramRun::End::NoAnswer);
        EXPECT_TRUE(run.output.isEmpty());
        // Killed before it started one, there is none to look for.
        const QByteArray child = testsupport::fileContents(program + ".child").trimmed();
        if (!child.isEmpty()) {
            EXPECT_TRUE(endsWithin(pid_t(child.toInt()), 10s)) << "the child " << child.constData() << " lives on";
        }
    }
}

// The program runs on a worker: here it waits for what the main thread writes
// from a timer, which fires only while the main thread goes on.
TEST(DesktopLauncher, TheMainThreadGoesOnWhileAProgramRuns)
{
    const testsupport::StandInPrograms programs;
    const QString fifo = programs.folder() + "/go";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    programs.add("waits", "read line < \"$1\"\nprintf '%s' \"$line\"\n");
    Descriptor writer;
    QTimer::singleShot(0, [&] {
        // Opened for reading too, it never blocks; what it holds waits for the program.
        writer.fd = ::open(QFile::encodeName(fifo).constData(), O_RDWR);
        EXPECT_EQ(::write(writer.fd, "go\n", 3), 3);
    });
    DesktopLauncher launcher(60s);
    const ProgramRun run = launcher.runProgram("waits", {fifo});
    EXPECT_TRUE(run.succeeded());
    EXPECT_EQ(run.output, "go");
}

// A hand-off's program that fails within the watch is told, with the end of
// what it wrote to standard error as its reason, else how it ended.
TEST(DesktopLauncher, AHandOffWhoseProgramFailsIsToldWithItsReason)
{
    const QString longLine(400, QLatin1Char('0'));
    const struct {
        const char* what;
        QByteArray script;
        QString reason; // empty: nothing is told
    } cases[] = {
        {"its last line", "echo 'tool: no method available' >&2\nexit 3\n",
         "tool reported \"tool: no method available\""},
        {"a few last lines, without blank lines or control characters",
         "printf 'one\\ntwo\\n\\n  th\\033ree\\t \\r\\n\\n' >&2\nexit 1\n", "tool reported \"one two three\""},
        {"only the end of much", "i=0\nwhile [ $i -lt 2000 ]; do echo \"line $i\" >&2; i=$((i+1)); done\nexit 1\n",
         "tool reported \"line 1997 line 1998 line 1999\""},
        {"a long line cut short", "printf '%0400d' 0 >&2\nexit 1\n",
         "tool reported \"" + longLine.left(299) + QChar(0x2026) + "\""},
        {"bytes that are no text", "printf 'bad \\377 byte\\n' >&2\nexit 1\n",
         "tool reported \"bad " + QString(QChar::ReplacementCharacter) + " byte\""},
        {"a status, when it said nothing", "exit 4\n", "tool ended with status 4"},
        {"a signal", "kill -KILL $$\n", "tool was stopped by signal 9"},
        {"nothing, when it succeeded", "echo 'all went well' >&2\n", ""},
    };
    const testsupport::StandInPrograms programs;
    DesktopLauncher launcher(60s, 60s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        programs.add("tool", c.script);
        Told told;
        launcher.startProgram("tool", {}, told.handler());
        ASSERT_TRUE(noneWatched());
        if (c.reason.isEmpty()) {
            EXPECT_TRUE(told.failures.isEmpty());
        } else {
            ASSERT_EQ(told.failures.size(), 1);
            EXPECT_EQ(told.failures[0].reason, c.reason);
        }
    }
}

// Each hand-off reaches its program with what it opens as one argument, and
// its failure names what it was handed; one that cannot start is told at once.
TEST(DesktopLauncher, EachHandOffReachesItsProgramAndTellsWhatItWasHanded)
{
    const testsupport::StandInPrograms programs;
    programs.add("xdg-open", "echo \"$# $1\" >&2\nexit 4\n");
    programs.add("viewer", "echo \"$# $*\" >&2\nexit 1\n");
    const QString picture = programs.folder() + "/a 'b'.png";
    const QString entry = programs.folder() + "/viewer.desktop";
    ASSERT_TRUE(testsupport::putFileContents(entry, "[Desktop Entry]\nType=Application\nName=V\nExec=viewer -v %f\n"));
    const QString lame = programs.folder() + "/lame.desktop";
    ASSERT_TRUE(testsupport::putFileContents(lame, "[Desktop Entry]\nType=Application\nName=L\n"));
    const QUrl file = QUrl::fromLocalFile(picture);
    const QUrl mail("mailto:me@example.org?subject=a%20b");
    DesktopLauncher launcher(60s, 60s);
    const struct {
        const char* what;
        std::function<void(const LaunchFailed&)> start;
        bool atOnce;
        LaunchFailure told;
    } cases[] = {
        {"a file, by its path",
         [&](auto failed) { launcher.openUrl(file, failed); },
         false,
         {"xdg-open reported \"1 " + picture + "\"", file}},
        {"a link, whole",
         [&](auto failed) { launcher.openUrl(mail, failed); },
         false,
         {"xdg-open reported \"1 mailto:me@example.org?subject=a%20b\"", mail}},
        {"a file with an application",
         [&](auto failed) { launcher.openWith(entry, {file}, failed); },
         false,
         {"viewer reported \"2 -v " + picture + "\"", file}},
        {"an application that names no program",
         [&](auto failed) { launcher.openWith(lame, {file}, failed); },
         true,
         {"\"" + lame + "\" names no program to run", file}},
        {"a program that is not installed",
         [&](auto failed) { launcher.startProgram("lumavista-no-such-program", {}, failed); },
         true,
         {"lumavista-no-such-program is not installed", {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Told told;
        c.start(told.handler());
        EXPECT_EQ(told.failures.size(), c.atOnce ? 1 : 0);
        ASSERT_TRUE(noneWatched());
        ASSERT_EQ(told.failures.size(), 1);
        EXPECT_EQ(told.failures[0].reason, c.told.reason);
        EXPECT_EQ(told.failures[0].opened, c.told.opened);
    }
}

// The start returns while its program runs: here the program waits for what
// the main thread writes after the start returned, and fails with it.
TEST(DesktopLauncher, TheMainThreadGoesOnWhileAHandOffsProgramRuns)
{
    const testsupport::StandInPrograms programs;
    const QString fifo = programs.folder() + "/go";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    programs.add("mailer", "read line < \"$1\"\necho \"$line\" >&2\nexit 1\n");
    DesktopLauncher launcher(60s, 60s);
    Told told;
    launcher.startProgram("mailer", {fifo}, told.handler());
    EXPECT_TRUE(told.failures.isEmpty());
    EXPECT_EQ(watchedStarts(), 1);
    // Opened for reading too, it never blocks; what it holds waits for the program.
    const Descriptor writer{::open(QFile::encodeName(fifo).constData(), O_RDWR)};
    ASSERT_EQ(::write(writer.fd, "no mail program\n", 16), 16);
    ASSERT_TRUE(noneWatched());
    ASSERT_EQ(told.failures.size(), 1);
    EXPECT_EQ(told.failures[0].reason, "mailer reported \"no mail program\"");
}

// A program still running when the watch is over may be the program it
// opened: nothing is told, it is not killed, and what it writes from then on
// into its standard error, more than a pipe holds, neither blocks nor breaks it.
TEST(DesktopLauncher, AProgramStillRunningWhenTheWatchIsOverIsLeftToRun)
{
    const testsupport::StandInPrograms programs;
    const QString fifo = programs.folder() + "/go";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString viewer =
        programs.add("viewer", "echo $$ > \"$0.pid\"\n"
                               "read line < \"$1\"\n"
                               "i=0\n"
                               "while [ $i -lt 200 ]; do printf '%01000d\\n' 0 >&2; i=$((i+1)); done\n"
                               "echo > \"$0.done\"\n"
                               "exec sleep 1000\n");
    DesktopLauncher launcher(60s, 10ms);
    Told told;
    launcher.startProgram("viewer", {fifo}, told.handler());
    ASSERT_TRUE(noneWatched());
    const Descriptor writer{::open(QFile::encodeName(fifo).constData(), O_RDWR)};
    ASSERT_EQ(::write(writer.fd, "go\n", 3), 3);
    EXPECT_TRUE(testsupport::eventsUntil([&] { return QFile::exists(viewer + ".done"); }));
    const pid_t pid = pid_t(testsupport::fileContents(viewer + ".pid").trimmed().toInt());
    ASSERT_GT(pid, 0);
    EXPECT_FALSE(endsWithin(pid, 0ms));
    EXPECT_TRUE(told.failures.isEmpty());
    ::kill(pid, SIGKILL);
    EXPECT_TRUE(endsWithin(pid, 10s));
}
