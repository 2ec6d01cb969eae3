#include "movie_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace myravia {

MovieFile::Status MovieFile::Read(const std::string& path, std::vector<std::uint8_t>& bytes,
                                  std::size_t maxBytes) {
    bytes.clear();
    // Opened without blocking so a pipe without a writer cannot hold us here;
    // the checks are made on what was opened, not on the name.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? Status::Missing : Status::ReadFailed;
    struct stat st {};
    Status status = Status::Read;
    if (::fstat(fd, &st) != 0) status = Status::ReadFailed;
    else if (!S_ISREG(st.st_mode))
        status = Status::NotARegularFile;
    else if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
        status = Status::TooLarge;
    if (status == Status::Read) {
        bytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;  // the file shrank while read: what was there
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
    }
    ::close(fd);
    if (status != Status::Read) bytes.clear();
    return status;
}

}  // namespace myravia
