/*
 * Resolves the skin folder from the settings store, falling back to the program folder, and reads
 * rectangles, tears, strings, numbers and button layouts from a skin description file.
 * GetSkinFolder fills cached_ and SetSkinFolder replaces it, so every path helper sees the same
 * folder. GetSkinIniPath and FindSkinFile both match names without regard to case through
 * FindFileNoCase. Each Read function loads the ini file again on every call and returns its
 * defaults for an empty path; coordinates pass through clampCoordinate.
 */
#include "skin/skin_reader.h"

#include "base/ini_file.h"
#include "skin/skin_catalogue.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace myravia {

namespace fs = std::filesystem;

namespace {

// Narrows a 64-bit value into the window-system range, e.g. 100000 becomes 32767 and -40000
// becomes -32768, so later int arithmetic stays bounded.
int clampCoordinate(std::int64_t v) {
    return static_cast<int>(
        std::clamp<std::int64_t>(v, SkinReader::kMinCoordinate, SkinReader::kMaxCoordinate));
}

// A missing key yields def, which is clamped as well.
int readInt(const IniFile& ini, std::string_view section, std::string_view key, int def) {
    return clampCoordinate(ini.getInt(section, key, def));
}

std::string lower(std::string_view s) {
    std::string out(s);
    // The unsigned char cast keeps bytes above 127 from reaching tolower as negative values, which
    // would be undefined behaviour.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    // The error_code overload makes a missing or unreadable path give false instead of throwing.
    return fs::is_regular_file(p, ec);
}

}  // namespace

// Trailing slashes are trimmed so that "/opt/app/" and "/opt/app" compare equal in
// UsesProgramFolder; size > 1 keeps a lone "/" root intact.
SkinReader::SkinReader(SettingsStore store, std::string programFolder)
    : store_(std::move(store)), programFolder_(std::move(programFolder)) {
    while (programFolder_.size() > 1 && programFolder_.back() == '/') programFolder_.pop_back();
}

std::string SkinReader::GetSkinFolder() const {
    // The store is read only once; a value written to it by other code is not seen until
    // SetSkinFolder replaces the cache, which is mutable so const callers can fill it.
    if (!cached_) {
        std::string folder = store_.readString(kSettingsSection, kSkinFolderKey, "");
        cached_ = folder.empty() ? programFolder_ : folder;
    }
    return *cached_;
}

void SkinReader::SetSkinFolder(const std::string& folder) {
    store_.writeString(kSettingsSection, kSkinFolderKey, folder);
    // The cache gets what a fresh read would give: an empty folder stands for the program folder.
    cached_ = folder.empty() ? programFolder_ : folder;
}

bool SkinReader::UsesProgramFolder() const {
    std::error_code ec;
    const std::string folder = GetSkinFolder();
    // String equality is the fast path; fs::equivalent also catches links or other spellings of
    // the same directory, and with ec a missing folder gives false instead of throwing.
    if (folder == programFolder_) return true;
    return fs::equivalent(fs::path(folder), fs::path(programFolder_), ec);
}

std::string SkinReader::GetSkinIniPath(std::string_view fileName) const {
    const std::string folder = GetSkinFolder();
    const std::string found = FindFileNoCase(folder, fileName);
    if (!found.empty()) return found;
    // With no match in any case, the exact-case path is still returned, so the caller gets the
    // place where the file would be rather than an empty string.
    return (fs::path(folder) / std::string(fileName)).string();
}

std::string SkinReader::FindSkinFile(std::string_view fileName) const {
    return FindFileNoCase(GetSkinFolder(), fileName);
}

std::string SkinReader::FindFileNoCase(const std::string& folder, std::string_view fileName) {
    // Only plain names: a skin may not point outside its folder.
    if (folder.empty() || fileName.empty() || fileName == "." || fileName == ".." ||
        fileName.find('/') != std::string_view::npos || fileName.find('\0') != std::string_view::npos)
        return {};
    const fs::path exact = fs::path(folder) / std::string(fileName);
    // An exact match skips the directory scan.
    if (isRegularFile(exact)) return exact.string();
    const std::string wanted = lower(fileName);
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    // A folder that cannot be opened, e.g. missing or without permission, gives an empty result.
    if (ec) return {};
    std::string best;
    for (const fs::directory_entry& e : it) {
        const std::string name = e.path().filename().string();
        // Lowered names are compared: wanted "mvplayer.ini" matches both "MVPLAYER.INI" and
        // "MvPlayer.ini".
        if (lower(name) != wanted || !isRegularFile(e.path())) continue;
        // Several names in different case: take the first in name order, so the
        // choice does not depend on directory order.
        if (best.empty() || e.path().string() < best) best = e.path().string();
    }
    return best;
}

bool SkinReader::HoldsSkinDescription(const std::string& folder) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return false;
    fs::directory_iterator it(folder, ec);
    if (ec) return false;
    for (const fs::directory_entry& e : it) {
        const std::string name = lower(e.path().filename().string());
        // Ten characters is the shortest name holding "mvplay" and ".ini" ("mvplay.ini"), which
        // also keeps the compare at size() - 4 in range.
        if (name.size() >= 10 && name.compare(0, 6, "mvplay") == 0 &&
            name.compare(name.size() - 4, 4, ".ini") == 0 && isRegularFile(e.path()))
            return true;
    }
    return false;
}

