/*
 * Opens a local file through libavformat, allowing only the file protocol. An interrupt callback
 * gives up blocking reads once the deadline set at construction has passed, and the destructor
 * closes whatever was opened.
 */
#include "ffmpeg_file_input.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
}

namespace myravia {

namespace {

// FFmpeg polls this during blocking work; returning 1 makes the current operation fail.
int InterruptWhenLate(void* opaque) {
    const auto* deadline = static_cast<const std::chrono::steady_clock::time_point*>(opaque);
    return std::chrono::steady_clock::now() > *deadline ? 1 : 0;
}

}  // namespace

FfmpegFileInput::FfmpegFileInput(const std::string& path, std::chrono::milliseconds limit, const char* format)
    : deadline_(std::chrono::steady_clock::now() + limit) {
    // An empty path, or one with an embedded NUL, leaves context_ null, as a failed open does.
    if (path.empty() || path.find('\0') != std::string::npos) return;
    av_log_set_level(AV_LOG_QUIET);
    AVFormatContext* context = avformat_alloc_context();
    if (!context) return;
    context->interrupt_callback.callback = InterruptWhenLate;
    context->interrupt_callback.opaque = &deadline_;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    // An unknown format name also gives null here, and FFmpeg then probes every reader.
    const AVInputFormat* reader = format ? av_find_input_format(format) : nullptr;
    // The "file:" prefix keeps a name that looks like a protocol a plain file name.
    const std::string url = "file:" + path;
    // A failed open frees the context.
    if (avformat_open_input(&context, url.c_str(), reader, &options) == 0) context_ = context;
    // The open removes the options it used; whatever is left must still be freed.
    av_dict_free(&options);
}

FfmpegFileInput::~FfmpegFileInput() {
    if (context_) avformat_close_input(&context_);
}

}  // namespace myravia
