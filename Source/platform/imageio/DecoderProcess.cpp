#include "platform/imageio/DecoderProcess.h"

#include "platform/core/ProgramSpawn.h"
#include "platform/imageio/IntakeLimits.h"

#include <QFileInfo>
#include <QImageReader>
#include <QThread>

#include <algorithm>

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

#ifndef P_PIDFD
#define P_PIDFD 3
#endif

// AddressSanitizer's shadow memory takes terabytes of address space.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DECODER_WITHOUT_ADDRESS_LIMIT 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define DECODER_WITHOUT_ADDRESS_LIMIT 1
#endif

namespace {

// Through the system call itself, as pidfdOpen.
void pidfdKill(int pidfd) { ::syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0); }

// Reaps the child, waiting for its end.
siginfo_t reaped(int pidfd)
{
    siginfo_t info{};
    while (::waitid(idtype_t(P_PIDFD), id_t(pidfd), &info, WEXITED) != 0 && errno == EINTR) {
    }
    return info;
}

// The descriptor the decoder program reads its order from and answers on.
constexpr int kDecoderSocket = 3;

std::mutex settingsMutex;
DecoderLimits installedLimits;
QString installedProgram;

DecoderLimits currentLimits()
{
    const std::lock_guard lock(settingsMutex);
    return installedLimits;
}

QString currentProgram()
{
    const std::lock_guard lock(settingsMutex);
    if (installedProgram.isEmpty())
        installedProgram =
            QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QStringLiteral("/lumavista-decoder");
    return installedProgram;
}

// The processes started and not yet reaped.
class RunningProcesses {
public:
    void started() { add(1); }
    void reaped() { add(-1); }
    int running() const
    {
        const std::lock_guard lock(mutex_);
        return running_;
    }
    bool waitUntil(int count, std::chrono::milliseconds bound)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, bound, [this, count] { return running_ == count; });
    }

private:
    void add(int change)
    {
        {
            const std::lock_guard lock(mutex_);
            running_ += change;
        }
        changed_.notify_all();
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int running_ = 0;
};

RunningProcesses& runningProcesses()
{
    static RunningProcesses processes;
    return processes;
}

DecoderProcessLimits processLimits(const DecoderLimits& limits)
{
    DecoderProcessLimits own;
#ifndef DECODER_WITHOUT_ADDRESS_LIMIT
    own.addressSpaceBytes = ImageIntakeAllocationLimit() + limits.runningBytes;
#endif
    // A backstop to the program's kill, counted over all of the decode's threads.
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(limits.time).count();
    own.cpuSeconds = int(std::min<long long>((seconds + 1) * std::max(1, QThread::idealThreadCount()), 1 << 30));
    return own;
}

struct Started {
    UniqueFd socket;
    UniqueFd pidfd;
};

// The user's environment, with the C library's allocator asked to back its
// large blocks with huge pages: a decode's fresh memory otherwise costs a page
// fault every 4 KiB, which made a fresh process a tenth slower than the program.
class DecoderEnvironment {
public:
    DecoderEnvironment()
    {
        const QByteArray tunables = qgetenv("GLIBC_TUNABLES");
        for (char** entry = environ; *entry; ++entry)
            if (std::strncmp(*entry, "GLIBC_TUNABLES=", 15) != 0)
                entries_.emplace_back(*entry);
        entries_.push_back("GLIBC_TUNABLES=" + (tunables.isEmpty() ? std::string() : tunables.toStdString() + ":")
                           + "glibc.malloc.hugetlb=1");
        for (std::string& entry : entries_)
            pointers_.push_back(entry.data());
        pointers_.push_back(nullptr);
    }
    char* const* get() const { return pointers_.data(); }

private:
    std::vector<std::string> entries_;
    std::vector<char*> pointers_;
};

// The decoder program with one end of a socket pair as its descriptor 3 and
// the user's environment; nothing else of ours is inherited, as everything
// else is opened close-on-exec. Where it cannot start, error says why.
std::optional<Started> spawnDecoder(const QString& program, int* error = nullptr)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        if (error)
            *error = errno;
        return std::nullopt;
    }
    UniqueFd ours(ends[0]);
    UniqueFd theirs(ends[1]);
    if (theirs.get() == kDecoderSocket)
        theirs = UniqueFd(::fcntl(kDecoderSocket, F_DUPFD_CLOEXEC, kDecoderSocket + 1));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, theirs.get(), kDecoderSocket);
    const SpawnAttributes attributes;
    const QByteArray path = program.toLocal8Bit();
    char* arguments[] = {const_cast<char*>(path.constData()), nullptr};
    pid_t pid = -1;
    const DecoderEnvironment environment;
    const int failed = ::posix_spawn(&pid, path.constData(), &actions, attributes.get(), arguments, environment.get());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        if (error)
            *error = failed;
        return std::nullopt;
    }
    // Unreaped, the child keeps its number: no other process can take it before the pidfd holds it.
    UniqueFd pidfd(pidfdOpen(pid));
    if (!pidfd) {
        if (error)
            *error = errno;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return std::nullopt;
    }
    return Started{std::move(ours), std::move(pidfd)};
}

