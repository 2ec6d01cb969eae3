#include "mpv_render_thread.h"

#include <mpv/render.h>

#include "base/start_trace.h"

#include <atomic>

namespace myravia {

MpvRenderThread::MpvRenderThread(mpv_render_context* context, std::function<void()> frameReady)
    : context_(context), frameReady_(std::move(frameReady)) {
    thread_ = std::thread([this] { Run(); });
}

MpvRenderThread::~MpvRenderThread() { Stop(); }

void MpvRenderThread::Stop() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void MpvRenderThread::OnUpdate(void* self) {
    auto* thread = static_cast<MpvRenderThread*>(self);
    {
        std::lock_guard lock(thread->mutex_);
        thread->updatePending_ = true;
    }
    thread->wake_.notify_all();
}

void MpvRenderThread::RequestSize(int width, int height) {
    {
        std::lock_guard lock(mutex_);
        if (width == wantWidth_ && height == wantHeight_) return;
        wantWidth_ = width;
        wantHeight_ = height;
        sizeChanged_ = true;
    }
    wake_.notify_all();
}

void MpvRenderThread::Forget() {
    std::lock_guard lock(mutex_);
    ++generation_;
    front_ = {};
    // Nothing is shown any more: the frames' memory goes too (a buffer the
    // window still holds goes when it lets go).
    buffers_.clear();
}

VideoFrame MpvRenderThread::Latest() const {
    std::lock_guard lock(mutex_);
    return front_;
}

std::shared_ptr<std::vector<std::uint32_t>> MpvRenderThread::FreeBuffer() {
    for (const auto& buffer : buffers_) {
        // Only this list holds it. Nobody can take it again without mutex_,
        // and the reads of whoever let it go come before this thread's writes.
        if (buffer.use_count() == 1) {
            std::atomic_thread_fence(std::memory_order_acquire);
            return buffer;
        }
    }
    buffers_.push_back(std::make_shared<std::vector<std::uint32_t>>());
    return buffers_.back();
}

void MpvRenderThread::Run() {
    for (;;) {
        bool update = false;
        bool resized = false;
        int width = 0;
        int height = 0;
        std::uint64_t generation = 0;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || updatePending_ || sizeChanged_; });
            if (quit_) return;
            update = updatePending_;
            resized = sizeChanged_;
            updatePending_ = false;
            sizeChanged_ = false;
            width = wantWidth_;
            height = wantHeight_;
            generation = generation_;
        }
        bool newFrame = false;
        if (update) newFrame = (mpv_render_context_update(context_) & MPV_RENDER_UPDATE_FRAME) != 0;
        if (!newFrame && !resized) continue;
        if (width <= 0 || height <= 0) {
            // Nobody has asked for a size yet: the frame is taken without
            // drawing (libmpv's output would wait for it), and the window is
            // told that one waits.
            int skip = 1;
            int noBlock = 0;
            mpv_render_param skipParams[] = {
                {MPV_RENDER_PARAM_SKIP_RENDERING, &skip},
                {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &noBlock},
                {MPV_RENDER_PARAM_INVALID, nullptr},
            };
            mpv_render_context_render(context_, skipParams);
            if (frameReady_) frameReady_();
            continue;
        }
        std::shared_ptr<std::vector<std::uint32_t>> back;
        {
            std::lock_guard lock(mutex_);
            back = FreeBuffer();
        }
        // Exactly one frame: a buffer kept from a larger size would keep its memory.
        const std::size_t pixels = static_cast<std::size_t>(width) * height;
        if (back->size() != pixels) *back = std::vector<std::uint32_t>(pixels);
        int size[2] = {width, height};
        std::size_t pitch = static_cast<std::size_t>(width) * 4;
        // With an alpha channel the converter writes opaque pixels itself;
        // libmpv builds without it get the padded format, made opaque here
        // (a translucent window would otherwise show what lies behind it).
        char alphaFormat[] = "bgra";
        char paddedFormat[] = "bgr0";
        // Never wait for the frame's display time inside libmpv: the frame is
        // handed on as soon as it is drawn.
        int block = 0;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_SW_SIZE, size},
            {MPV_RENDER_PARAM_SW_FORMAT, padded_ ? paddedFormat : alphaFormat},
            {MPV_RENDER_PARAM_SW_STRIDE, &pitch},
            {MPV_RENDER_PARAM_SW_POINTER, back->data()},
            {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        int drawn = mpv_render_context_render(context_, params);
        if (drawn == MPV_ERROR_INVALID_PARAMETER && !padded_) {
            padded_ = true;
            params[1].data = paddedFormat;
            drawn = mpv_render_context_render(context_, params);
        }
        if (drawn < 0) continue;
        if (padded_)
            for (std::uint32_t& pixel : *back) pixel |= 0xFF000000u;
        {
            std::lock_guard lock(mutex_);
            if (generation != generation_) continue;
            front_ = VideoFrame{back, width, height};
        }
        static std::atomic<bool> firstFrame{false};
        StartTrace::MarkOnce(firstFrame, "first video frame drawn");
        if (frameReady_) frameReady_();
    }
}

}  // namespace myravia
