#include "platform/services/Launcher.h"

#include "support/standinprograms.h"
#include "support/testutils.h"

#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>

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
    EXPECT_FALSE(launcher.startProgram("lumavista-no-such-program", {}));
    EXPECT_TRUE(launcher.startProgram("true", {}));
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
