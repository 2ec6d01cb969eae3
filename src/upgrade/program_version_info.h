#pragma once

#include <string>
#include <string_view>

namespace myravia {

// The program's own version strings, looked up by the names a version
// resource uses ("ProductName", "CompanyName", "FileVersion",
// "LegalCopyright", "InternalName"). The values are built into the program
// rather than read from a resource, but they are asked for and shown with the
// same "Unknown"/"Not Installed" rules as the players' versions.
class ProgramVersionInfo {
public:
    static constexpr const char* kUnknown = "Unknown";
    static constexpr const char* kNotInstalled = "Not Installed";

    // fileVersion: the project's version ("1.00" when built without one).
    explicit ProgramVersionInfo(std::string fileVersion);

    // One string by name; "Unknown" for a name the program does not carry.
    std::string ReadVersionString(std::string_view name) const;
    // The text shown for it: an empty or unknown value shows "Not Installed".
    std::string Shown(std::string_view name) const;

private:
    std::string fileVersion_;
};

}  // namespace myravia
