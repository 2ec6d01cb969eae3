#include "media_header_probe.h"

#include "platform/midi_file.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <chrono>
#include <climits>
#include <initializer_list>

namespace myravia {

namespace {

using Clock = std::chrono::steady_clock;

int interruptWhenLate(void* opaque) {
    const auto* deadline = static_cast<const Clock::time_point*>(opaque);
    return Clock::now() > *deadline ? 1 : 0;
}

std::optional<std::string> firstTag(AVDictionary* dict, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const AVDictionaryEntry* e = av_dict_get(dict, key, nullptr, 0);
        if (e && e->value && *e->value) {
            std::string text(e->value);
            if (text.size() > MediaHeaderProbe::kMaxTextBytes) text.resize(MediaHeaderProbe::kMaxTextBytes);
            return text;
        }
    }
    return std::nullopt;
}

}  // namespace

bool MediaHeaderProbe::Probe(const std::string& path, MediaHeaderFacts& facts) {
    if (path.empty() || path.find('\0') != std::string::npos) return false;

    // FFmpeg reads no MIDI files: their length comes from our own reader.
    if (MidiFile::FileLooksLikeMidi(path)) {
        const std::optional<MidiFile> midi = MidiFile::Load(path);
        if (!midi) return false;
        facts.lengthSeconds = static_cast<std::int32_t>(midi->DurationSeconds());
        if (!midi->Copyright().empty()) facts.copyright = midi->Copyright();
        return true;
    }

    av_log_set_level(AV_LOG_QUIET);

    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kTimeoutMs);
    AVFormatContext* ctx = avformat_alloc_context();
    if (!ctx) return false;
    ctx->interrupt_callback.callback = interruptWhenLate;
    ctx->interrupt_callback.opaque = const_cast<Clock::time_point*>(&deadline);

    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    // The "file:" prefix keeps a name that looks like a protocol a plain file name.
    const std::string url = "file:" + path;
    if (avformat_open_input(&ctx, url.c_str(), nullptr, &options) < 0) {
        av_dict_free(&options);
        return false;  // ctx is freed by a failed open
    }
    av_dict_free(&options);

    // Formats without a length in their header (plain MP3) need a short read.
    if (ctx->duration == AV_NOPTS_VALUE || ctx->duration <= 0 || ctx->bit_rate <= 0)
        avformat_find_stream_info(ctx, nullptr);

    if (ctx->duration != AV_NOPTS_VALUE && ctx->duration > 0)
        facts.lengthSeconds =
            static_cast<std::int32_t>(std::min<std::int64_t>(ctx->duration / AV_TIME_BASE, INT32_MAX));
    if (ctx->bit_rate > 0)
        facts.bitrateKbps =
            static_cast<std::int32_t>(std::min<std::int64_t>(ctx->bit_rate / 1000, INT32_MAX));

    // Ogg files keep their comments with the stream, not the container.
    AVDictionary* tags = ctx->metadata;
    if (!av_dict_count(tags) && ctx->nb_streams > 0) tags = ctx->streams[0]->metadata;
    if (auto author = firstTag(tags, {"author", "artist", "WM/AlbumArtist", "album_artist"}))
        facts.author = std::move(author);
    if (auto copyright = firstTag(tags, {"copyright", "COPYRIGHT"})) facts.copyright = std::move(copyright);
    if (auto title = firstTag(tags, {"title"})) facts.title = std::move(title);
    if (auto album = firstTag(tags, {"album"})) facts.album = std::move(album);

    avformat_close_input(&ctx);
    return true;
}

}  // namespace myravia
