#include "base/app_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A private root for the per-user folders, removed afterwards.
class AppPathsTest : public testing::Test {
protected:
    void SetUp() override {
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
    for (const char* name : {"top-d.swf", "main-d.swf", "about.htm"}) {
        const std::string found = myravia::AppPaths::findAsset(name);
        ASSERT_FALSE(found.empty()) << name;
        EXPECT_EQ(fs::path(found).filename(), name);
        EXPECT_GT(fs::file_size(found), 0u) << found;
    }
    EXPECT_EQ(myravia::AppPaths::findAsset("no-such-asset.swf"), "");
}

// The user's own copy in the data folder comes before every shared one.
TEST_F(AppPathsTest, TheUsersCopyWins) {
    const fs::path own = fs::path(myravia::AppPaths::dataDir()) / "main-d.swf";
    std::ofstream(own) << "mine";
    EXPECT_EQ(fs::path(myravia::AppPaths::findAsset("main-d.swf")), fs::absolute(own));
}
