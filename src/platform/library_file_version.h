#pragma once

#include <sys/stat.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace myravia {

// The version of a shared library file, read from the file's bytes and name
// without loading it: loading a media library pulls in hundreds of others and
// runs their start-up code, far too slow for a probe of the installed players.
class LibraryFileVersion {
public:
    static constexpr const char* kUnknown = "Unknown";

    // "" when nothing is at the path; "Unknown" when it is not a readable
    // regular library file (a folder, a FIFO, a device, not ELF) or gives no
    // version. Otherwise the dotted numbers that follow the first of the tags
    // found in the file ("mpv " -> "0.35.1"), else those of its real file
    // name ("libavformat.so.59.27.100" -> "59.27.100").
    static std::string Read(const std::string& path, std::initializer_list<std::string_view> tags);

    // The first dotted version right after a tag in the bytes; "" when none.
    // A tag followed by a lone number ("Lavf57.%d") is not a version.
    static std::string TaggedVersion(std::string_view bytes, std::string_view tag);
    // "libmpv.so.2.0.0" -> "2.0.0"; "" when the name carries no numbers.
    static std::string NameVersion(std::string_view fileName);

    // The file the dynamic linker would map for a library name, found the way
    // it searches (LD_LIBRARY_PATH, the given folders, the folder of the C
    // library, the standard folders) with links resolved. "" when none.
    static std::string Locate(std::string_view soname, const std::vector<std::string>& folders);

private:
    // The same, for a tag that starts before lastStart.
    static std::string TaggedVersionBefore(std::string_view bytes, std::string_view tag,
                                           std::size_t lastStart);
    static std::string Scan(int fd, const std::string& path, std::initializer_list<std::string_view> tags);
    // A file read before and unchanged since (same inode, size and time) is not read again.
    static std::optional<std::string> Remembered(const std::string& key, const struct stat& st);
    static void Remember(const std::string& key, const struct stat& st, const std::string& version);
};

}  // namespace myravia
