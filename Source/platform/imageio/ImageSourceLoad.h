#pragma once
// The decode of a picture on a thread of its own: first a display-size
// preview where there is a cheap way to one, then the full picture, with
// what a full-size pass makes of it where one is asked for; an image source's
// first image, or any other decode handed in. Each result is handed
// to a callback on the thread of a context object, which runs the event loop;
// the caller's logic stays there.
//
// Ending the load returns at once: it tells the decode to stop (a decoder that
// can stop part-way does so) and leaves a decode that cannot to end on its
// thread, which then frees what it holds; a decode in a process of its own
// (DecoderProcess.h) is killed, which frees its memory at once. No result of
// an ended load arrives, and its thread touches neither the context nor the
// callbacks any more. A new load never waits for an ended one.

#include "platform/imageio/CGImageSource.h"
#include "platform/imageio/IsolatedDecode.h"

#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class QObject;

class ImageSourceLoad {
public:
    // image is null when the decode failed, failure then says why.
    using Done = std::function<void(CGImageRef image, const QString& failure)>;
    // The preview; called before done, and only when there is one.
    using Shown = std::function<void(CGImageRef preview)>;
    // Runs on the load's thread. Null with the reason in failure when it
    // fails; once stop is set it may give up part-way, and what it gives is
    // dropped.
    using Decode = std::function<CGImageRef(QString& failure, const std::atomic<bool>& stop)>;
    // Runs on the load's thread before the decode; null for no preview.
    using Preview = std::function<CGImageRef(const std::atomic<bool>& stop)>;
    // Runs on the load's thread on the decoded picture before it is handed
    // over, so that a full-size pass over it (its alpha mask) is not made on
    // the context's thread; null for none.
    using Mask = std::function<CGImageRef(const CGImageRef& image)>;
    // As Done, with the mask made of the image (null without one).
    using MaskedDone = std::function<void(CGImageRef image, CGImageRef mask, const QString& failure)>;

    // A PDF page whose picture is cut to the largest side drawn: the page's
    // size before the cut, at one pixel per point.
    using Cut = std::function<void(QSize uncutPage)>;

    // Takes the source for good: nothing else may use it from now on. The
    // preview is its reduced image for a display of that many pixels.
    explicit ImageSourceLoad(CGImageSourceRef source, QSize display = {});
    // What decode and preview hold is let go of on the load's thread once they have run.
    explicit ImageSourceLoad(Decode decode, Preview preview = {});
    // The decode in a process of its own, from the process's start on the
    // load's thread; cut is called on the context's thread, before the
    // pictures, for a PDF page that is cut.
    explicit ImageSourceLoad(IsolatedDecodeRequest request, Cut cut = {});
    ~ImageSourceLoad();
    ImageSourceLoad(const ImageSourceLoad&) = delete;
    ImageSourceLoad& operator=(const ImageSourceLoad&) = delete;

    // Starts the decode once; shown and done are called on the context's
    // thread unless the load has ended by then. The context outlives the load.
    void start(QObject* context, Done done, Shown shown = {});
    // The same, handing the image over with what mask made of it.
    void start(QObject* context, Mask mask, MaskedDone done, Shown shown = {});
    // Waits until the decode has ended and its result is posted to the context.
    void wait();
    // What a decode in a process learned of the picture before its pixels
    // (its size and properties), on the context's thread from the first
    // callback on; none for the other decodes, whose caller knows it already.
    std::optional<IsolatedDecodeLearned> learned() const;

    // Ends the program with the status as returning from main does, unless a
    // load's thread still runs: the statics it uses (the pixel threads among
    // them) must not be destroyed under it, nor the exit wait for it, so the
    // process then ends at once, as std::_Exit ends it.
    [[noreturn]] static void exitProgram(int status);

    // What the load and its thread share.
    struct Handover;

private:
    Decode decode_;
    Preview preview_;
    std::optional<IsolatedDecodeRequest> request_;
    std::shared_ptr<Handover> handover_;
    std::thread thread_;
};
