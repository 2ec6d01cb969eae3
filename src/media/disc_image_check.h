#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace myravia {

// Looks a ".cue" disc image over before the CD library reads it: the sheet
// must be a sane size, name at most 99 tracks, and every data file it names
// must be a regular file no larger than a CD holds. A named file that is a
// pipe or a device would hold the reader forever; one larger than a disc
// would give tracks hours long.
class DiscImageCheck {
public:
    enum class Status {
        Ok,
        Unreadable,   // the sheet cannot be read, or is not a sheet at all
        MissingFile,  // a named data file does not exist or is not a file
        HugeFile,     // a named data file is larger than any disc
        NoTracks,
        TooManyTracks,
    };

    struct Result {
        Status status = Status::Unreadable;
        std::string file;  // the data file a file status is about
        int tracks = 0;
        int audioTracks = 0;
    };

    // Sheets are a few kilobytes; anything much larger is not one.
    static constexpr std::size_t kMaxSheetBytes = 256 * 1024;
    // 100 minutes of raw 2352-byte sectors.
    static constexpr std::uint64_t kMaxImageBytes = 100ull * 60 * 75 * 2352;
    static constexpr int kMaxTracks = 99;

    // Reads the sheet at path; data files are looked up beside it.
    static Result CheckFile(const std::string& path);
    // The sheet's text; fileSize answers a data file's size (-1: missing or
    // not a regular file) for a name as the sheet writes it.
    template <class FileSize>
    static Result CheckText(std::string_view text, FileSize fileSize);

    // The message for a result that is not Ok.
    static std::string Message(const Result& result, const std::string& sheetPath);

    static bool IsSheetPath(std::string_view path);

private:
    struct Sheet {
        std::vector<std::string> files;
        std::vector<bool> audio;  // per track in order
        bool malformed = false;
    };
    static Sheet Parse(std::string_view text);
};

template <class FileSize>
DiscImageCheck::Result DiscImageCheck::CheckText(std::string_view text, FileSize fileSize) {
    Result result;
    if (text.size() > kMaxSheetBytes) return result;
    const Sheet sheet = Parse(text);
    if (sheet.malformed) return result;
    result.tracks = static_cast<int>(sheet.audio.size());
    for (bool a : sheet.audio) result.audioTracks += a ? 1 : 0;
    for (const std::string& name : sheet.files) {
        const std::int64_t size = fileSize(name);
        result.file = name;
        if (size < 0) {
            result.status = Status::MissingFile;
            return result;
        }
        if (static_cast<std::uint64_t>(size) > kMaxImageBytes) {
            result.status = Status::HugeFile;
            return result;
        }
    }
    result.file.clear();
    if (sheet.files.empty() || sheet.audio.empty()) result.status = Status::NoTracks;
    else if (result.tracks > kMaxTracks)
        result.status = Status::TooManyTracks;
    else
        result.status = Status::Ok;
    return result;
}

}  // namespace myravia
