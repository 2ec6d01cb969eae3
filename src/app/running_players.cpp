#include "running_players.h"

#include "base/private_folder.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace myravia {

namespace {

// A counter holds a file's lock only for a moment; a name held longer than
// this belongs to a live player.
constexpr int kLockAttempts = 200;
constexpr auto kLockPause = std::chrono::milliseconds(5);

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

RunningPlayers::RunningPlayers(std::string folder, std::string name)
    : folder_(std::move(folder)), name_(name.empty() ? std::to_string(::getpid()) : std::move(name)) {}

RunningPlayers::~RunningPlayers() { Leave(); }

bool RunningPlayers::FolderIsOurs() const {
    // Someone else could have made it first, or could put files in it. A
    // folder shut to its owner still tells who is in.
    const PrivateFolder::State state = PrivateFolder::check(folder_, ::geteuid());
    return state == PrivateFolder::State::Private || state == PrivateFolder::State::ShutToOwner;
}

bool RunningPlayers::Join() {
    if (fd_ >= 0) return true;
    if (folder_.empty()) return false;
    if (::mkdir(folder_.c_str(), 0700) != 0 && errno == ENOENT) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(folder_).parent_path(), ec);
    }
    if (PrivateFolder::make(folder_, ::geteuid()) != PrivateFolder::State::Private) return false;
    const std::string path = folder_ + "/" + name_;
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return false;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error != EWOULDBLOCK) return false;
            std::this_thread::sleep_for(kLockPause);
            continue;
        }
        // A counter may have found the file unlocked between our open and
        // our lock and removed it: then the lock is on a file nobody sees.
        struct stat held, named;
        if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && sameFile(held, named)) {
            // The content is for people looking; the lock is what counts.
            const std::string pid = std::to_string(::getpid()) + "\n";
            [[maybe_unused]] const int cut = ::ftruncate(fd, 0);
            [[maybe_unused]] const ssize_t written = ::write(fd, pid.data(), pid.size());
            fd_ = fd;
            return true;
        }
        ::close(fd);
    }
    return false;
}

void RunningPlayers::Leave() {
    if (fd_ < 0) return;
    // Removed while still locked, so no counter takes it for a dead player's.
    ::unlink((folder_ + "/" + name_).c_str());
    ::close(fd_);
    fd_ = -1;
}

int RunningPlayers::CountOthers() const {
    if (!FolderIsOurs()) return 0;
    DIR* dir = ::opendir(folder_.c_str());
    if (!dir) return 0;
    const int dirFd = ::dirfd(dir);
    int count = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || (Joined() && name == name_)) continue;
        const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            continue;
        }
        // A shared probe: two players counting at once do not see each other's probe as a player.
        if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) ++count;
            ::close(fd);
            continue;
        }
        // Nobody holds it: its player is gone. Remove it unless a new player
        // has put a fresh file under that name meanwhile.
        struct stat named;
        if (::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(st, named))
            ::unlinkat(dirFd, name.c_str(), 0);
        ::close(fd);
    }
    ::closedir(dir);
    return count;
}

}  // namespace myravia
