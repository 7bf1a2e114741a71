/*
 * Writes and reads the frames that pass between the program and its decoder process. On the way
 * out, a payload is streamed into bytes, large data goes into a sealed memory file, and sendFrame
 * sends header, descriptor and payload in that order. On the way in, receiveFrame rebuilds one
 * frame under a deadline, and the read functions check its payload before a value is used. Each
 * writer and its reader must stream the same fields in the same order, since nothing in the
 * payload names them.
 */
#include "platform/imageio/DecoderChannel.h"

#include "platform/imageio/IntakeLimits.h"
#include "platform/quartz/PixelRows.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QColorSpace>
#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <new>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Sent as it lies in memory, eight bytes in the machine's own byte order, so both ends must share
// this layout.
struct FrameHeader {
    quint32 kind;
    quint32 length;
};

// Properties with a large XMP packet stay far below this.
constexpr quint32 kMostPayloadBytes = 64u << 20;

// Relies on Request being the first kind and Failure the last: a new kind has to go between them.
bool knownKind(quint32 kind)
{
    return kind >= quint32(DecoderFrameKind::Request) && kind <= quint32(DecoderFrameKind::Failure);
}

// Says where a descriptor may come, not where it must: readOrder and readPicture decide whether
// one is needed.
bool carriesFd(DecoderFrameKind kind)
{
    return kind == DecoderFrameKind::Request || kind == DecoderFrameKind::Preview || kind == DecoderFrameKind::Picture;
}

// A stream socket may take only part of the bytes, so the loop goes on from where the last send
// ended. MSG_NOSIGNAL makes a closed peer an error here instead of a SIGPIPE that would end the
// process.
bool sendAll(int socket, const char* bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t sent = ::send(socket, bytes, count, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes += sent;
        count -= std::size_t(sent);
    }
    return true;
}

// Waits until the socket has something to read; false at the deadline.
bool readable(int socket, std::optional<std::chrono::steady_clock::time_point> deadline)
{
    for (;;) {
        int timeout = -1;
        if (deadline) {
            // Worked out afresh on each pass, so that a signal does not lengthen the wait. Rounded
            // up: 0.4 ms left waits 1 ms, where rounding down would give up early.
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
            // A deadline already past gives 0, so poll still reports bytes that are waiting.
            timeout = int(std::clamp<long long>(left.count(), 0, 1 << 30));
        }
        pollfd wanted{socket, POLLIN, 0};
        const int ready = ::poll(&wanted, 1, timeout);
        if (ready > 0)
            return true;
        if (ready == 0)
            return false;
        if (errno != EINTR)
            return true; // the read says what is wrong
    }
}

// End stands for a closed socket and for a failed read alike.
enum class Read { Done, End, TimedOut };

// The deadline is one point in time for all the bytes: a peer that sends them one at a time gains
// no extra time.
Read receiveAll(int socket, char* bytes, std::size_t count,
                std::optional<std::chrono::steady_clock::time_point> deadline)
{
    while (count > 0) {
        if (!readable(socket, deadline))
            return Read::TimedOut;
        const ssize_t got = ::recv(socket, bytes, count, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return Read::End;
        bytes += got;
        count -= std::size_t(got);
    }
    return Read::Done;
}

QByteArray streamed(const std::function<void(QDataStream&)>& write)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    write(out);
    return bytes;
}

// Reads the payload with read; false where it is short, corrupt or longer.
bool readStreamed(const QByteArray& payload, const std::function<void(QDataStream&)>& read)
{
    QDataStream in(payload);
    read(in);
    return in.status() == QDataStream::Ok && in.atEnd();
}