// Kills a process that takes no order and waits for its end.
void discard(const Started& started)
{
    pidfdKill(started.pidfd.get());
    reaped(started.pidfd.get());
}

// True while the process has not ended.
bool alive(const Started& started)
{
    pollfd ended{started.pidfd.get(), POLLIN, 0};
    return ::poll(&ended, 1, 0) == 0;
}

// One process started ahead and waiting for its order, so that a decode does
// not wait for the decoder program to load its libraries. Spares are started
// by a thread kept for the program's life, as a process dies with the thread
// that started it (PR_SET_PDEATHSIG), and so with the program.
class SpareDecoders {
public:
    // A started process of that program: the spare where it is one, else one
    // started now; the next spare is started meanwhile. Where none can
    // start, error says why.
    std::optional<Started> take(const QString& program, int& error)
    {
        std::optional<Started> taken;
        {
            const std::lock_guard lock(mutex_);
            if (!keeping_) {
                std::thread([this] { keep(); }).detach();
                keeping_ = true;
            }
            taken = std::exchange(spare_, std::nullopt);
            const bool fits = program == program_;
            program_ = program;
            wanted_ = true;
            if (taken && (!fits || !alive(*taken))) {
                discard(*taken);
                taken.reset();
            }
        }
        changed_.notify_all();
        return taken ? std::move(taken) : spawnDecoder(program, &error);
    }

private:
    [[noreturn]] void keep()
    {
        for (;;) {
            QString program;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return wanted_; });
                wanted_ = false;
                program = program_;
            }
            std::optional<Started> started = spawnDecoder(program);
            const std::lock_guard lock(mutex_);
            if (started && !spare_ && program == program_)
                spare_ = std::move(started);
            else if (started)
                discard(*started);
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool keeping_ = false;
    bool wanted_ = false;
    QString program_;
    std::optional<Started> spare_;
};

SpareDecoders& spareDecoders()
{
    // Never destroyed: its thread waits on it to the program's end.
    static auto* spares = new SpareDecoders;
    return *spares;
}

// A process that cannot be made for want of memory is told as a picture too large for it.
QString decoderNotStarted(int error = 0)
{
    return error == ENOMEM || error == EAGAIN ? ImageIntakeOutOfMemory()
                                              : QStringLiteral("The program's decoder could not be started.");
}

DecoderProcess::Said finished(CGImageRef picture, QString failure)
{
    DecoderProcess::Said said;
    said.kind = DecoderProcess::Said::Kind::Finished;
    said.picture = std::move(picture);
    said.failure = std::move(failure);
    return said;
}

} // namespace

DecoderLimits installDecoderLimits(DecoderLimits limits)
{
    const std::lock_guard lock(settingsMutex);
    return std::exchange(installedLimits, limits);
}

QString installDecoderProgram(QString path)
{
    const std::lock_guard lock(settingsMutex);
    return std::exchange(installedProgram, std::move(path));
}

QString decoderTookTooLong(IsolatedDecodeKind kind)
{
    return kind == IsolatedDecodeKind::PdfPage ? QStringLiteral("The page took too long to draw.")
                                               : QStringLiteral("The picture took too long to decode.");
}

QString decoderFoundDamage(IsolatedDecodeKind kind)
{
    return kind == IsolatedDecodeKind::PdfPage ? QStringLiteral("The PDF document is damaged.")
                                               : QStringLiteral("The picture is damaged or incomplete.");
}

DecoderProcess::DecoderProcess(const IsolatedDecodeRequest& request, const std::atomic<bool>* stop)
    : kind_(request.kind), stop_(stop)
{
    const DecoderLimits limits = currentLimits();
    deadline_ = std::chrono::steady_clock::now() + limits.time;
    int error = 0;
    std::optional<Started> started = spareDecoders().take(currentProgram(), error);
    if (!started) {
        finish(finished(nullptr, decoderNotStarted(error)));
        return;
    }
    runningProcesses().started();
    socket_ = std::move(started->socket);
    pidfd_ = std::move(started->pidfd);
    DecoderOrder order{request, processLimits(limits), QImageReader::allocationLimit()};
    // A process that cannot take its order has died, which reading tells.
    (void)sendOrder(socket_.get(), order);
}

