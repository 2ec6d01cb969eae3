/*
 * Checks that PlayerErrorLog reads and writes a log in which each line holds a date and a message,
 * split at the first bar. Each test works in a per-process folder under the system temp directory,
 * which the fixture creates and removes, on a file named PLAYER.LOG inside it.
 */
#include "engines/player_error_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace myravia;

namespace {

struct LogFixture : ::testing::Test {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("mv_log_" + std::to_string(::getpid()));
    std::string path;
    void SetUp() override {
        std::filesystem::create_directories(dir);
        path = (dir / "PLAYER.LOG").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

}  // namespace

// Lines without a bar and empty lines are dropped. Later bars stay in the message, the CRLF ending
// is removed, and a line that starts with a bar gives an empty date.
TEST_F(LogFixture, ReadSplitsAtTheFirstBarAndSkipsOtherLines) {
    std::ofstream(path, std::ios::binary) << "01/02/2026 10:00:00|loading failed\r\n"
                                          << "no bar here\n"
                                          << "\n"
                                          << "d|a|b\n"
                                          << "|empty date\n";
    const auto rows = PlayerErrorLog(path).Read();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::pair<std::string, std::string>{"01/02/2026 10:00:00", "loading failed"}));
    EXPECT_EQ(rows[1], (std::pair<std::string, std::string>{"d", "a|b"}));
    EXPECT_EQ(rows[2], (std::pair<std::string, std::string>{"", "empty date"}));
}

TEST_F(LogFixture, MissingOrUnreadableFileGivesNoRows) {
    PlayerErrorLog log(path);
    EXPECT_FALSE(log.Exists());
    EXPECT_TRUE(log.Read().empty());
    // A directory path counts as missing and reads as no rows.
    PlayerErrorLog dirLog(dir.string());  // a folder, not a file
    EXPECT_FALSE(dirLog.Exists());
    EXPECT_TRUE(dirLog.Read().empty());
}

// Append turns a line break in the message, and a bar in the date, into spaces. Each error
// therefore stays on one line and splits at the right bar.
TEST_F(LogFixture, AppendKeepsOneLinePerErrorAndDeleteRemovesIt) {
    PlayerErrorLog log(path);
    ASSERT_TRUE(log.Append("d1", "first\nsecond line"));
    ASSERT_TRUE(log.Append("d|2", "x"));
    const auto rows = log.Read();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].second, "first second line");
    EXPECT_EQ(rows[1].first, "d 2");
    EXPECT_TRUE(log.Exists());
    log.Delete();
    EXPECT_FALSE(log.Exists());
    log.Delete();  // deleting a missing log is fine
}

// An embedded NUL stays in its field, a 100000-byte date is kept whole, and the last line is read
// even though it has no line break.
TEST_F(LogFixture, HostileBytesReadWithoutHarm) {
    std::string bytes("a\0b|c\0d\n", 8);
    bytes += std::string(100000, 'x') + "|long\n";
    bytes += "\xff\xfe|\x01\x02";  // no final line break
    std::ofstream(path, std::ios::binary) << bytes;
    const auto rows = PlayerErrorLog(path).Read();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].first, std::string("a\0b", 3));
    EXPECT_EQ(rows[1].first.size(), 100000u);
    EXPECT_EQ(rows[2].second, "\x01\x02");
}
