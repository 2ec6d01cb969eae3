#pragma once

#include "base/settings_store.h"

#include <string>
#include <vector>

namespace myravia {

// What the uninstall helper does: start the player with "/uninstall" from
// the folder the settings "Install"/"Directory" name (else from the search
// path), wait for it, then delete the library store. Nothing is deleted
// when the player could not be started.
class UninstallSweep {
public:
    static constexpr const char* kPlayerName = "mvplayer";

    UninstallSweep(SettingsStore settings, std::string storePath);

    // The program to start: the player in the install folder, or the bare
    // name for the search path. Empty when the folder is not an absolute
    // path (a relative one would depend on where the helper was started).
    std::string playerProgram() const;
    static std::vector<std::string> playerArguments() { return {"/uninstall"}; }

    // True when the player ran (whatever it answered) and the store was
    // then deleted or was not there.
    bool run();
    // Why run() returned false, in a sentence for the terminal.
    const std::string& lastError() const { return lastError_; }

private:
    SettingsStore settings_;
    std::string storePath_;
    std::string lastError_;
};

}  // namespace myravia
