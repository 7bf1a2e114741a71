#pragma once
// The seam for handing URLs, files and commands to other programs.
// Tests install a launcher that records what it was asked.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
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

class Launcher {
public:
    virtual ~Launcher() = default;
    // Opens a URL (mailto:, https:, file:) in the user's preferred program.
    virtual bool openUrl(const QUrl& url) = 0;
    // Runs a program with an argument list (never through a shell) and waits
    // for it, up to the launcher's deadline.
    virtual ProgramRun runProgram(const QString& program, const QStringList& arguments) = 0;
    // Starts a program with an argument list without waiting for it; answers
    // whether it started.
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
    // Opens files or URLs with the application of a desktop entry file, without
    // waiting for it; answers whether it started.
    virtual bool openWith(const QString& desktopEntry, const QList<QUrl>& urls) = 0;

    static Launcher& current();
    static std::unique_ptr<Launcher> install(std::unique_ptr<Launcher> launcher);
};

// Programs get the user's environment. One waited for runs on a worker while
// the windows keep painting (keepingWindowsPainted); at the deadline it is
// killed with every process it started.
class DesktopLauncher : public Launcher {
public:
    // Long enough for a desktop's settings tool on a busy machine.
    static constexpr std::chrono::milliseconds kDeadline{5000};

    explicit DesktopLauncher(std::chrono::milliseconds deadline = kDeadline) : deadline_(deadline) {}
    bool openUrl(const QUrl& url) override;
    ProgramRun runProgram(const QString& program, const QStringList& arguments) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    bool openWith(const QString& desktopEntry, const QList<QUrl>& urls) override;

private:
    std::chrono::milliseconds deadline_;
};
