#pragma once

#include "base/settings_store.h"
#include "options/association_service.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace myravia {

class AssociationEditor;
class MimeAppsList;

// The associations on a freedesktop desktop: our desktop entry in
// $XDG_DATA_HOME/applications, the defaults in $XDG_CONFIG_HOME/mimeapps.list,
// each type's previous default kept in the settings section "Associations".
// The table's extensions become MIME types through the shared MIME database;
// only media types are claimed.
class XdgAssociations final : public AssociationService {
public:
    static constexpr const char* kBackupSection = "Associations";
    // Set while a "[Default Applications]" header we added may need taking away.
    static constexpr const char* kAddedSectionKey = "AddedSection";
    static constexpr const char* kAudioCdType = "x-content/audio-cdda";
    // A mimeapps.list larger than this is left alone rather than rewritten.
    static constexpr std::size_t kMaxListBytes = 8u << 20;

    struct Locations {
        std::string dataHome;    // $XDG_DATA_HOME
        std::string configHome;  // $XDG_CONFIG_HOME
        std::string program;     // the player's full path
        std::string iconSource;  // our icon to put into the hicolor theme; empty: none
        // The desktop's folders, this program, the icon among the assets.
        static Locations fromEnvironment();
    };

    XdgAssociations(Locations locations, SettingsStore settings);

    void registerHandler() override;
    std::function<void()> registrationJob() const override;
    bool isDefaultPlayer() override;
    void makeDefaultPlayer() override;
    void undoAllRegistrations() override;
    bool isTypeAssociated(std::string_view description) override;
    void associateType(std::string_view description) override;
    void restoreType(std::string_view description, bool forgetBackup) override;

    // The MIME types a table type stands for here.
    static std::vector<std::string> mimeTypesOf(std::string_view description);
    // Audio and video types, and the few "application/" ones that are media
    // containers or playlists (not packages, not unknown bytes).
    static bool isMediaType(std::string_view mime);

    std::string desktopEntryPath() const;
    std::string mimeAppsPath() const;
    std::string installedIconPath() const;
    // What went wrong last, for the log; empty when the last step worked.
    const std::string& lastError() const { return lastError_; }

private:
    // Reads mimeapps.list, lets the change act, writes it back whole when it
    // changed. False when the file could not be read or written.
    bool edit(const std::function<void(MimeAppsList&, AssociationEditor&)>& change);
    bool entryInPlace() const;
    bool foldersKnown();
    void fail(std::string message);
    // Makes each type ours that is not yet, backing up its lines first.
    void take(const std::vector<std::string>& types);
    void tellDesktop() const;
    std::string installIcon();

    Locations locations_;
    SettingsStore settings_;
    std::string lastError_;
};

}  // namespace myravia
