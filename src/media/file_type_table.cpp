/*
 * Keeps the fixed list of media types the player can be associated with, each a description with a
 * blank-separated extension list, and hands it out as a read-only span over one static array;
 * extensions() splits one row, so ".mov .qt" gives ".mov" and ".qt".
 */
#include "media/file_type_table.h"

#include <array>
#include <sstream>

namespace myravia {

namespace {

// The size must equal the row count: a surplus row fails to compile, and a missing one would leave
// a final row whose description and extensions are empty.
constexpr std::array<FileTypeTable::FileType, 26> kTypes{{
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
    // Today's formats follow the old table, which keeps its order.
    {"MPEG-4 video file", ".mp4 .m4v"},
    {"MPEG-4 audio file", ".m4a"},
    {"AAC audio file", ".aac"},
    {"Matroska video file", ".mkv"},
    {"Matroska audio file", ".mka"},
    {"WebM video file", ".webm"},
    {"Ogg audio file", ".ogg .oga"},
    {"Ogg video file", ".ogv"},
    {"Opus audio file", ".opus"},
    {"FLAC audio file", ".flac"},
    {"3GPP video file", ".3gp"},
    {"MPEG transport stream file", ".ts .m2ts"},
}};

}  // namespace

std::span<const FileTypeTable::FileType> FileTypeTable::types() { return kTypes; }

std::vector<std::string> FileTypeTable::extensions(const FileType& type) {
    std::vector<std::string> out;
    std::istringstream in{std::string(type.extensions)};
    // Reading with >> skips runs of blanks, so an empty list gives an empty vector.
    for (std::string e; in >> e;) out.push_back(e);
    return out;
}

}  // namespace myravia
