// The count of running players from a folder of locked files: players in
// this process (one file each), players in child processes, files left by
// killed players, and folders that cannot be used.
#include "app/running_players.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using myravia::RunningPlayers;
namespace fs = std::filesystem;

namespace {

// Each test gets a new temporary root; the players' folder under it is not made in SetUp, so it is
// missing until some Join makes it.
class RunningPlayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so pattern then holds the made path.
        char pattern[] = "/tmp/running-players-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
        folder = (root / "runtime" / "myravia-players").string();
    }
    void TearDown() override {
        // Children still waiting in pause() are killed and reaped so none outlive the test.
        for (pid_t child : children) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        std::error_code ec;
        // Owner rights are added back to the root and everything under it before removing, because
        // tests make the folder read-only; errors are swallowed in ec.
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
        for (const auto& entry : fs::recursive_directory_iterator(root, ec))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }

    // Sorted names of the entries in the folder; empty when the folder is missing, since the error
    // is swallowed.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // A player in a child process: joins, says so through a pipe, then
    // either waits to be killed or ends at once without leaving.
    pid_t startChild(const std::string& name, bool endAtOnce) {
        // The child writes one byte, 'y' or 'n', after Join, and the parent blocks in read until
        // then, so counts taken after startChild already see the child.
        int ready[2];
        if (::pipe(ready) != 0) return -1;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            auto* player = new RunningPlayers(folder, name);  // never destroyed: no tidy end
            const char joined = player->Join() ? 'y' : 'n';
            [[maybe_unused]] const ssize_t n = ::write(ready[1], &joined, 1);
            // pause returns only on a signal, so this child waits until killChild or TearDown
            // kills it.
            if (!endAtOnce)
                for (;;) ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        char joined = 'n';
        // Anything but one byte, for example a child that died before writing, counts as not
        // joined.
        const bool said = ::read(ready[0], &joined, 1) == 1;
        ::close(ready[0]);
        EXPECT_TRUE(said && joined == 'y') << name;
        // A child that ends at once is reaped here; a waiting one is kept in children.
        if (endAtOnce) ::waitpid(pid, nullptr, 0);
        else
            children.push_back(pid);
        return pid;
    }
    void killChild(pid_t pid) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        // Taken off the list so that TearDown does not signal a pid that may have been given to
        // another process.
        children.erase(std::remove(children.begin(), children.end(), pid), children.end());
    }

    fs::path root;
    std::string folder;
    std::vector<pid_t> children;
};

}  // namespace

