#pragma once

#include "upgrade/installed_player_probe.h"
#include "upgrade/upgrade_decision.h"

#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace myravia {

class AssociationService;
class DownloadCache;
class SettingsStore;

// What the options sheet works on, handed in by whoever opens it. Anything
// left empty takes the player's own default (noted per member).
struct OptionsServices {
    const SettingsStore* settings = nullptr;     // required
    AssociationService* associations = nullptr;  // null: the page lists every type unchecked
    // The running player's cache; null before it is loaded (the start-up
    // prompt), when "Delete Files" works on cacheFolder alone.
    DownloadCache* cache = nullptr;
    std::string cacheFolder;
    // Tells the main window to re-apply "AlwaysOnTop"; null when there is none yet.
    std::function<void()> reapplyAlwaysOnTop;
    // Makes a web view child of parent showing address; null or a null answer:
    // the About page shows without it.
    std::function<QWidget*(QWidget* parent, const QString& address)> makeWebView;
    // The web engine's version for the browser row (see InstalledPlayerProbe::Sources).
    std::function<std::string()> webEngineVersion;
    // The media core and format library versions; null: read from the libraries.
    std::function<std::string()> mediaCoreVersion;
    std::function<std::string()> formatLibraryVersion;
    // The upgrade query; null: the server named in the settings.
    std::function<UpgradeDecision::Result(const std::string& installed, const std::string& code, int mode)>
        queryUpgrade;
    // Opens an http(s) address with the desktop's handler; null: QDesktopServices.
    std::function<void(const QString& address)> openAddress;
    // Closes the main window (About's upgrade); null when there is none.
    std::function<void()> closeMainWindow;
    // Questions and notices; null: message boxes.
    std::function<bool(const QString& text)> askYesNo;
    // Chooses a file to open (title, start folder, filter); null: a file dialog.
    std::function<QString(const QString& title, const QString& folder, const QString& filter)> chooseFile;
    std::function<void(const QString& text)> inform;
    std::string ownVersion = "1.00";

    // A notice through inform, else a warning or information box over parent.
    void informUser(QWidget* parent, const QString& text, bool warning) const;
};

}  // namespace myravia
