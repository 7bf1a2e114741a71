#pragma once
// What the program and its decoder process say to each other, over a stream
// socket: frames of a kind, a length and a payload (QDataStream), a frame
// carrying a descriptor along where it has one. Pixels travel in a sealed
// memory file that both sides map, so they are not copied through the socket.
// The program reads what the process says as hostile: every frame is checked.

#include "platform/core/UniqueFd.h"
#include "platform/imageio/IsolatedDecode.h"

#include <QByteArray>
#include <QImage>

#include <chrono>
#include <optional>

enum class DecoderFrameKind : quint32 {
    Request = 1,
    Learned,
    Preview,
    Picture,
    Failure,
};

struct DecoderFrame {
    DecoderFrameKind kind = DecoderFrameKind::Failure;
    QByteArray payload;
    UniqueFd fd;
};

// The limits the process puts on itself before it reads its input.
struct DecoderProcessLimits {
    qint64 addressSpaceBytes = 0; // none when 0
    int cpuSeconds = 0;           // none when 0
};

// How the process ends where it has no sentence to send: its setup failed,
// or memory ran out where no caller could say so.
constexpr int kDecoderSetupFailed = 2;
constexpr int kDecoderOutOfMemory = 3;

// What the program sends: the request, the limits and Qt's allocation limit,
// in megabytes, so that the process refuses what the program would.
struct DecoderOrder {
    IsolatedDecodeRequest request;
    DecoderProcessLimits limits;
    int allocationLimitMegabytes = 0;
};

bool sendFrame(int socket, DecoderFrameKind kind, const QByteArray& payload, int fd = -1);

enum class FrameRead { Frame, End, Garbage, TimedOut };
// Waits for the next frame until the deadline (none: for ever). Garbage for a
// frame of an unknown kind, too long, or with a descriptor where none belongs.
FrameRead receiveFrame(int socket, DecoderFrame& frame,
                       std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt);

// The order as sent, its bytes in a memory file where there is no path.
bool sendOrder(int socket, const DecoderOrder& order);
std::optional<DecoderOrder> readOrder(const DecoderFrame& frame);

QByteArray learnedPayload(const IsolatedDecodeLearned& learned);
std::optional<IsolatedDecodeLearned> readLearned(const DecoderFrame& frame);

// A picture sent as its description and a sealed memory file of its rows.
bool sendPicture(int socket, DecoderFrameKind kind, const CGImageRef& picture);
// The picture mapped from the frame's memory file; null where the frame is
// not a sound picture.
CGImageRef readPicture(const DecoderFrame& frame);

// A failure is a sentence for the user: a longer text is no failure.
constexpr qsizetype kMostFailureCharacters = 1000;
QByteArray failurePayload(const QString& failure);
std::optional<QString> readFailure(const DecoderFrame& frame);
