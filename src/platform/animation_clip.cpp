/*
 * Decodes a whole AVI clip into in-memory frames with FFmpeg. It checks the path and the file
 * size, opens the file with the AVI reader only and under a timeout, picks the best video stream,
 * and decodes packets as they are read. Each decoded picture is converted by swscale into opaque
 * 32-bit pixels. The closer structs are unique_ptr deleters, so every early return frees the
 * decoder, packet, frame and scaler. Hitting the frame or pixel cap ends reading but keeps the
 * frames decoded so far.
 */
#include "animation_clip.h"

#include "platform/ffmpeg_file_input.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>

namespace myravia {

namespace {

// The FFmpeg free functions take the pointer's address and null it; here that is a local copy.
struct CodecCloser {
    void operator()(AVCodecContext* ctx) const { avcodec_free_context(&ctx); }
};
struct FrameCloser {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketCloser {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScaleCloser {
    void operator()(SwsContext* ctx) const { sws_freeContext(ctx); }
};

std::optional<AnimationFrames> Fail(std::string* why, const char* text) {
    if (why) *why = text;
    return std::nullopt;
}

}  // namespace

std::optional<AnimationFrames> AnimationClip::Read(const std::string& path, std::string* why) {
    // An embedded NUL would make c_str name a shorter path than the one given.
    if (path.empty() || path.find('\0') != std::string::npos) return Fail(why, "no file is named");
    struct stat st {};
    // S_ISREG turns away directories, devices and pipes before FFmpeg opens anything.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Fail(why, "the file is not there");
    if (st.st_size > kMaxFileBytes) return Fail(why, "the file is too large for an animation");

    // Only the AVI reader: the file is an AVI clip or nothing.
    const FfmpegFileInput input(path, std::chrono::milliseconds(kTimeoutMs), "avi");
    AVFormatContext* const format = input.get();
    if (!format) return Fail(why, "the file is not an AVI clip");
    if (avformat_find_stream_info(format, nullptr) < 0) return Fail(why, "the file is not an AVI clip");

    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (index < 0 || !codec) return Fail(why, "the clip holds no picture");
    const AVStream* stream = format->streams[index];
    const int width = stream->codecpar->width;
    const int height = stream->codecpar->height;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return Fail(why, "the clip's picture is too large");

    std::unique_ptr<AVCodecContext, CodecCloser> decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0 ||
        avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return Fail(why, "the clip's picture cannot be decoded");

    AnimationFrames out;
    out.width = width;
    out.height = height;
    // For example, 25/1 gives 1000 * 1 / 25 = 40 ms per frame; 100 fps would give 10 ms, which the
    // clamp raises to 20. Without a usable rate, frameMs stays at 100.
    AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    if (rate.num > 0 && rate.den > 0)
        out.frameMs = std::clamp(static_cast<int>(1000LL * rate.den / rate.num), 20, 2000);

    std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());
    if (!packet || !frame) return Fail(why, "out of memory");
    std::unique_ptr<SwsContext, ScaleCloser> scale;
    // 64-bit so that a frame count times the frame size cannot overflow.
    const int64_t framePixels = static_cast<int64_t>(width) * height;
    bool full = false;

    // Each decoded picture becomes one frame of 32-bit pixels.
    auto take = [&]() -> bool {
        for (;;) {
            const int got = avcodec_receive_frame(decoder.get(), frame.get());
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
            if (got < 0) return false;
            // The buffers are sized from the stream's dimensions, so a picture of another size
            // stops decoding.
            if (frame->width != width || frame->height != height) {
                av_frame_unref(frame.get());
                return false;
            }
            if (static_cast<int>(out.frames.size()) >= kMaxFrames ||
                static_cast<int64_t>(out.frames.size() + 1) * framePixels > kMaxPixels) {
                av_frame_unref(frame.get());
                full = true;
                return true;
            }
            // The old context is released into sws_getCachedContext, which reuses it when the
            // parameters match or frees it and returns a new one.
            scale.reset(sws_getCachedContext(scale.release(), width, height,
                                             static_cast<AVPixelFormat>(frame->format), width, height,
                                             AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr));
            if (!scale) {
                av_frame_unref(frame.get());
                return false;
            }
            std::vector<std::uint32_t> pixels(static_cast<std::size_t>(framePixels));
            // BGRA bytes in memory are 0xAARRGGBB words on a little-endian machine.
            std::uint8_t* planes[4] = {reinterpret_cast<std::uint8_t*>(pixels.data()), nullptr, nullptr,
                                       nullptr};
            // A stride of width * 4 bytes means the rows are packed with no padding.
            int strides[4] = {width * 4, 0, 0, 0};
            const int rows = sws_scale(scale.get(), frame->data, frame->linesize, 0, height, planes, strides);
            av_frame_unref(frame.get());
            if (rows != height) return false;
            // The clip's own alpha, if any, is not kept: the animation is opaque.
            for (std::uint32_t& p : pixels) p |= 0xFF000000u;
            out.frames.push_back(std::move(pixels));
        }
    };

    bool ok = true;
    while (ok && !full && av_read_frame(format, packet.get()) >= 0) {
        if (packet->stream_index == index)
            ok = avcodec_send_packet(decoder.get(), packet.get()) >= 0 && take();
        // Packets from other streams are skipped but still unreferenced, so none is leaked.
        av_packet_unref(packet.get());
    }
    if (ok && !full) {
        // A null packet flushes the decoder, so pictures it still holds come out. Errors during
        // the flush are ignored, and the frames already kept stand.
        avcodec_send_packet(decoder.get(), nullptr);
        take();
    }
    // A clip damaged part way keeps the frames before the damage.
    if (out.frames.empty()) return Fail(why, "the clip holds no picture that can be decoded");
    return out;
}

}  // namespace myravia
