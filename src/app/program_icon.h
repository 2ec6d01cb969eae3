#pragma once

#include <QIcon>

#include <string>

namespace myravia {

// The icon of the player's windows and of its entry in the task bar: a
// "mvplayer.ico" of the user's or the installed assets when it reads as an
// icon, else the program's own, compiled in.
class ProgramIcon {
public:
    static constexpr const char* kFileName = "mvplayer.ico";
    static constexpr const char* kBuiltIn = ":/myravia/icons/myravia.svg";

    // iconFile: the file to try first ("" = look for kFileName among the assets).
    static QIcon Load(const std::string& iconFile = {});
    // Sets it on the application, so every window of ours shows it.
    static void Apply();
};

}  // namespace myravia
