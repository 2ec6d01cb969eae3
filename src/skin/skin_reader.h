#pragma once

#include "base/settings_store.h"
#include "skin/button_layout.h"
#include "skin/skin_rect.h"
#include "skin/skin_tears.h"

#include <optional>
#include <string>
#include <string_view>

namespace myravia {

// Finds the current skin and reads its description file "MVPlayer.ini".
// Every value has a default; a missing file, section or key yields it, and an
// empty description path makes every read return its defaults unchanged.
class SkinReader {
public:
    static constexpr std::string_view kDescriptionFile = "MVPlayer.ini";
    static constexpr std::string_view kSettingsSection = "Settings";
    static constexpr std::string_view kSkinFolderKey = "SkinFolder";

    // programFolder stands for the folder beside the program; it is the skin
    // folder while no skin is chosen.
    SkinReader(SettingsStore store, std::string programFolder);

    // The skin folder; never empty. Cached after the first call.
    std::string GetSkinFolder() const;
    // Stores the folder and replaces the cached one; empty removes the skin.
    void SetSkinFolder(const std::string& folder);
    // The path of a file in the skin folder. A file whose name differs only in
    // letter case stands for it, as skins come from systems that ignore case.
    std::string GetSkinIniPath(std::string_view fileName = kDescriptionFile) const;
    // The path of an existing file of that name in the skin folder, or empty.
    std::string FindSkinFile(std::string_view fileName) const;
    // True while the skin folder is the program's own folder.
    bool UsesProgramFolder() const;
    const std::string& ProgramFolder() const { return programFolder_; }

    static SkinRect ReadSkinRect(std::string_view section, const SkinRect& defaults,
                                 const std::string& iniPath);
    static SkinTears ReadSkinTears(std::string_view section, const SkinTears& defaults,
                                   const std::string& iniPath);
    static std::string ReadSkinString(std::string_view section, std::string_view key,
                                      std::string_view defaultValue, const std::string& iniPath);
    static int ReadSkinInt(std::string_view section, std::string_view key, int defaultValue,
                           const std::string& iniPath);
    static ButtonLayout ReadButtonLayout(std::string_view section, const ButtonLayout& defaults,
                                         const std::string& iniPath);
    // True when the skin gives TogglePlay and ToggleGuide the same rectangle:
    // the main window then makes one toggle button instead of five.
    static bool WantsSingleToggle(const std::string& iniPath);
    // "VolumeLine"/"Direction": "LR" when absent, "BT" when present but empty.
    static std::string ReadVolumeDirection(const std::string& iniPath);

    // An existing regular file in folder whose name equals fileName without
    // regard to letter case (the exact name wins); empty when none.
    static std::string FindFileNoCase(const std::string& folder, std::string_view fileName);
    // True when folder holds a file (not a folder) named like "mvplay*.ini",
    // in any letter case: the test a chosen skin folder must pass.
    static bool HoldsSkinDescription(const std::string& folder);

    // Skin numbers are clamped to what a window system can place.
    static constexpr int kMinCoordinate = -32768;
    static constexpr int kMaxCoordinate = 32767;

private:
    SettingsStore store_;
    std::string programFolder_;
    mutable std::optional<std::string> cached_;
};

}  // namespace myravia
