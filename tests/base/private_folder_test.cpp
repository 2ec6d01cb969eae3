// Folders for the player's socket: what counts as private, and what is found
// in the way when one is made.
#include "base/private_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using myravia::PrivateFolder;
using State = myravia::PrivateFolder::State;
namespace fs = std::filesystem;

namespace {

// Used as a folder owner other than the test user. `chown` to it succeeds only when the test runs
// as root.
constexpr uid_t kNobody = 65534;

// Each test gets a fresh folder from `mkdtemp`. Inside it sits a 0700 folder `own`, which the link
// cases point at.
class PrivateFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/private-folder-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
        ::mkdir((root / "own").c_str(), 0700);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
};

}  // namespace

// The table runs `check` on what is there and then `make` on the same path. Only a missing folder
// is turned into a private one; anything already there is reported but never changed.
TEST_F(PrivateFolderTest, OnlyTheOwnersOwnFolderIsPrivate) {
    enum class Setup { Nothing, Folder, LinkToOwn, DanglingLink, File, OtherOwner };
    struct Case {
        const char* what;
        Setup setup;
        mode_t mode;
        State checked;  // what is there before anything is made
        State made;     // what make finds afterwards
    };
    // Any group or other bit (0755, 0701, 0770) counts as open to others. A folder whose owner
    // lacks write permission (0500) is shut to its owner. A link is reported as a link even when
    // its target is a private folder.
    const Case cases[] = {
        {"missing", Setup::Nothing, 0, State::Missing, State::Private},
        {"own 0700", Setup::Folder, 0700, State::Private, State::Private},
        {"own 0755", Setup::Folder, 0755, State::OpenToOthers, State::OpenToOthers},
        {"own 0701", Setup::Folder, 0701, State::OpenToOthers, State::OpenToOthers},
        {"own 0770", Setup::Folder, 0770, State::OpenToOthers, State::OpenToOthers},
        {"own 0500", Setup::Folder, 0500, State::ShutToOwner, State::ShutToOwner},
        {"link to a private folder", Setup::LinkToOwn, 0, State::Link, State::Link},
        {"dangling link", Setup::DanglingLink, 0, State::Link, State::Link},
        {"file", Setup::File, 0600, State::NotAFolder, State::NotAFolder},
        {"another user's 0700", Setup::OtherOwner, 0700, State::OtherOwner, State::OtherOwner},
    };
    const uid_t user = ::geteuid();
    int index = 0;
    for (const Case& c : cases) {
        // Each case gets its own path, so no case sees what an earlier one set up.
        const fs::path path = root / ("case" + std::to_string(index++));
        switch (c.setup) {
        case Setup::Nothing: break;
        case Setup::Folder:
        case Setup::OtherOwner:
            ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
            ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
            // Without root the folder cannot be given away, so this case is skipped rather than
            // checked under the wrong owner.
            if (c.setup == Setup::OtherOwner && ::chown(path.c_str(), kNobody, kNobody) != 0) {
                std::cout << "skipped (only root gives a folder away): " << c.what << "\n";
                continue;
            }
            break;
        case Setup::LinkToOwn: fs::create_directory_symlink(root / "own", path); break;
        case Setup::DanglingLink: fs::create_directory_symlink(root / "nowhere", path); break;
        case Setup::File:
            std::ofstream(path) << "x";
            ::chmod(path.c_str(), c.mode);
            break;
        }
        EXPECT_EQ(PrivateFolder::check(path.string(), user), c.checked) << c.what;
        EXPECT_EQ(PrivateFolder::make(path.string(), user), c.made) << c.what;
        struct stat st {};
        // `lstat` looks at the path itself, so a link is seen as a link here instead of as its
        // target.
        ASSERT_EQ(::lstat(path.c_str(), &st), 0) << c.what;
        if (c.made == State::Private) {
            EXPECT_TRUE(S_ISDIR(st.st_mode)) << c.what;
            EXPECT_EQ(st.st_mode & 07777, 0700u) << c.what;
            EXPECT_EQ(st.st_uid, user) << c.what;
        }
        // What was in the way is left as it was: a link stays a link, a mode stays.
        if (c.setup == Setup::LinkToOwn || c.setup == Setup::DanglingLink) {
            EXPECT_TRUE(S_ISLNK(st.st_mode)) << c.what;
        }
        if (c.setup == Setup::Folder) {
            EXPECT_EQ(st.st_mode & 07777, c.mode) << c.what;
        }
    }
    // `nowhere` is the dangling link's target. `make` must not create it by following the link.
    EXPECT_FALSE(fs::exists(root / "nowhere")) << "a dangling link is never followed to make a folder";
}

// Relative or empty paths are refused by both calls, and `make` creates no missing parent: a path
// whose parent is absent is reported Missing and nothing appears.
TEST_F(PrivateFolderTest, RelativePathsAndMissingParentsAreRefused) {
    const uid_t user = ::geteuid();
    EXPECT_EQ(PrivateFolder::check("", user), State::NotAbsolute);
    EXPECT_EQ(PrivateFolder::check("run/user", user), State::NotAbsolute);
    EXPECT_EQ(PrivateFolder::make("run/user", user), State::NotAbsolute);
    EXPECT_FALSE(fs::exists("run"));
    EXPECT_EQ(PrivateFolder::make((root / "no" / "parent").string(), user), State::Missing);
    EXPECT_FALSE(fs::exists(root / "no"));
}
