#pragma once

#include <chrono>
#include <string>

struct AVFormatContext;

namespace myravia {

// A local file opened by FFmpeg for its facts or frames: only the file
// protocol, the name read as a file name even when it looks like an address,
// FFmpeg's log silenced, and every read given up once the time limit from
// opening has passed (a hostile file cannot hold the reader).
class FfmpegFileInput {
public:
    // format names FFmpeg's only reader to try ("avi"); null: any it knows.
    FfmpegFileInput(const std::string& path, std::chrono::milliseconds limit, const char* format = nullptr);
    ~FfmpegFileInput();
    FfmpegFileInput(const FfmpegFileInput&) = delete;
    FfmpegFileInput& operator=(const FfmpegFileInput&) = delete;

    // Null when the file could not be opened.
    AVFormatContext* get() const { return context_; }

private:
    // The reads' interrupt callback looks at this, so the object stays put.
    std::chrono::steady_clock::time_point deadline_;
    AVFormatContext* context_ = nullptr;
};

}  // namespace myravia
