#include "platform/services/WatchedStart.h"

#include "platform/core/ProgramSpawn.h"
#include "platform/core/UniqueFd.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// A failed program's reason is in the last lines it wrote: only the end of
// what it wrote is read, and the alert shows a few short lines of it.
constexpr qsizetype kTailBytes = 4096;
constexpr qsizetype kReasonCharacters = 300;
constexpr int kReasonLines = 3;

int watchedCount = 0;

QString printable(const QString& line)
{
    QString kept;
    for (const QChar c : line)
        if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format)
            kept += c;
    return kept.trimmed();
}

// The last lines of the tail that are not blank, as many as fit; the last
// alone cut short when it is too long. A tail cut from a longer text loses
// its first line, which may begin mid-character.
QString lastWords(const QByteArray& tail, bool cut)
{
    QStringList lines = QString::fromUtf8(tail).split(QLatin1Char('\n'));
    if (cut)
        lines.removeFirst();
    QStringList kept;
    qsizetype length = 0;
    for (auto line = lines.crbegin(); line != lines.crend() && kept.size() < kReasonLines; ++line) {
        const QString text = printable(*line);
        if (text.isEmpty())
            continue;
        if (!kept.isEmpty() && length + text.size() > kReasonCharacters)
            break;
        kept.prepend(text);
        length += text.size() + 1;
    }
    QString words = kept.join(QLatin1Char(' '));
    if (words.size() > kReasonCharacters)
        words = words.left(kReasonCharacters - 1) + QChar(0x2026);
    return words;
}

QString lastWords(const UniqueFd& errors)
{
    struct stat status {};
    if (::fstat(errors.get(), &status) != 0 || status.st_size <= 0)
        return {};
    const off_t from = std::max<off_t>(0, status.st_size - kTailBytes);
    QByteArray tail(qsizetype(status.st_size - from), Qt::Uninitialized);
    const ssize_t read = ::pread(errors.get(), tail.data(), size_t(tail.size()), from);
    if (read <= 0)
        return {};
    tail.truncate(read);
    return lastWords(tail, from > 0);
}

// Why a program that ended so failed; empty when it succeeded.
QString endReason(const QString& program, int status, const UniqueFd& errors)
{
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return {};
    if (const QString words = lastWords(errors); !words.isEmpty())
        return QStringLiteral("%1 reported \"%2\"").arg(program, words);
    if (WIFSIGNALED(status))
        return QStringLiteral("%1 was stopped by signal %2").arg(program, QString::number(WTERMSIG(status)));
    return QStringLiteral("%1 ended with status %2").arg(program, QString::number(WEXITSTATUS(status)));
}

class SpawnActions {
public:
    explicit SpawnActions(const UniqueFd& errors)
    {
        ::posix_spawn_file_actions_init(&actions_);
        ::posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        ::posix_spawn_file_actions_adddup2(&actions_, errors.get(), STDERR_FILENO);
    }
    ~SpawnActions() { ::posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

// The error number that kept the program from starting, or 0.
int spawn(const QString& path, const QString& program, const QStringList& arguments, const UniqueFd& errors, pid_t& pid)
{
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const SpawnActions actions(errors);
    // A session of its own.
    const SpawnAttributes attributes(POSIX_SPAWN_SETSID);
    return ::posix_spawn(&pid, QFile::encodeName(path).constData(), actions.get(), attributes.get(), argv.data(),
                         environ);
}

// One started program, from its start until it is reaped. Owned by the
// application object: it goes with the application, and its program lives on.
class Watch : public QObject {
public:
    Watch(const QString& program, pid_t pid, UniqueFd ended, UniqueFd errors, std::chrono::milliseconds watch,
          const LaunchFailed& failed)
        : QObject(QCoreApplication::instance()), program_(program), pid_(pid), ended_(std::move(ended)),
          errors_(std::move(errors)), failed_(failed)
    {
        ++watchedCount;
        // Without a process descriptor (before Linux 5.3) its end is seen when
        // the watch is over, and a program that outlives it stays unreaped.
        if (ended_) {
            endNotifier_.emplace(ended_.get(), QSocketNotifier::Read);
            connect(&*endNotifier_, &QSocketNotifier::activated, this, [this] { reapIfEnded(); });
        }
        watchTimer_.setSingleShot(true);
        connect(&watchTimer_, &QTimer::timeout, this, [this] {
            // Ended just now, it is still judged by how it ended.
            if (!reapIfEnded())
                stopWatching();
        });
        watchTimer_.start(watch);
    }
    ~Watch() override { stopWatching(); }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

private:
    bool reapIfEnded()
    {
        int status = 0;
        const pid_t reaped = ::waitpid(pid_, &status, WNOHANG);
        if (reaped == 0)
            return false;
        if (endNotifier_)
            endNotifier_->setEnabled(false);
        const QString reason = reaped == pid_ && watching_ ? endReason(program_, status, errors_) : QString();
        const LaunchFailed failed = failed_;
        stopWatching();
        deleteLater();
        // The alert may run an event loop of its own.
        if (!reason.isEmpty() && failed)
            failed({reason, {}});
        return true;
    }

    void stopWatching()
    {
        if (!watching_)
            return;
        watching_ = false;
        --watchedCount;
        watchTimer_.stop();
        errors_ = UniqueFd();
        failed_ = nullptr;
    }

    QString program_;
    pid_t pid_;
    UniqueFd ended_;
    UniqueFd errors_;
    LaunchFailed failed_;
    bool watching_ = true;
    std::optional<QSocketNotifier> endNotifier_;
    QTimer watchTimer_;
};

void tell(const LaunchFailed& failed, const QString& reason)
{
    if (failed)
        failed({reason, {}});
}

} // namespace

void startWatched(const QString& program, const QStringList& arguments, std::chrono::milliseconds watch,
                  const LaunchFailed& failed)
{
    const QString path = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return tell(failed, QStringLiteral("%1 is not installed").arg(program));
    UniqueFd errors(::memfd_create("standard error", MFD_CLOEXEC));
    pid_t pid = 0;
    const int error = errors ? spawn(path, program, arguments, errors, pid) : errno;
    if (error != 0)
        return tell(
            failed,
            QStringLiteral("%1 could not be started (%2)").arg(program, QString::fromLocal8Bit(std::strerror(error))));
    // Its own child, not yet reaped: the number cannot name another process.
    UniqueFd ended(pidfdOpen(pid));
    new Watch(program, pid, std::move(ended), std::move(errors), watch, failed);
}

int watchedStarts() { return watchedCount; }
