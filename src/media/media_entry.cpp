#include "media_entry.h"

#include "media/address_object.h"
#include "media/media_kinds.h"

#include <sys/stat.h>

namespace myravia {

// Two state bits are kind bits too.
static_assert(MediaEntry::kCdTrack == KindBits(MediaKind::CdTrack));
static_assert(MediaEntry::kUnknownOrMissing == KindBits(MediaKind::Unknown));

std::unique_ptr<MediaEntry> MediaEntry::Create(const std::string& fileString) {
    auto e = std::make_unique<MediaEntry>();
    e->file = fileString;
    e->Derive();
    return e;
}

std::unique_ptr<MediaEntry> MediaEntry::Copy() const { return std::make_unique<MediaEntry>(*this); }

void MediaEntry::Derive() {
    const std::uint32_t oldFlags = flags;
    const MediaKind kind = GetMediaKind(file);
    flags |= KindBits(kind);
    if ((oldFlags & kCdTrack) || HasKind(kind, MediaKind::CdTrack)) return;

    // "/" is the native separator here: a "scheme://" address is a URL, any
    // other text with "/" is a local path; "\" still splits names that came
    // from playlists and libraries made elsewhere.
    const bool url = AddressObject::looksLikeUrl(file);
    const std::size_t slash = file.rfind('/');
    const std::size_t backslash = file.rfind('\\');
    if (url || slash != std::string::npos) {
        location = file.substr(0, slash);
        title = file.substr(slash + 1);
        if (url) flags |= kUrl;
    } else if (backslash != std::string::npos) {
        location = file.substr(0, backslash);
        title = file.substr(backslash + 1);
    } else {
        location = file;
        if (title.empty()) title = file;
    }

    if (const std::size_t dot = file.rfind('.'); dot != std::string::npos) extension = file.substr(dot + 1);

    // One status query gives existence, the directory test and the size.
    struct stat st {};
    if (!url && !file.empty() && ::stat(file.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
        const auto bytes = static_cast<std::uint64_t>(st.st_size);
        // The stored fields are 32-bit; very large files saturate rather than wrap.
        size = bytes > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<std::int32_t>(bytes);
        const auto kb = bytes / 1024;
        sizeKB = kb > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<std::int32_t>(kb);
        flags |= kLocalFile;
    } else if (file.compare(0, 5, "Track") == 0) {
        flags = kCdTrack;
    } else if (!(flags & kUrl)) {
        flags |= kUnknownOrMissing;
    }
}

}  // namespace myravia