SkinRect SkinReader::ReadSkinRect(std::string_view section, const SkinRect& defaults,
                                  const std::string& iniPath) {
    // An empty path returns the defaults without touching the file system.
    if (iniPath.empty()) return defaults;
    const IniFile ini = IniFile::load(iniPath);
    SkinRect r;
    r.left = readInt(ini, section, "Left", defaults.left);
    r.top = readInt(ini, section, "Top", defaults.top);
    // Height and Width default to 0 so that their absence shows; only both nonzero replace Right
    // and Bottom. Left 10 with Width 5 gives inclusive Right 10 + 5 - 1 = 14, summed in 64 bits
    // before clamping.
    const int height = readInt(ini, section, "Height", 0);
    const int width = readInt(ini, section, "Width", 0);
    if (height != 0 && width != 0) {
        r.right = clampCoordinate(std::int64_t{r.left} + width - 1);
        r.bottom = clampCoordinate(std::int64_t{r.top} + height - 1);
    } else {
        // If only one of Width and Height is given, it is ignored and the edges are read instead.
        r.right = readInt(ini, section, "Right", defaults.right);
        r.bottom = readInt(ini, section, "Bottom", defaults.bottom);
    }
    return r;
}

SkinTears SkinReader::ReadSkinTears(std::string_view section, const SkinTears& defaults,
                                    const std::string& iniPath) {
    if (iniPath.empty()) return defaults;
    const IniFile ini = IniFile::load(iniPath);
    // Each tear falls back to its own default independently of the others.
    return SkinTears{readInt(ini, section, "TearLeft", defaults.left),
                     readInt(ini, section, "TearTop", defaults.top),
                     readInt(ini, section, "TearRight", defaults.right),
                     readInt(ini, section, "TearBottom", defaults.bottom)};
}

std::string SkinReader::ReadSkinString(std::string_view section, std::string_view key,
                                       std::string_view defaultValue, const std::string& iniPath) {
    if (iniPath.empty()) return std::string(defaultValue);
    return IniFile::load(iniPath).getString(section, key, defaultValue);
}

int SkinReader::ReadSkinInt(std::string_view section, std::string_view key, int defaultValue,
                            const std::string& iniPath) {
    if (iniPath.empty()) return defaultValue;
    // Unlike the rectangle readers, this returns the number without coordinate clamping.
    return IniFile::load(iniPath).getInt(section, key, defaultValue);
}

ButtonLayout SkinReader::ReadButtonLayout(std::string_view section, const ButtonLayout& defaults,
                                          const std::string& iniPath) {
    if (iniPath.empty()) return defaults;
    const IniFile ini = IniFile::load(iniPath);
    // Starting from the defaults keeps every field not read here at its default value.
    ButtonLayout b = defaults;
    b.normalX = readInt(ini, section, "NormalOffsetX", defaults.normalX);
    b.normalY = readInt(ini, section, "NormalOffsetY", defaults.normalY);
    b.raisedX = readInt(ini, section, "RaisedOffsetX", defaults.raisedX);
    b.raisedY = readInt(ini, section, "RaisedOffsetY", defaults.raisedY);
    b.pushedX = readInt(ini, section, "PushedOffsetX", defaults.pushedX);
    b.pushedY = readInt(ini, section, "PushedOffsetY", defaults.pushedY);
    b.disabledX = readInt(ini, section, "DisabledOffsetX", defaults.disabledX);
    b.disabledY = readInt(ini, section, "DisabledOffsetY", defaults.disabledY);
    // A 0 default makes a missing Width or Height detectable.
    b.width = readInt(ini, section, "Width", 0);
    b.height = readInt(ini, section, "Height", 0);
    if (b.width == 0 || b.height == 0) {
        const int left = readInt(ini, section, "Left", 0);
        const int top = readInt(ini, section, "Top", 0);
        const int right = readInt(ini, section, "Right", 0);
        const int bottom = readInt(ini, section, "Bottom", 0);
        // Edges are used only when all four are nonzero and ordered, so an element at left 0 or
        // top 0 falls back to the default size; Left 5 with Right 24 gives width 20.
        if (left != 0 && top != 0 && right != 0 && bottom != 0 && left < right && top < bottom) {
            b.width = right - left + 1;
            b.height = bottom - top + 1;
        } else {
            b.width = defaults.width;
            b.height = defaults.height;
        }
    }
    // A negative size cannot make a button; the default size stands in for it.
    if (b.width < 0 || b.height < 0) {
        // Both sizes are replaced together even when only one is negative: Width 30 with Height -4
        // gives the default width and height.
        b.width = defaults.width;
        b.height = defaults.height;
    }
    return b;
}

bool SkinReader::WantsSingleToggle(const std::string& iniPath) {
    const SkinCatalogue::Button* play = SkinCatalogue::findButton("TogglePlay");
    const SkinCatalogue::Button* guide = SkinCatalogue::findButton("ToggleGuide");
    // Defaults take part in the comparison; with an empty path the answer depends only on whether
    // the two catalogue places match.
    return ReadSkinRect(play->section, play->place, iniPath) ==
           ReadSkinRect(guide->section, guide->place, iniPath);
}

std::string SkinReader::ReadVolumeDirection(const std::string& iniPath) {
    if (iniPath.empty()) return std::string(SkinCatalogue::kVolumeDirection);
    const IniFile ini = IniFile::load(iniPath);
    // hasKey tells an absent key from one present but empty, which map to different defaults.
    if (!ini.hasKey(SkinCatalogue::kVolumeLineSection, "Direction"))
        return std::string(SkinCatalogue::kVolumeDirection);
    std::string d = ini.getString(SkinCatalogue::kVolumeLineSection, "Direction", "");
    return d.empty() ? std::string(SkinCatalogue::kVolumeDirectionWhenEmpty) : d;
}

}  // namespace myravia
