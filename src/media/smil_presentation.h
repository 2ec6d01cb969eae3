#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace myravia {

// A SMIL presentation (".smi"): an XML file naming the clips it shows. We show
// one clip at a time, so the presentation becomes a sequence: its media
// elements in document order, the first child of a "par" or "switch" only.
// Relative sources are resolved against the presentation's own location;
// lists and presentations inside it are never followed, so a presentation
// that names itself cannot loop.
class SmilPresentation {
public:
    // Bytes read from a presentation at most; the rest is ignored.
    static constexpr std::size_t kMaxBytes = 64 * 1024;
    // Clips kept at most; later ones are not read.
    static constexpr std::size_t kMaxClips = 1000;

    // True when the address names a presentation by its extension.
    static bool IsPresentation(std::string_view address);

    // The clips of a presentation read from `location` (a local path or an
    // http(s) address): local paths or addresses of an allowed scheme. Clips
    // named before a fault in the XML are kept; a document that is not a
    // presentation, or that declares entities, gives none.
    static std::vector<std::string> Clips(std::string_view text, std::string_view location);

    // A clip's source resolved against the presentation's location; empty
    // when it is refused (unsafe scheme, a list, a control byte, or a local
    // file named by a presentation that came from the network).
    static std::string Resolve(std::string_view source, std::string_view location);
};

}  // namespace myravia
