// Reads the input as a library file named by a user and its bytes as a file
// name; any version found must be dotted numbers of bounded length.
#include "platform/library_file_version.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void CheckVersion(const std::string& version, bool dotted) {
    if (version.size() > 40) std::abort();
    for (char c : version) {
        if ((c < '0' || c > '9') && c != '.') std::abort();
    }
    if (!version.empty() && (version.front() == '.' || version.back() == '.')) std::abort();
    if (dotted && !version.empty() && version.find('.') == std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using myravia::LibraryFileVersion;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckVersion(LibraryFileVersion::TaggedVersion(bytes, "mpv "), true);
    CheckVersion(LibraryFileVersion::TaggedVersion(bytes, "Lavf"), true);
    if (size < 256) CheckVersion(LibraryFileVersion::NameVersion(bytes), false);

    const int fd = ::memfd_create("library", 0);
    if (fd < 0) return 0;
    if (::write(fd, data, size) == static_cast<ssize_t>(size)) {
        const std::string version =
            LibraryFileVersion::Read("/proc/self/fd/" + std::to_string(fd), {"mpv ", "Lavf"});
        if (version.empty()) std::abort();  // the file is there
        if (version != LibraryFileVersion::kUnknown) CheckVersion(version, false);
    }
    ::close(fd);
    return 0;
}
