#pragma once

#include <string>
#include <string_view>

namespace myravia {

// What the "Services" page accepts for the servers, the CD drive and the
// sound font. Each check gives "" for a value it takes (an empty value
// included: it means the player's own choice) and otherwise the message the
// page shows.
class ServiceRules {
public:
    // The text without blanks around it.
    static std::string Trimmed(std::string_view text);
    // "http://host[:port]" or "https://host[:port]", nothing after the port.
    static bool IsServerAddress(std::string_view text);
    // what: "The guide server", "The upgrade server".
    static std::string CheckServer(std::string_view text, std::string_view what);
    // An HTTP address of a CDDB service ("http://host[:port]/path").
    static std::string CheckCddbServer(std::string_view text);
    // A CD drive (a block device) or a ".cue" disc image whose data files are there.
    static std::string CheckCdDevice(const std::string& path);
    // A sound font file (RIFF "sfbk", as .sf2 and .sf3 files are).
    static std::string CheckSoundFont(const std::string& path);
};

}  // namespace myravia
