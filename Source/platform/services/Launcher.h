#pragma once
// The seam for handing URLs, files and commands to other programs.
// Tests install a launcher that records what it was asked.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

// How a program run and waited for ended.
struct ProgramRun {
    enum class End {
        Succeeded, // it exited with status 0
        Failed,    // it did not start, crashed or exited with another status
        NoAnswer,  // it was still running at the deadline, and was killed
    };
    End end = End::Failed;
    QByteArray output; // what it wrote to its standard output, when it succeeded

    bool succeeded() const { return end == End::Succeeded; }
};

// Why a program handed a URL, files or a message failed.
struct LaunchFailure {
    // Plain text, bounded, to follow "I was unable to ...: ": 'xdg-open reported
    // "..."' with the last words it wrote to its standard error, else how it
    // ended ("xdg-open ended with status 4") or why it did not start
    // ("xdg-open is not installed").
    QString reason;
    // The URL or first file it was handed, where it was handed one.
    QUrl opened;
};
using LaunchFailed = std::function<void(const LaunchFailure&)>;

// The hand-offs (openUrl, startProgram, openWith) start a program and return at
// once: the window's thread never waits for it. When it cannot start, `failed`
// is told within the call; when it ends with a failure while still watched (a
// few seconds), it is told later, on the main thread. A program still running
// then may be the one it opened: it has done its work, and is left to run.
class Launcher {
public:
    virtual ~Launcher() = default;
    // Opens a URL (mailto:, https:, file:) in the user's preferred program.
    virtual void openUrl(const QUrl& url, const LaunchFailed& failed) = 0;
    // Runs a program with an argument list (never through a shell) and waits
    // for it, up to the launcher's deadline.
    virtual ProgramRun runProgram(const QString& program, const QStringList& arguments) = 0;
    // Starts a program with an argument list.
    virtual void startProgram(const QString& program, const QStringList& arguments, const LaunchFailed& failed) = 0;
    // Opens files or URLs with the application of a desktop entry file.
    virtual void openWith(const QString& desktopEntry, const QList<QUrl>& urls, const LaunchFailed& failed) = 0;

    static Launcher& current();
    static std::unique_ptr<Launcher> install(std::unique_ptr<Launcher> launcher);
};

// Programs get the user's environment. One waited for runs on a worker while
// the windows keep painting (keepingWindowsPainted); at the deadline it is
// killed with every process it started. URLs go to xdg-open; the hand-offs are
// watched as WatchedStart.h says.
class DesktopLauncher : public Launcher {
public:
    // Long enough for a desktop's settings tool on a busy machine.
    static constexpr std::chrono::milliseconds kDeadline{5000};
    // Long enough for xdg-open to find that nothing opens a file and say so,
    // on a busy machine.
    static constexpr std::chrono::milliseconds kWatch{5000};

    explicit DesktopLauncher(std::chrono::milliseconds deadline = kDeadline, std::chrono::milliseconds watch = kWatch)
        : deadline_(deadline), watch_(watch)
    {}
    void openUrl(const QUrl& url, const LaunchFailed& failed) override;
    ProgramRun runProgram(const QString& program, const QStringList& arguments) override;
    void startProgram(const QString& program, const QStringList& arguments, const LaunchFailed& failed) override;
    void openWith(const QString& desktopEntry, const QList<QUrl>& urls, const LaunchFailed& failed) override;

private:
    std::chrono::milliseconds deadline_;
    std::chrono::milliseconds watch_;
};
