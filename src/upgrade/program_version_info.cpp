/*
 * Answers version-resource names from built-in constants and the version given at construction.
 * Shown turns empty or Unknown values into the display text.
 */
#include "upgrade/program_version_info.h"

#include <utility>

namespace myravia {

ProgramVersionInfo::ProgramVersionInfo(std::string fileVersion) : fileVersion_(std::move(fileVersion)) {}

std::string ProgramVersionInfo::ReadVersionString(std::string_view name) const {
    if (name == "ProductName") return "Myravia";
    if (name == "CompanyName") return "Vantrel Corporation";
    if (name == "InternalName") return "mvplayer";
    if (name == "LegalCopyright") return "Copyright \u00a9 Vantrel Corporation";
    if (name == "FileVersion") return fileVersion_;
    return kUnknown;
}

std::string ProgramVersionInfo::Shown(std::string_view name) const {
    std::string value = ReadVersionString(name);
    // Constructed with "", FileVersion shows Not Installed; a name the program does not carry also
    // shows Not Installed.
    if (value.empty() || value == kUnknown) return kNotInstalled;
    return value;
}

}  // namespace myravia