DecoderProcess::~DecoderProcess()
{
    end();
    reap();
}

void DecoderProcess::end()
{
    ended_ = true;
    // The pidfd names this process alone, also once it is reaped.
    if (pidfd_)
        pidfdKill(pidfd_.get());
}

siginfo_t DecoderProcess::reap()
{
    if (!pidfd_ || reaped_)
        return siginfo_t{};
    const siginfo_t info = reaped(pidfd_.get());
    reaped_ = true;
    socket_ = UniqueFd();
    runningProcesses().reaped();
    return info;
}

DecoderProcess::Said DecoderProcess::finish(Said said)
{
    said.kind = Said::Kind::Finished;
    if (!reaped_) {
        end();
        reap();
    }
    finished_ = true;
    last_ = said;
    return said;
}

DecoderProcess::Said DecoderProcess::death()
{
    const siginfo_t info = reap();
    const bool exited = info.si_code == CLD_EXITED;
    QString why = decoderFoundDamage(kind_);
    if (exited && info.si_status == kDecoderOutOfMemory)
        why = ImageIntakeOutOfMemory();
    else if (exited && info.si_status == kDecoderSetupFailed)
        why = decoderNotStarted();
    else if (!exited && info.si_status == SIGXCPU)
        why = decoderTookTooLong(kind_);
    else if (!exited && info.si_status == SIGKILL && !ended_)
        why = ImageIntakeOutOfMemory(); // not ours: the system's, when memory ran out
    return finish(finished(nullptr, why));
}

// Waits for what the process says next, looking at the stop now and then; a
// frame begun is read whole by receiveFrame.
bool DecoderProcess::readableUnlessStopped() const
{
    constexpr auto kLookAtStop = std::chrono::milliseconds(20);
    for (;;) {
        if (stop_->load())
            return false;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline_)
            return true; // the read tells the time limit
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(
            std::min<std::chrono::nanoseconds>(deadline_ - now, kLookAtStop));
        pollfd said{socket_.get(), POLLIN, 0};
        if (::poll(&said, 1, int(wait.count())) > 0)
            return true;
    }
}

DecoderProcess::Said DecoderProcess::next()
{
    if (finished_)
        return last_;
    if (stop_ && !readableUnlessStopped())
        return finish(finished(nullptr, {}));
    DecoderFrame frame;
    switch (receiveFrame(socket_.get(), frame, deadline_)) {
    case FrameRead::TimedOut: return finish(finished(nullptr, decoderTookTooLong(kind_)));
    case FrameRead::End: return death();
    case FrameRead::Garbage: return finish(finished(nullptr, decoderFoundDamage(kind_)));
    case FrameRead::Frame: break;
    }
    Said said;
    switch (frame.kind) {
    case DecoderFrameKind::Learned:
        if (std::optional<IsolatedDecodeLearned> learned = readLearned(frame)) {
            said.kind = Said::Kind::Learned;
            said.learned = std::move(*learned);
            return said;
        }
        break;
    case DecoderFrameKind::Preview:
        if (CGImageRef preview = readPicture(frame)) {
            said.kind = Said::Kind::Preview;
            said.picture = std::move(preview);
            return said;
        }
        break;
    case DecoderFrameKind::Picture:
        if (CGImageRef picture = readPicture(frame))
            return finish(finished(std::move(picture), {}));
        break;
    case DecoderFrameKind::Failure:
        if (std::optional<QString> failure = readFailure(frame))
            return finish(finished(nullptr, *failure));
        break;
    case DecoderFrameKind::Request: break;
    }
    return finish(finished(nullptr, decoderFoundDamage(kind_)));
}

int DecoderProcess::running() { return runningProcesses().running(); }

bool DecoderProcess::waitUntilRunning(int count, std::chrono::milliseconds bound)
{
    return runningProcesses().waitUntil(count, bound);
}

DecodedApart decodeApart(const IsolatedDecodeRequest& request, const std::atomic<bool>* stop)
{
    DecoderProcess process(request, stop);
    DecodedApart decoded;
    for (;;) {
        DecoderProcess::Said said = process.next();
        switch (said.kind) {
        case DecoderProcess::Said::Kind::Learned: decoded.learned = std::move(said.learned); break;
        case DecoderProcess::Said::Kind::Preview:
            decoded.picture = std::move(said.picture);
            decoded.reduced = true;
            return decoded;
        case DecoderProcess::Said::Kind::Finished:
            decoded.picture = std::move(said.picture);
            decoded.failure = std::move(said.failure);
            return decoded;
        }
    }
}