// A sealed memory file holding bytes; invalid where one cannot be made.
UniqueFd sealedMemory(const char* name, qsizetype size, const std::function<void(char*)>& fill)
{
    UniqueFd memory(::memfd_create(name, MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (!memory || ::ftruncate(memory.get(), size) != 0)
        return {};
    // mmap refuses a length of 0, so empty data skips the mapping and gives an empty sealed file.
    if (size > 0) {
        void* mapped = ::mmap(nullptr, std::size_t(size), PROT_READ | PROT_WRITE, MAP_SHARED, memory.get(), 0);
        if (mapped == MAP_FAILED)
            return {};
        // The mapping has to be removed before the seals are added: F_SEAL_WRITE is refused while
        // a writable shared mapping exists.
        fill(static_cast<char*>(mapped));
        ::munmap(mapped, std::size_t(size));
    }
    // Nothing the sender does afterwards changes what the receiver reads.
    if (::fcntl(memory.get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0)
        return {};
    return memory;
}

// The size of a memory file sealed against change; -1 for anything else.
qint64 sealedSize(int fd)
{
    // Fails for descriptors that do not support seals, such as a pipe, which gives -1 below.
    const int seals = ::fcntl(fd, F_GET_SEALS);
    // Without the shrink seal, the sender could cut the file after the size check, and touching a
    // mapped page past its end raises SIGBUS. Without the write seal, the contents could change
    // after they were checked. Growth does no harm, since only the size measured here is used.
    constexpr int kNeeded = F_SEAL_SHRINK | F_SEAL_WRITE;
    struct stat status {};
    if (seals < 0 || (seals & kNeeded) != kNeeded || ::fstat(fd, &status) != 0)
        return -1;
    return status.st_size;
}

// A picture's rows mapped from its memory file, each page copied only when written.
struct Mapping {
    Mapping(int fd, std::size_t bytes) : bytes(bytes)
    {
        // Private, because a write-sealed file refuses a shared writable mapping. A failed mapping
        // leaves rows null, which the creator must check and the destructor skips.
        void* mapped = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
        rows = mapped == MAP_FAILED ? nullptr : static_cast<uchar*>(mapped);
    }
    ~Mapping()
    {
        if (rows)
            ::munmap(rows, bytes);
    }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    std::size_t bytes;
    uchar* rows;
};

// Takes the plain number from the payload, so that it is checked before it is cast to a QImage
// format. readPicture counts one byte a pixel for the grey format and four for the other, so a
// format added here needs its size there.
bool acceptedFormat(int format)
{
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_Grayscale8;
}

} // namespace

// The descriptor travels as ancillary data with the first bytes of the header, which is why the
// header goes through sendmsg and not sendAll. A negative fd sends none.
bool sendFrame(int socket, DecoderFrameKind kind, const QByteArray& payload, int fd)
{
    const FrameHeader header{quint32(kind), quint32(payload.size())};
    iovec part{const_cast<FrameHeader*>(&header), sizeof header};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    if (fd >= 0) {
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        cmsghdr* rights = CMSG_FIRSTHDR(&message);
        rights->cmsg_level = SOL_SOCKET;
        rights->cmsg_type = SCM_RIGHTS;
        rights->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(rights), &fd, sizeof fd);
    }
    ssize_t sent;
    do
        sent = ::sendmsg(socket, &message, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    if (sent < 0)
        return false;
    // If sendmsg took only part of the header, the rest follows as plain bytes; the descriptor has
    // already gone and must not be sent twice.
    const auto* rest = reinterpret_cast<const char*>(&header) + sent;
    return sendAll(socket, rest, sizeof header - std::size_t(sent))
           && sendAll(socket, payload.constData(), std::size_t(payload.size()));
}

// Takes the header and any descriptors first, checks them, and only then makes room for the
// payload. The deadline covers the whole frame. The frame is filled in before its payload has
// arrived, so its contents count only when the result is Frame.
FrameRead receiveFrame(int socket, DecoderFrame& frame, std::optional<std::chrono::steady_clock::time_point> deadline)
{
    if (!readable(socket, deadline))
        return FrameRead::TimedOut;
    FrameHeader header{};
    iovec part{&header, sizeof header};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    // Room for more than the one descriptor allowed, so that surplus ones arrive, are owned and
    // get closed. If even this is too small, MSG_CTRUNC is set and the frame is refused.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 4)] = {};
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t got;
    do
        got = ::recvmsg(socket, &message, MSG_CMSG_CLOEXEC);
    while (got < 0 && errno == EINTR);
    if (got <= 0)
        return FrameRead::End;
    // Every descriptor that came is owned here, so that none leaks whatever the frame holds.
    std::vector<UniqueFd> passed;
    // The number of descriptors follows from the length of the control message: with a 16-byte
    // header and a length of 20, (20 - 16) / 4 = 1.
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c))
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS)
            for (std::size_t k = 0; k < (c->cmsg_len - CMSG_LEN(0)) / sizeof(int); ++k) {
                int fd;
                std::memcpy(&fd, CMSG_DATA(c) + k * sizeof(int), sizeof fd);
                passed.emplace_back(fd);
            }
    // The stream may deliver the header in pieces. A close at this point is Garbage and not End,
    // because a frame had begun.
    if (std::size_t(got) < sizeof header) {
        const Read rest = receiveAll(socket, reinterpret_cast<char*>(&header) + got, sizeof header - got, deadline);
        if (rest != Read::Done)
            return rest == Read::TimedOut ? FrameRead::TimedOut : FrameRead::Garbage;
    }
    // Must come before the payload is allocated, as the length is whatever the peer wrote.
    if (!knownKind(header.kind) || header.length > kMostPayloadBytes || (message.msg_flags & MSG_CTRUNC)
        || passed.size() > 1 || (!passed.empty() && !carriesFd(DecoderFrameKind(header.kind))))
        return FrameRead::Garbage;
    frame.kind = DecoderFrameKind(header.kind);
    frame.payload = QByteArray(qsizetype(header.length), Qt::Uninitialized);
    frame.fd = passed.empty() ? UniqueFd() : std::move(passed.front());
    const Read body = receiveAll(socket, frame.payload.data(), header.length, deadline);
    if (body == Read::TimedOut)
        return FrameRead::TimedOut;
    return body == Read::Done ? FrameRead::Frame : FrameRead::Garbage;
}

