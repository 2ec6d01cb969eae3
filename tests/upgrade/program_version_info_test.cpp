#include "upgrade/program_version_info.h"

#include <gtest/gtest.h>

namespace myravia {
namespace {

struct Case {
    const char* version;
    const char* name;
    const char* read;
    const char* shown;
};

TEST(ProgramVersionInfo, ReadsAndShowsEachString) {
    const Case cases[] = {
        {"2.4.1", "ProductName", "Myravia", "Myravia"},
        {"2.4.1", "CompanyName", "Vantrel Corporation", "Vantrel Corporation"},
        {"2.4.1", "FileVersion", "2.4.1", "2.4.1"},
        {"2.4.1", "InternalName", "mvplayer", "mvplayer"},
        {"2.4.1", "LegalCopyright", "Copyright \u00a9 Vantrel Corporation",
         "Copyright \u00a9 Vantrel Corporation"},
        // A name the program does not carry, and one only differing in case.
        {"2.4.1", "Comments", "Unknown", "Not Installed"},
        {"2.4.1", "fileversion", "Unknown", "Not Installed"},
        {"2.4.1", "", "Unknown", "Not Installed"},
        // A build without a version says so rather than showing a blank.
        {"", "FileVersion", "", "Not Installed"},
        {"Unknown", "FileVersion", "Unknown", "Not Installed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " of " + c.version);
        const ProgramVersionInfo info(c.version);
        EXPECT_EQ(info.ReadVersionString(c.name), c.read);
        EXPECT_EQ(info.Shown(c.name), c.shown);
    }
}

}  // namespace
}  // namespace myravia
