/*
 * Builds the file dialog's filters from a fixed table of file kinds. Filters makes one filter per
 * kind in table order, gathers every kind's patterns into "All media files" and puts that first,
 * then ends with a catch-all "*" filter. FilterLine turns any one filter into the text a dialog
 * shows.
 */
#include "media/open_file_filters.h"

#include <algorithm>
#include <initializer_list>

namespace myravia {

namespace {

// One table row; label and patterns are literals, copied into std::string when Filters builds a
// Filter.
struct KindFilter {
    const char* label;
    std::initializer_list<const char*> patterns;
};

// By kind of file; each extension the player plays is in one of them.
const KindFilter kKinds[] = {
    {"MPEG-4 Video", {"*.mp4", "*.m4v"}},
    {"MPEG-4 Audio", {"*.m4a", "*.aac"}},
    {"Matroska", {"*.mkv", "*.mka"}},
    {"WebM Video", {"*.webm"}},
    {"Ogg", {"*.ogg", "*.oga", "*.ogv", "*.opus"}},
    {"FLAC Audio", {"*.flac"}},
    {"3GPP Video", {"*.3gp"}},
    {"MPEG Transport Stream", {"*.ts", "*.m2ts"}},
    {"Quicktime", {"*.mov", "*.qt"}},
    {"Windows Media", {"*.asf", "*.asx", "*.wm", "*.wma", "*.wax", "*.wmv", "*.wvx"}},
    {"Real Media", {"*.ram", "*.rpm", "*.rm", "*.ra", "*.smi"}},
    {"AVI Video", {"*.avi"}},
    {"Wave Audio", {"*.wav"}},
    {"MPEG Movie", {"*.mpeg", "*.mpg", "*.mpe", "*.m1v", "*.mp2", "*.mpv2", "*.mp2v", "*.mpa"}},
    {"MP3", {"*.mp3", "*.m3u"}},
    {"MIDI", {"*.mid", "*.midi", "*.rmi"}},
    {"Indeo Video", {"*.ivf"}},
    {"AIFF Format Sound", {"*.aif", "*.aifc", "*.aiff"}},
    {"AU Format Sound", {"*.au", "*.snd"}},
};

}  // namespace

std::vector<OpenFileFilters::Filter> OpenFileFilters::Filters() {
    std::vector<Filter> out;
    Filter all{"All media files", {}};
    for (const KindFilter& k : kKinds) {
        Filter f{k.label, {}};
        for (const char* p : k.patterns) {
            f.patterns.emplace_back(p);
            // The find compares string contents, so a pattern listed under two kinds appears only
            // once in "All media files", at its first place.
            if (std::find(all.patterns.begin(), all.patterns.end(), p) == all.patterns.end())
                all.patterns.emplace_back(p);
        }
        out.push_back(std::move(f));
    }
    // Inserted at the front only after the loop, because it is complete only once every kind has
    // been read.
    out.insert(out.begin(), std::move(all));
    // "*" matches every file, including those without an extension.
    out.push_back({"All Files", {"*"}});
    return out;
}

std::string OpenFileFilters::FilterLine(const Filter& filter) {
    std::string line = filter.label + " (";
    for (std::size_t i = 0; i < filter.patterns.size(); ++i) {
        if (i) line += ' ';
        line += filter.patterns[i];
    }
    return line + ")";
}

}  // namespace myravia
