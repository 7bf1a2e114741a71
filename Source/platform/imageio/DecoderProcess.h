#pragma once
// A decode that cannot stop part-way (IsolatedDecode.h) run in a process of
// its own, the decoder program beside the program's binary, so that ending it
// frees its processor and memory at once. The process is bounded in memory
// (the intake's picture budget and what it needs to run) and in time (the
// program kills it then), reads its input under the decoder's sandbox
// (DecoderSandbox.h) and dies with the program. Its death by a limit or a
// signal, or anything unsound it says, ends the decode with a sentence for
// the user, never as a success. One process is kept started ahead, waiting
// for its order, so that a decode does not wait for the program to load.

#include "platform/imageio/DecoderChannel.h"
#include "platform/imageio/IsolatedDecode.h"
#include "platform/quartz/CGImage.h"

#include <QString>

#include <csignal>

#include <atomic>
#include <chrono>
#include <optional>

struct DecoderLimits {
    // Long enough for an honest page of a huge scan on a busy machine.
    std::chrono::milliseconds time{60000};
    // Beside the intake's picture budget: the libraries, the threads' stacks
    // and arenas, and a decoder's working memory beside its picture.
    qint64 runningBytes = qint64(1) << 30;
};
// The limits of processes started from now on; returns those it replaces.
DecoderLimits installDecoderLimits(DecoderLimits limits);
// The decoder program to start from now on (by default "lumavista-decoder"
// in the folder of the program's binary); returns the one it replaces.
QString installDecoderProgram(QString path);

// Why a decode in a process gave no picture, beside what the decode says itself.
QString decoderTookTooLong(IsolatedDecodeKind kind);
QString decoderFoundDamage(IsolatedDecodeKind kind);

// One decode in its process, read from one thread; ending it from any other.
class DecoderProcess {
public:
    // Starts the process; one that cannot start says so as the decode's end.
    // Once *stop is set, next() kills the process and ends the decode with no
    // picture, within a few hundredths of a second.
    explicit DecoderProcess(const IsolatedDecodeRequest& request, const std::atomic<bool>* stop = nullptr);
    // Kills the process where it still runs and reaps it.
    ~DecoderProcess();
    DecoderProcess(const DecoderProcess&) = delete;
    DecoderProcess& operator=(const DecoderProcess&) = delete;

    // Kills the process; returns at once, from any thread. What next() gives
    // afterwards is to be dropped.
    void end();

    struct Said {
        enum class Kind { Learned, Preview, Finished } kind = Kind::Finished;
        IsolatedDecodeLearned learned;
        CGImageRef picture; // the preview, or the finished picture
        QString failure;    // with no finished picture
    };
    // What the process says next, waiting for it up to the time limit; after
    // Finished the process is gone and next() says Finished again.
    Said next();

    // Decodes whose process is not yet reaped, in the whole program (the
    // process kept waiting for an order is none).
    static int running();
    // Waits until that many run, up to the bound; false when they do not then.
    static bool waitUntilRunning(int count, std::chrono::milliseconds bound);

private:
    Said finish(Said said);
    Said death();
    bool readableUnlessStopped() const;
    siginfo_t reap();

    IsolatedDecodeKind kind_;
    const std::atomic<bool>* stop_;
    std::chrono::steady_clock::time_point deadline_;
    UniqueFd socket_;
    UniqueFd pidfd_;
    std::atomic<bool> ended_ = false;
    bool reaped_ = false;
    bool finished_ = false;
    Said last_;
};

// The first picture a decode in a process gives, run on this thread: the
// display-size one where the request asks for one and the road has it, else
// the whole picture; or why there is none. Once *stop is set it ends with none.
struct DecodedApart {
    CGImageRef picture;
    bool reduced = false; // the display-size picture
    QString failure;
    std::optional<IsolatedDecodeLearned> learned;
};
DecodedApart decodeApart(const IsolatedDecodeRequest& request, const std::atomic<bool>* stop = nullptr);
