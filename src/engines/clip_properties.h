#pragma once

#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "media/media_kinds.h"

namespace myravia {

// What the properties pages show for the clip that plays, worked out from the
// media view's answers, with the pages' defaults where the clip says nothing.
class ClipProperties {
public:
    struct Reading {
        EngineKind kind = EngineKind::WindowsMedia;
        std::string showTitle;
        std::string location;
        std::string moreInfoUrl;
        std::string title;
        std::string author;
        std::string copyright;
        std::string rating;
        std::string description;
        double duration = 0;
        int width = 0;
        int height = 0;
        std::optional<std::tm> created;
        // Key: installed flag digit then the codec's description; value: its address.
        std::map<std::string, std::string> codecs;
    };

    struct ClipPage {
        std::string name;
        std::string location;
        std::string clip;
        std::string author;
        std::string copyright;
        std::string rating;
        std::string description;
        bool moreInfo = false;
    };

    struct DetailsPage {
        std::string name;
        std::string type;
        std::string size;
        std::string length;
        std::string videoSize;
        std::string created;
    };

    struct CodecRow {
        std::string installed;
        std::string codec;
        std::string url;
        bool operator==(const CodecRow&) const = default;
    };

    static ClipPage Clip(const Reading& r);
    static DetailsPage Details(const Reading& r);
    static std::vector<CodecRow> Codecs(const Reading& r);

    // A location as a local path: trimmed, "file://" (any case) dropped.
    static std::string LocalPath(const std::string& location);
    // Only web addresses are handed to the desktop to open.
    static bool IsWebAddress(const std::string& address);
};

}  // namespace myravia
