#include "file_replacer.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace myravia {

namespace {

constexpr std::string_view kTemporaryMark = ".tmp";

bool writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The rename itself reaches the disk only with the folder.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Temporary files of processes that died while saving (killed, or the
// machine went down) are removed; those of running processes are theirs.
void removeOrphans(const fs::path& path) {
    const std::string prefix = path.filename().string() + std::string(kTemporaryMark);
    std::error_code ec;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
        const long pid = std::strtol(digits.c_str(), nullptr, 10);
        std::error_code fileEc;
        if (pid <= 0 || !it->is_regular_file(fileEc)) continue;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove(it->path(), fileEc);
    }
}

}  // namespace

std::string FileReplacer::temporaryPath(const std::string& path) {
    return path + std::string(kTemporaryMark) + std::to_string(::getpid());
}

int FileReplacer::replace(const std::string& path, std::string_view bytes, NewFileMode newFileMode) {
    const std::string temp = temporaryPath(path);
    // A temporary file of ours left by an earlier failure would keep its own
    // mode and owner; the new one gets exactly what is asked below.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) return errno;
    struct stat old;
    const bool exists = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // Until it has the old file's mode the bytes are for the owner only.
    const mode_t createMode = exists ? 0600 : static_cast<mode_t>(newFileMode);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, createMode);
    if (fd < 0) return errno;
    int err = 0;
    if (exists) {
        // Someone else's file edited by root stays theirs; a user who may not
        // give the file away keeps at least its mode.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            [[maybe_unused]] const int given = ::fchown(fd, old.st_uid, old.st_gid);
        }
        if (::fchmod(fd, old.st_mode & 07777) != 0) err = errno;
    }
    if (err == 0 && (!writeAll(fd, bytes) || ::fsync(fd) != 0)) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        return err;
    }
    syncFolder(fs::path(path).parent_path());
    removeOrphans(fs::path(path));
    return 0;
}

}  // namespace myravia
