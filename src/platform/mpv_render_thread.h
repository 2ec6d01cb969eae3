#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "media/video_frame.h"

struct mpv_render_context;

namespace myravia {

// Draws libmpv's frames on a thread of its own, so that the window thread
// never waits inside libmpv's renderer and libmpv never waits for the window
// thread: the window asks for a size and takes the latest finished frame,
// which it shares with this thread rather than copying it.
class MpvRenderThread {
public:
    // frameReady runs on this object's thread whenever a frame was finished,
    // or a new one waits for a size to be drawn at.
    MpvRenderThread(mpv_render_context* context, std::function<void()> frameReady);
    ~MpvRenderThread();
    MpvRenderThread(const MpvRenderThread&) = delete;
    MpvRenderThread& operator=(const MpvRenderThread&) = delete;

    // The size the window shows the picture at; a new size redraws the frame.
    void RequestSize(int width, int height);
    // The latest finished frame, opaque; it may still have the size asked for
    // before. Empty while there is none.
    VideoFrame Latest() const;
    // The frame drawn so far belongs to a clip that is gone.
    void Forget();
    // Ends the thread; no render call runs once it returns.
    void Stop();

    // libmpv's update callback (any of its threads): a frame or redraw waits.
    static void OnUpdate(void* self);

private:
    void Run();
    // A buffer nobody else holds, made when all are taken (mutex_ held).
    std::shared_ptr<std::vector<std::uint32_t>> FreeBuffer();

    mpv_render_context* context_;
    std::function<void()> frameReady_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
    bool updatePending_ = false;
    bool sizeChanged_ = false;
    int wantWidth_ = 0;
    int wantHeight_ = 0;
    // Raised by Forget: frames drawn before are dropped.
    std::uint64_t generation_ = 0;
    // libmpv draws no alpha channel: it is set by hand.
    bool padded_ = false;
    // Every buffer drawn into so far; one that nobody else holds (not the
    // latest frame, not the window) is drawn into next. Guarded by mutex_.
    std::vector<std::shared_ptr<std::vector<std::uint32_t>>> buffers_;
    VideoFrame front_;
    std::thread thread_;
};

}  // namespace myravia