// A request with a path sends just the path; one without sends its bytes as a memory file.
// readOrder refuses an order that has both or neither.
bool sendOrder(int socket, const DecoderOrder& order)
{
    const IsolatedDecodeRequest& request = order.request;
    UniqueFd bytes;
    if (request.path.isEmpty()) {
        bytes = sealedMemory("lumavista-input", request.bytes.size(), [&](char* to) {
            std::memcpy(to, request.bytes.constData(), std::size_t(request.bytes.size()));
        });
        if (!bytes)
            return false;
    }
    const QByteArray payload = streamed([&](QDataStream& out) {
        out << quint8(request.kind) << request.path << request.display << order.limits.addressSpaceBytes
            << qint32(order.limits.cpuSeconds) << qint32(order.allocationLimitMegabytes);
    });
    return sendFrame(socket, DecoderFrameKind::Request, payload, bytes.get());
}

std::optional<DecoderOrder> readOrder(const DecoderFrame& frame)
{
    DecoderOrder order;
    quint8 kind = 0;
    qint32 cpuSeconds = 0, megabytes = 0;
    if (frame.kind != DecoderFrameKind::Request || !readStreamed(frame.payload, [&](QDataStream& in) {
            in >> kind >> order.request.path >> order.request.display >> order.limits.addressSpaceBytes >> cpuSeconds
                >> megabytes;
        }))
        return std::nullopt;
    // Both sides of the comparison are equal exactly when the order is wrong: no path and no
    // descriptor (true, true), or a path and a descriptor (false, false). The kind is checked
    // before it is cast.
    if (kind > quint8(IsolatedDecodeKind::Picture) || order.request.path.isEmpty() == !frame.fd)
        return std::nullopt;
    order.request.kind = IsolatedDecodeKind(kind);
    order.limits.cpuSeconds = cpuSeconds;
    order.allocationLimitMegabytes = megabytes;
    if (frame.fd) {
        const qint64 size = sealedSize(frame.fd.get());
        if (size < 0)
            return std::nullopt;
        order.request.bytes.resize(qsizetype(size));
        qint64 done = 0;
        while (done < size) {
            // Reads at an explicit offset, so the file position, which the sender's descriptor
            // shares, does not matter. A short read continues from done; a read that gives nothing
            // fails the order.
            const ssize_t got =
                ::pread(frame.fd.get(), order.request.bytes.data() + done, std::size_t(size - done), done);
            if (got <= 0)
                return std::nullopt;
            done += got;
        }
    }
    return order;
}

// Properties travel as CBOR, whose reader makes no more than its bytes hold
// (a QDataStream of variants makes room for any count a list claims): maps
// and lists as such, no value as undefined, every other value tagged with its type, as CBOR alone
// would not tell an int from a long long. Only the types properties hold
// come back; anything else is no property dictionary.
constexpr quint64 kTypeTagBase = 0x10000;

// Consulted only on reading. propertyToCbor tags a value of whatever type, so a property of a type
// not listed here is sent but makes the reader refuse the whole dictionary.
bool isPropertyValueType(int type)
{
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QString:
    case QMetaType::QByteArray: return true;
    default: return false;
    }
}

