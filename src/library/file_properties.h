#pragma once

#include "library/metadata_reader.h"
#include "media/media_entry.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace myravia {

// The texts of the General page of an entry's "Properties" sheet, worked out
// without any window so every case can be checked on its own.
class FileProperties {
public:
    static constexpr const char* kUnknown = "Unknown";
    static constexpr const char* kNotFound = "The file could not be found.";
    static constexpr const char* kNotAFile = "This is not a regular file.";
    // Tag texts longer than this are cut (at a character boundary).
    static constexpr std::size_t kMaxTextBytes = 512;

    enum class Kind { LocalFile, Url, Other };

    // What the file system says about a path.
    struct FileFacts {
        bool exists = false;
        bool regular = false;  // not a folder, FIFO, socket or device
        std::int64_t size = 0;
        std::optional<std::time_t> created;  // not every file system keeps it
        std::time_t modified = 0;
        std::time_t accessed = 0;
        bool readOnly = false;
    };

    struct Texts {
        Kind kind = Kind::Other;
        std::string problem;  // empty, kNotFound or kNotAFile
        std::string name, location, size, author, copyright;
        std::string created, modified, accessed, attributes;
        std::string length, bitrate;  // from the file's header, when it has them
        std::string typeExtension;    // the sanitised extension the type name is looked up by
    };

    // Reads a path's facts without opening it (a FIFO never blocks here).
    static FileFacts Stat(const std::string& path);
    // The page's texts. reader (may be null) is asked only for an existing
    // regular local file.
    static Texts Fill(const MediaEntry& entry, const FileFacts& facts, MetadataReader* reader);

    // "%A, %B %d, %Y" in English, in local time.
    static std::string FormatDate(std::time_t when);
    // A tag as shown: invalid UTF-8 reads "Unknown", control characters become
    // spaces, and an over-long text is cut with "...".
    static std::string CleanText(const std::string& text);
    // Letters and digits only, at most 16 of them.
    static std::string SafeExtension(const std::string& extension);
    // "h:mm:ss" or "m:ss"; "" for none.
    static std::string FormatLength(std::int32_t seconds);
};

}  // namespace myravia
