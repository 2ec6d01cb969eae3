#include "platform/media_library_versions.h"

#include "platform/library_file_version.h"

// Headers for the library versions only: the libraries are not linked.
#include <mpv/client.h>

extern "C" {
#include <libavformat/version.h>
}

namespace myravia {

namespace {

// The texts the libraries carry before their versions ("mpv 0.35.1",
// "Lavf59.27.100").
constexpr const char* kMpvTag = "mpv ";
constexpr const char* kAvFormatTag = "Lavf";

// The file of a library of the major version the player was built against.
std::string sonameOf(const char* stem, unsigned major) {
    return std::string(stem) + ".so." + std::to_string(major);
}

}  // namespace

std::string MediaLibraryVersions::MpvPath() {
    return LibraryFileVersion::Locate(sonameOf("libmpv", MPV_CLIENT_API_VERSION >> 16), {MYRAVIA_MPV_LIBDIR});
}

std::string MediaLibraryVersions::Mpv() { return LibraryFileVersion::Read(MpvPath(), {kMpvTag}); }

std::string MediaLibraryVersions::AvFormat() {
    const std::string path = LibraryFileVersion::Locate(sonameOf("libavformat", LIBAVFORMAT_VERSION_MAJOR),
                                                        {MYRAVIA_AVFORMAT_LIBDIR});
    return LibraryFileVersion::Read(path, {kAvFormatTag});
}

std::string MediaLibraryVersions::OfFile(const std::string& path) {
    return LibraryFileVersion::Read(path, {kMpvTag, kAvFormatTag});
}

}  // namespace myravia
