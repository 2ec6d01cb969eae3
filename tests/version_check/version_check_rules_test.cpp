/*
 * Checks VersionCheckRules, which turns a player's probed version and the upgrade server's answer
 * into one row of the checking page: status and version texts, a mark, an address and a button
 * label. An empty answer means current and gets a check. "Unknown" makes the version column read
 * "Server not found!", and installed players still get a check there. An http or https address
 * gets a cross, with "Upgrade", or "Install" when the player reads "Not Installed".
 */
#include <gtest/gtest.h>

#include "version_check/version_check_rules.h"

using namespace myravia;
using Player = InstalledPlayerProbe::Player;
using Mark = VersionCheckRules::Mark;

TEST(VersionCheckRules, ServerAnswerDecidesMarkAndButton) {
    struct Case {
        const char* name;
        Player player;
        std::string shown;
        std::string answer;
        std::string status;
        std::string version;
        Mark mark;
        std::string address;
        std::string button;
    } cases[] = {
        {"latest", Player::WindowsMedia, "0.35.1", "",
         "Windows Media Player version is 0.35.1 is latest version.", "0.35.1", Mark::Check, "", ""},
        {"no server answer", Player::Real, "0.35.1", "Unknown", "Real Player version is 0.35.1",
         "Server not found!", Mark::Check, "", ""},
        {"newer exists", Player::QuickTime, "59.27.100", "http://example.org/qt.html",
         "Quicktime Player version is 59.27.100", "59.27.100", Mark::Cross, "http://example.org/qt.html",
         "Upgrade"},
        {"offered though not installed", Player::InternetExplorer, "Not Installed", "https://example.org/ie",
         "Internet Explorer version is Not Installed", "Not Installed", Mark::Cross, "https://example.org/ie",
         "Install"},
        // Never opened: only web pages get a button.
        {"not installed, server unknown", Player::InternetExplorer, "Not Installed", "Unknown",
         "Internet Explorer version is Not Installed", "Server not found!", Mark::Cross, "", ""},
        {"command instead of a page", Player::Real, "1.0", "file:///bin/sh", "Real Player version is 1.0",
         "Server not found!", Mark::Cross, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The probe row carries the shown version in both members, and the reply's second member
        // is left empty.
        const auto row = VersionCheckRules::Decide(c.player, {c.shown, c.shown}, {c.answer, ""});
        EXPECT_EQ(row.status, c.status);
        EXPECT_EQ(row.version, c.version);
        EXPECT_EQ(row.mark, c.mark);
        EXPECT_EQ(row.address, c.address);
        EXPECT_EQ(row.button, c.button);
    }
}

TEST(VersionCheckRules, StatusTextsNameEachPlayer) {
    struct Case {
        Player player;
        const char* checking;
        const char* version;
    } cases[] = {
        {Player::WindowsMedia, "Checking Windows Media Player version.", "Windows Media Player version is 9"},
        {Player::Real, "Checking Real Player version.", "Real Player version is 9"},
        {Player::QuickTime, "Checking Quicktime Player version.", "Quicktime Player version is 9"},
        {Player::InternetExplorer, "Checking Internet Explorer version.", "Internet Explorer version is 9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VersionCheckRules::CheckingText(c.player), c.checking);
        EXPECT_EQ(VersionCheckRules::VersionText(c.player, "9"), c.version);
    }
    // Unasked builds a row without any server answer: no mark, the probed version as is, and no
    // button.
    const auto unasked = VersionCheckRules::Unasked(Player::Real, {"2.0", "2.0"});
    EXPECT_EQ(unasked.mark, Mark::None);
    EXPECT_EQ(unasked.version, "2.0");
    EXPECT_TRUE(unasked.button.empty());
}
