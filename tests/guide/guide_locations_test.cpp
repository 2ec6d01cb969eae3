// Where the guide's movies come from: server, profile file, or the fall-back.
#include "guide/guide_locations.h"

#include <gtest/gtest.h>

#include <string>

using myravia::GuideLocations;

// Expected results by case: a server gives /v2/top.swf and /v2/main.swf under it. Profile keys
// override the server one at a time. Offline, no usable source, a non-http scheme or a server with
// a path all give the fall-back folder's top-d.swf and main-d.swf.
TEST(GuideLocations, ProfileReplacesTheServerAndOfflineOrNothingMeansTheFallback) {
    const std::string fallback = "/usr/share/myravia/";
    // The profile text uses an INI-style [URL] section with TopWindow and BottomWindow keys.
    const std::string bothKeys =
        "[URL]\nTopWindow=http://local.test/t.swf\nBottomWindow=http://local.test/m.swf\n";
    const std::string topOnly = "[URL]\nTopWindow=http://local.test/t.swf\n";
    // A TopWindow value of more than 10000 characters, used to check that values are cut to their
    // first 260 characters.
    const std::string longValue =
        "[URL]\nTopWindow=http://local.test/" + std::string(10000, 'a') + "\nBottomWindow=b.swf\n";
    // A null profile means no profile file. connected false means offline. fallback is the flag
    // Choose is expected to set.
    struct Case {
        const char* name;
        std::string server;
        const std::string* profile;
        bool connected;
        std::string top, bottom;
        bool fallback;
    };
    // With a profile that has only TopWindow, the server fills the bottom. Without a server, the
    // same profile yields the whole fall-back pair rather than a mix.
    const Case cases[] = {
        {"server", "http://guide.test:8080", nullptr, true, "http://guide.test:8080/v2/top.swf",
         "http://guide.test:8080/v2/main.swf", false},
        {"server with a slash", "http://guide.test/", nullptr, true, "http://guide.test/v2/top.swf",
         "http://guide.test/v2/main.swf", false},
        {"profile without server", "", &bothKeys, true, "http://local.test/t.swf", "http://local.test/m.swf",
         false},
        {"profile over server", "http://guide.test", &bothKeys, true, "http://local.test/t.swf",
         "http://local.test/m.swf", false},
        {"one key keeps the server's other", "http://guide.test", &topOnly, true, "http://local.test/t.swf",
         "http://guide.test/v2/main.swf", false},
        {"one key and no server", "", &topOnly, true, fallback + "top-d.swf", fallback + "main-d.swf", true},
        {"offline with a profile", "", &bothKeys, false, fallback + "top-d.swf", fallback + "main-d.swf",
         true},
        {"offline with a server", "http://guide.test", nullptr, false, fallback + "top-d.swf",
         fallback + "main-d.swf", true},
        {"nothing", "", nullptr, true, fallback + "top-d.swf", fallback + "main-d.swf", true},
        {"not a server", "ftp://guide.test", nullptr, true, fallback + "top-d.swf", fallback + "main-d.swf",
         true},
        {"a server with a path", "http://guide.test/x?y", nullptr, true, fallback + "top-d.swf",
         fallback + "main-d.swf", true},
        {"long values are cut", "", &longValue, true,
         ("http://local.test/" + std::string(10000, 'a')).substr(0, 260), "b.swf", false},
    };
    for (const Case& c : cases) {
        // Arguments: server address, optional profile text, whether online, and the folder the
        // fall-back names are joined to.
        const GuideLocations l = GuideLocations::Choose(c.server, c.profile, c.connected, fallback);
        EXPECT_EQ(l.top, c.top) << c.name;
        EXPECT_EQ(l.bottom, c.bottom) << c.name;
        EXPECT_EQ(l.fallback, c.fallback) << c.name;
    }
}
