/*
 * Holds a fixed, ordered table that maps file extensions to a category folder name and the kind
 * flags new entries start with, and finds a path's row by its extension. Callers reach rows by
 * index through rowCount and row, so a row's position is part of its identity, and findRow returns
 * such an index or -1.
 */
#include "media_category_table.h"

#include "base/ascii_text.h"
#include "media/media_entry.h"
#include "media/media_kinds.h"

#include <cctype>
#include <iterator>

namespace myravia {

namespace {

// Audio and video masks combine their kind bit with the local-file flag, while the CD-track mask
// has no local-file flag; findRow relies on that exact value to tell CD rows apart.
constexpr std::uint32_t kAudioFile = KindBits(MediaKind::Audio) | MediaEntry::kLocalFile;
constexpr std::uint32_t kVideoFile = KindBits(MediaKind::Video) | MediaEntry::kLocalFile;
constexpr std::uint32_t kCdTrackFile = KindBits(MediaKind::CdTrack);

// Row positions are stable indices, so new rows are only appended. Row 0, with flags 0, is kept
// for folders, and findRow starts its scan at 1. Several extensions share one category: .mid,
// .midi and .rmi all file under Mid. If an extension were listed twice, its first row would always
// win.
constexpr MediaCategory kRows[] = {
    {".***", "Folder", 0},
    {".mid", "Mid", kAudioFile},
    {".midi", "Mid", kAudioFile},
    {".rmi", "Mid", kAudioFile},
    {".wav", "Wav", kAudioFile},
    {".wma", "Windows Media", kAudioFile},
    {".wax", "Windows Media", kAudioFile},
    {".mp2", "Mpeg", kAudioFile},
    {".mpa", "Mpeg", kAudioFile},
    {".mp3", "Mp3", kAudioFile},
    {".m3u", "Mp3", kAudioFile},
    {".cda", "AudioCD", kCdTrackFile},
    {".avi", "Avi", kVideoFile},
    {".ivf", "Indio", kVideoFile},
    {".asx", "Windows Media", kVideoFile},
    {".asf", "Windows Media", kVideoFile},
    {".wm", "Windows Media", kVideoFile},
    {".wmv", "Windows Media", kVideoFile},
    {".wvx", "Windows Media", kVideoFile},
    {".ram", "Real Media", kVideoFile},
    {".rpm", "Real Media", kVideoFile},
    {".rm", "Real Media", kVideoFile},
    {".smi", "Real Media", kVideoFile},
    {".mov", "Quicktime", kVideoFile},
    {".qt", "Quicktime", kVideoFile},
    {".mpg", "Mpeg", kVideoFile},
    {".mpeg", "Mpeg", kVideoFile},
    {".mpe", "Mpeg", kVideoFile},
    {".m1v", "Mpeg", kVideoFile},
    {".mpv2", "Mpeg", kVideoFile},
    {".mp2v", "Mpeg", kVideoFile},
    // Today's formats, after the old rows so that those keep their numbers.
    {".m4a", "MP4 Audio", kAudioFile},
    {".aac", "AAC", kAudioFile},
    {".flac", "FLAC", kAudioFile},
    {".ogg", "Ogg", kAudioFile},
    {".oga", "Ogg", kAudioFile},
    {".opus", "Opus", kAudioFile},
    {".mka", "Matroska", kAudioFile},
    {".mp4", "MP4", kVideoFile},
    {".m4v", "MP4", kVideoFile},
    {".mkv", "Matroska", kVideoFile},
    {".webm", "WebM", kVideoFile},
    {".ogv", "Ogg", kVideoFile},
    {".3gp", "3GP", kVideoFile},
    {".ts", "MPEG-TS", kVideoFile},
    {".m2ts", "MPEG-TS", kVideoFile},
};

}  // namespace

int MediaCategoryTable::rowCount() { return static_cast<int>(std::size(kRows)); }

// There is no range check: index must lie in [0, rowCount()).
const MediaCategory& MediaCategoryTable::row(int index) { return kRows[index]; }

int MediaCategoryTable::findRow(std::string_view path) {
    // The extension runs from the last dot and keeps the dot, as the table does, so
    // "clip.backup.mp4" gives ".mp4". A dot in a directory name counts when the file name has
    // none: "dir.v2/readme" gives ".v2/readme", which matches no row.
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return -1;
    const std::string_view ext = path.substr(dot);
    // Row 0 stands for folder entries, not for files named "*.***".
    for (int i = 1; i < rowCount(); ++i) {
        // Rows whose flags equal exactly the CD-track mask are skipped, so a ".cda" path returns
        // -1 here.
        if (kRows[i].kindFlags == kCdTrackFile) continue;
        // The comparison ignores case, so ".MP3" matches the ".mp3" row and returns 9.
        if (equalsNoCase(ext, kRows[i].extension)) return i;
    }
    return -1;
}

}  // namespace myravia
