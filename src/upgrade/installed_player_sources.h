#pragma once

#include <functional>
#include <string>

#include "upgrade/installed_player_probe.h"

namespace myravia {

class SettingsStore;

// The probe's sources on this machine: the installed media library files,
// the players' "Location" settings and the web engine version the caller knows.
class InstalledPlayerSources {
public:
    static InstalledPlayerProbe::Sources ForThisMachine(const SettingsStore& settings,
                                                        std::function<std::string()> webEngineVersion);
};

}  // namespace myravia
