#pragma once
// The seam for handing URLs, files and commands to other programs.
// Tests install a launcher that records what it was asked.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

class Launcher {
public:
    virtual ~Launcher() = default;
    // Opens a URL (mailto:, https:, file:) in the user's preferred program.
    virtual bool openUrl(const QUrl& url) = 0;
    // Runs a program with an argument list (never through a shell), waits for it
    // and answers whether it ran and exited with status 0.
    virtual bool runProgram(const QString& program, const QStringList& arguments) = 0;
    // The same, answering what the program wrote to its standard output; absent
    // when it did not run or did not exit with status 0.
    virtual std::optional<QByteArray> programOutput(const QString& program, const QStringList& arguments) = 0;
    // Starts a program with an argument list without waiting for it; answers
    // whether it started.
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
    // Opens files or URLs with the application of a desktop entry file, without
    // waiting for it; answers whether it started.
    virtual bool openWith(const QString& desktopEntry, const QList<QUrl>& urls) = 0;

    static Launcher& current();
    static std::unique_ptr<Launcher> install(std::unique_ptr<Launcher> launcher);
};

class DesktopLauncher : public Launcher {
public:
    bool openUrl(const QUrl& url) override;
    bool runProgram(const QString& program, const QStringList& arguments) override;
    std::optional<QByteArray> programOutput(const QString& program, const QStringList& arguments) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    bool openWith(const QString& desktopEntry, const QList<QUrl>& urls) override;
};
