/*
 * Table-driven checks of UpgradeDecision's static steps. IsOlder compares dotted version strings:
 * trailing zero parts compare equal, and "Unknown", "unknown" and empty installed versions are
 * older than anything. Decide turns one reply line into an answer and the latest version. Mode 0
 * takes the version from the third field and mode 1 from the first. The answer is the second field
 * when the installed version is older and empty when it is not.
 */
#include "upgrade/upgrade_decision.h"

#include <gtest/gtest.h>

using myravia::UpgradeDecision;

TEST(UpgradeDecision, VersionComparison) {
    struct Case {
        const char* installed;
        const char* latest;
        bool older;
    };
    const Case cases[] = {
        {"6.4", "6.4.0.0", false},
        {"6.4.0.0", "6.4", false},
        {"6.4.5", "6.4.7.1112", true},
        {"6.4.7.1112", "6.4.5", false},
        {"Unknown", "0", true},
        {"unknown", "1.0", true},
        {"1.2.3.4.5", "1.2.3.4.6", true},
        {"1.2.3.4.5.1", "1.2.3.4.5.9", false},  // only five numbers count
        {"2beta.1", "2.1", false},              // leading digits only
        {"", "0.0.1", true},
        {"10", "9", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpgradeDecision::IsOlder(c.installed, c.latest), c.older)
            << c.installed << " vs " << c.latest;
}

TEST(UpgradeDecision, ReplyFieldsAndDecision) {
    struct Case {
        const char* what;
        bool failed;
        const char* line;
        const char* installed;
        int mode;
        const char* answer;
        const char* latest;
    };
    const Case cases[] = {
        {"mode 0 same version", false, "1.0;http://dl/x;6.4.5;", "6.4.5", 0, "", "6.4.5"},
        {"mode 0 newer", false, "1.0;http://dl/x;6.4.7.1112;", "6.4.5", 0, "http://dl/x", "6.4.7.1112"},
        {"only A and B", false, "1.0;http://dl/x;", "6.4.5", 0, "Unknown", ""},
        {"C not ended by ;", false, "1.0;http://dl/x;6.5", "6.4.5", 0, "Unknown", ""},
        {"installed unknown", false, "1.0;http://dl/x;6.4.5;", "Unknown", 0, "http://dl/x", "6.4.5"},
        {"mode 1 newer", false, "2.0;http://dl/p;9;", "1.0.0", 1, "http://dl/p", "2.0"},
        {"mode 1 current", false, "1.0;http://dl/p;9;", "1.0.0", 1, "", "1.0"},
        {"extra fields", false, "2.0;http://dl/p;9;x;y;", "1.0", 1, "http://dl/p", "2.0"},
        {"empty reply", false, "", "1.0", 1, "", ""},
        {"failed", true, "2.0;a;b;", "1.0", 1, "Unknown", ""},
    };
    for (const Case& c : cases) {
        const auto r = UpgradeDecision::Decide(c.failed, c.line, c.installed, c.mode);
        EXPECT_EQ(r.answer, c.answer) << c.what;
        EXPECT_EQ(r.latestVersion, c.latest) << c.what;
    }
    // FirstLine stops at the CR LF, so a reply's later lines never reach Decide.
    EXPECT_EQ(UpgradeDecision::FirstLine("a;b;c;\r\nsecond"), "a;b;c;");
}