TEST_F(RunningPlayersTest, EveryHolderCountsTheOthersUntilTheyLeave) {
    struct Case {
        int holders;
        std::vector<int> leaveOrder;
    };
    // Each case is a number of holders and the order they leave in, for example {3, {1, 0, 2}},
    // where the middle one leaves first.
    const Case cases[] = {
        {1, {0}}, {2, {0, 1}}, {2, {1, 0}}, {3, {0, 1, 2}}, {3, {2, 1, 0}}, {3, {1, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.holders << " holders");
        std::vector<std::unique_ptr<RunningPlayers>> players;
        for (int i = 0; i < c.holders; ++i) {
            players.push_back(std::make_unique<RunningPlayers>(folder, "p" + std::to_string(i)));
            // Before joining, everyone already in counts.
            EXPECT_EQ(players.back()->CountOthers(), i);
            ASSERT_TRUE(players.back()->Join());
            EXPECT_TRUE(players.back()->Joined());
        }
        // No joined holder counts itself.
        for (const auto& p : players) EXPECT_EQ(p->CountOthers(), c.holders - 1);
        EXPECT_EQ(files().size(), size_t(c.holders));

        int left = c.holders;
        for (int index : c.leaveOrder) {
            players[index]->Leave();
            --left;
            EXPECT_FALSE(players[index]->Joined());
            // With 3 holders, after the first leaves left is 2: the one that left counts 2, and
            // each remaining holder counts 1.
            EXPECT_EQ(players[index]->CountOthers(), left) << "one that left counts everyone still in";
            for (int i = 0; i < c.holders; ++i) {
                if (!players[i]->Joined()) continue;
                EXPECT_EQ(players[i]->CountOthers(), left - 1) << "holder " << i;
            }
            // Leave removes the holder's own file.
            EXPECT_EQ(files().size(), size_t(left));
        }
    }
}

TEST_F(RunningPlayersTest, PlayersInOtherProcessesCountUntilTheyAreGone) {
    RunningPlayers self(folder, "self");
    ASSERT_TRUE(self.Join());
    const pid_t first = startChild("first", false);
    const pid_t second = startChild("second", false);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_EQ(self.CountOthers(), 2);

    // Killed: no chance to remove its file, but its lock went with it.
    killChild(first);
    // A killed child's file is still there until someone counts.
    EXPECT_EQ(files(), (std::vector<std::string>{"first", "second", "self"}));
    EXPECT_EQ(self.CountOthers(), 1);
    // Counting removes the file whose lock is gone.
    EXPECT_EQ(files(), (std::vector<std::string>{"second", "self"})) << "the dead player's file is removed";

    killChild(second);
    EXPECT_EQ(self.CountOthers(), 0);
    EXPECT_EQ(files(), std::vector<std::string>{"self"});
}

TEST_F(RunningPlayersTest, StaleFilesAreNotCountedAndTheirNamesCanBeTakenAgain) {
    // One ended without leaving, and an old file from before a restart.
    startChild("4242", true);
    fs::create_directories(folder);
    std::ofstream(fs::path(folder) / "31337") << "31337\n";
    // A folder inside the players' folder is neither counted nor removed.
    fs::create_directory(fs::path(folder) / "not-a-player");

    RunningPlayers counter(folder, "counter");
    EXPECT_EQ(counter.CountOthers(), 0);
    // Counting removed both the child's "4242" and the plain file "31337".
    EXPECT_EQ(files(), std::vector<std::string>{"not-a-player"}) << "only files are removed";

    // A new process that got a dead player's id takes over its file.
    startChild("4242", true);
    EXPECT_EQ(files(), (std::vector<std::string>{"4242", "not-a-player"}));
    RunningPlayers reused(folder, "4242");
    // Joining succeeds over a stale file of the same name.
    ASSERT_TRUE(reused.Join());
    EXPECT_EQ(counter.CountOthers(), 1);
    reused.Leave();
    EXPECT_EQ(counter.CountOthers(), 0);
}

TEST_F(RunningPlayersTest, MissingFolderIsMadeForTheOwnerOnly) {
    RunningPlayers player(folder, "only");
    EXPECT_EQ(player.CountOthers(), 0);
    // Counting a missing folder gives 0 and does not make it.
    EXPECT_FALSE(fs::exists(folder)) << "counting makes nothing";
    ASSERT_TRUE(player.Join());
    struct stat st;
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // Only the owner may read, write or enter the folder.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(player.CountOthers(), 0);
    EXPECT_EQ(files(), std::vector<std::string>{"only"});
    EXPECT_TRUE(player.Join()) << "joining twice keeps the one file";
    EXPECT_EQ(files(), std::vector<std::string>{"only"});
}

TEST_F(RunningPlayersTest, FolderThatCannotBeMadeLeavesThePlayerOutButCounting) {
    // Where the folder's parent should be, there is a file.
    fs::create_directories(root / "runtime");
    std::ofstream(root / "runtime" / "blocked") << "x";
    const std::string blocked = (root / "runtime" / "blocked" / "myravia-players").string();
    RunningPlayers player(blocked, "one");
    EXPECT_FALSE(player.Join());
    EXPECT_FALSE(player.Joined());
    // A player that failed to join still counts, gives 0 here, and may call Leave.
    EXPECT_EQ(player.CountOthers(), 0);
    player.Leave();  // nothing to let go
}

TEST_F(RunningPlayersTest, ReadOnlyFolderStillCountsThoseInside) {
    RunningPlayers inside(folder, "inside");
    ASSERT_TRUE(inside.Join());
    ::chmod(folder.c_str(), 0500);
    // When the user can still write, for example as superuser, failure to join cannot be shown, so
    // the test is skipped.
    if (::access(folder.c_str(), W_OK) == 0) GTEST_SKIP() << "this user writes into read-only folders";
    RunningPlayers late(folder, "late");
    EXPECT_FALSE(late.Join());
    // The late player cannot add its file, yet it still counts the one inside.
    EXPECT_EQ(late.CountOthers(), 1);
    EXPECT_EQ(inside.CountOthers(), 0);
}

TEST_F(RunningPlayersTest, SomeoneElsesFolderIsNeitherJoinedNorCounted) {
    RunningPlayers inside(folder, "inside");
    ASSERT_TRUE(inside.Join());
    // Giving the folder to another user needs privilege; without it the test is skipped.
    if (::chown(folder.c_str(), 65534, 65534) != 0)
        GTEST_SKIP() << "only the superuser can give a folder away";
    RunningPlayers other(folder, "other");
    // A folder owned by another user gives neither a count nor a join.
    EXPECT_EQ(other.CountOthers(), 0);
    EXPECT_FALSE(other.Join());
}

// A folder others may write into could hold their files among ours; without
// a runtime folder there is no folder at all, and "/myravia-players" is not one.
TEST_F(RunningPlayersTest, AnOpenFolderOrNoneIsNeitherJoinedNorCounted) {
    RunningPlayers inside(folder, "inside");
    ASSERT_TRUE(inside.Join());
    // With 0777, other users may write into the folder.
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    RunningPlayers other(folder, "other");
    EXPECT_EQ(other.CountOthers(), 0);
    EXPECT_FALSE(other.Join());

    RunningPlayers nowhere("", "nowhere");
    EXPECT_FALSE(nowhere.Join());
    EXPECT_EQ(nowhere.CountOthers(), 0);
    // With an empty folder path, the player's name is not used as a path at the root.
    EXPECT_FALSE(fs::exists("/nowhere"));
}
