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
#include <sys/wait.h>
#include <unistd.h>

using myravia::FileReplacer;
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
            for (;;) FileReplacer::replace(path, bytes);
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

// Two players saving one store at the same moment, one of them killed part
// way: a reader only ever finds one version whole, and what the killed one
// left behind goes with the next save.
TEST(FileReplacer, ConcurrentAndKilledSaversLeaveOneVersionWhole) {
    TempDir dir;
    const std::string path = (dir.path() / "Tree.lst").string();
    const std::string before(1000, 'o'), first(64000, 'a'), second(96000, 'b');
    ASSERT_EQ(FileReplacer::replace(path, before), 0);

    Saver savers[] = {{path, first}, {path, second}};
    // Until the file has gone from one saver's version to the other's often
    // enough for their saves to have overlapped many times.
    int changes = 0;
    std::string last = before;
    for (int i = 0; i < 200000 && changes < 400; ++i) {
        const std::string now = readFile(path);
        ASSERT_TRUE(now == before || now == first || now == second) << "read " << now.size() << " bytes of neither version";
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
    ASSERT_EQ(FileReplacer::replace(path, before), 0);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Tree.lst", fs::path(running).filename().string()}));
    EXPECT_EQ(readFile(path), before);
}

TEST(FileReplacer, AFailedReplaceLeavesTheFileAsItWas) {
    TempDir dir;
    const std::string path = (dir.path() / "mvCache.csf").string();
    ASSERT_EQ(FileReplacer::replace(path, "old"), 0);
    fs::create_directory(FileReplacer::temporaryPath(path));
    EXPECT_EQ(FileReplacer::replace(path, "new"), EISDIR);
    EXPECT_EQ(readFile(path), "old");
}
