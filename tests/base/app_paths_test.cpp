/*
 * Checks where the player looks for its files. AppPathsTest points the per-user root at a scratch
 * folder and checks that assets are found by name, with the user's copy in the data folder taking
 * precedence over shared ones. RuntimeDirTest points the environment the runtime folder is chosen
 * from into a scratch folder of its own, then calls runtimeDir over a table of desktop and
 * temporary-folder setups. Each case checks which folder comes back, that it is a real 0700
 * directory of the running user, and that whatever was found in the way is left as it was.
 */
#include "base/app_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A private root for the per-user folders, removed afterwards.
class AppPathsTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running at the same time from sharing
        // one root.
        root_ = fs::temp_directory_path() / ("myravia-paths-" + std::to_string(::getpid()));
        fs::create_directories(root_);
        myravia::AppPaths::overrideRoot(root_.string());
    }
    void TearDown() override {
        myravia::AppPaths::overrideRoot("");
        fs::remove_all(root_);
    }
    fs::path root_;
};

}  // namespace

// A player run from the build tree finds the guide's local movies and page
// that the build draws.
TEST_F(AppPathsTest, FindsTheGuideAssetsTheBuildDraws) {
    // Each asset must be found, carry exactly the asked name and hold data, so an empty file at
    // that name fails the case.
    for (const char* name : {"top-d.swf", "main-d.swf", "about.htm"}) {
        const std::string found = myravia::AppPaths::findAsset(name);
        ASSERT_FALSE(found.empty()) << name;
        EXPECT_EQ(fs::path(found).filename(), name);
        EXPECT_GT(fs::file_size(found), 0u) << found;
    }
    // An unknown name gives an empty string rather than a guessed path.
    EXPECT_EQ(myravia::AppPaths::findAsset("no-such-asset.swf"), "");
}

// The user's own copy in the data folder comes before every shared one.
TEST_F(AppPathsTest, TheUsersCopyWins) {
    const fs::path own = fs::path(myravia::AppPaths::dataDir()) / "main-d.swf";
    std::ofstream(own) << "mine";
    // fs::absolute makes the comparison hold even if dataDir gives a relative path, since
    // findAsset is expected to return an absolute one.
    EXPECT_EQ(fs::path(myravia::AppPaths::findAsset("main-d.swf")), fs::absolute(own));
}

namespace {

// The runtime folder as the environment gives it: the desktop's variable,
// the temporary folder and the cache location all point into a scratch
// folder, and come back as they were.
class RuntimeDirTest : public testing::Test {
protected:
    void SetUp() override {
        // An unset variable is saved as nullopt, so TearDown unsets it again rather than setting
        // it to an empty value.
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        char pattern[] = "/tmp/myravia-runtime-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        // A temporary folder like the shared one: anyone may add names.
        fs::create_directories(root_ / "tmp");
        ::chmod((root_ / "tmp").c_str(), 01777);
        ::setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (root_ / "cache").c_str(), 1);
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name, value->c_str(), 1);
            } else {
                ::unsetenv(name);
            }
        }
        std::error_code ec;
        // The error_code overload reports removal failures instead of throwing them out of
        // TearDown.
        fs::remove_all(root_, ec);
    }
    static constexpr const char* kVariables[] = {"XDG_RUNTIME_DIR", "TMPDIR", "XDG_CACHE_HOME"};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
    fs::path root_;
};

}  // namespace