// Goes down through maps and lists, tagging the single values at the ends: an int 5, whose type id
// is 2, becomes tag 0x10002 around 5.
QCborValue propertyToCbor(const QVariant& value)
{
    if (!value.isValid())
        return QCborValue(QCborSimpleType::Undefined);
    if (value.typeId() == QMetaType::QVariantMap) {
        QCborMap map;
        const QVariantMap entries = value.toMap();
        for (auto entry = entries.begin(); entry != entries.end(); ++entry)
            map.insert(entry.key(), propertyToCbor(*entry));
        return map;
    }
    if (value.typeId() == QMetaType::QVariantList) {
        QCborArray list;
        for (const QVariant& element : value.toList())
            list.append(propertyToCbor(element));
        return list;
    }
    return QCborValue(QCborTag(kTypeTagBase + quint64(value.typeId())), QCborValue::fromVariant(value));
}

// An empty optional means refused, while an optional holding an invalid QVariant is a proper "no
// value". One bad entry at any depth refuses everything above it.
std::optional<QVariant> propertyFromCbor(const QCborValue& value)
{
    if (value.isUndefined())
        return QVariant();
    if (value.isMap()) {
        QVariantMap map;
        const QCborMap entries = value.toMap();
        for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
            std::optional<QVariant> read = propertyFromCbor(entry.value());
            if (!entry.key().isString() || !read)
                return std::nullopt;
            map.insert(entry.key().toString(), std::move(*read));
        }
        return map;
    }
    if (value.isArray()) {
        QVariantList list;
        for (const QCborValue& element : value.toArray()) {
            std::optional<QVariant> read = propertyFromCbor(element);
            if (!read)
                return std::nullopt;
            list.append(std::move(*read));
        }
        return list;
    }
    const quint64 tag = quint64(value.tag());
    // The range is checked before the cast to int: an offset of 0x100000002 would otherwise shrink
    // to 2 and pass for an int.
    if (!value.isTag() || tag < kTypeTagBase || tag - kTypeTagBase > quint64(QMetaType::HighestInternalId)
        || !isPropertyValueType(int(tag - kTypeTagBase)))
        return std::nullopt;
    // CBOR gives an integer back as a long long and a float as a double; convert restores the type
    // named by the tag, or fails where the value cannot become it.
    QVariant read = value.taggedValue().toVariant();
    if (!read.convert(QMetaType(int(tag - kTypeTagBase))))
        return std::nullopt;
    return read;
}

// The optional page size is sent as a flag and a size, the size being there even when the flag is
// false, so that the fields are the same in every payload.
QByteArray learnedPayload(const IsolatedDecodeLearned& learned)
{
    const QByteArray properties = propertyToCbor(learned.properties).toCbor();
    return streamed([&](QDataStream& out) {
        out << learned.size << properties << bool(learned.uncutPage) << learned.uncutPage.value_or(QSize());
    });
}

std::optional<IsolatedDecodeLearned> readLearned(const DecoderFrame& frame)
{
    IsolatedDecodeLearned learned;
    QByteArray properties;
    bool cut = false;
    QSize uncut;
    if (frame.kind != DecoderFrameKind::Learned
        || !readStreamed(frame.payload, [&](QDataStream& in) { in >> learned.size >> properties >> cut >> uncut; }))
        return std::nullopt;
    QCborParserError error;
    const QCborValue cbor = QCborValue::fromCbor(properties, &error);
    const std::optional<QVariant> read = propertyFromCbor(cbor);
    // The top level has to be a map, as propertyFromCbor would also accept a list or a single
    // value.
    if (error.error != QCborError::NoError || !cbor.isMap() || !read)
        return std::nullopt;
    learned.properties = read->toMap();
    if (cut)
        learned.uncutPage = uncut;
    return learned;
}

