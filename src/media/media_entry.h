#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace myravia {

class MediaFolder;

// One playable item (or the stand-in for a sub-folder of the library): the
// record passed between the library, the player pane and the main frame.
struct MediaEntry {
    // State bits kept in flags beside the media-kind bits.
    static constexpr std::uint32_t kFolderEntry = 0x1u;
    static constexpr std::uint32_t kLocalFile = 0x2u;
    static constexpr std::uint32_t kUrl = 0x4u;
    static constexpr std::uint32_t kUnknownOrMissing = 0x10000000u;
    static constexpr std::uint32_t kCdTrack = 0x80000000u;

    std::string file;          // local path or URL; empty for a folder entry
    std::int32_t length = 0;   // seconds, 0 = unknown
    std::int32_t bitrate = 0;  // Kbps, 0 = unknown
    std::int32_t playCount = 0;
    std::string author;
    std::string copyright;
    std::int32_t loop = 0;  // high 16 bits: plays in a row from a queue
    std::int32_t sizeKB = -1;
    std::int32_t size = -1;
    std::uint32_t flags = 0;
    std::string title;  // the name shown: the file name, or what a playlist called it
    std::string location;
    std::string extension;
    // From the file's own tags; empty when it has none.
    std::string tagTitle;
    std::string album;
    // Run time only, never stored.
    MediaFolder* queuedFrom = nullptr;
    std::int32_t playing = 0;
    std::int16_t loopCounter = 0;

    // A new entry for a file string, derived at once.
    static std::unique_ptr<MediaEntry> Create(const std::string& fileString);
    // A copy of every field.
    std::unique_ptr<MediaEntry> Copy() const;
    // Fills kind, title, location, extension, sizes and state flags from the file string.
    void Derive();

    // The name the user reads: the tagged title when the file has one.
    const std::string& ShownTitle() const { return tagTitle.empty() ? title : tagTitle; }
    bool IsPlayable() const { return (flags & (kLocalFile | kUrl)) != 0; }
    bool IsFolderEntry() const { return (flags & kFolderEntry) != 0; }
    int LoopCount() const { return static_cast<int>(static_cast<std::uint32_t>(loop) >> 16); }
    void SetLoopCount(int count) {
        loop = static_cast<std::int32_t>((static_cast<std::uint32_t>(count) << 16) |
                                         (static_cast<std::uint32_t>(loop) & 0xFFFFu));
    }
};

}  // namespace myravia
