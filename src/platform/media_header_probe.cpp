/*
 * Fills MediaHeaderFacts for a local file. MIDI files go to MidiFile, and everything else to
 * FFmpeg through FfmpegFileInput with a time limit. Facts are assigned only when found, so fields
 * the caller already holds survive. The metadata tags come from the container, or else from the
 * first stream.
 */
#include "media_header_probe.h"

#include "platform/ffmpeg_file_input.h"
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

std::optional<std::string> firstTag(AVDictionary* dict, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        // Keys are tried in order; the first one with a non-empty value wins.
        const AVDictionaryEntry* e = av_dict_get(dict, key, nullptr, 0);
        if (e && e->value && *e->value) {
            std::string text(e->value);
            // Text longer than kMaxTextBytes is cut to that many bytes.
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
        // A file that looks like MIDI but does not load fails the probe and is not handed to
        // FFmpeg.
        if (!midi) return false;
        facts.lengthSeconds = static_cast<std::int32_t>(midi->DurationSeconds());
        if (!midi->Copyright().empty()) facts.copyright = midi->Copyright();
        return true;
    }

    // The input closes the file when Probe returns, which also frees ctx and its dictionaries.
    const FfmpegFileInput input(path, std::chrono::milliseconds(kTimeoutMs));
    AVFormatContext* ctx = input.get();
    if (!ctx) return false;

    // Formats without a length in their header (plain MP3) need a short read.
    if (ctx->duration == AV_NOPTS_VALUE || ctx->duration <= 0 || ctx->bit_rate <= 0)
        avformat_find_stream_info(ctx, nullptr);

    // The duration is in AV_TIME_BASE units (microseconds): 185500000 gives 185 seconds, and the
    // result is capped at INT32_MAX.
    if (ctx->duration != AV_NOPTS_VALUE && ctx->duration > 0)
        facts.lengthSeconds =
            static_cast<std::int32_t>(std::min<std::int64_t>(ctx->duration / AV_TIME_BASE, INT32_MAX));
    // bit_rate is in bits per second: 128000 gives 128 kbps.
    if (ctx->bit_rate > 0)
        facts.bitrateKbps =
            static_cast<std::int32_t>(std::min<std::int64_t>(ctx->bit_rate / 1000, INT32_MAX));

    // Ogg files keep their comments with the stream, not the container.
    AVDictionary* tags = ctx->metadata;
    // The first stream is used only when the container has no tags at all.
    if (!av_dict_count(tags) && ctx->nb_streams > 0) tags = ctx->streams[0]->metadata;
    // The keys cover the names different containers use for the artist.
    if (auto author = firstTag(tags, {"author", "artist", "WM/AlbumArtist", "album_artist"}))
        facts.author = std::move(author);
    if (auto copyright = firstTag(tags, {"copyright", "COPYRIGHT"})) facts.copyright = std::move(copyright);
    if (auto title = firstTag(tags, {"title"})) facts.title = std::move(title);
    if (auto album = firstTag(tags, {"album"})) facts.album = std::move(album);

    // Success means the file opened; it may still have yielded no facts.
    return true;
}

}  // namespace myravia