// Returns false for a null image or a failed send, but throws std::bad_alloc when the memory file
// cannot be made, so callers must be ready for both. The picture itself must not be null.
bool sendPicture(int socket, DecoderFrameKind kind, const CGImageRef& picture)
{
    const QImage& image = picture->qimage();
    if (image.isNull())
        return false;
    // The picture's one copy, spread over the cores with the faults of the
    // memory file's fresh pages: alone, it cost a decode a tenth more.
    const qsizetype stride = image.bytesPerLine();
    UniqueFd rows = sealedMemory("lumavista-picture", image.sizeInBytes(), [&](char* to) {
        // Rows keep the image's own stride, padding included, so each band has its own range of
        // the file: with a stride of 400, rows 10 up to 20 fill bytes 4000 to 7999. All bands must
        // be finished when this returns, because sealedMemory then unmaps the file.
        forEachRowBand(image.height(), image.width(), [&](int first, int last) {
            std::memcpy(to + qsizetype(first) * stride, image.constBits() + qsizetype(first) * stride,
                        std::size_t(qsizetype(last - first) * stride));
        });
    });
    if (!rows)
        throw std::bad_alloc();
    const QByteArray payload = streamed([&](QDataStream& out) {
        out << image.size() << qint64(image.bytesPerLine()) << qint32(image.format()) << quint32(picture->alphaInfo())
            << image.colorSpace().iccProfile() << qint32(image.dotsPerMeterX()) << qint32(image.dotsPerMeterY());
    });
    return sendFrame(socket, kind, payload, rows.get());
}

// Does not look at the frame's kind: telling a preview from the full picture is left to the
// caller. The checks run from the description to the file, and the file is mapped only once its
// size agrees with both.
CGImageRef readPicture(const DecoderFrame& frame)
{
    QSize size;
    qint64 bytesPerLine = 0;
    qint32 format = 0, dotsX = 0, dotsY = 0;
    quint32 alphaInfo = 0;
    QByteArray icc;
    if (!frame.fd || !readStreamed(frame.payload, [&](QDataStream& in) {
            in >> size >> bytesPerLine >> format >> alphaInfo >> icc >> dotsX >> dotsY;
        }))
        return nullptr;
    if (size.isEmpty() || !acceptedFormat(format) || alphaInfo > kCGImageAlphaOnly)
        return nullptr;
    // The fewest bytes a row can take. A grey picture 101 pixels wide needs 101, so its stride
    // must be at least 104, the next multiple of 4.
    const qint64 rowBytes = qint64(size.width()) * (format == QImage::Format_Grayscale8 ? 1 : 4);
    const qint64 fileBytes = sealedSize(frame.fd.get());
    // The cap on the stride comes before the multiplication: 2^31 times a height below 2^31 stays
    // under 2^62 and cannot overflow. The file must match exactly: a stride of 400 and 50 rows
    // need 20000 bytes.
    if (bytesPerLine < rowBytes || bytesPerLine % 4 != 0 || bytesPerLine > (qint64(1) << 31)
        || fileBytes != bytesPerLine * size.height() || fileBytes > ImageIntakeAllocationLimit())
        return nullptr;
    // The mapping outlives the descriptor, so the frame may be destroyed while the picture is in
    // use.
    auto mapping = std::make_unique<Mapping>(frame.fd.get(), std::size_t(fileBytes));
    if (!mapping->rows)
        return nullptr;
    // The cleanup function runs when the last copy sharing these pixels goes: it takes the Mapping
    // back into a unique_ptr, which unmaps the rows.
    QImage image(
        mapping->rows, size.width(), size.height(), bytesPerLine, QImage::Format(format),
        [](void* rows) { std::unique_ptr<Mapping>(static_cast<Mapping*>(rows)); }, mapping.get());
    // A QImage that refused the buffer never calls its cleanup function, so the mapping is still
    // owned here and freed on return.
    if (image.isNull())
        return nullptr;
    mapping.release(); // the image's now
    if (!icc.isEmpty())
        image.setColorSpace(QColorSpace::fromIccProfile(icc));
    image.setDotsPerMeterX(dotsX);
    image.setDotsPerMeterY(dotsY);
    return std::make_shared<const CGImage>(std::move(image), CGImageAlphaInfo(alphaInfo));
}

QByteArray failurePayload(const QString& failure)
{
    return streamed([&](QDataStream& out) { out << failure; });
}

// An empty text is refused, since an empty failure elsewhere means that nothing went wrong. The
// limit counts UTF-16 units and is inclusive: 1000 pass, 1001 do not.
std::optional<QString> readFailure(const DecoderFrame& frame)
{
    QString failure;
    if (frame.kind != DecoderFrameKind::Failure || !readStreamed(frame.payload, [&](QDataStream& in) { in >> failure; })
        || failure.isEmpty() || failure.size() > kMostFailureCharacters)
        return std::nullopt;
    return failure;
}