// Without a usable desktop folder the socket goes to one made here for the
// user alone; a name someone else put in the way is passed over, never used
// or changed.
TEST_F(RuntimeDirTest, OnlyAFolderOfTheUsersAloneIsUsed) {
    // Desktop is what XDG_RUNTIME_DIR names, InTemp is what already sits at the user's name in the
    // temporary folder, and Expect is which of the three candidate folders should come back, or
    // none.
    enum class Desktop { Unset, Private, Relative, Open, Link, OtherOwner };
    enum class InTemp { Nothing, Open, Link, File, OtherOwner };
    enum class Expect { Desktop, Temp, Cache, None };
    struct Case {
        const char* what;
        Desktop desktop;
        InTemp inTemp;
        bool cacheBlocked;
        Expect expect;
    };
    // Only the private desktop folder keeps the first choice; any flaw in it falls back to the
    // temporary name, and anything already at that name falls back to the cache folder.
    const Case cases[] = {
        {"the desktop's private folder", Desktop::Private, InTemp::Nothing, false, Expect::Desktop},
        {"no desktop folder", Desktop::Unset, InTemp::Nothing, false, Expect::Temp},
        {"a relative desktop folder", Desktop::Relative, InTemp::Nothing, false, Expect::Temp},
        {"a desktop folder open to others", Desktop::Open, InTemp::Nothing, false, Expect::Temp},
        {"a desktop folder that is a link", Desktop::Link, InTemp::Nothing, false, Expect::Temp},
        {"a desktop folder of another user", Desktop::OtherOwner, InTemp::Nothing, false, Expect::Temp},
        {"an open folder in the temporary name", Desktop::Unset, InTemp::Open, false, Expect::Cache},
        {"a link in the temporary name", Desktop::Unset, InTemp::Link, false, Expect::Cache},
        {"a file in the temporary name", Desktop::Unset, InTemp::File, false, Expect::Cache},
        {"another user's folder in the temporary name", Desktop::Unset, InTemp::OtherOwner, false,
         Expect::Cache},
        {"nothing private anywhere", Desktop::Open, InTemp::Open, true, Expect::None},
    };
    // Owner given to folders in the OtherOwner cases, so that they belong to another user.
    constexpr uid_t kNobody = 65534;
    const uid_t user = ::geteuid();
    // With user id 1000, for example, this is root_/tmp/myravia-1000, the name another user could
    // create first.
    const fs::path tempName = root_ / "tmp" / ("myravia-" + std::to_string(user));
    const fs::path cacheName = root_ / "cache" / "myravia-runtime";
    const fs::path desktop = root_ / "desktop";
    const fs::path ownPrivate = root_ / "own";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from nothing, including root_/cache, which the last case leaves as a
        // file; ownPrivate is made again, empty, so the Link cases can see whether anything was
        // written through the link.
        for (const fs::path& p : {tempName, desktop, root_ / "cache", ownPrivate}) fs::remove_all(p);
        ::mkdir(ownPrivate.c_str(), 0700);
        const bool root = user == 0;
        // chown to another user needs root, so without it these cases are reported on standard
        // output and skipped.
        if ((c.desktop == Desktop::OtherOwner || c.inTemp == InTemp::OtherOwner) && !root) {
            std::cout << "skipped (only root gives a folder away): " << c.what << "\n";
            continue;
        }
        switch (c.desktop) {
        case Desktop::Unset: ::unsetenv("XDG_RUNTIME_DIR"); break;
        case Desktop::Relative: ::setenv("XDG_RUNTIME_DIR", "desktop", 1); break;
        case Desktop::Link:
            // The link points at a genuinely private folder, so only its being a link can rule it
            // out.
            fs::create_directory_symlink(ownPrivate, desktop);
            ::setenv("XDG_RUNTIME_DIR", desktop.c_str(), 1);
            break;
        default:
            ::mkdir(desktop.c_str(), 0700);
            // Open keeps the user as owner and only widens the mode to 0755.
            if (c.desktop == Desktop::Open) ::chmod(desktop.c_str(), 0755);
            if (c.desktop == Desktop::OtherOwner) {
                ASSERT_EQ(::chown(desktop.c_str(), kNobody, kNobody), 0);
            }
            ::setenv("XDG_RUNTIME_DIR", desktop.c_str(), 1);
        }
        switch (c.inTemp) {
        case InTemp::Nothing: break;
        case InTemp::Open:
            ::mkdir(tempName.c_str(), 0700);
            ::chmod(tempName.c_str(), 0777);
            break;
        case InTemp::Link: fs::create_directory_symlink(ownPrivate, tempName); break;
        case InTemp::File: std::ofstream(tempName) << "x"; break;
        case InTemp::OtherOwner:
            ::mkdir(tempName.c_str(), 0700);
            ASSERT_EQ(::chown(tempName.c_str(), kNobody, kNobody), 0);
            break;
        }
        // A file where the cache folder would go means it cannot be made, so with an open desktop
        // folder and an open temporary name nothing remains.
        if (c.cacheBlocked) std::ofstream(root_ / "cache") << "not a folder";

        const std::string found = myravia::AppPaths::runtimeDir();
        switch (c.expect) {
        case Expect::Desktop: EXPECT_EQ(found, desktop.string()); break;
        case Expect::Temp: EXPECT_EQ(found, tempName.string()); break;
        case Expect::Cache: EXPECT_EQ(found, cacheName.string()); break;
        case Expect::None: EXPECT_EQ(found, ""); break;
        }
        // lstat, not stat, so a returned link counts as a failure rather than as the folder it
        // points to.
        if (!found.empty()) {
            struct stat st {};
            ASSERT_EQ(::lstat(found.c_str(), &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            EXPECT_EQ(st.st_mode & 07777, 0700u);
            EXPECT_EQ(st.st_uid, user);
        }
        // What was in the way is as it was, and nothing was made through a link.
        struct stat st {};
        switch (c.inTemp) {
        case InTemp::Nothing: break;
        case InTemp::Open:
            ASSERT_EQ(::lstat(tempName.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0777u);
            break;
        case InTemp::Link:
            EXPECT_TRUE(fs::is_symlink(tempName));
            // An empty ownPrivate shows nothing was created through the link.
            EXPECT_TRUE(fs::is_empty(ownPrivate));
            break;
        case InTemp::File: EXPECT_TRUE(fs::is_regular_file(tempName)); break;
        case InTemp::OtherOwner:
            ASSERT_EQ(::lstat(tempName.c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, kNobody);
            break;
        }
        if (c.desktop == Desktop::Open) {
            // The desktop folder was passed over, not tightened to 0700.
            ASSERT_EQ(::lstat(desktop.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0755u) << "the desktop's folder is not ours to change";
        }
    }
}
