#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

struct mpv_render_context;

namespace myravia {

// Draws libmpv's frames on a thread of its own, so that the window thread
// never waits inside libmpv's renderer and libmpv never waits for the window
// thread: the window asks for a size and copies the latest finished frame.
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
    // Copies the latest frame into pixels (32-bit 0xAARRGGBB with an opaque
    // alpha, stride bytes a row), scaled
    // when it was drawn at another size. False while there is none.
    bool CopyLatest(int width, int height, int stride, void* pixels) const;
    // The frame drawn so far belongs to a clip that is gone.
    void Forget();
    // Ends the thread; no render call runs once it returns.
    void Stop();

    // libmpv's update callback (any of its threads): a frame or redraw waits.
    static void OnUpdate(void* self);

private:
    void Run();

    mpv_render_context* context_;
    std::function<void()> frameReady_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
    bool updatePending_ = false;
    bool sizeChanged_ = false;
    int wantWidth_ = 0;
    int wantHeight_ = 0;
    std::uint64_t generation_ = 0;
    bool padded_ = false;  // libmpv draws no alpha channel: it is set by hand  // raised by Forget: frames
                           // drawn before are dropped
    // The latest finished frame (guarded by mutex_).
    std::vector<std::uint32_t> front_;
    int frontWidth_ = 0;
    int frontHeight_ = 0;
    // Drawn into on the thread, then swapped with front_.
    std::vector<std::uint32_t> back_;
    std::thread thread_;
};

}  // namespace myravia
