#include "media/file_type_table.h"

#include <array>
#include <sstream>

namespace myravia {

namespace {

constexpr std::array<FileTypeTable::FileType, 14> kTypes{{
    {"Quick Time file", ".mov .qt"},
    {"Windows Media file", ".asf .asx .wm"},
    {"Real Media file", ".ra .ram .rpm .rm"},
    {"Windows Media audio file", ".wma .wax"},
    {"Windows Media audio/video file", ".wmv .wvx"},
    {"Video file", ".avi"},
    {"Audio file", ".wav"},
    {"Movie File [MPEG]", ".mpeg .mpg .mpe .m1v .mp2 .mpv2 .mp2v .mpa"},
    {"MP3 Format Sound", ".mp3 .m3u"},
    {"MIDI file", ".mid .midi .rmi"},
    {"Indeo Video file", ".ivf"},
    {"AIFF Format Sound", ".aif .aifc .aiff"},
    {"AU Format Sound", ".au .snd"},
    {"Audio CD", ".cda"},
}};

}  // namespace

std::span<const FileTypeTable::FileType> FileTypeTable::types() { return kTypes; }

std::vector<std::string> FileTypeTable::extensions(const FileType& type) {
    std::vector<std::string> out;
    std::istringstream in{std::string(type.extensions)};
    for (std::string e; in >> e;) out.push_back(e);
    return out;
}

}  // namespace myravia
