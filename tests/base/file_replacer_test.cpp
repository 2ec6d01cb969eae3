#include "base/file_replacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using myravia::FileReplacer;
using Mode = myravia::FileReplacer::NewFileMode;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class TempDir {
public:
    TempDir() : path_(fs::temp_directory_path() / ("myravia_replace_" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A process that replaces path with bytes over and over until killed, which
// happens when this goes out of scope at the latest.
class Saver {
public:
    Saver(const std::string& path, const std::string& bytes) : pid_(::fork()) {
        if (pid_ == 0) {
            for (;;) FileReplacer::replace(path, bytes, FileReplacer::NewFileMode::Private);
        }
    }
    ~Saver() { kill(); }
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_;
};

}  // namespace

mode_t modeOf(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Sets the process's umask for one scope.
class Umask {
public:
    explicit Umask(mode_t mask) : old_(::umask(mask)) {}
    ~Umask() { ::umask(old_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t old_;
};

// Two players saving one store at the same moment, one of them killed part
// way: a reader only ever finds one version whole, and what the killed one
// left behind goes with the next save.
TEST(FileReplacer, ConcurrentAndKilledSaversLeaveOneVersionWhole) {
    TempDir dir;
    const std::string path = (dir.path() / "Tree.lst").string();
    const std::string before(1000, 'o'), first(64000, 'a'), second(96000, 'b');
    ASSERT_EQ(FileReplacer::replace(path, before, FileReplacer::NewFileMode::Private), 0);

    Saver savers[] = {{path, first}, {path, second}};
    // Until the file has gone from one saver's version to the other's often
    // enough for their saves to have overlapped many times.
    int changes = 0;
    std::string last = before;
    for (int i = 0; i < 200000 && changes < 400; ++i) {
        const std::string now = readFile(path);
        ASSERT_TRUE(now == before || now == first || now == second)
            << "read " << now.size() << " bytes of neither version";
        if (now != last) ++changes;
        last = now;
    }
    for (Saver& s : savers) s.kill();
    EXPECT_GT(changes, 0);
    last = readFile(path);
    EXPECT_TRUE(last == first || last == second) << last.size() << " bytes";

    // The killed savers' temporary files are removed by the next save; one
    // of a running process (here our parent) is left to it.
    const std::string running = path + ".tmp" + std::to_string(::getppid());
    std::ofstream(running) << "in progress";
    ASSERT_EQ(FileReplacer::replace(path, before, FileReplacer::NewFileMode::Private), 0);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Tree.lst", fs::path(running).filename().string()}));
    EXPECT_EQ(readFile(path), before);
}

TEST(FileReplacer, AFailedReplaceLeavesTheFileAsItWas) {
    TempDir dir;
    const std::string path = (dir.path() / "mvCache.csf").string();
    ASSERT_EQ(FileReplacer::replace(path, "old", FileReplacer::NewFileMode::Private), 0);
    fs::create_directory(FileReplacer::temporaryPath(path));
    EXPECT_EQ(FileReplacer::replace(path, "new", FileReplacer::NewFileMode::Private), EISDIR);
    EXPECT_EQ(readFile(path), "old");
}

// A rewrite keeps the file's mode whatever the caller would give a new one;
// a new file gets the caller's mode less the umask; a temporary file left
// by an earlier failure does not lend the new file its own mode.
TEST(FileReplacer, ARewriteKeepsTheModeAndANewFileGetsTheCallersMode) {
    struct Case {
        const char* what;
        mode_t existing;  // 0: no file yet
        mode_t leftover;  // 0: no temporary file left from before
        Mode newFileMode;
        mode_t umask;
        mode_t expected;
    };
    const Case cases[] = {
        {"existing 0600 asked public", 0600, 0, Mode::Public, 022, 0600},
        {"existing 0640 asked private", 0640, 0, Mode::Private, 022, 0640},
        {"existing 0604 under umask 077", 0604, 0, Mode::Public, 077, 0604},
        {"existing 0600 over a leftover 0666", 0600, 0666, Mode::Public, 0, 0600},
        {"new private without umask", 0, 0, Mode::Private, 0, 0600},
        {"new private over a leftover 0666", 0, 0666, Mode::Private, 0, 0600},
        {"new public", 0, 0, Mode::Public, 022, 0644},
        {"new public under umask 077", 0, 0, Mode::Public, 077, 0600},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path path = dir.path() / "store";
        if (c.existing != 0) {
            std::ofstream(path) << "old";
            ASSERT_EQ(::chmod(path.c_str(), c.existing), 0) << c.what;
        }
        if (c.leftover != 0) {
            const std::string temp = FileReplacer::temporaryPath(path.string());
            std::ofstream(temp) << "half";
            ASSERT_EQ(::chmod(temp.c_str(), c.leftover), 0) << c.what;
        }
        {
            Umask mask(c.umask);
            ASSERT_EQ(FileReplacer::replace(path.string(), "new", c.newFileMode), 0) << c.what;
        }
        EXPECT_EQ(readFile(path), "new") << c.what;
        EXPECT_EQ(modeOf(path), c.expected) << c.what << ": 0" << std::oct << modeOf(path);
        EXPECT_FALSE(fs::exists(FileReplacer::temporaryPath(path.string()))) << c.what;
    }
}

// Root editing someone else's file gives the new bytes to the same owner.
TEST(FileReplacer, ARewriteByRootKeepsTheOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file away";
    constexpr uid_t kNobody = 65534;
    TempDir dir;
    const fs::path path = dir.path() / "mimeapps.list";
    std::ofstream(path) << "old";
    ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(FileReplacer::replace(path.string(), "new", Mode::Private), 0);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_gid, kNobody);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(readFile(path), "new");
}
